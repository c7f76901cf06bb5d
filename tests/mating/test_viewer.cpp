// The covering viewer over a small table: where it opens, the moves and their end messages,
// another ewe, deleting, and the edit dialog that takes its place.

#include "mating_fixture.h"

#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "mating/FrmCubEdicion.h"
#include "mating/FrmCubEdit.h"
#include "mating/Launchers.h"
#include "shell/Launchers.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

namespace {

using namespace mating_test;

// The error texts expected when a move would go past the last or the first covering of the
// viewer's order.
const QString kFinal = QStringLiteral("Alcanzado el final del fichero");
const QString kInicio = QStringLiteral("Alcanzado el inicio del fichero");

// In ewe + date order: the two without a ewe, ABAB000101 on 01/03 and (without a ram) 20/03,
// ABAB000102, ABAB000103 (the last appended with a ewe).
const std::vector<Cub> kTable{
    {"ABAB900001", "ABAB000101", "01/03/24", "M", "0"}, {"ABAB900001", "ABAB000102", "01/03/24", "M", "0"},
    {"", "ABAB000101", "20/03/24", "C", "4"},           {"ABAB900002", "ABAB000103", "05/03/24", "I", "0"},
    {"ABAB900002", "", "06/03/24", "M", ""},            {"ABAB900002", "", "07/03/24", "M", ""}};

// Each test starts from the fixture's files with kTable appended in its order, so ABAB000103's
// covering is the last one appended that has a ewe.
class ViewerTest : public MatingTest {
protected:
    void SetUp() override
    {
        MatingTest::SetUp();
        for (const Cub& c : kTable) covering(c);
    }

    static std::unique_ptr<TFrmCubEdit> viewer() { return open<TFrmCubEdit>(); }
    // The covering shown: ewe and date.
    static std::string shown(const TFrmCubEdit& v)
    {
        // This gives a key like "ABAB000103 05/03/24", which every expectation compares against.
        return (v.oMadre->text() + QLatin1Char(' ') + v.oFecha->text()).toStdString();
    }
    static void press(TFrmCubEdit& v, Qt::Key key)
    {
        // Processing events after the click lets the work posted while the key is handled finish
        // before the test reads the screen.
        QTest::keyClick(&v, key);
        QCoreApplication::processEvents();
    }
};

TEST_F(ViewerTest, OpensOnTheLastAppendedCoveringWithAEweAndShowsItsFields)
{
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    auto v = viewer();
    EXPECT_EQ(shown(*v), "ABAB000103 05/03/24");
    EXPECT_EQ(v->oPadre->text(), "ABAB900002");
    EXPECT_EQ(v->oTipo->text(), "Intrauterina");
    EXPECT_EQ(v->oNota->text(), "");
    EXPECT_TRUE(v->oNota->isVisible());
    kit::ScriptedMessages msgs;
    // Two steps back from ABAB000103 pass ABAB000102 and reach the 20/03 covering, whose empty
    // ram, type "C" and nota "4" show as an empty ram, Cervical and Preñada.
    press(*v, Qt::Key_PageUp);
    press(*v, Qt::Key_PageUp);
    EXPECT_EQ(shown(*v), "ABAB000101 20/03/24");
    EXPECT_EQ(v->oPadre->text(), "");
    EXPECT_EQ(v->oTipo->text(), "Cervical");
    EXPECT_EQ(v->oNota->text(), "Preñada");
}

// Each step presses one key and checks the covering shown and, when one is set, the error expected
// for that key. Verifying after every press ties each message to its own key.
TEST_F(ViewerTest, MovesStopAtBothEndsKeepingTheRecord)
{
    struct Step {
        Qt::Key key;
        const char* shown;
        QString message; // empty: none
    };
    const Step steps[] = {
        {Qt::Key_PageDown, "ABAB000103 05/03/24", kFinal},
        {Qt::Key_PageUp, "ABAB000102 01/03/24", {}},
        // The covering without a ram is passed through like any other.
        {Qt::Key_PageUp, "ABAB000101 20/03/24", {}},
        {Qt::Key_PageUp, "ABAB000101 01/03/24", {}},
        // Before her lie only the coverings without a ewe.
        {Qt::Key_PageUp, "ABAB000101 01/03/24", kInicio},
        {Qt::Key_End, "ABAB000103 05/03/24", {}},
        {Qt::Key_Home, "ABAB000101 01/03/24", {}},
        {Qt::Key_PageDown, "ABAB000101 20/03/24", {}},
    };
    kit::ScriptedMessages msgs;
    auto v = viewer();
    for (const Step& s : steps) {
        // The message comes up while the key is handled, so it must be expected before the press.
        if (!s.message.isEmpty()) msgs.expectError(s.message);
        press(*v, s.key);
        msgs.verify();
        EXPECT_EQ(shown(*v), s.shown) << QTest::toString(s.key);
    }
}

// Every case uses a fresh viewer moved to ABAB000102, so a refusal must leave that covering on
// screen. ABAB000101 must show her later covering, on 20/03, and "000102" must find ABAB000102.
TEST_F(ViewerTest, AnotherEweShowsHerLatestCoveringOrSaysSheHasNone)
{
    struct Case {
        QString typed;
        const char* shown;
        QString message;
    };
    const Case cases[] = {
        {"ABAB000101", "ABAB000101 20/03/24", {}},
        {"000102", "ABAB000102 01/03/24", {}},
        {"ABAB000103", "ABAB000103 05/03/24", {}},
        // Registered, but never covered.
        {"ABAB900001", "ABAB000102 01/03/24", "La oveja indicada no figura en cubrición"},
        // In no register either: the viewer's own message, not the dialog's.
        {"ABAB000777", "ABAB000102 01/03/24", "La oveja indicada no figura en cubrición"},
    };
    for (const Case& c : cases) {
        kit::ScriptedMessages msgs;
        auto v = viewer();
        press(*v, Qt::Key_PageUp); // ABAB000102
        // F9 opens the TFrmLeeAnimal dialog; the script types the code into oAnimal and accepts.
        msgs.expectDialog(QStringLiteral("TFrmLeeAnimal")).fill("oAnimal", c.typed).click("oAceptar");
        if (!c.message.isEmpty()) msgs.expectError(c.message);
        press(*v, Qt::Key_F9);
        msgs.verify();
        EXPECT_EQ(shown(*v), c.shown) << c.typed.toStdString();
    }
    kit::ScriptedMessages msgs;
    auto v = viewer();
    press(*v, Qt::Key_PageUp);
    // Cancelled: nothing moves.
    msgs.expectDialog(QStringLiteral("TFrmLeeAnimal")).click("oCancelar");
    press(*v, Qt::Key_F9);
    EXPECT_EQ(shown(*v), "ABAB000102 01/03/24");
}

TEST_F(ViewerTest, DeletingAsksAndShowsTheNeighbour)
{
    struct Case {
        const char* name;
        std::vector<Qt::Key> go;
        bool yes;
        const char* after;
        size_t left;
    };
    const Case cases[] = {
        {"no", {}, false, "ABAB000103 05/03/24", 6},
        {"the last of the order shows the one before it", {}, true, "ABAB000102 01/03/24", 5},
        {"a middle one shows the next", {Qt::Key_Home}, true, "ABAB000101 20/03/24", 5},
    };
    // Each case rebuilds the coverings table, because a yes in an earlier case has deleted a
    // record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the data and the index files are removed so that make starts from an empty table
        // before the six records are appended again.
        QFile::remove("cubricio.dat");
        QFile::remove("cubricio.ind");
        make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        for (const Cub& r : kTable) covering(r);
        kit::ScriptedMessages msgs;
        auto v = viewer();
        for (Qt::Key k : c.go) press(*v, k);
        // The confirmation gets the case's answer; no must leave all six records.
        msgs.expect("MSGBORRAR", "¿Borrar la oveja mostrada?").answer(c.yes);
        press(*v, Qt::Key_Delete);
        msgs.verify();
        EXPECT_EQ(shown(*v), c.after);
        // The viewer goes away before coverings() reads the file, as the table is closed first in
        // the other tests.
        v.reset();
        EXPECT_EQ(coverings().size(), c.left);
    }
}

