// The pick lists and the code fields that offer them.

#include "registros_fixture.h"

#include "common/FrmLeeSelect.h"
#include "common/FrmZtBuscar.h"
#include "common/Pickers.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

using namespace registros_test;

namespace {

// Builds n one-column rows holding "1" to n.
std::vector<QStringList> rowsOf(int n)
{
    std::vector<QStringList> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({QString::number(i)});
    return rows;
}

// Picks a row of whatever list comes, by its 0-based index.
std::function<int(QDialog&)> pickRow(int row)
{
    return [row](QDialog& d) {
        // The cast holds only for dialogs that are a TZtFrmArraySelect.
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        list.oBrowse->setCurrentCell(row, 0);
        list.oBtnAceptar->click();
        return 0;
    };
}

void press(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// An empty form whose class alone matters: SELECTCOMENTARIO gives the full table, and the row as
// chosen, on a form of this class.
class TFrmNacAltaZolta : public kit::TForm {
    Q_OBJECT
};

// The lambing mode as Qt properties; the provisional-number menu enables its items according to
// them, as tested below.
class FrmParto : public kit::TForm {
    Q_OBJECT
    Q_PROPERTY(bool lAborto MEMBER lAborto)
    Q_PROPERTY(bool lMulti MEMBER lMulti)
public:
    bool lAborto = false;
    bool lMulti = false;
};

} // namespace

TEST(ArraySelect, HeightFollowsTheRowsBetweenFiveAndTenAndWidthTheColumns)
{
    struct Case {
        int rows;
        std::vector<int> widths;
        int height, width;
    };
    // The height is 92 plus 22 per row, with rows counted between 5 and 10; the width is the sum
    // of the column widths plus 41, never under 200. For example, 60 + 50 + 100 = 210 gives 251.
    const std::vector<Case> cases = {
        {3, {100}, 92 + 5 * 22, 200},  // fewer than five rows: as high as five; narrow: 200
        {5, {100}, 92 + 5 * 22, 200},
        {7, {60, 50, 100}, 92 + 7 * 22, 251},
        {25, {150, 150}, 92 + 10 * 22, 341}, // ten rows shown, the rest scroll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        TZtFrmArraySelect dlg;
        QStringList headings;
        for (size_t i = 0; i < c.widths.size(); ++i) headings << QString("C%1").arg(i);
        dlg.SetDatos("Seleccionar", rowsOf(c.rows), headings, c.widths);
        EXPECT_EQ(dlg.height(), c.height);
        EXPECT_EQ(dlg.width(), c.width);
        EXPECT_EQ(dlg.oBrowse->rowCount(), c.rows);
        EXPECT_EQ(dlg.oBrowse->columnCount(), int(c.widths.size()));
    }
    TFrmArraySelectSeek4 seek4;
    seek4.SetDatos("Seleccionar", rowsOf(3), {"Código", "F. Baja"}, {60, 40});
    // This variant uses 20-pixel rows and comes to 197 wide for 100 pixels of columns.
    EXPECT_EQ(seek4.height(), 92 + 5 * 20);
    EXPECT_EQ(seek4.width(), 197);
}

TEST(ArraySelect, AcceptGivesTheRowCancelGivesNothing)
{
    kit::ScriptedMessages msgs;
    TZtFrmArraySelect dlg;
    dlg.SetDatos("Seleccionar", rowsOf(4), {"Código"}, {70});
    msgs.expectDialog("TZtFrmArraySelect").handle(pickRow(2));
    EXPECT_EQ(kit::execModal(dlg), QDialog::Accepted);
    // Picking index 2 gives nResultado 3, since results are 1-based.
    EXPECT_EQ(dlg.nResultado, 3);

    TZtFrmArraySelect cancelled;
    cancelled.SetDatos("Seleccionar", rowsOf(4), {"Código"}, {70});
    msgs.expectDialog("TZtFrmArraySelect").handle([](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        list.oBrowse->setCurrentCell(2, 0);
        list.oBtnCancelar->click();
        return 0;
    });
    EXPECT_EQ(kit::execModal(cancelled), QDialog::Rejected);
    // Cancel leaves 0 even though a row was highlighted.
    EXPECT_EQ(cancelled.nResultado, 0);
}

TEST(ArraySelect, PlacedListReturnsTheHighlightedRow)
{
    kit::ScriptedMessages msgs;
    QWidget form;
    int start = 0;
    msgs.expectDialog("TFrmAEligeBtn").withTitle("Elegir").handle([&](QDialog& d) {
        auto& list = static_cast<TFrmAEligeBtn&>(d);
        start = list.oBrowse->currentRow() + 1;
        list.oBrowse->setCurrentCell(2, 0);
        list.oBtnAceptar->click();
        return 0;
    });
    // The last argument starts the list on row 2 (1-based); accepting the third row gives 3.
    EXPECT_EQ(AELIGEBTN(&form, 10, 20, {"uno", "dos", "tres", "cuatro"}, "Elegir", 2), 3);
    EXPECT_EQ(start, 2);
    msgs.expectDialog("TFrmAEligeBtn").click("oBtnCancelar");
    // Cancel gives 0; the title and start row take their defaults.
    EXPECT_EQ(AELIGEBTN(&form, 10, 20, {"uno", "dos"}), 0);
}

TEST(ArraySelect, CommentIndexIsAlwaysTheFullTables)
{
    kit::ScriptedMessages msgs;
    kit::TForm other;
    struct Case {
        int picked; // 1-based row of the list shown
        int expected;
    };
    // The short list has no "REPOSICION" (7): its rows from 7 on stand one further.
    for (const Case c : {Case{6, 6}, Case{7, 8}, Case{8, 9}, Case{1, 1}}) {
        SCOPED_TRACE(c.picked);
        QStringList shown;
        msgs.expectDialog("TZtFrmArraySelect").handle([&](QDialog& d) {
            auto& list = static_cast<TZtFrmArraySelect&>(d);
            for (int r = 0; r < list.oBrowse->rowCount(); ++r) shown << list.oBrowse->item(r, 0)->text();
            return pickRow(c.picked - 1)(d);
        });
        EXPECT_EQ(SELECTCOMENTARIO(&other), c.expected);
        EXPECT_EQ(shown, COMENTARIOS());
    }
    // The by-date lambing screen shows the full table and gets the row as chosen.
    TFrmNacAltaZolta porFecha;
    msgs.expectDialog("TZtFrmArraySelect").handle(pickRow(6));
    // On the by-date screen, index 6 (the seventh row) gives 7 with no shift.
    EXPECT_EQ(SELECTCOMENTARIO(&porFecha), 7);
    msgs.expectDialog("TZtFrmArraySelect").click("oBtnCancelar");
    EXPECT_EQ(SELECTCOMENTARIO(&porFecha), 0);

    msgs.expectDialog("TZtFrmArraySelect").handle(pickRow(4));
    // Index 4 gives 5: the reasons for leaving use the same 1-based numbering.
    EXPECT_EQ(SELECTMOTIVOBAJA(&other), 5);
}

TEST(CodeFields, ProvisionalNumberMenuFollowsTheLambingMode)
{
    struct Case {
        bool aborto, multi;
        bool abortoEnabled, muerteEnabled;
    };
    // Abortion mode disables both items, multiple mode disables only Aborto, and the normal mode
    // enables both.
    for (const Case c : {Case{false, false, true, true}, Case{true, false, false, false}, Case{false, true, false, true}}) {
        FrmParto form;
        form.lAborto = c.aborto;
        form.lMulti = c.multi;
        auto* edit = new QLineEdit(&form);
        int abortos = 0;
        // The first callback serves Aborto and F9 and counts its calls; the second is not
        // exercised here.
        XLeeToolBar* lee = LEENUMPROV(edit, [&](XLeeToolBar&) { ++abortos; }, [](XLeeToolBar&) {});
        EXPECT_EQ(edit->width(), 75);
        EXPECT_EQ(edit->maxLength(), 6);
        std::unique_ptr<QMenu> menu(buildFieldMenu(*lee));
        ASSERT_NE(menu, nullptr);
        const auto actions = menu->actions();
        EXPECT_EQ(actions[0]->text(), "&Aborto");
        EXPECT_EQ(actions[0]->isEnabled(), c.abortoEnabled);
        EXPECT_EQ(actions[1]->text(), "&Muerte");
        EXPECT_EQ(actions[1]->isEnabled(), c.muerteEnabled);
        EXPECT_EQ(actions[1]->statusTip(), "Siguiente número de muerte");
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(edit, &f9);
        // F9 runs the first callback even when its menu item is disabled.
        EXPECT_EQ(abortos, 1);
    }
}

TEST_F(RegistrosTest, FlockFieldListsAndSearchesTheFlocks)
{
    // The table's data and index files, its fields with type and sizes, and an index tag on the
    // code.
    const Tabla ganaderias{"Ganaderi.dat", "Ganaderi.ind", {{"SIGLA", 'C', 2, 0}, {"GANADERO", 'C', 40, 0}},
                           {tag("Sigla", "Sigla")}};
    // Registers the table on the fixture's form under the name the flock field uses; the second
    // name is stored as raw bytes, and its expected display is given in the assertion below.
    open(ganaderias, "oDbfGanaderia",
         {{{"SIGLA", "AB"}, {"GANADERO", "JOSE PEREZ"}}, {{"SIGLA", "CD"}, {"GANADERO", "MARIA PE\xA5" "A"}}});
    auto* edit = new QLineEdit(form_.get());
    auto* next = new QLineEdit(form_.get());
    XLeeToolBar* lee = LEEGANADERIA(edit);
    EXPECT_EQ(edit->width(), 40);
    EXPECT_EQ(edit->maxLength(), 2);
    kit::ScriptedMessages msgs;

    std::vector<QStringList> rows;
    msgs.expectDialog("TFrmLeeSelect").withTitle("Seleccionar ganadería").handle([&](QDialog& d) {
        auto& list = static_cast<TFrmLeeSelect&>(d);
        EXPECT_EQ(list.width(), 450);
        for (int r = 0; r < list.oModel->rowCount(); ++r)
            rows.push_back({list.oModel->index(r, 0).data().toString(), list.oModel->index(r, 1).data().toString()});
        // Row 1 is the second flock, so its code, CD, goes into the field.
        list.oModel->setCurrentRow(1);
        list.oAceptar->click();
        return 0;
    });
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(edit, &f9);
    EXPECT_EQ(rows, (std::vector<QStringList>{{"AB", "JOSE PEREZ"}, {"CD", "MARIA PEÑA"}}));
    EXPECT_EQ(edit->text(), "CD");

    // F8 searches by name: the lower-case, accented word must match the stored upper-case name.
    msgs.expectDialog("TFrmZtBuscar").fill("oTexto", "peña").click("oAceptar");
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    edit->clear();
    QApplication::sendEvent(edit, &f8);
    EXPECT_EQ(edit->text(), "CD");

    std::unique_ptr<QMenu> menu(buildFieldMenu(*lee));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions()[0]->statusTip(), "Seleccionar ganadería de alta");
    EXPECT_EQ(menu->actions()[1]->statusTip(), "Buscar una ganadería por el nombre");
    (void)next;
}

