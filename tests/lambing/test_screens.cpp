// The lambing screens' checks and life: the father proposed from the coverings, duplicate
// provisional numbers, definitive numbers, litters left half entered, a write that fails, the
// grid of the last lambs, and the launchers with their day dialog.

#include "lambing_fixture.h"

#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/ScriptedMessagesGTest.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/Launchers.h"
#include "shell/Launchers.h"

#include <QAction>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace lambing_test;
using Layout = lambing::LambingEntryForm::Layout;

class ScreenTest : public LambingTest {};

// Each row runs on a ewe of its own and lists her coverings as days before the lambing day, one
// ram per covering. The rows show that 137 and 155 days both give the ram, while 136 and 156 give
// no father and a notice. In {200, 154, 138} the coverings of 154 and 138 days both fall inside,
// and the expected father is ABAB900002, the ram of 154 days. With no covering at all, a notice
// comes only when ErrParteCub is set.
TEST_F(ScreenTest, FatherFromTheCoveringsOfTheWindow)
{
    struct Row {
        std::vector<int> daysBefore; // coverings, by the rams ABAB900001, ...2, ...3 in turn
        bool errParteCub;
        const char* father;
        const char* notice;
    };
    const Row rows[] = {
        {{137}, false, "ABAB900001", nullptr},
        {{155}, false, "ABAB900001", nullptr},
        {{136}, false, "", "No tiene padre asignado para la fecha de parto"},
        {{156}, false, "", "No tiene padre asignado para la fecha de parto"},
        {{200, 154, 138}, false, "ABAB900002", nullptr},
        {{}, false, "", nullptr},
        {{}, true, "", "No figura la oveja en el parte de cubrición"},
    };
    // n both labels the trace and makes each row's ewe and provisional numbers distinct.
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(n);
        // Each row on its own ewe: no covering of an earlier row is hers.
        const std::string ewe = "ABAB0002" + std::to_string(10 + n);
        animal("genealo.dat", ewe.c_str(), "H");
        for (size_t i = 0; i < r.daysBefore.size(); ++i)
            covering(ewe, "ABAB90000" + std::to_string(i + 1), r.daysBefore[i]);
        // The setting is written on every row, so only the last row runs with ErrParteCub on.
        SAVECNFPRG(QStringLiteral("ErrParteCub"), r.errParteCub);
        // Declared inside the loop, so each row starts with its own set of expected messages.
        kit::ScriptedMessages msgs;
        // Rows without a notice expect no message at all.
        if (r.notice) msgs.expectError(QString::fromUtf8(r.notice));
        auto form = screen(Layout::ByMother);
        type(*form, "oMadre", QString::fromStdString(ewe));
        go(*form, "oPadre");
        // An empty father string compares equal to an empty field.
        EXPECT_EQ(form->oPadre->text(), QLatin1String(r.father));
        // Focus stays on the father field even when a notice was shown.
        EXPECT_EQ(QApplication::focusWidget(), form->oPadre);
        ++n;
    }
}

// The real boxes over an entry screen, the main window open behind it: a box that follows
// another belongs to the screen too, and after the last one the screen is active again.
TEST_F(ScreenTest, TwoBoxesInARowLeaveTheEntryScreenOnTop)
{
    // With ErrParteCub on, the missing covering raises a second box after the first one.
    SAVECNFPRG(QStringLiteral("ErrParteCub"), true);
    // A shown, active main window gives the boxes a window other than the entry screen that they
    // could attach to.
    QWidget main;
    main.resize(700, 400);
    main.show();
    // The setting is cleared again at the end, because main lives on this function's stack.
    kit::setMainForm(&main);
    QApplication::setActiveWindow(&main);

    struct Shown {
        QString text;
        QWidget* owner;
    };
    std::vector<Shown> shown;
    // A real box runs its own modal loop, in which this timer still fires. Every 5 ms it looks for
    // a visible TZtMsg, records its label texts and its parent's top-level window, and presses
    // oBtn1.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<kit::TZtMsg*>(QApplication::activeModalWidget());
        // Ticks with no box up, or with a box not yet shown, do nothing.
        if (!box || !box->isVisible()) return;
        QStringList texts;
        for (const QLabel* l : box->findChildren<QLabel*>())
            if (!l->text().isEmpty()) texts << l->text();
        // The owner is the top window of the box's parent, or null if the box has none.
        shown.push_back({texts.join(' '), box->parentWidget() ? box->parentWidget()->window() : nullptr});
        box->oBtn1->click();
    });
    answer.start(5);

    auto form = screen(Layout::ByNumber);
    type(*form, "oNumProv", "24001");
    // This mother is a male in the test data, which gives the first box.
    type(*form, "oMadre", "ABAB900001");
    go(*form, "oPadre");
    // Gives the timer time to answer any box still pending before the count is checked.
    QTest::qWait(50);
    answer.stop();

    // An assertion, because both entries are indexed below.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].text.contains("La oveja indicada figura como Macho")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains("No figura la oveja en el parte de cubrición")) << shown[1].text.toStdString();
    for (const Shown& s : shown) EXPECT_EQ(s.owner, form.get()) << s.text.toStdString();
    EXPECT_EQ(QApplication::activeWindow(), form.get());
    // main is destroyed when the test ends, so the main form is cleared before that.
    kit::setMainForm(nullptr);
}

