// Animal fields, their tool bar and keys, and the lookup dialogs.

#include "registros_fixture.h"

#include "common/FrmLeeAnimal.h"
#include "common/FrmLeeBolo.h"
#include "common/FrmLeeCrotal.h"
#include "common/FrmLeeLucera.h"
#include "common/FrmLeeSelect.h"
#include "common/FrmSelectOveja.h"
#include "common/FrmZtBuscar.h"
#include "common/LeeAnimal.h"
#include "common/Pickers.h"
#include "kit/DbfModel.h"
#include "kit/Settings.h"
#include "kit/TitleBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>

using namespace registros_test;

namespace {

// Sends a key press synchronously through sendEvent, so the widget's key handling, and any
// scripted dialog it opens, has finished before the test goes on. No key release is sent.
void press(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The rows a list dialog shows, read by a script.
std::vector<QStringList> gridRows(QTableWidget* grid)
{
    // A cell without an item reads as an empty string, so every row keeps the grid's column count.
    std::vector<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c) row << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows.push_back(row);
    }
    return rows;
}

// A screen with an animal field, a next field and an accept button that counts its calls.
class Pantalla : public kit::TForm {
    Q_OBJECT
public:
    // Fixed geometries give the lookup tool bar a known place to the field's right, which the
    // presentation test computes from the field's x and y.
    Pantalla()
    {
        oAnimal = new QLineEdit(this);
        oAnimal->setObjectName("oAnimal");
        oAnimal->setGeometry(10, 10, 80, 21);
        oSiguiente = new QLineEdit(this);
        oSiguiente->setGeometry(10, 40, 80, 21);
        oAceptar = new QPushButton("&Aceptar", this);
        oAceptar->setGeometry(10, 70, 80, 25);
    }
    // Q_INVOKABLE makes the slot callable by name through Qt's meta-object system. The F8 test
    // expects the field's bolus lookup to reach it with the field as sender.
    Q_INVOKABLE void AceptarClick(QObject* sender)
    {
        ++aceptados;
        lastSender = sender;
    }
    QLineEdit* oAnimal;
    QLineEdit* oSiguiente;
    QPushButton* oAceptar;
    int aceptados = 0;
    QObject* lastSender = nullptr;
};

// The registers of a small flock in the working folder.
class LookupTest : public RegistrosTest {
protected:
    // A small flock: three genealogy animals, one auxiliary code, two culled animals, one
    // non-registered animal with a second bolus, two ear-tag codes, two bolus roots and three
    // equivalences. Several animals end in 1234 or 5678, so the searches find more than one hit.
    void SetUp() override
    {
        RegistrosTest::SetUp();
        kit::AppData().set("lCruce", true);
        makeTable(genealo(), {{{"IDENTIFIC", "ABAB001234"}, {"SEXO", "H"}, {"BOLO", "9820000000001234"}},
                              {{"IDENTIFIC", "ABAB005678"}, {"SEXO", "M"}, {"BOLO", "0724080000005678"}},
                              {{"IDENTIFIC", "ABAB000010"}, {"SEXO", "H"}}});
        makeTable(auxiliar(), {{{"CODIGO", "ABCD001234"}, {"BOLO", "0724080000007777"}}});
        makeTable(bajas(), {{{"IDENTIFIC", "ABAB091234"}, {"SEXO", "H"}, {"BOLO", "0724080000001234"},
                             {"FBAJA", "20240105"}},
                            {{"IDENTIFIC", "ABAB095678"}, {"SEXO", "M"}, {"FBAJA", "20230105"}}});
        makeTable(otras(), {{{"IDENTIFIC", "ABEF000001"}, {"SEXO", "H"}, {"CODSANA", "ES012399"},
                             {"BOLO2", "9820000000099234"}, {"FECHABAJA", "20240301"}}});
        makeTable(sanas(), {{{"IDENTIFIC", "ABAB001234"}, {"CODSANA", "ES012345670123"}},
                            {{"IDENTIFIC", "ABAB005678"}, {"CODSANA", "ES012345671234"}}});
        // Listed here in the reverse of their index order; the bolus search and the root list show
        // 072408 before 982000.
        makeTable(tblBolos(), {{{"RAIZ", "982000"}}, {{"RAIZ", "072408"}}});
        // The third equivalence has no animal, and the second points to a culled animal. The plus
        // search checks both cases.
        makeTable(equivale(), {{{"BOLO", "9820000000001234"}, {"IDENTIFIC", "ABAB001234"}},
                               {{"BOLO", "0724080000009999"}, {"IDENTIFIC", "ABAB091234"}},
                               {{"BOLO", "0724080000008234"}, {"IDENTIFIC", ""}}});
    }

