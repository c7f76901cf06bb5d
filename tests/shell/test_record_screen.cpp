// The base of the one-record-at-a-time screens, driven through a small screen over the
// genealogy register: its menu and tool bar, the keys from any control, the end messages, the
// jumps through the lookup dialogs, the notes, editing in the screen's place and deleting.

#include "common/LeeAnimal.h"
#include "kit/ArrayBrowse.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Aspecto.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/RecordScreen.h"
#include "xbase/workarea.h"

#include "workdir_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The errors the screen is expected to show on moving past the last and the first record.
const QString kFinal = QStringLiteral("Alcanzado el final del fichero");
const QString kInicio = QStringLiteral("Alcanzado el inicio del fichero");

// Changes the shown ewe's sex, as an edit form accepting would.
class TFrmPruebaEdit : public kit::TForm {
    Q_OBJECT
public:
    using kit::TForm::TForm;
};

// A small record screen over the genealogy register: one table, a menu and tool bar built from
// entries, a label with the current code, a line edit to type keys into and a grid. Return and
// Delete are bound to edit and delete.
class TFrmPrueba : public shell::TRecordScreen {
    Q_OBJECT
public:
    explicit TFrmPrueba(QWidget* parent = nullptr) : TRecordScreen(parent)
    {
        auto* source = new kit::TCdxDataSource(this);
        // The table opened here, with its index file, becomes the screen's record data set, which
        // moves and deletes act on.
        oDbfGenealo = source->openTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"),
                                        QStringLiteral("genealo.ind"), false);
        setRecordDataSet(oDbfGenealo);
        using shell::RecordEntry;
        // One list of entries feeds both bars. An entry with a caption goes in the menu, one with
        // a tip can go on the tool bar, items nest a submenu, and the empty entry is a separator.
        std::vector<RecordEntry> menu{
            {.name = "oMnuOtra", .caption = QStringLiteral("&Otra"), .hint = QStringLiteral("Seleccionar una nueva oveja"),
             .tip = QStringLiteral("Otra ficha"), .action = [this] { MnuOtraOveja(); }},
            {.name = "oTbBolo", .tip = QStringLiteral("Otro bolo"), .action = [this] { MnuOtraBolo(); }},
            {.name = "oMnuVer",
             .caption = QStringLiteral("&Ver"),
             .items = {{.name = "oMnuGeneral", .caption = QStringLiteral("&Datos generales"),
                        .hint = QStringLiteral("Mostrar los datos generales"), .action = [this] { ++vistas; }},
                       {},
                       {.name = "oMnuEditar", .caption = QStringLiteral("&Editar"), .hint = QStringLiteral("Modifica los datos"),
                        .tip = QStringLiteral("Editar"), .action = [this] { MnuEditar(); }}}},
            {.name = "oMnuSalir", .caption = QStringLiteral("&Salir"), .hint = QStringLiteral("Abandona esta opción"),
             .tip = QStringLiteral("Salir"), .action = [this] { MnuSalir(); }},
        };
        // The shared navigation entries are added with 'Ficha' worked into their tips, as in
        // 'Ficha inicial' or 'Ficha final'.
        for (shell::RecordEntry& e : navigationEntries(QStringLiteral("Ficha"))) menu.push_back(e);
        // The names give the tool bar's order, with '|' as a separator; buildBars returns the
        // layout below the bars, which the body is added to.
        QVBoxLayout* body = buildBars(menu, {"oMnuOtra", "oTbBolo", "|", "oTbInicio", "oTbAnterior", "oTbSiguiente",
                                             "oTbFinal", "|", "oMnuEditar", "|", "oMnuSalir"});
        oCodigo = new QLabel(this);
        oFiltro = new QLineEdit(this);
        body->addWidget(oCodigo);
        body->addWidget(oFiltro);
        oLista = new kit::TArrayBrowse(this);
        body->addWidget(oLista);
        // Bound on the screen, so these keys work from whichever control has focus.
        bindKey(Qt::Key_Return, [this] { MnuEditar(); });
        bindKey(Qt::Key_Delete, [this] { MnuBorrar(); });
    }

    QString shown() const { return oCodigo->text(); }
    // Called after each move. The counter lets tests tell a redraw from an end message, and at end
    // of file the label is cleared.
    void MuestraDatos() override
    {
        ++refrescos;
        oCodigo->setText(oDbfGenealo->eof() ? QString() : oDbfGenealo->getString(QStringLiteral("Identific")).trimmed());
    }

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    QLabel* oCodigo = nullptr;
    QLineEdit* oFiltro = nullptr;
    kit::TArrayBrowse* oLista = nullptr;
    int refrescos = 0;
    int vistas = 0;