TEST(MarkLists, TreatmentsAndGenotypesToggleTheCallersRows)
{
    // Each row is a name and a mark; Toggle flips the mark between blank and "S" directly in the
    // caller's vector.
    MarkRows trat{{"VACUNA", " "}, {"DESPARASITAR", "S"}};
    TFrmLstTratSelect lista(trat);
    lista.Toggle(0);
    lista.Toggle(1);
    EXPECT_EQ(trat, (MarkRows{{"VACUNA", "S"}, {"DESPARASITAR", " "}}));
    // A marked row shows a picture in its second column; an unmarked row shows none.
    EXPECT_FALSE(lista.oBrowse->item(0, 1)->data(Qt::DecorationRole).isNull()); // the "ok" picture
    EXPECT_TRUE(lista.oBrowse->item(1, 1)->data(Qt::DecorationRole).isNull());
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmLstTratSelect").click("oCancelar");
    // Cancel ends the list with 2, accept with 1.
    EXPECT_EQ(kit::execModal(lista), 2);
    msgs.expectDialog("TFrmLstTratSelect").click("oAceptar");
    EXPECT_EQ(kit::execModal(lista), 1);

    // Genotypes are marked with "Si" rather than "S".
    MarkRows genotipos{{"ARR/ARR", " "}, {"ARQ/ARR", "Si"}, {"AHQ/ARQ", " "}};
    TFrmMarcaGenotipo marca(genotipos);
    marca.oBrowse->setCurrentCell(2, 0);
    // Marking sets every row and keeps the current row; clearing then blanks them all before
    // Toggle marks row 1 again.
    marca.oMarcar->click();
    EXPECT_EQ(genotipos, (MarkRows{{"ARR/ARR", "Si"}, {"ARQ/ARR", "Si"}, {"AHQ/ARQ", "Si"}}));
    EXPECT_EQ(marca.oBrowse->currentRow(), 2);
    marca.oDesmarcar->click();
    marca.Toggle(1);
    EXPECT_EQ(genotipos, (MarkRows{{"ARR/ARR", " "}, {"ARQ/ARR", "Si"}, {"AHQ/ARQ", " "}}));
}

