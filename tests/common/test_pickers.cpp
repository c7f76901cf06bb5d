// The pick lists and the code fields that offer them.

#include "registros_fixture.h"

#include "common/FrmLeeSelect.h"
#include "common/FrmZtBuscar.h"
#include "common/Pickers.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

using namespace registros_test;

namespace {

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
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        list.oBrowse->setCurrentCell(row, 0);
        list.oBtnAceptar->click();
        return 0;
    };
}

class TFrmNacAltaZolta : public kit::TForm {
    Q_OBJECT
};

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
    EXPECT_EQ(AELIGEBTN(&form, 10, 20, {"uno", "dos", "tres", "cuatro"}, "Elegir", 2), 3);
    EXPECT_EQ(start, 2);
    msgs.expectDialog("TFrmAEligeBtn").click("oBtnCancelar");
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
    EXPECT_EQ(SELECTCOMENTARIO(&porFecha), 7);
    msgs.expectDialog("TZtFrmArraySelect").click("oBtnCancelar");
    EXPECT_EQ(SELECTCOMENTARIO(&porFecha), 0);

    msgs.expectDialog("TZtFrmArraySelect").handle(pickRow(4));
    EXPECT_EQ(SELECTMOTIVOBAJA(&other), 5);
}

TEST(CodeFields, ProvisionalNumberMenuFollowsTheLambingMode)
{
    struct Case {
        bool aborto, multi;
        bool abortoEnabled, muerteEnabled;
    };
    for (const Case c : {Case{false, false, true, true}, Case{true, false, false, false}, Case{false, true, false, true}}) {
        FrmParto form;
        form.lAborto = c.aborto;
        form.lMulti = c.multi;
        auto* edit = new QLineEdit(&form);
        int abortos = 0;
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
        EXPECT_EQ(abortos, 1);
    }
}

TEST_F(RegistrosTest, FlockFieldListsAndSearchesTheFlocks)
{
    const Tabla ganaderias{"Ganaderi.dat", "Ganaderi.ind", {{"SIGLA", 'C', 2, 0}, {"GANADERO", 'C', 40, 0}},
                           {tag("Sigla", "Sigla")}};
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
        list.oModel->setCurrentRow(1);
        list.oAceptar->click();
        return 0;
    });
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(edit, &f9);
    EXPECT_EQ(rows, (std::vector<QStringList>{{"AB", "JOSE PEREZ"}, {"CD", "MARIA PEÑA"}}));
    EXPECT_EQ(edit->text(), "CD");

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
    MarkRows trat{{"VACUNA", " "}, {"DESPARASITAR", "S"}};
    TFrmLstTratSelect lista(trat);
    lista.Toggle(0);
    lista.Toggle(1);
    EXPECT_EQ(trat, (MarkRows{{"VACUNA", "S"}, {"DESPARASITAR", " "}}));
    EXPECT_FALSE(lista.oBrowse->item(0, 1)->data(Qt::DecorationRole).isNull()); // the "ok" picture
    EXPECT_TRUE(lista.oBrowse->item(1, 1)->data(Qt::DecorationRole).isNull());
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmLstTratSelect").click("oCancelar");
    EXPECT_EQ(kit::execModal(lista), 2);
    msgs.expectDialog("TFrmLstTratSelect").click("oAceptar");
    EXPECT_EQ(kit::execModal(lista), 1);

    MarkRows genotipos{{"ARR/ARR", " "}, {"ARQ/ARR", "Si"}, {"AHQ/ARQ", " "}};
    TFrmMarcaGenotipo marca(genotipos);
    marca.oBrowse->setCurrentCell(2, 0);
    marca.oMarcar->click();
    EXPECT_EQ(genotipos, (MarkRows{{"ARR/ARR", "Si"}, {"ARQ/ARR", "Si"}, {"AHQ/ARQ", "Si"}}));
    EXPECT_EQ(marca.oBrowse->currentRow(), 2);
    marca.oDesmarcar->click();
    marca.Toggle(1);
    EXPECT_EQ(genotipos, (MarkRows{{"ARR/ARR", " "}, {"ARQ/ARR", "Si"}, {"AHQ/ARQ", " "}}));
}

#include "test_pickers.moc"
