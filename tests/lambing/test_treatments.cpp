// The treatments of one animal: the browse's first record, the adding cycles with their
// duplicate test on the stored (OEM) text, the reader's hour on a corrected record, the leaving
// date a leaving treatment gives a non-registered ewe, the record viewer's jump, and a ewe's
// treatments of one day each a record of its own.

#include "lambing_fixture.h"
#include "../support/identidad.h"

#include "common/FrmLeeSelect.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "lambing/FrmNacTratEsponja.h"
#include "lambing/FrmNacTratamientos.h"
#include "lambing/FrmTratamientoEdit.h"
#include "lambing/Launchers.h"
#include "lambing/TrataOveja.h"
#include "register/FrmGenOvejas.h"
#include "shell/Launchers.h"

#include <QComboBox>
#include <QLabel>

#include <set>

namespace {
namespace FILE_LOCAL {

using namespace lambing_test;

// One record of tratamie.dat. Equality over all four fields lets whole tables be compared.
struct Trat {
    std::string ident, fecha, hora, texto; // texto as stored (OEM bytes)
    bool operator==(const Trat&) const = default;
};

// Found by gtest through argument lookup, so failing comparisons print records readably.
void PrintTo(const Trat& t, std::ostream* os) { *os << "{" << t.ident << " " << t.fecha << " " << t.hora << " " << t.texto << "}"; }

class TreatmentTest : public LambingTest {
protected:
    void SetUp() override
    {
        LambingTest::SetUp();
        make("tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        ASSERT_TRUE(QDir(dir_.path()).mkdir("DATOS"));
        // Three T500 items, in the list order 0 VACUNA, 1 the item with the non-ASCII byte, 2
        // BAJA. The tests pick the items by these indices.
        writeFile("DATOS/TABLAS.TXT", "[T500|01|VACUNA]\r\n[T500|02|ESPA\xA5OLA]\r\n[T500|03|BAJA]\r\n");
    }
    static void treatment(const char* ident, const char* fecha, const char* texto, const char* hora = "")
    {
        // hora defaults to empty, as in records made without an hour.
        append("tratamie.dat", "Tratamie.ind", {{"Ident", ident}, {"Fecha", fecha}, {"Tratamien", texto}, {"Hora", hora}});
    }
    static std::vector<Trat> treatments()
    {
        auto area = xbase::WorkArea::open("tratamie.dat", {true, true, ""});
        std::vector<Trat> out;
        // Latin-1 both ways keeps every stored byte while trimming the padding, so the text is
        // compared byte for byte.
        auto raw = [&](const char* f) { return QString::fromLatin1(area->getString(f)).trimmed().toLatin1().toStdString(); };
        // Records are read in the order in which the area walks them.
        for (area->goTop(); !area->eof(); area->skip())
            out.push_back({raw("Ident"), kit::dateToText(area->getDate("Fecha")).toStdString(), raw("Hora"), raw("Tratamien")});
        return out;
    }
    static std::unique_ptr<TFrmNacTratamientos> browse()
    {
        auto b = std::make_unique<TFrmNacTratamientos>();
        b->show();
        QApplication::setActiveWindow(b.get());
        // Processing the events lets the window take the focus before any key is sent.
        QCoreApplication::processEvents();
        return b;
    }
    static void press(QWidget& w, Qt::Key k)
    {
        QTest::keyClick(&w, k);
        QCoreApplication::processEvents();
    }
    // One adding cycle: the animal, the date and the list item, then Aceptar.
    static void add(TFrmTratamientoEdit& e, const char* ident, const QString& fecha, int item)
    {
        e.oOveja->setText(QString::fromLatin1(ident));
        // The animal must be accepted before the date and the item are set.
        EXPECT_TRUE(e.OvejaExit());
        e.oFecha->setText(fecha);
        e.oTratamiento->setCurrentIndex(item);
        e.BtnAceptarClick();
    }
};

TEST_F(TreatmentTest, TheBrowseOpensOnTheLastAppendedRecord)
{
    treatment("ABAB000102", "01/02/24", "VACUNA");
    treatment("ABAB000101", "05/02/24", "BAJA");
    // An empty third record. The browse does not land on it but shows the second record.
    treatment("", "", "");
    auto b = browse();
    EXPECT_EQ(b->oOveja->text(), "ABAB000101");
    EXPECT_EQ(b->oTratamiento->text(), "BAJA");
    // The order is the animals' now: the other animal's treatment lies after it.
    press(*b, Qt::Key_PageDown);
    EXPECT_EQ(b->oOveja->text(), "ABAB000102");
}

TEST_F(TreatmentTest, AddingCyclesRefuseTheSameTreatmentTwiceAndEndOnAnEmptyCode)
{
    kit::ScriptedMessages msgs;
    auto b = browse();
    msgs.expectDialog(QStringLiteral("TFrmTratamientoEdit")).handle([&](QDialog& d) {
        auto& e = static_cast<TFrmTratamientoEdit&>(d);
        // A new dialog starts on today's date with no item chosen.
        EXPECT_EQ(e.oFecha->text(), kit::dateToText(kit::today()));
        EXPECT_EQ(e.oTratamiento->currentIndex(), -1);
        add(e, "ABAB000101", dayText(), 1);
        EXPECT_EQ(b->oOveja->text(), "ABAB000101");
        EXPECT_EQ(b->oTratamiento->text(), "ESPAÑOLA");
        // The next cycle keeps the date and the treatment.
        EXPECT_EQ(e.oFecha->text(), dayText());
        EXPECT_EQ(e.oTratamiento->currentIndex(), 1);
        // After a save, Aceptar stays disabled.
        EXPECT_FALSE(e.oAceptar->isEnabled());
        msgs.expectError(QStringLiteral("El tratamiento ya figura anotado"));
        // The same animal, day and item is refused. A different day, then a different animal, are
        // accepted.
        add(e, "ABAB000101", dayText(), 1);
        add(e, "ABAB000101", dayText(1), 1);
        add(e, "ABAB000102", dayText(), 1);
        // An emptied animal field, once left, ends the cycles and closes the dialog as Rejected.
        e.oOveja->clear();
        e.OvejaExit();
        return d.result();
    });
    EXPECT_EQ(TRATEDIT(*b, false), QDialog::Rejected);
    msgs.verify();
    b.reset();
    const std::string espanola = "ESPA\xA5OLA";
    // Each record keeps the table's raw byte, while the browse shows the converted text.
    EXPECT_EQ(treatments(), (std::vector<Trat>{{"ABAB000101", dayText().toStdString(), "", espanola},
                                               {"ABAB000101", dayText(1).toStdString(), "", espanola},
                                               {"ABAB000102", dayText().toStdString(), "", espanola}}));
}

// The window's animal field reaches the browse's registers: part of a code, and the F9 list.
TEST_F(TreatmentTest, TheAnimalFieldFindsTheFarmsAnimalsByPartOfTheCodeOrInTheList)
{
    kit::ScriptedMessages msgs;
    auto b = browse();
    msgs.expectDialog(QStringLiteral("TFrmTratamientoEdit")).handle([&](QDialog& d) {
        auto& e = static_cast<TFrmTratamientoEdit&>(d);
        // "0102", part of a code, is enough to reach ABAB000102.
        add(e, "0102", dayText(), 0);
        msgs.expectDialog("TFrmLeeSelect").withTitle("Seleccionar").handle([&](QDialog& l) {
            auto& list = static_cast<TFrmLeeSelect&>(l);
            for (int r = 0; r < list.oModel->rowCount(); ++r)
                if (list.oModel->index(r, 0).data().toString() == "ABAB000103") list.oModel->setCurrentRow(r);
            list.oAceptar->click();
            return 0;
        });
        e.oOveja->setFocus();
        // F9 opens the selection list scripted above.
        QTest::keyClick(e.oOveja, Qt::Key_F9);
        QCoreApplication::processEvents();
        EXPECT_EQ(e.oOveja->text(), "ABAB000103");
        EXPECT_TRUE(e.OvejaExit());
        e.oTratamiento->setCurrentIndex(0);
        e.BtnAceptarClick();
        e.oOveja->clear();
        e.OvejaExit();
        return d.result();
    });
    TRATEDIT(*b, false);
    msgs.verify();
    b.reset();
    EXPECT_EQ(treatments(), (std::vector<Trat>{{"ABAB000102", dayText().toStdString(), "", "VACUNA"},
                                               {"ABAB000103", dayText().toStdString(), "", "VACUNA"}}));
}

TEST_F(TreatmentTest, CorrectingAReadersRecordEmptiesItsHourOnlyWithANewDate)
{
    struct Case {
        const char* name;
        int days;
        int item;
        Trat after;
    };
    // Changing only the text keeps the hour 0930. A new date empties it. An unchanged record is
    // not taken as a duplicate of itself.
    const Case cases[] = {
        {"text only", 0, 2, {"ABAB000101", dayText().toStdString(), "0930", "BAJA"}},
        {"date only", 2, 0, {"ABAB000101", dayText(2).toStdString(), "", "VACUNA"}},
        // The record being edited is no duplicate of itself: kept as it is, accepted.
        {"nothing changed", 0, 0, {"ABAB000101", dayText().toStdString(), "0930", "VACUNA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is rebuilt on each case so that every case starts from one record.
        QFile::remove("tratamie.dat");
        QFile::remove("Tratamie.ind");
        make("tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        treatment("ABAB000101", dayText().toLatin1().constData(), "VACUNA", "0930");
        kit::ScriptedMessages msgs;
        auto b = browse();
        // The stored "0930" is shown as "09:30".
        EXPECT_EQ(b->oHora->text(), "09:30");
        msgs.expectDialog(QStringLiteral("TFrmTratamientoEdit"))
            .handle([&](QDialog& d) {
                auto& e = static_cast<TFrmTratamientoEdit&>(d);
                EXPECT_EQ(e.oTratamiento->currentText(), "VACUNA");
                e.oFecha->setText(dayText(c.days));
                e.oTratamiento->setCurrentIndex(c.item);
                return 0;
            })
            .click("oAceptar");
        // Return on the browse opens the edit window on its record.
        press(*b, Qt::Key_Return);
        msgs.verify();
        b.reset();
        EXPECT_EQ(treatments(), (std::vector<Trat>{c.after}));
    }
}

TEST_F(TreatmentTest, ALeavingTreatmentDatesANonRegisteredEwesLeavingForGood)
{
    // lCruce is turned on for this test and turned off again at its end.
    kit::AppData().set(QStringLiteral("lCruce"), true);
    append("otras.dat", "otras.ind", {{"Identific", "ABAB500001"}, {"Sexo", "H"}});
    kit::ScriptedMessages msgs;
    auto b = browse();
    msgs.expectDialog(QStringLiteral("TFrmTratamientoEdit")).handle([&](QDialog& d) {
        auto& e = static_cast<TFrmTratamientoEdit&>(d);
        // Item 2, BAJA, given to a ewe of otras.dat.
        add(e, "ABAB500001", dayText(), 2);
        e.oOveja->clear();
        e.OvejaExit();
        return d.result();
    });
    TRATEDIT(*b, false);
    msgs.expect("MSGBORRAR", "¿Borrar el tratamiento?").answer(true);
    press(*b, Qt::Key_Delete);
    msgs.verify();
    b.reset();
    // The treatment is deleted, yet the ewe's FechaBaja still holds lambingDay().
    EXPECT_TRUE(treatments().empty());
    auto otras = xbase::WorkArea::open("otras.dat", {true, true, ""});
    otras->goTop();
    EXPECT_EQ(otras->getDate("FechaBaja"), lambingDay());
    kit::AppData().set(QStringLiteral("lCruce"), false);
}

TEST_F(TreatmentTest, TheViewersJumpLandsOnTheTreatmentOfItsRow)
{
    registerLambingLaunchers();
    ASSERT_TRUE(hasTratamientosHook());
    treatment("ABAB000101", "01/02/24", "VACUNA");
    treatment("ABAB000101", "01/02/24", "BAJA");
    treatment("ABAB000101", "01/01/24", "ESPAÑOLA");
    treatment("ABAB000102", "01/03/24", "VACUNA");
    kit::ScriptedMessages msgs;
    QWidget owner;
    struct Case {
        xbase::Date fecha;
        QString texto;
        bool found;
        const char* fechaShown;
        const char* textoShown;
    };
    const Case cases[] = {
        {xbase::Date::fromYmd(2024, 2, 1), "BAJA", true, "01/02/24", "BAJA"},
        {xbase::Date::fromYmd(2024, 1, 1), "ESPAÑOLA", true, "01/01/24", "ESPAÑOLA"},
        {{}, {}, true, "01/02/24", "VACUNA"},
        {xbase::Date::fromYmd(2024, 2, 2), "BAJA", false, "01/02/24", "VACUNA"},
    };
    // The browse found on the first case is the one reused by the later cases, so only the last
    // pointer is deleted.
    TFrmNacTratamientos* b = nullptr;
    for (const Case& c : cases) {
        // An exact date and text land on that record. Empty ones land on 01/02/24 VACUNA, not on
        // the earlier 01/01/24 record. 02/02/24 finds nothing, returns false and shows that same
        // record.
        EXPECT_EQ(showTreatments(&owner, "ABAB000101", c.fecha, c.texto), c.found) << c.textoShown;
        b = qobject_cast<TFrmNacTratamientos*>(GETFORM(QStringLiteral("TFrmNacTratamientos")));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->oFecha->text(), QString::fromUtf8(c.fechaShown));
        EXPECT_EQ(b->oTratamiento->text(), QString::fromUtf8(c.textoShown));
    }
    delete b;
    shell::clearLaunchers();
}

} // namespace FILE_LOCAL
} // namespace

namespace {
namespace FILE_LOCAL {

// One Esc closes the screen, whichever of its controls has the focus.
TEST_F(TreatmentTest, OneEscClosesTheScreenFromAnyControl)
{
    treatment("ABAB000102", "01/02/24", "VACUNA");
    auto probe = browse();
    QStringList controls;
    // Visible, named controls that can take the focus are listed once from a probe browse.
    for (QWidget* w : probe->findChildren<QWidget*>())
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && !w->objectName().isEmpty()) controls << w->objectName();
    probe.reset();
    // An empty name stands for the focus the screen takes on opening.
    controls.prepend(QString());   // the screen itself, as it opens
    for (const QString& name : controls) {
        auto b = browse();
        QWidget* target = name.isEmpty() ? QApplication::focusWidget() : b->findChild<QWidget*>(name);
        // A name not found falls back to the form itself.
        if (!target) target = b.get();
        target->setFocus();
        press(*target, Qt::Key_Escape);
        EXPECT_FALSE(b->isVisible()) << "focus on " << name.toStdString();
    }
}

// A ewe's treatments of one day, added as the farmer adds them (the treatment entry, a group
// treatment, the sponges of an insemination): the look again at save must tell each from the
// others, or an edit of one could be written over another put in its place.
TEST_F(TreatmentTest, EachTreatmentOfAEweOnOneDayIsARecordOfItsOwn)
{
    // The ewe gets four treatments on the lambing day: two from the entry, one group treatment and
    // one sponge.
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
            // The second item again on the same day is refused, so the entry adds two records.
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
        // The group treatment looks up records in the Identific order.
        trat->setOrder(QStringLiteral("Identific"));
        EXPECT_TRUE(TRATAOVEJA(oveja, {lambingDay(), QStringLiteral("DESPARASITADA")}, *trat));
        // The same treatment on the same day is refused the second time.
        EXPECT_FALSE(TRATAOVEJA(oveja, {lambingDay(), QStringLiteral("DESPARASITADA")}, *trat));
    }
    // The sponge of an insemination sixteen days later.
    {
        // An insemination dated dayText(16). The sponge treatment it gives is counted among the
        // ewe's treatments of the lambing day.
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
    // The set is as large as the list only if no two records share an identity.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "two treatments taken for one";
}

} // namespace FILE_LOCAL
} // namespace