    // The screen's own data sets over the registers, named as the lookups find them.
    void openRegisters(kit::TForm& form)
    {
        // The source is a child of the form and each data set a child of the source, so the
        // screen's lifetime ends them. Each set opens its register with that register's single
        // index.
        auto* source = new kit::TCdxDataSource(&form);
        const std::pair<const Tabla*, const char*> tablas[] = {
            {&genealo(), "oDbfGenealo"}, {&auxiliar(), "oDbfAuxiliar"}, {&bajas(), "oDbfBajas"}, {&otras(), "oDbfOtras"}};
        for (const auto& [t, member] : tablas) {
            auto* ds = new kit::TDbfDataSet(source);
            ds->setObjectName(member);
            ds->cName = t->file;
            ds->aIdxFiles = {t->index};
            ds->open();
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------------------
// Bolus search

TEST_F(LookupTest, BolusNumberIsSoughtUnderEveryRootOnceInEachRegister)
{
    TFrmLeeBolo dlg;
    // Buscar takes the typed digits as the end of a bolus under each root of tblBolos.
    const auto hits = dlg.Buscar("1234");
    struct Seen {
        QString bolo, codigo, baja;
        bool activo;
    };
    std::vector<Seen> seen;
    for (const auto& h : hits) seen.push_back({h.bolo, h.codigo, h.fechaBaja, h.activo});
    // Roots in their index order; 9820000000001234 is in the genealogy and in the
    // equivalences: listed once.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].bolo, "0724080000001234");
    EXPECT_EQ(seen[0].codigo, "ABAB091234");
    // The culling date 20240105 is shown as day/month/two-digit year.
    EXPECT_EQ(seen[0].baja, "05/01/24");
    EXPECT_FALSE(seen[0].activo);
    EXPECT_EQ(seen[1].bolo, "9820000000001234");
    EXPECT_EQ(seen[1].codigo, "ABAB001234");
    EXPECT_TRUE(seen[1].activo);
}

// A leading "+" searches by ending across every register, including the second bolus field of
// Otras. Hits come in register order: genealogy, culled, others.
TEST_F(LookupTest, PlusSearchesEveryBolusEndingWithTheDigits)
{
    TFrmLeeBolo dlg;
    std::vector<QStringList> seen;
    for (const auto& h : dlg.Buscar("+234"))
        seen.push_back({h.bolo, h.codigo, h.fechaBaja, h.activo ? "activo" : "baja"});
    EXPECT_EQ(seen, (std::vector<QStringList>{
                        {"9820000000001234", "ABAB001234", "", "activo"},
                        {"0724080000001234", "ABAB091234", "05/01/24", "baja"},
                        {"9820000000099234", "ABEF000001", "01/03/24", "baja"}, // second bolus of Otras
                    }));
    // An equivalence without an animal is no hit; one of a culled animal takes its date.
    std::vector<QStringList> equiv;
    // 0724080000009999 exists only as an equivalence; it resolves to ABAB091234 and takes that
    // culled animal's date.
    for (const auto& h : dlg.Buscar("+9999")) equiv.push_back({h.codigo, h.fechaBaja});
    EXPECT_EQ(equiv, (std::vector<QStringList>{{"ABAB091234", "05/01/24"}}));
}

// One hit accepts the dialog and loads Cargo. Several hits open a list titled with the digits.
// None shows an error.
TEST_F(LookupTest, BolusDialogAnswersOneHitListsSeveralAndReportsNone)
{
    TFrmLeeBolo dlg;
    kit::ScriptedMessages msgs;
    dlg.oBolo->setText("5678");
    dlg.AceptarClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Cargo.toString(), "ABAB005678");

    TFrmLeeBolo two;
    std::vector<bool> active;
    // The handler records which rows are active, picks the second row and accepts. Returning 0
    // ends the scripted dialog.
    msgs.expectDialog("TFrmArraySelectBolo").withTitle("Seleccionar bolo 1234").handle([&](QDialog& d) {
        auto& list = static_cast<TFrmArraySelectBolo&>(d);
        for (int r = 0; r < list.oBrowse->rowCount(); ++r) active.push_back(list.rowActive(r));
        list.oBrowse->setCurrentCell(1, 0);
        list.oBtnAceptar->click();
        return 0;
    });
    two.oBolo->setText("1234");
    two.AceptarClick();
    EXPECT_EQ(active, (std::vector<bool>{false, true})); // the culled one is drawn in red
    EXPECT_EQ(two.Cargo.toString(), "ABAB001234");

    TFrmLeeBolo none;
    msgs.expectError("No se ha encontrado el bolo indicado");
    none.oBolo->setText("4444");
    none.AceptarClick();
    EXPECT_NE(none.result(), QDialog::Accepted); // stays open for another try
}

// ---------------------------------------------------------------------------------------
// Ear tag, known data and code dialogs

TEST_F(LookupTest, EarTagSearchByEndOrByAnyPart)
{
    kit::ScriptedMessages msgs;
    TFrmLeeCrotal end;
    // "123" matches ear-tag codes by their end, so only ES012345670123 qualifies.
    end.oCrotal->setText("123");
    end.AceptarClick();
    EXPECT_EQ(end.Cargo.toString(), "ABAB001234"); // ...0123, not ...1234

    TFrmLeeCrotal any;
    std::vector<QStringList> rows;
    msgs.expectDialog("TZtFrmArraySelect").withTitle("Seleccionar oveja 0123").handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        rows = gridRows(list.oBrowse);
        list.oBtnCancelar->click();
        return 0;
    });
    any.oCrotal->setText("0123");
    // With oTerminar checked, the expected rows are every code holding "0123" anywhere.
    any.oTerminar->setChecked(true);
    any.AceptarClick();
    EXPECT_EQ(rows, (std::vector<QStringList>{{"ABAB001234", "ES012345670123"},
                                               {"ABAB005678", "ES012345671234"},
                                               {"ABEF000001", "ES 0123 99"}}));
    // The list was cancelled, so no code is chosen.
    EXPECT_FALSE(any.Cargo.isValid());