protected:
    // The edit form the screen opens in its own place on Return.
    kit::TForm* newEditForm() override { return new TFrmPruebaEdit(this); }
    // The question asked before a delete, naming the code on the label.
    QString deleteQuestion() const override { return QStringLiteral("¿Borrar la oveja ") + shown() + QStringLiteral("?"); }
};

class RecordScreenTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        // Stored out of order: the screen follows the code tag.
        makeRegister({"AB0003", "AB0001", "AB0004", "AB0002"});
    }

    // Builds the register from scratch, using the association's field layout and every index tag
    // of its file description, then appends one female for each code, in the order given.
    static void makeRegister(const std::vector<const char*>& codes)
    {
        QFile::remove(QStringLiteral("genealo.dat"));
        QFile::remove(QStringLiteral("genealo.ind"));
        std::vector<xbase::FieldDef> fields;
        for (const CampoDef& c : ESTRUCTURAASOCIACION("GENEALO")) fields.push_back({c.name, c.type, c.width, c.decimals});
        xbase::WorkArea::create("genealo.dat", fields);
        std::vector<xbase::TagSpec> tags;
        for (const TagInfo& t : FILEDAT("GENEALO").aIndices) tags.push_back({t.name, t.key, "", false, false});
        auto area = xbase::WorkArea::open("genealo.dat", {false, false, ""});
        area->createIndex("genealo.ind", tags);
        for (const char* code : codes) {
            ASSERT_TRUE(area->append());
            area->putString("Identific", code);
            area->putString("Sexo", "H");
            area->commit();
        }
    }

    // Shows the screen and makes it active so key clicks reach it. It then moves to the first
    // record and focuses the line edit, where the tests type their keys.
    std::unique_ptr<TFrmPrueba> open()
    {
        auto form = std::make_unique<TFrmPrueba>();
        form->show();
        QApplication::setActiveWindow(form.get());
        form->MnuInicio();
        form->oFiltro->setFocus();
        return form;
    }

    // The codes left in the register, in code order.
    static QStringList codes()
    {
        auto area = xbase::WorkArea::open("genealo.dat", {true, true, ""});
        area->openIndex("genealo.ind");
        QStringList out;
        // Walks the index from the top, so codes come back in key order whatever order they were
        // stored in.
        for (area->goTop(); !area->eof(); area->skip()) out << QString::fromStdString(area->getString("Identific")).trimmed();
        return out;
    }

    // A lookup dialog answered with a code (empty: cancelled).
    static std::function<int(QDialog&)> answer(const QString& code)
    {
        // An empty code rejects the dialog. Otherwise the code is put in the form's Cargo and
        // Accepted is returned for the screen to look it up.
        return [code](QDialog& d) {
            if (code.isEmpty()) {
                d.reject();
                return 0;
            }
            static_cast<kit::TForm&>(d).Cargo = code;
            return int(QDialog::Accepted);
        };
    }
};

} // namespace

