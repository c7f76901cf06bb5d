// A ewe's treatments of one day, added as the farmer adds them (the treatment entry, a group
// treatment, the sponges of an insemination): the look again at save must tell each from the
// others, or an edit of one could be written over another put in its place.

#include "lambing_fixture.h"
#include "../support/identidad.h"

#include "kit/ScriptedMessagesGTest.h"
#include "lambing/FrmNacTratEsponja.h"
#include "lambing/FrmNacTratamientos.h"
#include "lambing/FrmTratamientoEdit.h"
#include "lambing/TrataOveja.h"

#include <QComboBox>
#include <QDir>

#include <set>

namespace {

using namespace lambing_test;

class IdentidadTest : public LambingTest {
protected:
    void SetUp() override
    {
        LambingTest::SetUp();
        make("tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        ASSERT_TRUE(QDir(dir_.path()).mkdir("DATOS"));
        writeFile("DATOS/TABLAS.TXT", "[T500|01|VACUNA]\r\n[T500|02|ESPA\xA5OLA]\r\n[T500|03|BAJA]\r\n");
    }
};

TEST_F(IdentidadTest, EachTreatmentOfAEweOnOneDayIsARecordOfItsOwn)
{
    const char* oveja = "ABAB000101";
    // The treatment entry: two treatments of the ewe that day; the same one again is refused.
    {
        kit::ScriptedMessages msgs;
        auto b = std::make_unique<TFrmNacTratamientos>();
        b->show();
        msgs.expectDialog(QStringLiteral("TFrmTratamientoEdit")).handle([&](QDialog& d) {
            auto& e = static_cast<TFrmTratamientoEdit&>(d);
            const auto anota = [&](int item) {
                e.oOveja->setText(QString::fromLatin1(oveja));
                EXPECT_TRUE(e.OvejaExit());
                e.oFecha->setText(dayText());
                e.oTratamiento->setCurrentIndex(item);
                e.BtnAceptarClick();
            };
            anota(0);
            anota(1);
            msgs.expectError(QStringLiteral("El tratamiento ya figura anotado"));
            anota(1);
            e.oOveja->clear();
            e.OvejaExit();
            return d.result();
        });
        TRATEDIT(*b, false);
        msgs.verify();
    }
    // A group treatment of that day.
    {
        QObject owner;
        kit::TCdxDataSource source(&owner);
        kit::TDbfDataSet* trat =
            source.openTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"), QStringLiteral("Tratamie.ind"), false);
        trat->setOrder(QStringLiteral("Identific"));
        EXPECT_TRUE(TRATAOVEJA(oveja, {lambingDay(), QStringLiteral("DESPARASITADA")}, *trat));
        EXPECT_FALSE(TRATAOVEJA(oveja, {lambingDay(), QStringLiteral("DESPARASITADA")}, *trat));
    }
    // The sponge of an insemination sixteen days later.
    {
        append("cubricio.dat", "cubricio.ind",
               {{"Madre", oveja}, {"Padre", "ABAB900001"}, {"Fecha", dayText(16).toStdString()}, {"Tipo", "I"}});
        kit::ScriptedMessages msgs;
        msgs.expectProgress("PROCESANDO", "Tratamiento de esponja").withTitle("Asignando tratamiento");
        msgs.expect("MSGAVISO", "Asignado tratamiento de esponja a 1 ovejas");
        auto f = open<TFrmNacTratEsponja>();
        f->findChild<QLineEdit*>(QStringLiteral("oDesde"))->setText(dayText(16));
        f->findChild<QLineEdit*>(QStringLiteral("oHasta"))->setText(dayText(16));
        f->AceptarClick();
        msgs.verify();
    }
    const std::vector<std::string> ids =
        identidad::de(QStringLiteral("tratamie.dat"), QStringLiteral("Tratamie.ind"), identidad::delDia("Ident", oveja, "Fecha", lambingDay()));
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "two treatments taken for one";
}

} // namespace