    TFrmLeeCrotal none;
    msgs.expectError("No se ha encontrado el crotal indicado");
    none.oCrotal->setText("999");
    none.AceptarClick();

    // Cancelling the progress window ends the search quietly.
    TFrmLeeCrotal cancelled;
    // The scripted progress window reports a cancel at its first step.
    msgs.expectProgress("PROCESANDO", "Buscando crotal...").cancelAt(1);
    cancelled.oCrotal->setText("123");
    cancelled.AceptarClick();
    EXPECT_FALSE(cancelled.Cargo.isValid());
    EXPECT_NE(cancelled.result(), QDialog::Accepted);
}

TEST_F(LookupTest, KnownDataSearchCopiesTheCodeToTheClipboard)
{
    kit::ScriptedMessages msgs;
    TFrmLeeLucera one;
    msgs.expect("MSGAVISO", "Encontrada la oveja: ABEF000001 en Otras");
    one.oDato->setText("EF");
    one.AceptarClick();
    EXPECT_EQ(one.Cargo.toString(), "ABEF000001");
    // cFile names the register where the animal was found.
    EXPECT_EQ(one.cFile, "Otras");
    EXPECT_EQ(QApplication::clipboard()->text(), "ABEF000001");

    TFrmLeeLucera several;
    std::vector<QStringList> rows;
    msgs.expectDialog("TZtFrmArraySelect").withTitle("Seleccionar oveja").handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        rows = gridRows(list.oBrowse);
        list.oBrowse->setCurrentCell(2, 0);
        list.oBtnAceptar->click();
        return 0;
    });
    several.oDato->setText("1234");
    several.AceptarClick();
    // Each hit is listed with its register's name. The auxiliary register contributes its CODIGO
    // field.
    EXPECT_EQ(rows, (std::vector<QStringList>{{"ABAB001234", "Genealogías"}, {"ABCD001234", "Auxiliar"},
                                               {"ABAB091234", "Bajas"}}));
    EXPECT_EQ(several.Cargo.toString(), "ABAB091234");
    EXPECT_EQ(QApplication::clipboard()->text(), "ABAB091234");

    TFrmLeeLucera none;
    msgs.expectError("No se han encontrado ovejas con el dato indicado");
    none.oDato->setText("QQ");
    none.AceptarClick();

    // The record viewer is opened through the program's opener.
    QString opened;
    // The opener captures a local by reference, so it is cleared at the end of the test; a later
    // test calling it would touch a dead variable.
    setAnimalRecordOpener([&](const QString& code, const QString& fichero, QWidget*) { opened = code + " " + fichero; });
    msgs.expectDialog("TFrmLeeLucera").fill("oDato", "EF").click("oAceptar");
    msgs.expect("MSGAVISO", "Encontrada la oveja: ABEF000001 en Otras");
    // With true as the second argument, the found code and its register are also passed to the
    // opener.
    EXPECT_EQ(LEELUCERA(nullptr, true), "ABEF000001");
    EXPECT_EQ(opened, "ABEF000001 Otras");
    setAnimalRecordOpener({});
}