// Each row stores a birth with the number the row will type, dated storedDaysBefore days back. The
// same day and 5 days back are refused, with different messages. 40 and 366 days back pass. With
// cTipoServer "L", another flock's mother passes, while the same flock's mother is refused.
TEST_F(ScreenTest, ProvisionalNumberTakenInTheMonth)
{
    struct Row {
        int storedDaysBefore;
        const char* storedMother;
        const char* tipoServer; // association editions compare the flock
        const char* message;
    };
    const Row rows[] = {
        {0, "ABAB000104", "", "Nacimiento ya anotado en la fecha indicada"},
        {5, "ABAB000104", "", "Nacimiento ya anotado en el mismo mes y año"},
        {40, "ABAB000104", "", nullptr},  // February
        {366, "ABAB000104", "", nullptr}, // March of the year before
        {0, "CDCD000001", "L", nullptr},  // another flock's lamb
        {0, "ABAB000104", "L", "Nacimiento ya anotado en la fecha indicada"},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(n);
        // n = 0 gives "24100". The stored births of earlier rows never share the number being
        // typed.
        const std::string num = "2410" + std::to_string(n);
        birth(elsewhere(num.c_str(), r.storedDaysBefore, r.storedMother));
        // Set on every row, so only the "L" rows compare the mother's flock.
        kit::AppData().set(QStringLiteral("cTipoServer"), QLatin1String(r.tipoServer));
        kit::ScriptedMessages msgs;
        if (r.message) msgs.expectError(QString::fromUtf8(r.message));
        auto form = screen(Layout::ByNumber);
        type(*form, "oNumProv", QString::fromStdString(num));
        go(*form, "oSexo");
        // A refusal sends the focus back to the number. Otherwise it reaches oSexo. The cast gives
        // both branches of ?: one type.
        EXPECT_EQ(QApplication::focusWidget(), r.message ? static_cast<QWidget*>(form->oNumProv) : form->oSexo);
        ++n;
    }
}

TEST_F(ScreenTest, EmptyAndShortNumbers)
{
    // With NumProv6Num on, the length of the number is checked as well as its presence.
    SAVECNFPRG(QStringLiteral("NumProv6Num"), true);
    kit::ScriptedMessages msgs;
    msgs.expectError("Ha de indicar el número provisional");
    msgs.expectError("El número provisional no tiene 6 caracteres");
    auto form = screen(Layout::ByNumber);
    // An empty number is refused and keeps the focus.
    go(*form, "oSexo");
    EXPECT_EQ(QApplication::focusWidget(), form->oNumProv);
    // "2401" has 4 characters, so it gets the length notice but is still accepted.
    type(*form, "oNumProv", "2401");
    go(*form, "oSexo");
    EXPECT_EQ(QApplication::focusWidget(), form->oSexo); // a notice only
}

TEST_F(ScreenTest, TheCommentOfADeathSeriesNumberFillsItselfIn)
{
    kit::ScriptedMessages msgs;
    auto form = screen(Layout::ByNumber);
    type(*form, "oNumProv", "24M007");
    type(*form, "oMadre", "ABAB000101");
    go(*form, "oComentario");
    // Lets any work queued while leaving the field run before the fields are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->oComentario->text(), QStringLiteral("MUERTO"));
    EXPECT_EQ(form->oIgp->currentText(), QStringLiteral("Baja no amparada"));
    EXPECT_EQ(form->oNumProv->text(), QStringLiteral("24M007")); // already a death number
    // The focus skips past the filled-in comment to oIgp.
    EXPECT_EQ(QApplication::focusWidget(), form->oIgp);
}