TEST_F(RecordScreenTest, MenuAndToolBarComeFromOneTableOfEntries)
{
    auto form = open();
    QMenuBar* menu = form->oMenu;
    ASSERT_TRUE(menu);
    QStringList top;
    for (QAction* a : menu->actions()) top << a->text();
    // oTbBolo has no caption, and the navigation entries do not show at the top either, so the bar
    // holds just three menus.
    EXPECT_EQ(top, (QStringList{"&Otra", "&Ver", "&Salir"})) << "tool-bar-only entries stay out of the menu";

    QMenu* ver = menu->findChild<QMenu*>(QStringLiteral("oMnuVer"));
    ASSERT_TRUE(ver);
    QStringList items;
    for (QAction* a : ver->actions()) items << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(items, (QStringList{"&Datos generales", "|", "&Editar"}));
    EXPECT_EQ(form->action("oMnuGeneral")->statusTip(), QStringLiteral("Mostrar los datos generales"));

    QStringList tips;
    for (QAction* a : form->oToolBar->actions()) tips << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
    // The tool bar follows the order list given to buildBars, with navigation tips built from
    // 'Ficha'.
    EXPECT_EQ(tips, (QStringList{"Otra ficha", "Otro bolo", "|", "Ficha inicial", "Ficha anterior", "Ficha siguiente",
                                 "Ficha final", "|", "Editar", "|", "Salir"}));
    EXPECT_EQ(form->oToolBar->iconSize(), QSize(24, 24));

    // One action in both places: disabling a jump disables its menu item and its button.
    QAction* otra = form->action("oMnuOtra");
    EXPECT_TRUE(menu->actions().contains(otra));
    EXPECT_TRUE(form->oToolBar->actions().contains(otra));
    // The bar shows the caption (an action's icon would take its place), the button the
    // picture, kept through the changes of the action.
    EXPECT_TRUE(otra->icon().isNull());
    auto* button = qobject_cast<QToolButton*>(form->oToolBar->widgetForAction(otra));
    ASSERT_TRUE(button);
    // Disabling the action must reach the button, and the button must keep its picture through the
    // change.
    otra->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->icon().isNull());
    otra->setEnabled(true);
    EXPECT_FALSE(qobject_cast<QToolButton*>(form->oToolBar->widgetForAction(form->action("oTbBolo")))->icon().isNull());

    // The common look once shown: the grids of the form get the program's row colours.
    EXPECT_TRUE(form->oLista->alternatingRowColors());

    // A menu action runs its entry's callback; the last-record button then moves to AB0004, the
    // highest code.
    form->action("oMnuGeneral")->trigger();
    EXPECT_EQ(form->vistas, 1);
    form->action("oTbFinal")->trigger();
    EXPECT_EQ(form->shown(), QStringLiteral("AB0004"));
}

TEST_F(RecordScreenTest, MoveKeysFromAnyControlWithEndMessagesKeepingTheRecord)
{
    kit::ScriptedMessages msgs;
    auto form = open();
    // open() went to the first record in code order, not the first one stored (AB0003).
    EXPECT_EQ(form->shown(), QStringLiteral("AB0001"));
    struct Step {
        Qt::Key key;
        const char* shown;
        QString error; // empty: none
    };
    // Walks past both ends. PageUp on the first record and PageDown on the last each report their
    // end and stay put, while Home and End jump straight to the ends.
    const Step steps[] = {
        {Qt::Key_PageUp, "AB0001", kInicio},  {Qt::Key_PageDown, "AB0002", {}}, {Qt::Key_PageDown, "AB0003", {}},
        {Qt::Key_End, "AB0004", {}},          {Qt::Key_PageDown, "AB0004", kFinal}, {Qt::Key_PageUp, "AB0003", {}},
        {Qt::Key_Home, "AB0001", {}},         {Qt::Key_PageUp, "AB0001", kInicio},
    };
    for (const Step& s : steps) {
        msgs.clearRecords();
        const int before = form->refrescos;
        if (!s.error.isEmpty()) msgs.expectError(s.error);
        // Typed in the line edit, which would keep Home and End for itself.
        QTest::keyClick(form->oFiltro, s.key);
        msgs.verify();
        EXPECT_EQ(form->shown(), QLatin1String(s.shown)) << "key " << s.key;
        EXPECT_EQ(msgs.count("ERROR"), s.error.isEmpty() ? 0 : 1) << "key " << s.key;
        EXPECT_EQ(form->refrescos, before + (s.error.isEmpty() ? 1 : 0)) << "an end message redraws nothing";
    }
    EXPECT_TRUE(form->oFiltro->text().isEmpty());
}