TEST_F(LookupTest, CodeDialogSeeksTheCompletedCodeThenSearchesByPart)
{
    kit::ScriptedMessages msgs;
    // sexo defaults to " ", under which both sexes are found; "H" limits the search to females, as
    // the last cases show.
    auto run = [](const QString& typed, const QString& sexo = " ", bool showError = true) {
        TFrmLeeAnimal dlg;
        dlg.cSexo = sexo;
        dlg.lShowError = showError;
        dlg.oAnimal->setText(typed);
        dlg.AceptarClick();
        return dlg.Cargo.toString();
    };
    // Typed digits are completed to a full code and sought directly before any search by part.
    EXPECT_EQ(run("001234"), "ABAB001234"); // completed and found by its code
    EXPECT_EQ(run("0010"), "ABAB000010");   // ABAB0010 is no code: found by part

    // With SeekOvejasAllGan a full code still goes through the search of every register.
    ASSERT_TRUE(SAVECNFPRG("SeekOvejasAllGan", "1"));
    std::vector<QStringList> rows;
    msgs.expectDialog("TZtFrmArraySelect").withTitle("Seleccionar oveja").handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        rows = gridRows(list.oBrowse);
        list.oBtnCancelar->click();
        return 0;
    });
    // The list was cancelled, so the dialog answers an empty code.
    EXPECT_EQ(run("001234"), "");
    // Only genealogy and auxiliary hits are expected; the culled ABAB091234 is not listed.
    EXPECT_EQ(rows, (std::vector<QStringList>{{"ABAB001234", "Genealogías"}, {"ABCD001234", "Auxiliar"}}));

    // Females only: both animals numbered 5678 are males.
    msgs.expectError("No se ha encontrado la oveja indicada");
    EXPECT_EQ(run("5678", "H"), "");
    // Without the message the typed text is the answer.
    EXPECT_EQ(run("QQ", " ", false), "QQ");
}

// ---------------------------------------------------------------------------------------
// Animal fields on a screen

TEST_F(LookupTest, F8OnAFieldWithAcceptRunsTheBolusDialogThenTheFormsAccept)
{
    Pantalla p;
    openRegisters(p);
    // Setting up the field registers its tool bar under oLee. It widens the field to 110 and
    // limits it to 10 characters.
    XLeeToolBar* lee = LEEANIMALHEMBRABOLO(p.oAnimal, p.oAceptar);
    ASSERT_NE(lee, nullptr);
    EXPECT_EQ(oLee(p.oAnimal), lee);
    EXPECT_EQ(p.oAnimal->width(), 110);
    EXPECT_EQ(p.oAnimal->maxLength(), 10);
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmLeeBolo").fill("oBolo", "5678").click("oAceptar");
    press(p.oAnimal, Qt::Key_F8);
    EXPECT_EQ(p.oAnimal->text(), "ABAB005678");
    // After the bolus dialog fills the field, the form's accept slot runs once with the field as
    // sender.
    EXPECT_EQ(p.aceptados, 1);
    EXPECT_EQ(p.lastSender, p.oAnimal);
}