// Stored records of other registers: where a definitive number is already used.
TEST_F(ScreenTest, DefinitiveNumberAlreadyUsed)
{
    kit::FixedToday today(lambingDay());
    // Three records seed the registers: ABAB240002 in the foundation file, ABAB240003 in Bajas,
    // and ABAB240004 as the definitive number of a stored birth.
    append("fundacio.dat", "fundacio.ind", {{"Codigo", "ABAB240002"}});
    animal("Bajas.dat", "ABAB240003", "H");
    Rec kept = elsewhere("24090", 30);
    kept.numDef = "ABAB240004";
    birth(kept);
    struct Row {
        const char* typed;
        std::vector<const char*> messages;
        bool refused;
    };
    // Only a number already used in births is refused. ABAB000101 raises two notices, its birth
    // year and its presence in Genealogías, and is still accepted.
    const Row rows[] = {
        {"ABAB240009", {}, false},
        {"ABAB000101", {"Distinto año de nacimiento en la identificación del animal",
                        "La identificación ya figura en Genealogías"}, false},
        {"ABAB240002", {"La identificación ya figura en Fundacional"}, false},
        {"ABAB240003", {"La identificación ya figura en Bajas"}, false},
        {"ABAB240004", {"La identificación ya figura indicada en nacimientos"}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        kit::ScriptedMessages msgs;
        for (const char* m : r.messages) msgs.expectError(QString::fromUtf8(m));
        auto form = screen(Layout::ByDate);
        type(*form, "oComentario", "REPOSICION");
        // The focus is walked on with the keyboard from the comment before the definitive number
        // is typed.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        type(*form, "oNumDef", QLatin1String(r.typed));
        go(*form, "oIgp");
        EXPECT_EQ(QApplication::focusWidget(), r.refused ? static_cast<QWidget*>(form->oNumDef) : form->oIgp);
    }
}

// Triplets: two lambs written, then the screen is closed.
TEST_F(ScreenTest, LitterLeftHalfEnteredIsAskedAbout)
{
    struct Row {
        bool discard;
        std::vector<Rec> left;
    };
    // The first row leaves nothing, so the table holds the second row's lambs only.
    const Row rows[] = {
        {true, {}},
        {false, {lamb("24011", "H", "ABAB000102", "", 2), lamb("24012", "H", "ABAB000102", "", 2)}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.discard);
        kit::ScriptedMessages msgs;
        auto form = screen(Layout::ByNumber);
        // Each row uses its own numbers and mother, so the kept row's records cannot collide with
        // the discarded row's.
        type(*form, "oNumProv", r.discard ? "24001" : "24011");
        type(*form, "oMadre", r.discard ? "ABAB000101" : "ABAB000102");
        type(*form, "oNCrias", "3");
        accept(*form);
        // While a litter is open, the mother field is replaced by a copy of it.
        EXPECT_TRUE(form->oMadreCopia->isVisible());
        EXPECT_FALSE(form->oMadre->isVisible());
        accept(*form);
        // Scripted just before the close, which is what asks the question.
        msgs.expect("MSGNOSI").containing("parto múltiple").answer(r.discard);
        form->close();
        // Checks that the question was actually asked.
        msgs.verify();
        EXPECT_EQ(births(), r.left);
    }
}

// A lamb of the unfinished litter deleted meanwhile and its record taken by another lamb (the
// browse, another user): closing the screen leaves that other lamb alone.
TEST_F(ScreenTest, ClosingAHalfLitterTouchesOnlyItsOwnLambs)
{
    for (bool discard : {true, false}) {
        SCOPED_TRACE(discard);
        // Each pass starts on an empty births table.
        freshBirths();
        kit::ScriptedMessages msgs;
        auto form = screen(Layout::ByNumber);
        type(*form, "oNumProv", "24001");
        type(*form, "oMadre", "ABAB000101");
        type(*form, "oNCrias", "3");
        accept(*form);
        // Record 1 becomes a single birth of another ewe and number, as if the first lamb had been
        // deleted and its record reused.
        changeBirth(1, {{"NumProv", "24009"}, {"Madre", "ABAB000102"}, {"NCrias", "1"}});
        // Whatever the answer, the table must be exactly as it was before the close.
        const auto before = births();
        msgs.expect("MSGNOSI").containing("parto múltiple").answer(discard);
        form->close();
        msgs.verify();
        EXPECT_EQ(births(), before);
    }
}

TEST_F(ScreenTest, ACompleteLitterClosesWithoutQuestionAndTheNextEntryStartsEmpty)
{
    kit::ScriptedMessages msgs;
    auto form = screen(Layout::ByMother);
    type(*form, "oMadre", "ABAB000101");
    type(*form, "oNCrias", "3");
    // The number is typed once. Each accept moves it on, as the grid test shows from 24001 to
    // 24006.
    type(*form, "oNumProv", "24001");
    accept(*form);
    accept(*form);
    accept(*form);
    // The third accept completes the litter, so the screen is out of litter mode and ready for a
    // new mother.
    EXPECT_FALSE(form->lMulti);
    EXPECT_TRUE(form->oMadre->isVisible());
    EXPECT_EQ(form->oMadre->text(), QString());
    EXPECT_EQ(form->oNCrias->text(), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), form->oMadre);
    EXPECT_EQ(births().size(), 3u);
    // No question is scripted for this close.
    form->close();
}