TEST_F(RegistrosTest, VeterinarianFieldListsAndSearchesTheVets)
{
    const Tabla veterinarios{"Veterina.dat", "Veterina.ind", {{"CODIGO", 'C', 2, 0}, {"NOMBRE", 'C', 40, 0}},
                             {tag("Codigo", "Codigo")}};
    open(veterinarios, "oDbfVet",
         {{{"CODIGO", "01"}, {"NOMBRE", "JOSE PEREZ GIL"}},
          {{"CODIGO", "02"}, {"NOMBRE", "ANA PE\xA5" "A RUIZ"}},
          {{"CODIGO", "03"}, {"NOMBRE", "LUIS GIL MORA"}}});
    auto* edit = new QLineEdit(form_.get());
    XLeeToolBar* lee = LEEVETERINARIO(edit);
    ASSERT_NE(lee, nullptr);
    EXPECT_EQ(edit->width(), 40);
    EXPECT_EQ(edit->maxLength(), 2);
    kit::ScriptedMessages msgs;

    // F9: the list of every vet, names shown for display; the pick goes to the field.
    std::vector<QStringList> rows;
    QStringList headings;
    msgs.expectDialog("TFrmLeeSelect").withTitle("Seleccionar veterinario").handle([&](QDialog& d) {
        auto& list = static_cast<TFrmLeeSelect&>(d);
        EXPECT_EQ(list.width(), 450);
        for (int c = 0; c < list.oModel->columnCount(); ++c)
            headings << list.oModel->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < list.oModel->rowCount(); ++r)
            rows.push_back({list.oModel->index(r, 0).data().toString(), list.oModel->index(r, 1).data().toString()});
        list.oModel->setCurrentRow(1);
        list.oAceptar->click();
        return 0;
    });
    press(edit, Qt::Key_F9);
    EXPECT_EQ(headings, (QStringList{"Cód.", "Veterinario"}));
    EXPECT_EQ(rows, (std::vector<QStringList>{{"01", "JOSE PEREZ GIL"}, {"02", "ANA PEÑA RUIZ"}, {"03", "LUIS GIL MORA"}}));
    EXPECT_EQ(edit->text(), "02");

    // A cancelled list leaves the field as it was.
    msgs.expectDialog("TFrmLeeSelect").click("oCancelar");
    press(edit, Qt::Key_F9);
    EXPECT_EQ(edit->text(), "02");

    // F8: every word of the name, in any order; one hit is the answer.
    msgs.expectDialog("TFrmZtBuscar").fill("oTexto", "gil pérez").click("oAceptar");
    press(edit, Qt::Key_F8);
    // Every word must appear in the name, in any order and regardless of case and accents.
    EXPECT_EQ(edit->text(), "01");

    // Several hits: a list of code and name to choose from.
    QString title;
    std::vector<QStringList> hits;
    msgs.expectDialog("TFrmZtBuscar").fill("oTexto", "gil").click("oAceptar");
    msgs.expectDialog("TZtFrmArraySelect").handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        title = list.windowTitle();
        for (int r = 0; r < list.oBrowse->rowCount(); ++r)
            hits.push_back({list.oBrowse->item(r, 0)->text(), list.oBrowse->item(r, 1)->text()});
        // The search's list names the code in full, unlike the F9 list.
        EXPECT_EQ(list.oBrowse->horizontalHeaderItem(0)->text(), "Código");
        EXPECT_EQ(list.oBrowse->horizontalHeaderItem(1)->text(), "Veterinario");
        return pickRow(1)(d);
    });
    press(edit, Qt::Key_F8);
    // The title quotes the search condition in upper case.
    EXPECT_EQ(title, "Seleccionar por 'Nombre = GIL'");
    EXPECT_EQ(hits, (std::vector<QStringList>{{"01", "JOSE PEREZ GIL"}, {"03", "LUIS GIL MORA"}}));
    EXPECT_EQ(edit->text(), "03");

    // No hit: said, and the search stays open until cancelled; the field keeps its code.
    msgs.expectDialog("TFrmZtBuscar").handle([&](QDialog& d) {
        auto& dlg = static_cast<TFrmZtBuscar&>(d);
        dlg.oTexto->setText("garcia");
        dlg.oAceptar->click();
        EXPECT_TRUE(dlg.isVisible());
        dlg.oCancelar->click();
        return 0;
    });
    // The no-hit error is expected before the search dialog is cancelled.
    msgs.expectError("No existen datos con las condiciones indicadas");
    press(edit, Qt::Key_F8);
    EXPECT_EQ(edit->text(), "03");

    std::unique_ptr<QMenu> menu(buildFieldMenu(*lee));
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "&Seleccionar");
    EXPECT_EQ(actions[0]->statusTip(), "Seleccionar veterinario");
    EXPECT_EQ(actions[1]->text(), "&Buscar");
    EXPECT_EQ(actions[1]->statusTip(), "Buscar un veterinario por nombre");
    EXPECT_TRUE(actions[2]->isSeparator());
}