TEST_F(LookupTest, RegisterListPicksFromACopyAndLeavesTheScreenAsItWas)
{
    Pantalla p;
    openRegisters(p);
    LEEANIMALMACHOBOLO(p.oAnimal); // no accept button: the focus moves on
    auto* genealo = registrosDe(&p).oDbfGenealo;
    // Order, filter and position are set on the screen's own data set, so the test can show that
    // the list leaves them untouched.
    genealo->setOrder(0);
    genealo->setFilter("Sexo = 'H'");
    genealo->goBottom();
    const uint32_t recno = genealo->recNo();
    p.show();
    // The screen is shown and made the active window, so the focus checks after the list reflect
    // real focus moves.
    QApplication::setActiveWindow(&p);

    std::vector<QString> shown;
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmLeeSelect").withTitle("Seleccionar").handle([&](QDialog& d) {
        auto& list = static_cast<TFrmLeeSelect&>(d);
        // 208 wide, or as wide as its title needs in the title bar
        EXPECT_EQ(list.width(), std::max(208, kit::titleWidth(list)));
        // Collects the codes the list offers before the first row is chosen.
        for (int r = 0; r < list.oModel->rowCount(); ++r) shown.push_back(list.oModel->index(r, 0).data().toString());
        list.oModel->setCurrentRow(0);
        list.oAceptar->click();
        return 0;
    });
    press(p.oAnimal, Qt::Key_F9);
    EXPECT_EQ(shown, (std::vector<QString>{"ABAB005678"})); // males only
    EXPECT_EQ(p.oAnimal->text(), "ABAB005678");
    EXPECT_EQ(p.focusWidget(), p.oSiguiente);
    // The screen's data set keeps its order, record and female filter, which still shows records 1
    // and 3.
    EXPECT_EQ(genealo->order(), 0);
    EXPECT_EQ(genealo->recNo(), recno);
    EXPECT_EQ(genealo->visibleRecords(), (std::vector<uint32_t>{1, 3}));

    // Cancelling leaves the field as it was.
    msgs.expectDialog("TFrmLeeSelect").click("oCancelar");
    press(p.oAnimal, Qt::Key_F9);
    EXPECT_EQ(p.oAnimal->text(), "ABAB005678");
    EXPECT_EQ(p.focusWidget(), p.oAnimal);
}

TEST_F(LookupTest, PresentationsAndMenusOfTheFields)
{
    struct Case {
        const char* what;
        // Each setup function takes the field and an optional accept button and returns the
        // field's tool bar.
        XLeeToolBar* (*setUp)(QLineEdit*, QAbstractButton*);
        bool botones;
        QStringList buttons;  // tool-bar pictures
        QStringList menu;     // context menu captions before the edit menu; empty: no menu
    };
    const QStringList ram{"&Genealogías", "&Bajas", "&Transponder", "&Crotal", "", "&Dato conocido", ""};
    const QStringList ewe{"&Genealogías", "&Auxiliar", "&Bajas", "&Transponder", "&Crotal", "", "&Dato conocido", ""};
    const QStringList otros{"&No inscritos", "&Transponder", "&Crotal", "", "&Dato conocido", ""};
    // With lLeeBtnXp set, a field gets three picture buttons; without it, a single menu button.
    const QStringList three{"DownVerde", "DownBolo", "DownCrotal"};
    const std::vector<Case> cases = {
        {"ram with buttons", LEEANIMALMACHOBOLO, true, three, ram},
        {"ram without", LEEANIMALMACHOBOLO, false, {"BtnMenu"}, ram},
        {"ewe with buttons", LEEANIMALHEMBRABOLO, true, three, {}},
        {"ewe without", LEEANIMALHEMBRABOLO, false, {"BtnMenu"}, ewe},
        {"any with buttons", LEEANIMALBOLO, true, three, {}},
        {"non-registered with buttons", LEEANIMALOTROSBOLO, true, three, otros},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is read when a field is set up, so it is changed before each screen is
        // built.
        kit::AppData().set("lLeeBtnXp", c.botones);
        Pantalla p;
        openRegisters(p);
        XLeeToolBar* lee = c.setUp(p.oAnimal, nullptr);
        QStringList buttons;
        // mid(4) drops the four-character prefix of each button's object name, leaving the picture
        // name.
        for (QAbstractButton* b : lee->aBtns) buttons << b->objectName().mid(4);
        EXPECT_EQ(buttons, c.buttons);
        ASSERT_NE(lee->oToolBar, nullptr);
        // The bar sits at the field's right edge, one pixel higher, 20 pixels per button and 20
        // high. Three buttons on the 110-wide field at x 10, y 10 give (120, 9, 60, 20).
        EXPECT_EQ(lee->oToolBar->geometry(), QRect(p.oAnimal->x() + 110, p.oAnimal->y() - 1, 20 * int(c.buttons.size()), 20));
        EXPECT_TRUE(ESBTNLEE(p.oAnimal, lee->aBtns.front()));
        EXPECT_FALSE(ESBTNLEE(p.oAnimal, p.oSiguiente));
        // buildFieldMenu gives an owned menu or null; unique_ptr deletes it at the end of each
        // case.
        std::unique_ptr<QMenu> menu(buildFieldMenu(*lee));
        if (c.menu.isEmpty()) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        QStringList captions;
        for (QAction* a : menu->actions()) captions << a->text();
        EXPECT_EQ(captions.mid(0, c.menu.size()), c.menu);
        // The edit actions follow the lookup captions.
        EXPECT_EQ(captions.mid(c.menu.size()), (QStringList{"C&ortar", "&Copiar", "&Pegar", "&Eliminar"}));
        EXPECT_EQ(menu->actions().front()->shortcut(), QKeySequence(Qt::Key_F9));
    }
}