TEST_F(ScreenTest, GridShowsTheLastFiveLambs)
{
    kit::ScriptedMessages msgs;
    auto form = screen(Layout::ByNumber);
    type(*form, "oNumProv", "24001");
    type(*form, "oMadre", "ABAB000101");
    type(*form, "oNCrias", "6");
    // Six lambs of one litter, numbered 24001 to 24006.
    for (int i = 0; i < 6; ++i) accept(*form);
    // The grid keeps five rows, so 24001, the oldest, has gone. Row 0 is 24002 and row 4 is 24006.
    ASSERT_EQ(form->oBrowse->rowCount(), 5);
    EXPECT_EQ(form->oBrowse->item(0, 0)->text(), QStringLiteral("24002"));
    EXPECT_EQ(form->oBrowse->item(4, 0)->text(), QStringLiteral("24006"));
    EXPECT_EQ(form->oBrowse->item(4, 2)->text(), QStringLiteral("ABAB000101"));
    // Column 2 holds the mother, and column 4 holds 6, the number of lambs typed.
    EXPECT_EQ(form->oBrowse->item(4, 4)->text(), QStringLiteral("6"));
    // All five in sight at once, the newest included.
    const QRect view = form->oBrowse->viewport()->rect();
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(view.contains(form->oBrowse->visualRect(form->oBrowse->model()->index(r, 0)))) << "row " << r;
}

// Another program holds the births table locked while the lamb is accepted.
TEST_F(ScreenTest, AFailedWriteLeavesTheScreenAsItWas)
{
    // ready carries the child's lock result to the parent. release holds the child until the
    // parent lets it go.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // A separate process holds the lock, so this process's write meets it as another user's.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, false, ""});
        // '1' is sent only if the lock was taken. The parent asserts it before going on.
        const char ok = area->lockFile() ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        char c;
        (void)!read(release[0], &c, 1);
        // _exit leaves the child without running the test framework's or the statics' teardown.
        _exit(0);
    }
    char locked = 0;
    // Waits for the child, so the accept below cannot run before the lock exists.
    ASSERT_EQ(read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, '1');

    kit::ScriptedMessages msgs;
    msgs.expectError("No se ha podido grabar el nacimiento: el fichero está bloqueado por otro usuario");
    auto form = screen(Layout::ByNumber);
    type(*form, "oNumProv", "24001");
    type(*form, "oMadre", "ABAB000101");
    type(*form, "oNCrias", "2");
    accept(*form);
    // After the failure, nothing is in the grid, no litter was begun, and every typed field is
    // kept.
    EXPECT_EQ(form->oBrowse->rowCount(), 0);
    EXPECT_FALSE(form->lMulti);
    EXPECT_EQ(form->oNumProv->text(), QStringLiteral("24001"));
    EXPECT_EQ(form->oMadre->text(), QStringLiteral("ABAB000101"));
    EXPECT_EQ(form->oNCrias->text(), QStringLiteral("2"));
    EXPECT_TRUE(births().empty());

    (void)!write(release[1], "x", 1);
    // Reaps the child. Its exit releases the lock.
    waitpid(child, nullptr, 0);
    msgs.verify();
    // The same typed fields, accepted again, now write the first twin.
    accept(*form);
    EXPECT_EQ(form->oBrowse->rowCount(), 1);
    EXPECT_EQ(births(), std::vector<Rec>{lamb("24001", "H", "ABAB000101", "", 2)});
    // The litter was of two, so the second accept closes it.
    accept(*form); // the second twin completes the litter
    EXPECT_FALSE(form->lMulti);
}