TEST(CodeFields, VeterinarianKeysDoNothingOnAFormWithoutTheTable)
{
    kit::ScriptedMessages msgs; // any list or message would be unexpected
    kit::TForm form;
    auto* edit = new QLineEdit(&form);
    LEEVETERINARIO(edit);
    edit->setText("07");
    press(edit, Qt::Key_F9);
    press(edit, Qt::Key_F8);
    EXPECT_EQ(edit->text(), "07");
}

TEST(CodeFields, OneButtonFieldsRunTheirPickOnF9AndTheButton)
{
    using Setup = XLeeToolBar* (*)(QLineEdit*, XLeeToolBar::Action);
    struct Case {
        const char* name;
        Setup setup;
        int width, maxLength;
        QString typed, kept; // what a typed text becomes
    };
    const std::vector<Case> cases = {
        {"comentario", LEECOMENTARIOPARTO, 180, 20, "amamanta:ab1", "AMAMANTA:AB1"},
        {"motivo de baja", LEEMOTIVOBAJAPARTO, 180, 20, "Vendido", "Vendido"},
        {"genotipo", LEEGENOTIPO, 123, 32767, "arr/arq", "arr/arq"}, // the edit as the screen made it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::TForm form;
        auto* edit = new QLineEdit(&form);
        edit->resize(123, 21);
        int picks = 0;
        XLeeToolBar* lee = c.setup(edit, [&](XLeeToolBar&) { ++picks; });
        ASSERT_NE(lee, nullptr);
        EXPECT_EQ(edit->width(), c.width);
        EXPECT_EQ(edit->maxLength(), c.maxLength);
        edit->insert(c.typed);
        EXPECT_EQ(edit->text(), c.kept);

        press(edit, Qt::Key_F9);
        EXPECT_EQ(picks, 1);
        ASSERT_EQ(lee->aBtns.size(), 1u);
        // The field's single toolbar button runs the same pick as F9.
        lee->aBtns[0]->click();
        EXPECT_EQ(picks, 2);
        // No other key and no context menu.
        press(edit, Qt::Key_F8);
        press(edit, Qt::Key_F12);
        EXPECT_EQ(picks, 2);
        EXPECT_EQ(std::unique_ptr<QMenu>(buildFieldMenu(*lee)), nullptr);
    }
}