TEST_F(RecordScreenTest, MovesOnAnEmptyRegisterReportTheEnds)
{
    // Rebuilt with no records, so the table is at its end from the start.
    makeRegister({});
    kit::ScriptedMessages msgs;
    auto form = open();
    // MuestraDatos finds end of file and clears the label.
    EXPECT_EQ(form->shown(), QString());
    // PageDown reports the end and PageUp the start, in that order.
    msgs.expectError(kFinal);
    msgs.expectError(kInicio);
    QTest::keyClick(form->oFiltro, Qt::Key_PageDown);
    QTest::keyClick(form->oFiltro, Qt::Key_PageUp);
    // Nothing to edit or delete: no form, no question.
    QTest::keyClick(form->oFiltro, Qt::Key_Return);
    QTest::keyClick(form->oFiltro, Qt::Key_Delete);
}

TEST_F(RecordScreenTest, JumpKeysRunTheirLookupAndShowTheAnimalFound)
{
    // Per case: the key, the lookup dialog class it opens, the code the dialog answers (empty
    // cancels) and the code shown afterwards.
    struct Case {
        Qt::Key key;
        const char* dialog;
        QString code; // empty: the lookup is cancelled
        const char* shown;
    };
    const Case cases[] = {
        {Qt::Key_F9, "TFrmLeeAnimal", QStringLiteral("AB0003"), "AB0003"},
        {Qt::Key_F8, "TFrmLeeBolo", QStringLiteral("AB0004"), "AB0004"},
        {Qt::Key_F7, "TFrmLeeCrotal", QStringLiteral("AB0002"), "AB0002"},
        {Qt::Key_F9, "TFrmLeeAnimal", QString(), "AB0001"},
        {Qt::Key_F7, "TFrmLeeCrotal", QString(), "AB0001"},
        // A code no longer in the register leaves the record shown.
        {Qt::Key_F8, "TFrmLeeBolo", QStringLiteral("AB0009"), "AB0001"},
    };
    for (const Case& c : cases) {
        kit::ScriptedMessages msgs;
        auto form = open();
        QLineEdit* variantEdit = nullptr;
        // Wraps the field variant so the test can see which edit it was given.
        form->setLeeAnimal([&variantEdit](QLineEdit* edit, QAbstractButton* aceptar) {
            variantEdit = edit;
            return LEEANIMALOTROSBOLO(edit, aceptar);
        });
        QLineEdit* dialogEdit = nullptr;
        // Both handlers get the dialog in order: the first records its animal field, the second
        // gives the answer.
        msgs.expectDialog(QLatin1String(c.dialog))
            .handle([&dialogEdit](QDialog& d) {
                dialogEdit = d.findChild<QLineEdit*>(QStringLiteral("oAnimal"));
                return 0;
            })
            .handle(answer(c.code));
        QTest::keyClick(form->oFiltro, c.key);
        msgs.verify();
        EXPECT_EQ(form->shown(), QLatin1String(c.shown)) << c.dialog << " " << c.code.toStdString();
        if (c.key == Qt::Key_F9) {
            // The screen's own field variant is put on the dialog's animal field.
            ASSERT_TRUE(dialogEdit);
            EXPECT_EQ(variantEdit, dialogEdit);
        } else {
            // The dialogs opened by F8 and F7 never receive the screen's field variant.
            EXPECT_EQ(variantEdit, nullptr);
        }
    }
}