TEST_F(ScreenTest, LaunchersAskTheDayAndKeepOneScreen)
{
    kit::FixedToday today(lambingDay());
    shell::clearLaunchers();
    // The registry is cleared first so that only the lambing launchers are checked.
    registerLambingLaunchers();
    for (const char* name : {"MNUNACALTANUMPROV", "MNUNACALTAMADRE", "MNUNACALTAZOLTA"})
        EXPECT_TRUE(shell::hasLauncher(QLatin1String(name))) << name;

    kit::ScriptedMessages msgs;
    // Cancelling the day dialog opens no screen.
    msgs.expectDialog("TFrmNacFechaAlta").click("oCancelar");
    shell::runLauncher(QStringLiteral("MNUNACALTAMADRE"));
    EXPECT_EQ(GETFORM(QStringLiteral("TFrmNacAltaMadre")), nullptr);

    // "310224" is read as 31/02/24, which is refused with "Fecha incorrecta". The dialog stays
    // open, and "100324" is accepted as 10 March 2024.
    msgs.expectDialog("TFrmNacFechaAlta").fill("oFecha", "310224").click("oAceptar").fill("oFecha", "100324").click("oAceptar");
    msgs.expectError("Fecha incorrecta");
    shell::runLauncher(QStringLiteral("MNUNACALTAMADRE"));
    auto* madre = qobject_cast<TFrmNacAltaMadre*>(GETFORM(QStringLiteral("TFrmNacAltaMadre")));
    ASSERT_NE(madre, nullptr);
    EXPECT_EQ(madre->dFechaAlta, xbase::Date::fromYmd(2024, 3, 10));
    // The chosen day is kept on the form and shown in its title.
    EXPECT_EQ(madre->windowTitle(), QStringLiteral("Anotar partos por madre del día 10/03/24"));
    shell::runLauncher(QStringLiteral("MNUNACALTAMADRE")); // no day asked: the open screen comes up
    msgs.verify();

    // With DiaPartoAltaNum on, the number screen also asks the day. Accepting its default leaves
    // the title without a day, and the day field shows dayText().
    SAVECNFPRG(QStringLiteral("DiaPartoAltaNum"), true);
    msgs.expectDialog("TFrmNacFechaAlta").click("oAceptar");
    shell::runLauncher(QStringLiteral("MNUNACALTANUMPROV"));
    auto* numero = qobject_cast<TFrmNacAltaNumProv*>(GETFORM(QStringLiteral("TFrmNacAltaNumProv")));
    ASSERT_NE(numero, nullptr);
    EXPECT_EQ(numero->windowTitle(), QStringLiteral("Anotar partos por número provisional"));
    EXPECT_EQ(numero->oFechaParto->text(), dayText());

    // No dialog is scripted here, and the screen opens on dayText().
    shell::runLauncher(QStringLiteral("MNUNACALTAZOLTA"));
    auto* fecha = qobject_cast<TFrmNacAltaZolta*>(GETFORM(QStringLiteral("TFrmNacAltaZolta")));
    ASSERT_NE(fecha, nullptr);
    EXPECT_EQ(fecha->oFechaParto->text(), dayText());
    msgs.verify();
    for (kit::TForm* f : {static_cast<kit::TForm*>(madre), static_cast<kit::TForm*>(numero), static_cast<kit::TForm*>(fecha)})
        f->close();
    // Runs the deletions posted by the closes before the launchers are cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::clearLaunchers();
}