TEST(ArraySelect, LambPickListShowsItsColumnsAndGivesTheRow)
{
    kit::ScriptedMessages msgs;
    kit::TForm owner;
    const QStringList headers{"Nº", "Sexo", "Madre", "Fecha", "Crías", "Comentario"};
    const std::vector<QStringList> rows{{"000101", "M", "ABAB001234", "05/02/24", "2", ""},
                                        {"000102", "H", "ABAB001234", "05/02/24", "2", "VENDIDO"},
                                        {"000150", "H", "ABAB000010", "07/02/24", "1", ""}};
    msgs.expectDialog("TZtFrmArraySelect").withTitle("Corderos 0001").handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        std::vector<int> widths;
        QStringList shown;
        for (int c = 0; c < list.oBrowse->columnCount(); ++c) {
            widths.push_back(list.oBrowse->columnWidth(c));
            shown << list.oBrowse->horizontalHeaderItem(c)->text();
        }
        // The lamb list sets fixed widths for its six columns.
        EXPECT_EQ(widths, (std::vector<int>{60, 50, 100, 100, 50, 100}));
        EXPECT_EQ(shown, headers);
        EXPECT_EQ(list.oBrowse->item(0, 3)->text(), "05/02/24");
        for (int c : {1, 4}) // sex and litter size centred, the others not
            EXPECT_TRUE(list.oBrowse->item(2, c)->textAlignment() & Qt::AlignHCenter) << c;
        EXPECT_FALSE(list.oBrowse->item(2, 0)->textAlignment() & Qt::AlignHCenter);
        return pickRow(1)(d);
    });
    // Index 1, the second lamb, gives 2; a cancel gives 0.
    EXPECT_EQ(ELIGECORDEROPORNUMERO(&owner, "Corderos 0001", rows, headers), 2);

    msgs.expectDialog("TZtFrmArraySelect").click("oBtnCancelar");
    EXPECT_EQ(ELIGECORDEROPORNUMERO(&owner, "Corderos 0001", rows, headers), 0);
}