// The edit dialog, filled from the shown covering; what it writes, and where the viewer shows it.
TEST_F(ViewerTest, EditedEweAndDateMoveTheCoveringToItsNewPlace)
{
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    kit::ScriptedMessages msgs;
    auto v = viewer();
    press(*v, Qt::Key_Home); // ABAB000101 01/03/24
    // This is set inside the dialog handler, so it records whether the viewer was hidden while the
    // edit dialog was up.
    bool viewerHidden = false;
    msgs.expectDialog(QStringLiteral("TFrmCubEdicion"))
        .handle([&](QDialog& d) {
            auto& e = static_cast<TFrmCubEdicion&>(d);
            viewerHidden = !v->isVisible();
            EXPECT_EQ(e.oPadre->text(), "ABAB900001");
            EXPECT_EQ(e.oFecha->text(), "01/03/24");
            EXPECT_EQ(e.oTipo->currentText(), "Monta natural");
            EXPECT_EQ(e.oMadre->text(), "ABAB000101");
            EXPECT_EQ(e.oNota->currentIndex(), -1);
            return 0;
        })
        .fill("oMadre", "000103")
        .fill("oFecha", "10/03/24")
        .fill("oTipo", "Cervical")
        .fill("oNota", "Diluye")
        .click("oAceptar");
    // Return opens the edit dialog on the covering shown; the script checks its fields, changes
    // four of them and accepts.
    press(*v, Qt::Key_Return);
    msgs.verify();
    EXPECT_TRUE(viewerHidden);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(shown(*v), "ABAB000103 10/03/24");
    EXPECT_EQ(v->oNota->text(), "Diluye");
    // Now the last covering of the order, after ABAB000103's 05/03.
    msgs.expectError(kFinal);
    press(*v, Qt::Key_PageDown);
    press(*v, Qt::Key_PageUp);
    EXPECT_EQ(shown(*v), "ABAB000103 05/03/24");
    v.reset();
    // Record 0 is the covering that was edited, rewritten with the new ewe and date, with Cervical
    // stored as "C" and Diluye as "6".
    EXPECT_EQ(coverings()[0], (Cub{"ABAB900001", "ABAB000103", "10/03/24", "C", "6"}));
}