// A farm folder the association's data has not reached yet: each lambing screen says which
// registers are missing and how they come, and opens nothing.
class NewFolderTest : public WorkDirTest {
protected:
    // The association's registers as its import leaves them; none of the farm's own tables yet.
    static void associationRegisters()
    {
        // Each register is created empty with the association's fields, then opened to build its
        // index from the catalog's tags.
        for (const char* key : {"GENEALO", "AUXILIAR", "BAJAS", "SANAS"}) {
            const TFileDat e = FILEDAT(key);
            std::vector<xbase::FieldDef> fields;
            for (const CampoDef& c : ESTRUCTURAASOCIACION(key)) fields.push_back({c.name, c.type, c.width, c.decimals});
            xbase::WorkArea::create(e.cFileDat, fields);
            std::vector<xbase::TagSpec> tags;
            for (const TagInfo& t : e.aIndices) tags.push_back({t.name, t.key, "", false, false});
            xbase::WorkArea::open(e.cFileDat, {false, false, ""})->createIndex(e.cFileInd, tags);
        }
    }
};

TEST_F(NewFolderTest, LambingScreensNameTheMissingRegisters)
{
    shell::clearLaunchers();
    registerLambingLaunchers();
    struct Case {
        const char* launcher;
        const char* form;
    } cases[] = {{"MNUNACALTANUMPROV", "TFrmNacAltaNumProv"}, {"MNUNACALTAMADRE", "TFrmNacAltaMadre"},
                 {"MNUNACALTAZOLTA", "TFrmNacAltaZolta"}};
    // The first pass has no register at all. The second adds an empty genealo.dat, which is enough
    // to drop it from the list.
    for (bool someThere : {false, true}) {
        if (someThere) writeFile("genealo.dat", "");
        const QString missing = someThere ? "Fundacio.dat, Bajas.dat, Saneadas.dat" : "Genealo.dat, Fundacio.dat, Bajas.dat, Saneadas.dat";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.launcher);
            kit::ScriptedMessages msgs;
            msgs.expectError("Faltan los registros de la asociación: " + missing +
                             ".\nSe traen con Varios > Importar datos > Datos de Zolta.");
            shell::runLauncher(QLatin1String(c.launcher));
            // After the error, no form of that name is open.
            EXPECT_EQ(GETFORM(QLatin1String(c.form)), nullptr);
        }
    }
    shell::clearLaunchers();
}

TEST_F(NewFolderTest, WithTheRegistersInTheScreenOpensOnNewEmptyTables)
{
    // With the association's registers in place, opening the screen creates the farm's own tables
    // and indexes.
    associationRegisters();
    shell::clearLaunchers();
    registerLambingLaunchers();
    kit::ScriptedMessages msgs;
    shell::runLauncher(QStringLiteral("MNUNACALTAZOLTA"));
    auto* form = qobject_cast<TFrmNacAltaZolta*>(GETFORM(QStringLiteral("TFrmNacAltaZolta")));
    ASSERT_NE(form, nullptr);
    for (const char* file : {"cubricio.dat", "cubricio.ind", "nacimien.dat", "nacimien.ind", "otras.dat", "otras.ind"})
        EXPECT_TRUE(QFile::exists(kit::localPath(QLatin1String(file)))) << file; // any case, as the catalog spells it
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::clearLaunchers();
}

// Births that came in before any entry screen made the farm's other tables: the browse's edit
// and twin windows open on them all the same.
TEST_F(NewFolderTest, TheBrowsesEditWindowsOpenWithoutTheOtherFarmTables)
{
    associationRegisters();
    shell::clearLaunchers();
    registerLambingLaunchers();
    // The first launch, on an empty table, must open too.
    shell::runLauncher(QStringLiteral("MNUNACEDITAR"));
    auto* b = qobject_cast<TFrmNacEditar*>(GETFORM(QStringLiteral("TFrmNacEditar")));
    ASSERT_NE(b, nullptr);
    // A second launch would bring up an open browse, so this one is deleted and the next browse
    // reads the appended record.
    delete b;
    appendRecord("nacimien.dat", "nacimien.ind",
                 {{"NumProv", "000001"}, {"Madre", "ABAB000101"}, {"FechaParto", "15/03/24"}, {"NCrias", "1"},
                  {"Sexo", "H"}, {"EstadoIgp", "A"}});
    kit::ScriptedMessages msgs;
    shell::runLauncher(QStringLiteral("MNUNACEDITAR"));
    b = qobject_cast<TFrmNacEditar*>(GETFORM(QStringLiteral("TFrmNacEditar")));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->oNumProv->text(), "000001");
    msgs.expectDialog(QStringLiteral("TFrmNacEditarEdit")).click("oCancelar");
    // The edit window and the twins window both open on the record, and cancelling gives Rejected.
    EXPECT_EQ(NACEDITAREDIT(*b), QDialog::Rejected);
    msgs.expectDialog(QStringLiteral("TFrmNacEditarMellizos")).click("oCancelar");
    EXPECT_EQ(MNUNACEDITARMELLIZOS(*b), QDialog::Rejected);
    msgs.verify();
    delete b;
    shell::clearLaunchers();
}

