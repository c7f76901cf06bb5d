// A ewe's coverings of one day, entered as the farmer enters them: inseminations whose periods
// end on the same day write a covering on that day each, whatever the ewe holds there already.
// The look again at save must tell each from the others, or an edit of one could be written over
// another put in its place.

#include "mating_fixture.h"
#include "../support/identidad.h"

#include "kit/ScriptedMessagesGTest.h"
#include "mating/FrmCubAlta.h"

#include <QComboBox>
#include <QPushButton>

#include <set>

namespace {

using namespace mating_test;

class IdentidadTest : public MatingTest {};

TEST_F(IdentidadTest, EachCoveringOfAEweOnOneDayIsARecordOfItsOwn)
{
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L")); // the note is asked
    kit::FixedToday today(day("01/03/24"));
    struct Entrada {
        const char *padre, *desde, *tipo;
        int nota; // -1: none chosen
    };
    // Each ends on 05/03/24: another ram, another type, another note.
    const Entrada entradas[] = {
        {"ABAB900001", "01/03/24", "Cervical", -1},
        {"ABAB900002", "02/03/24", "Cervical", -1},
        {"ABAB900001", "03/03/24", "Intrauterina", -1},
        {"ABAB900001", "04/03/24", "Cervical", 0},
    };
    kit::ScriptedMessages msgs;
    auto f = std::make_unique<TFrmCubAlta>();
    f->show();
    QApplication::setActiveWindow(f.get());
    QCoreApplication::processEvents();
    for (const Entrada& e : entradas) {
        SCOPED_TRACE(e.desde);
        type(*f, "oPadre", QString::fromLatin1(e.padre));
        type(*f, "oFecha", QString::fromLatin1(e.desde));
        type(*f, "oHasta", QStringLiteral("05/03/24"));
        type(*f, "oTipo", QString::fromLatin1(e.tipo));
        go(*f, "oAceptar");
        ASSERT_EQ(f->paso(), 2);
        // A ewe covered in the last 12 days is a warning: confirmed again, she is stored.
        if (&e != &entradas[0]) msgs.expectError(QStringLiteral("No han pasado 12 días entre cubriciones"));
        type(*f, "oMadre", QStringLiteral("ABAB000101"));
        f->oNota->setCurrentIndex(e.nota);
        QTest::mouseClick(f->oAceptar, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (!f->oMadre->text().isEmpty()) {
            f->oNota->setCurrentIndex(e.nota);
            QTest::mouseClick(f->oAceptar, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        msgs.verify();
        QTest::mouseClick(f->oCancelar, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(f->paso(), 1);
    }
    f.reset();
    const std::vector<std::string> ids = identidad::de(QStringLiteral("cubricio.dat"), QStringLiteral("cubricio.ind"),
                                                       identidad::delDia("Madre", "ABAB000101", "Fecha", day("05/03/24")));
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "two coverings taken for one";
}

} // namespace