// The "Código oveja" box run for real, Enter moving between fields as in the program: the code
// typed and one Enter show the animal.
TEST_F(RecordScreenTest, OneEnterInTheCodeBoxShowsTheAnimal)
{
    // Enter acts as Tab across the application, as it does in the program.
    shell::installEnterAsTab();
    auto form = open();
    form->setLeeAnimal(LEEANIMALHEMBRABOLO);
    QString left;
    // Runs once the event loop turns inside the box that F9 opens. It types the code and one
    // Enter, then notes whether the box was missing or is still open, closing it in either case.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* edit = box ? box->findChild<QLineEdit*>(QStringLiteral("oAnimal")) : nullptr;
        if (!edit) {
            left = QStringLiteral("no code box");
            if (box) box->reject();
            return;
        }
        QTest::keyClicks(edit, QStringLiteral("AB0003"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (box->isVisible()) {
            left = QStringLiteral("the box is still open after one Enter");
            box->reject();
        }
    });
    // Returns only after the box closes; the timer above closes it.
    QTest::keyClick(form->oFiltro, Qt::Key_F9);
    // Empty means the box closed on the single Enter.
    EXPECT_EQ(left, QString());
    EXPECT_EQ(form->shown(), QStringLiteral("AB0003"));
}

TEST_F(RecordScreenTest, F12CallsTheScreensNotesUnlessBoundOtherwise)
{
    auto form = open();
    QStringList notas;
    QTest::keyClick(form->oFiltro, Qt::Key_F12); // no notes given: nothing happens
    form->setNotas([&] { notas << form->shown(); });
    QTest::keyClick(form->oFiltro, Qt::Key_PageDown);
    QTest::keyClick(form->oFiltro, Qt::Key_F12);
    EXPECT_EQ(notas, QStringList{"AB0002"});

    int sincronizados = 0;
    // A key bound on the screen takes precedence over the notes on F12.
    form->bindKey(Qt::Key_F12, [&] { ++sincronizados; });
    QTest::keyClick(form->oFiltro, Qt::Key_F12);
    EXPECT_EQ(sincronizados, 1);
    EXPECT_EQ(notas.size(), 1);
    form->MnuNotas(); // the menu entry still opens the notes
    EXPECT_EQ(notas.size(), 2);

    // A key bound to nothing is swallowed; an unbound key goes to the control.
    form->bindKey(Qt::Key_Home, {});
    // Home is swallowed, so the record does not change.
    QTest::keyClick(form->oFiltro, Qt::Key_Home);
    EXPECT_EQ(form->shown(), QStringLiteral("AB0002"));
    form->unbindKey(Qt::Key_PageDown);
    // With PageDown unbound, the key goes to the line edit and the record stays where it was.
    QTest::keyClick(form->oFiltro, Qt::Key_PageDown);
    EXPECT_EQ(form->shown(), QStringLiteral("AB0002"));
}