// A damaged index of one of the farm's tables: the entry screens say so in a box and open
// nothing, as the other lambing screens do.
TEST_F(NewFolderTest, ADamagedIndexIsToldAndOpensNothing)
{
    associationRegisters();
    shell::clearLaunchers();
    registerLambingLaunchers();
    {
        kit::ScriptedMessages msgs;
        // One clean open creates the farm tables, so the index below can then be damaged.
        shell::runLauncher(QStringLiteral("MNUNACALTAZOLTA"));
        auto* form = GETFORM(QStringLiteral("TFrmNacAltaZolta"));
        ASSERT_NE(form, nullptr);
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Only the file name is kept, in the case the catalog gives it. 700 'x' bytes replace the
    // index.
    writeFile(QFileInfo(kit::localPath(QStringLiteral("cubricio.ind"))).fileName(), QByteArray(700, 'x'));
    kit::ScriptedMessages msgs;
    // containing() makes the expected text a part of the message.
    msgs.expectError(QStringLiteral("está dañado")).containing();
    shell::runLauncher(QStringLiteral("MNUNACALTAZOLTA"));
    EXPECT_EQ(GETFORM(QStringLiteral("TFrmNacAltaZolta")), nullptr);
    msgs.verify();
    shell::clearLaunchers();
}

} // namespace

namespace {

// Which of the number field's buttons are shown: {abortion, death}.
std::pair<bool, bool> numberButtons(lambing::LambingEntryForm& form)
{
    // A button not found on the toolbar counts as hidden.
    std::pair<bool, bool> shown{false, false};
    for (QAction* a : oLee(form.oNumProv)->oToolBar->actions()) {
        if (a->text() == u"BtnA") shown.first = a->isVisible();
        if (a->text() == u"BtnM") shown.second = a->isVisible();
    }
    return shown;
}

} // namespace

TEST_F(ScreenTest, TheNumberFieldsButtonsGoWhileTheyCannotBeUsed)
{
    // With lLeeBtnXp on, both buttons start shown.
    kit::AppData().set(QStringLiteral("lLeeBtnXp"), true);
    kit::FixedToday today(lambingDay());
    kit::ScriptedMessages msgs;
    auto form = screen(Layout::ByMother);
    const std::pair<bool, bool> both{true, true};
    ASSERT_EQ(numberButtons(*form), both);

    // An abortion: neither a new abortion nor a death number applies.
    type(*form, "oMadre", "ABAB000101");
    type(*form, "oPadre", "");
    // An empty father and 0 lambs make the entry an abortion once the focus leaves.
    type(*form, "oNCrias", "0");
    key(Qt::Key_Tab);
    EXPECT_TRUE(form->lAborto);
    EXPECT_EQ(numberButtons(*form), std::make_pair(false, false));
    accept(*form);
    // Accepting the abortion ends it and brings both buttons back.
    EXPECT_FALSE(form->lAborto);
    EXPECT_EQ(numberButtons(*form), both);

    // A litter: no abortion in its middle, a dead lamb still can be.
    type(*form, "oMadre", "ABAB000102");
    type(*form, "oPadre", "");
    type(*form, "oNCrias", "2");
    type(*form, "oNumProv", "24001");
    accept(*form);
    EXPECT_TRUE(form->lMulti);
    // In the middle of a litter only the abortion button is hidden.
    EXPECT_EQ(numberButtons(*form), std::make_pair(false, true));
    type(*form, "oNumProv", "24002");
    accept(*form);
    EXPECT_FALSE(form->lMulti);
    EXPECT_EQ(numberButtons(*form), both);
    // One abortion and two lambs make 3 records.
    EXPECT_EQ(births().size(), 3u);
}