// Each refusal is one scripted dialog: spoil one field, accept, take the name of the focused
// widget after the error, then cancel. Focus must sit on the refused field.
TEST_F(ViewerTest, EditRefusalsKeepTheDialogAndCancelarWritesNothing)
{
    struct Refusal {
        const char* field;
        QString value;
        QString message;
    };
    const Refusal refusals[] = {
        {"oPadre", "", "Ha de indicar el código del macho"},
        {"oFecha", "", "Ha de indicar la fecha de cubrición"},
        {"oFecha", "32/01/24", "Fecha incorrecta"},
        {"oTipo", "", "Ha de indicar el tipo de cubrición"},
        {"oMadre", " ", "Ha de indicar el código de la oveja"},
    };
    kit::ScriptedMessages msgs;
    auto v = viewer();
    for (const Refusal& r : refusals) {
        QString focus;
        auto& dialog = msgs.expectDialog(QStringLiteral("TFrmCubEdicion"));
        // oTipo is a combo box, so it is emptied by clearing its current index rather than by
        // filling in text.
        if (QLatin1String(r.field) == QLatin1String("oTipo"))
            dialog.handle([](QDialog& d) {
                static_cast<TFrmCubEdicion&>(d).oTipo->setCurrentIndex(-1);
                return 0;
            });
        else
            dialog.fill(QLatin1String(r.field), r.value);
        dialog.click("oAceptar")
            .handle([&focus](QDialog& d) {
                focus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
                return 0;
            })
            .click("oCancelar");
        msgs.expectError(r.message);
        press(*v, Qt::Key_Return);
        msgs.verify();
        EXPECT_EQ(focus, QLatin1String(r.field)) << r.message.toStdString();
    }
    v.reset();
    // None of the refusals and cancels may write anything, so the table must match kTable exactly.
    EXPECT_EQ(coverings(), kTable);
}

// The edit dialog checks the ram's and the ewe's sex in the association's registers: without
// one of them it says which is missing, and the viewer stays as it was.
TEST_F(ViewerTest, EditWithoutARegisterSaysWhichIsMissing)
{
    // Without one register file, Return must bring up only the error naming it; the viewer stays
    // visible on the same covering and nothing is written.
    ASSERT_TRUE(QFile::remove("Bajas.dat"));
    kit::ScriptedMessages msgs;
    auto v = viewer();
    msgs.expectError("Faltan los registros de la asociación: Bajas.dat").containing();
    press(*v, Qt::Key_Return);
    msgs.verify();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(shown(*v), "ABAB000103 05/03/24");
    v.reset();
    EXPECT_EQ(coverings(), kTable);
}

TEST_F(ViewerTest, MenuToolBarAndLauncher)
{
    // The launcher list is cleared before and after the test so that registrations do not carry
    // over between tests.
    shell::clearLaunchers();
    registerMatingLaunchers();
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUCUBEDICION")));
    TFrmCubEdit* v = nullptr;
    // The viewer opened by the launcher is found among the open forms.
    for (kit::TForm* f : kit::TForm::openForms())
        if (auto* e = qobject_cast<TFrmCubEdit*>(f)) v = e;
    ASSERT_NE(v, nullptr);
    QStringList tips;
    // Separators are recorded as "|" so the grouping of the buttons is checked along with their
    // tooltips.
    for (QAction* a : v->oToolBar->actions()) tips << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
    EXPECT_EQ(tips, (QStringList{"Otra madre", "|", "Editar", "Borrar la cubrición", "|", "Cubrición inicial",
                                 "Cubrición anterior", "Cubrición siguiente", "Cubrición final", "|", "Salir"}));
    QStringList menu;
    for (QAction* a : v->oMenu->actions()) menu << a->text() + QLatin1Char('=') + a->statusTip();
    EXPECT_EQ(menu, (QStringList{"&Otra=Seleccionar una nueva oveja", "&Editar=Modificar los datos mostrados",
                                 "&Borrar=Borrar la cubrición", "&Salir=Abandonar esta opción"}));
    // Running the launcher a second time must not open a second viewer.
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUCUBEDICION")));
    int open = 0;
    for (kit::TForm* f : kit::TForm::openForms()) open += qobject_cast<TFrmCubEdit*>(f) != nullptr;
    EXPECT_EQ(open, 1);
    // Esc closes it.
    QTest::keyClick(v, Qt::Key_Escape);
    QCoreApplication::processEvents();
    for (kit::TForm* f : kit::TForm::openForms()) EXPECT_EQ(qobject_cast<TFrmCubEdit*>(f), nullptr);
    shell::clearLaunchers();
}

} // namespace