TEST_F(LookupTest, F7WithoutButtonsOpensTheEarTagSearchAndHidingTheFieldHidesItsBar)
{
    Pantalla p;
    openRegisters(p);
    XLeeToolBar* lee = LEEANIMALMACHOBOLO(p.oAnimal);
    p.show();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmLeeCrotal").fill("oCrotal", "1234").click("oAceptar");
    press(p.oAnimal, Qt::Key_F7);
    // "1234" matches by ending only ES012345671234, the code of the male ABAB005678.
    EXPECT_EQ(p.oAnimal->text(), "ABAB005678");

    EXPECT_TRUE(lee->oToolBar->isVisible());
    // The bar follows the field's visibility both ways.
    p.oAnimal->hide();
    EXPECT_FALSE(lee->oToolBar->isVisible());
    p.oAnimal->show();
    EXPECT_TRUE(lee->oToolBar->isVisible());
    // ActivarLee(false) disables the field and its buttons together.
    lee->ActivarLee(false);
    EXPECT_FALSE(p.oAnimal->isEnabled());
    EXPECT_FALSE(lee->aBtns.front()->isEnabled());
}

TEST_F(LookupTest, EnterInAFieldWithAcceptClicksIt)
{
    Pantalla p;
    int clicks = 0;
    QObject::connect(p.oAceptar, &QPushButton::clicked, [&] { ++clicks; });
    auto* lee = new XLeeToolBar; // the edit owns it
    // Set up with no form and with an accept button.
    lee->Create(p.oAnimal, nullptr, p.oAceptar);
    int f5 = 0;
    // XA_SetKey binds an extra key to a handler that receives the tool bar.
    lee->XA_SetKey(Qt::Key_F5, [&](XLeeToolBar&) { ++f5; });
    // Return clicks the accept button once, and F5 runs only the bound handler.
    press(p.oAnimal, Qt::Key_Return);
    press(p.oAnimal, Qt::Key_F5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f5, 1);
}

TEST_F(LookupTest, SeleccionahembraListsTheFemales)
{
    Pantalla p;
    openRegisters(p);
    std::vector<QString> shown;
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmLeeSelect").withTitle("Seleccionar oveja").handle([&](QDialog& d) {
        auto& list = static_cast<TFrmLeeSelect&>(d);
        for (int r = 0; r < list.oModel->rowCount(); ++r) shown.push_back(list.oModel->index(r, 0).data().toString());
        EXPECT_EQ(list.oModel->headerData(0, Qt::Horizontal).toString(), "Oveja");
        list.oModel->setCurrentRow(1);
        list.oAceptar->click();
        return 0;
    });
    // The list holds only the females in code order, with the header "Oveja". Choosing its second
    // row fills the field and returns true.
    EXPECT_TRUE(SELECCIONAHEMBRA(&p, p.oAnimal, p.oSiguiente));
    EXPECT_EQ(shown, (std::vector<QString>{"ABAB000010", "ABAB001234"}));
    EXPECT_EQ(p.oAnimal->text(), "ABAB001234");
}