TEST(FileOpen, AChosenFileIsKeptAndACancelGivesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("copia.zip");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    kit::ScriptedMessages msgs;
    auto* form = new kit::TForm;
    form->show();
    QApplication::setActiveWindow(form);
    // No parent and a non-native dialog, so the script can find the dialog's own "fileNameEdit"
    // child.
    auto* dialog = new QFileDialog(nullptr, "Abrir copia", dir.path());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Tells whether the dialog was deleted when the form closed.
    QPointer<QFileDialog> alive(dialog);

    msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
        // The name typed in the dialog's own field; the dialog's accept checks the file.
        auto* name = d.findChild<QLineEdit*>("fileNameEdit");
        if (!name) return -1;
        name->setText(file);
        d.accept();
        return 0;
    });
    // Returns true when the dialog is accepted, false when it is rejected.
    EXPECT_TRUE(SHOWMODALFILEOPENDLG(*dialog));
    EXPECT_EQ(dialog->selectedFiles(), QStringList{file});

    QApplication::setActiveWindow(form); // the form is active again once the dialog closed
    msgs.expectDialog("QFileDialog").handle([](QDialog& d) {
        d.reject();
        return 0;
    });
    EXPECT_FALSE(SHOWMODALFILEOPENDLG(*dialog));

    // The caller still owns the dialog when the form it was shown over closes.
    delete form;
    ASSERT_TRUE(alive);
    // After being shown the dialog is left without a parent, so deleting it is the caller's job.
    EXPECT_EQ(dialog->parent(), nullptr);
    delete dialog;
}

#include "test_pickers.moc"