TEST_F(RecordScreenTest, EscClosesTheScreen)
{
    auto form = open();
    QTest::keyClick(form->oFiltro, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(RecordScreenTest, EditFormTakesTheScreensPlaceAndTheRecordIsShownAgain)
{
    kit::ScriptedMessages msgs;
    auto form = open();
    // A starting position that the edit form's final position is expected to replace.
    form->move(40, 30);
    QTest::keyClick(form->oFiltro, Qt::Key_PageDown);
    bool screenHidden = false;
    bool editMode = false;
    // While the form is up: the screen is hidden, the form is in edit mode, it is moved, and the
    // record's code is changed as an accepting form would.
    msgs.expectDialog(QStringLiteral("TFrmPruebaEdit")).handle([&](QDialog& d) {
        screenHidden = !form->isVisible();
        editMode = static_cast<kit::TForm&>(d).editMode();
        d.move(70, 60); // the user moves it; the screen comes back there
        form->oDbfGenealo->edit();
        form->oDbfGenealo->putString(QStringLiteral("Identific"), QStringLiteral("AB0002X"));
        form->oDbfGenealo->update();
        return int(QDialog::Accepted);
    });
    const int before = form->refrescos;
    QTest::keyClick(form->oFiltro, Qt::Key_Return);
    msgs.verify();
    EXPECT_TRUE(screenHidden);
    EXPECT_TRUE(editMode);
    EXPECT_TRUE(form->isVisible());
    // The screen comes back where the edit form was left.
    EXPECT_EQ(form->pos(), QPoint(70, 60));
    // Exactly one redraw after the edit, showing the changed code.
    EXPECT_EQ(form->refrescos, before + 1);
    EXPECT_EQ(form->shown(), QStringLiteral("AB0002X"));
    EXPECT_TRUE(form->findChildren<TFrmPruebaEdit*>().isEmpty()) << "the edit form is gone";
}

TEST_F(RecordScreenTest, DeleteAsksAndShowsTheNeighbour)
{
    struct Case {
        const char* name;
        Qt::Key go; // from the first record
        bool yes;
        const char* shownAfter;
        QStringList left;
    };
    // Deleting shows the next record, or the previous one when the last is deleted; answering no
    // keeps every record.
    const Case cases[] = {
        {"no", Qt::Key_PageDown, false, "AB0002", {"AB0001", "AB0002", "AB0003", "AB0004"}},
        {"middle", Qt::Key_PageDown, true, "AB0003", {"AB0001", "AB0003", "AB0004"}},
        {"first", Qt::Key_Home, true, "AB0002", {"AB0002", "AB0003", "AB0004"}},
        {"last", Qt::Key_End, true, "AB0003", {"AB0001", "AB0002", "AB0003"}},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, since the case before it deleted a record.
        makeRegister({"AB0003", "AB0001", "AB0004", "AB0002"});
        {
            kit::ScriptedMessages msgs;
            auto form = open();
            QTest::keyClick(form->oFiltro, c.go);
            const QString target = form->shown();
            // The question must name the code on the label.
            msgs.expect(QStringLiteral("MSGBORRAR"), QStringLiteral("¿Borrar la oveja ") + target + QStringLiteral("?"))
                .answer(c.yes);
            QTest::keyClick(form->oFiltro, Qt::Key_Delete);
            msgs.verify();
            EXPECT_EQ(form->shown(), QLatin1String(c.shownAfter)) << c.name;
        }
        EXPECT_EQ(codes(), c.left) << c.name;
    }
}

TEST_F(RecordScreenTest, ARecordHeldByAnotherUserIsNotDeletedAndTheUserIsTold)
{
    // A second work area locks AB0002, standing for another user holding the record.
    auto other = xbase::WorkArea::open("genealo.dat", {true, false, ""});
    other->openIndex("genealo.ind");
    ASSERT_TRUE(other->seek("AB0002"));
    ASSERT_TRUE(other->lockRecord());

    kit::ScriptedMessages msgs;
    auto form = open();
    QTest::keyClick(form->oFiltro, Qt::Key_PageDown);
    msgs.expect(QStringLiteral("MSGBORRAR")).answer(true);
    msgs.expectError(QStringLiteral("El registro está en uso por otro usuario"));
    const int before = form->refrescos;
    QTest::keyClick(form->oFiltro, Qt::Key_Delete);
    msgs.verify();
    EXPECT_EQ(form->shown(), QStringLiteral("AB0002"));
    // No redraw: the screen still shows AB0002.
    EXPECT_EQ(form->refrescos, before);
    // Released before the register is read back.
    other->unlockRecord();
    EXPECT_EQ(codes(), (QStringList{"AB0001", "AB0002", "AB0003", "AB0004"}));
}

TEST_F(RecordScreenTest, DeletingTheOnlyRecordLeavesAnEmptyDisplay)
{
    makeRegister({"AB0001"});
    kit::ScriptedMessages msgs;
    auto form = open();
    ASSERT_EQ(form->shown(), QStringLiteral("AB0001"));
    msgs.expect(QStringLiteral("MSGBORRAR")).answer(true);
    QTest::keyClick(form->oFiltro, Qt::Key_Delete);
    // With nothing left, the label is cleared.
    EXPECT_EQ(form->shown(), QString());
    EXPECT_TRUE(codes().isEmpty());
}

#include "test_record_screen.moc"