TEST_F(LookupTest, TheFemalesListOpensOnTheFirstCodeNotBelowTheTypedOne)
{
    // The females are ABAB000010 and ABAB001234.
    struct Case {
        const char* typed;
        int row;
    } cases[] = {
        {"", 0},
        {"ABAB000010", 0},
        {"ABAB001234", 1},
        {"ABAB000500", 1}, // absent: the next code, not the end of the register
        {"ABAB000001", 0},
        {"ABAB003000", 1}, // the next code is a male's, outside the list: past every female
        {"ZZ", 1},         // past every code: the last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Pantalla p;
        openRegisters(p);
        p.oAnimal->setText(QString::fromLatin1(c.typed));
        int row = -1;
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmLeeSelect").handle([&](QDialog& d) {
            // Returning 2 ends the list without accepting, so SELECCIONAHEMBRA returns false for
            // every case.
            row = static_cast<TFrmLeeSelect&>(d).oModel->currentRow();
            return 2;
        });
        EXPECT_FALSE(SELECCIONAHEMBRA(&p, p.oAnimal, p.oSiguiente));
        EXPECT_EQ(row, c.row);
    }
}

// ---------------------------------------------------------------------------------------
// Name search and the code list of a table

TEST_F(LookupTest, NameSearchNeedsEveryWordInAnyOrder)
{
    const Tabla ganaderias{"Ganaderi.dat", "Ganaderi.ind", {{"SIGLA", 'C', 2, 0}, {"GANADERO", 'C', 40, 0}},
                           {tag("Sigla", "Sigla")}};
    auto* ds = open(ganaderias, "oDbfGanaderia",
                    {{{"SIGLA", "AB"}, {"GANADERO", "JOSE PEREZ GARCIA"}},
                     {{"SIGLA", "CD"}, {"GANADERO", "MARIA GARCIA LOPEZ"}},
                     {{"SIGLA", "EF"}, {"GANADERO", "PEDRO LOPEZ"}}});
    auto run = [&](const QString& text) {
        TFrmZtBuscar dlg;
        dlg.oDbf = ds;
        // bEvalField gives the text searched, bEvalShow the columns of the list and bCodigo the
        // answer.
        dlg.bEvalField = [](kit::TDbfDataSet& d) { return d.getString("Ganadero"); };
        dlg.bEvalShow = [](kit::TDbfDataSet& d) { return QStringList{d.getString("Sigla"), d.getString("Ganadero").trimmed()}; };
        dlg.bCodigo = [](kit::TDbfDataSet& d) { return d.getString("Sigla"); };
        dlg.aCab = {"Sigla", "Ganadero"};
        dlg.aAnchoCab = {50, 350};
        dlg.oTexto->setText(text);
        dlg.AceptarClick();
        return dlg.Cargo.toString();
    };
    kit::ScriptedMessages msgs;
    EXPECT_EQ(run("garcía josé"), "AB"); // accents and case do not count; words in any order
    std::vector<QStringList> rows;
    // The list title shows the searched word in upper case.
    msgs.expectDialog("TZtFrmArraySelect").withTitle("Seleccionar por 'Nombre = GARCIA'").handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        rows = gridRows(list.oBrowse);
        list.oBrowse->setCurrentCell(1, 0);
        list.oBtnAceptar->click();
        return 0;
    });
    EXPECT_EQ(run("garcia"), "CD");
    EXPECT_EQ(rows, (std::vector<QStringList>{{"AB", "JOSE PEREZ GARCIA"}, {"CD", "MARIA GARCIA LOPEZ"}}));
    msgs.expectError("No existen datos con las condiciones indicadas");
    // No name holds both words, so the search reports that nothing was found.
    EXPECT_EQ(run("lopez jose"), "");
}

TEST_F(LookupTest, SelectOvejaOpensTheTableOfTheAreaWithItsSex)
{
    TFrmSelectOveja dlg;
    // FiltrarMachos is called before Inicializa, and the area name matches regardless of case.
    // Only the culled male remains.
    dlg.FiltrarMachos();
    ASSERT_TRUE(dlg.Inicializa(nullptr, "bajas"));
    ASSERT_EQ(dlg.oModel->rowCount(), 1);
    EXPECT_EQ(dlg.oModel->index(0, 0).data().toString(), "ABAB095678");
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmSelectOveja").handle([](QDialog& d) {
        // A double click accepts the current row as Cargo.
        static_cast<TFrmSelectOveja&>(d).DBBrowse1DblClick();
        return 0;
    });
    EXPECT_EQ(kit::execModal(dlg), QDialog::Accepted);
    EXPECT_EQ(dlg.Cargo.toString(), "ABAB095678");

    TFrmSelectOveja aux;
    ASSERT_TRUE(aux.Inicializa(nullptr, "Auxiliar"));
    EXPECT_EQ(aux.cCampoCodigo, "Codigo");
    TFrmSelectOveja unknown;
    // Inicializa returns false for an area it has no table for.
    EXPECT_FALSE(unknown.Inicializa(nullptr, "Cubriciones"));
}

TEST_F(LookupTest, BolusPrefixFieldListsTheRootsAfterAnEmptyRow)
{
    Pantalla p;
    LEERAIZBOLO(p.oAnimal);
    // The root field is at least 50 wide.
    EXPECT_GE(p.oAnimal->width(), 50);
    std::vector<QStringList> rows;
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TZtFrmArraySelect").withTitle("Seleccionar").handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        rows = gridRows(list.oBrowse);
        list.oBrowse->setCurrentCell(2, 0);
        list.oBtnAceptar->click();
        return 0;
    });
    press(p.oAnimal, Qt::Key_F9);
    // The list opens with an empty row before the roots in index order, so choosing row 2 gives
    // 982000.
    EXPECT_EQ(rows, (std::vector<QStringList>{{""}, {"072408"}, {"982000"}}));
    EXPECT_EQ(p.oAnimal->text(), "982000");
}

TEST_F(LookupTest, OlderHelperPressesItsButtonsFromTheKeys)
{
    Pantalla p;
    auto* lee = new XLee; // the edit owns it
    // Set up with the form, no second button and the accept button.
    lee->Create(p.oAnimal, &p, nullptr, p.oAceptar);
    QStringList pressed;
    lee->SetBtnF9(lookupPicture("DownVerde"), [&] { pressed << "F9"; });
    lee->SetBtnF8(lookupPicture("DownBolo"), [&] { pressed << "F8"; });
    lee->SetBtnF7(lookupPicture("DownCrotal"), [&] { pressed << "F7"; });
    int accepted = 0;
    QObject::connect(p.oAceptar, &QPushButton::clicked, [&] { ++accepted; });
    // Each function key presses its own button, and the keypad Enter clicks accept once.
    for (int key : {Qt::Key_F7, Qt::Key_F9, Qt::Key_F8, Qt::Key_Enter}) press(p.oAnimal, key);
    EXPECT_EQ(pressed, (QStringList{"F7", "F9", "F8"}));
    EXPECT_EQ(accepted, 1);
    // Buttons at the edit's right, 20 apart, out of the tab order.
    EXPECT_EQ(lee->oBtnF8->x() - lee->oBtnF9->x(), 20);
    // The first button starts at the field's right edge.
    EXPECT_EQ(lee->oBtnF9->x(), p.oAnimal->x() + p.oAnimal->width());
    EXPECT_EQ(lee->oBtnF7->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(ESBTNLEE(p.oAnimal, lee->oBtnF7));
}

TEST_F(LookupTest, GenotypeListGivesTheChosenCode)
{
    const Tabla codGenot{"CodGenot.dat", "CodGenot.ind", {{"GENOTIPO", 'C', 7, 0}}, {tag("Genotipo", "Genotipo")}};
    makeTable(codGenot, {{{"GENOTIPO", "ARR/ARR"}}, {{"GENOTIPO", "ARQ/ARR"}}});
    TFrmSelectGenotipo dlg;
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmSelectGenotipo").handle([](QDialog& d) {
        auto& list = static_cast<TFrmSelectGenotipo&>(d);
        list.oModel->setCurrentRow(1); // in code order: ARQ/ARR, ARR/ARR
        list.oAceptar->click();
        return 0;
    });
    // execModal returns 1 when the list is accepted, and Cargo holds the chosen code.
    EXPECT_EQ(kit::execModal(dlg), 1);
    EXPECT_EQ(dlg.Cargo.toString(), "ARR/ARR");
}

#include "test_lookups.moc"
