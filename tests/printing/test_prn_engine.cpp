// Geometry, page breaks, header modes and cancelling of the printer back end.
#include "printing/ZtPrn.h"
#include "kit/PageCanvas.h"
#include "printing/ZtPreviewControl.h"
#include "printing/ZtPrnUi.h"
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include "support_prn.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <stdexcept>
#include <QFileInfo>
#include <QFontMetricsF>

namespace {

// Fixture for the engine tests: each test drives a TZtPrn and then reads back through `ui` what
// the printer back end produced, such as the previews, printed documents, error messages, pages
// reached and window closes.
class PrnEngine : public PrnTest {};

// Lefts and widths are in tenths of a millimetre. Each width is multiplied by 10, and the first
// column starts at 150 plus ten times nMargen. Worked case: a margin of 10 gives 250; 250+360 is
// 610, and the default gap (sep -1) of 30 puts the next column at 640, then 640+260+30 = 930. With
// sep 5 the gap is 50, so {20,20} gives 150 and 150+200+50 = 400. No widths give no columns.
TEST(PrnColumns, SetColsPlacesColumnsFromTheIndentedMargin)
{
    struct Case {
        std::vector<double> widths;
        double margen, sep;
        std::vector<double> lefts;
    };
    const std::vector<Case> cases{
        {{36, 26, 28}, 10, -1, {250, 640, 930}},
        {{36, 26, 28}, 0, -1, {150, 540, 830}},
        {{20, 20}, 0, 5, {150, 400}},
        {{}, 10, -1, {}},
    };
    for (const Case& c : cases) {
        TZtPrn prn;
        prn.nMargen = c.margen;
        const auto& cols = prn.SetCols(c.widths, c.sep);
        ASSERT_EQ(cols.size(), c.lefts.size());
        for (size_t i = 0; i < cols.size(); ++i) {
            EXPECT_DOUBLE_EQ(cols[i].nLeft, c.lefts[i]) << "column " << i;
            EXPECT_DOUBLE_EQ(cols[i].nWidth, c.widths[i] * 10);
        }
    }
}

// Numbers take a dot between thousands, a comma before the decimals and a leading minus.
// prnNumText0 leaves a zero blank. Dates show as dd/mm/yy, and an empty date as eight spaces, the
// width of a shown date.
TEST(PrnTexts, NumbersAndDatesAsTheListsShowThem)
{
    EXPECT_EQ(prnNumText(1234567.5, 2), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(prnNumText(1234.5, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(prnNumText(999, 0), QStringLiteral("999"));
    EXPECT_EQ(prnNumText(-1500, 0), QStringLiteral("-1.500"));
    EXPECT_EQ(prnNumText(0, 0), QStringLiteral("0"));
    EXPECT_EQ(prnNumText0(0, 2), QString());
    EXPECT_EQ(prnDateText(xbase::Date::fromYmd(2024, 2, 1)), QStringLiteral("01/02/24"));
    EXPECT_EQ(prnDateText(xbase::Date()), QString(8, QLatin1Char(' ')));
}

// "Página: n" stands on the title row only when the header has nothing under the title.
TEST_F(PrnEngine, PageNumberPlacementFollowsTheHeaderContents)
{
    struct Case {
        bool fecha;
        QStringList lineas;
        QString empresa;
        bool onTitleRow;
    };
    // Each case sets the date flag, the criteria lines and the company. Only the first case, with
    // none of them, keeps the page number on the title row.
    const std::vector<Case> cases{
        {false, {}, {}, true},
        {true, {}, {}, false},
        {false, {QStringLiteral("Desde la fecha 01/01/24 hasta 31/12/24")}, {}, false},
        {false, {}, QStringLiteral("Granja Prueba"), false},
        {true, {QStringLiteral("Línea 1"), QStringLiteral("Línea 2")}, QStringLiteral("Granja Prueba"), false},
    };
    for (const Case& c : cases) {
        // Cleared per case, so index 0 is always this case's document.
        ui.previews.clear();
        TZtPrn prn;
        prn.lFecha = c.fecha;
        prn.cEmpresa = c.empresa;
        prn.AbrePrint(QStringLiteral("Listado de prueba"), c.lineas);
        prn.SetCols({30, 30});
        prn.ColLinea();
        prn.ColPrint({"a", "b"});
        prn.ClosePrint();
        ASSERT_EQ(ui.previews.size(), 1u);
        const kit::PageDoc& doc = *ui.previews[0];
        const auto title = findText(doc, 0, QStringLiteral("Listado de prueba"));
        const auto page = findText(doc, 0, QStringLiteral("Página: 1"));
        ASSERT_TRUE(title && page);
        EXPECT_DOUBLE_EQ(title->rect.top(), 100);                  // top margin
        EXPECT_DOUBLE_EQ(page->rect.right(), 2100 - 100);           // right margin
        EXPECT_TRUE(page->flags & Qt::AlignRight);
        // Rules are counted over the whole page: a header with anything under the title gets one
        // rule, a bare title none.
        int lines = 0;
        for (const auto& op : doc.page(0))
            lines += op.kind == kit::PageOp::Line;
        if (c.onTitleRow) {
            EXPECT_DOUBLE_EQ(page->rect.top(), title->rect.top());
            EXPECT_EQ(lines, 0);
        } else {
            EXPECT_GT(page->rect.top(), title->rect.top());
            ASSERT_EQ(lines, 1);
            // The rule runs under the page number, from the left margin to the right one.
            for (const auto& op : doc.page(0))
                if (op.kind == kit::PageOp::Line) {
                    EXPECT_DOUBLE_EQ(op.line.y1(), page->rect.bottom());
                    EXPECT_DOUBLE_EQ(op.line.x1(), 150);
                    EXPECT_DOUBLE_EQ(op.line.x2(), 2000);
                }
            // The page number is on the last line of the header.
            double lowest = title->rect.top();
            for (const auto& op : textOps(doc, 0))
                if (op.rect != page->rect && (op.text == c.empresa || c.lineas.contains(op.text)))
                    lowest = std::max(lowest, op.rect.top());
            // With only the date there is no company or criteria text to compare, so lowest stays
            // at the title row and the check is skipped.
            if (!c.lineas.isEmpty() || !c.empresa.isEmpty()) {
                EXPECT_DOUBLE_EQ(page->rect.top(), lowest);
            }
        }
        // The date shows as cFecha followed by two spaces on the top-margin row at 100.
        if (c.fecha) {
            bool fecha = false;
            for (const auto& op : textOps(doc, 0))
                fecha |= op.text.startsWith(prn.cFecha + QStringLiteral("  ")) && op.rect.top() == 100;
            EXPECT_TRUE(fecha);
        }
    }
}

TEST_F(PrnEngine, WithoutHeaderRowsStartAtThePaperTop)
{
    TZtPrn prn;
    // nModoCab 0 prints no header at all, so the single row is the only text, its top one
    // text-font line height below 0.1.
    prn.nModoCab = 0;
    prn.AbrePrint(QStringLiteral("Sin cabecera"));
    prn.SetCols({40});
    prn.ColLinea();
    prn.ColPrint("primera");
    prn.ClosePrint();
    ASSERT_EQ(ui.previews.size(), 1u);
    const auto ops = textOps(*ui.previews[0], 0);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, QStringLiteral("primera"));
    const double h = QFontMetricsF(prn.oFontText).height();
    EXPECT_NEAR(ops[0].rect.top(), 0.1 + h, 1e-9);
}

TEST_F(PrnEngine, NewPageOnlyWhenTheNextRowWouldPassTheBottom)
{
    TZtPrn probe;
    const double h = QFontMetricsF(probe.oFontText).height();
    // 0.1 plus five text-line heights, the same start the headerless page above uses.
    double bottom = 0.1;
    for (int i = 0; i < 5; ++i)
        bottom += h;

    TZtPrn prn;
    prn.nModoCab = 0;
    // With no bottom margin the paper height itself is the limit.
    prn.nMargenInf = 0;
    prn.nPaperHeight = bottom;   // exactly five rows fit
    prn.AbrePrint(QStringLiteral("Saltos"));
    prn.SetCols({40});
    // Eleven rows at five a page give rows 1 to 5, 6 to 10, and 11 alone, so three pages; a sixth
    // row on page one would pass the bottom by one line.
    for (int i = 1; i <= 11; ++i) {
        prn.ColLinea();
        prn.ColPrint(QString::number(i));
    }
    prn.ClosePrint();
    ASSERT_EQ(ui.previews.size(), 1u);
    const auto& doc = *ui.previews[0];
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(textOps(doc, 0).size(), 5u);
    EXPECT_EQ(textOps(doc, 0).back().text, QStringLiteral("5"));
    EXPECT_EQ(textOps(doc, 1).front().text, QStringLiteral("6"));
    EXPECT_EQ(textOps(doc, 2).size(), 1u);
}

TEST_F(PrnEngine, ColumnsGetTheirTextsAndExtraValuesAreDropped)
{
    TZtPrn prn;
    prn.nMargen = 10;
    // The lambda given to AbrePrint draws the column headings: bold labels, then a rule under them
    // through ColRaya.
    prn.AbrePrint(QStringLiteral("Columnas"), {}, [](ZtPrnEngine& p) {
        p.ColLinea();
        p.Bold(true);
        p.ColPrint({"Oveja", "Fecha", "Litros"});
        p.Bold(false);
        p.ColRaya();
    });
    prn.SetCols({36, 26, 28});
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("ES0001"));
    prn.ColPrintDate(xbase::Date::fromYmd(2024, 2, 1));
    prn.Right();
    prn.ColPrintNum(std::vector<double>{1234.5, 99}, 2);   // the second value has no column
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("ES0002"));
    prn.ColPrintDate(xbase::Date());
    prn.ColPrintNum(0.0, 2);
    prn.ClosePrint();
    const auto& doc = *ui.previews.at(0);

    const auto heading = findText(doc, 0, QStringLiteral("Oveja"));
    ASSERT_TRUE(heading);
    EXPECT_TRUE(heading->font.bold());
    const auto num = findText(doc, 0, QStringLiteral("1.234,50"));
    ASSERT_TRUE(num);
    // The third column: 250+360+30+260+30 = 930 from the left, and 28 × 10 = 280 wide.
    EXPECT_DOUBLE_EQ(num->rect.left(), 930);
    EXPECT_DOUBLE_EQ(num->rect.width(), 280);
    EXPECT_TRUE(num->flags & Qt::AlignRight);
    // 99 had no fourth column, so no cell prints "99,00".
    EXPECT_FALSE(findText(doc, 0, QStringLiteral("99,00")));
    const auto date = findText(doc, 0, QStringLiteral("01/02/24"));
    ASSERT_TRUE(date);
    EXPECT_DOUBLE_EQ(date->rect.left(), 640);
    // Zero and the empty date leave their cells blank.
    const auto second = findText(doc, 0, QStringLiteral("ES0002"));
    ASSERT_TRUE(second);
    // Every other text on the ES0002 row (its empty date and its zero) must be blank or spaces; an
    // empty date prints as eight spaces.
    for (const auto& op : textOps(doc, 0))
        if (op.rect.top() == second->rect.top() && op.rect != second->rect) {
            EXPECT_TRUE(op.text.trimmed().isEmpty()) << op.text.toStdString();
        }
    // The rule under the headings spans the columns.
    bool rule = false;
    // The rule starts at the first column's left (250) and ends at the last column's right, 930 +
    // 280 = 1210.
    for (const auto& op : doc.page(0))
        if (op.kind == kit::PageOp::Line && op.line.x1() == 250 && op.line.x2() == 1210)
            rule = true;
    EXPECT_TRUE(rule);
}

TEST_F(PrnEngine, FramedRowsDrawABoxAndColumnSeparators)
{
    TZtPrn prn;
    prn.nMargen = 10;
    // lRecuadro frames the row. With nModoCab 0 no header rule is drawn, so every Line op on the
    // page is a column separator.
    prn.lRecuadro = true;
    prn.nModoCab = 0;
    prn.AbrePrint(QStringLiteral("Recuadro"));
    prn.SetCols({36, 26, 28});
    prn.ColLinea();
    prn.ClosePrint();
    std::vector<kit::PageOp> rects, lines;
    for (const auto& op : ui.previews.at(0)->page(0))
        (op.kind == kit::PageOp::Rect ? rects : lines).push_back(op);
    ASSERT_EQ(rects.size(), 1u);
    // The box lies one tenth outside the columns' span of 250 to 1210.
    EXPECT_DOUBLE_EQ(rects[0].rect.left(), 249);
    EXPECT_DOUBLE_EQ(rects[0].rect.right(), 1211);
    // Three columns get two separators, each one tenth right of a column's end: 250+360 = 610
    // gives 611, and 640+260 = 900 gives 901.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].line.x1(), 611);
    EXPECT_DOUBLE_EQ(lines[1].line.x1(), 901);
}

TEST_F(PrnEngine, TextEtcCutsToTheWidth)
{
    TZtPrn prn;
    prn.AbrePrint(QStringLiteral("Etc"));
    const QString largo = QStringLiteral("Un texto bastante largo para una columna estrecha");
    // TextWidth is multiplied by 10 to compare with the room TextEtc takes, so w is the room of
    // the first three words.
    const double w = prn.TextWidth(QStringLiteral("Un texto bastante")) * 10;
    const QString cut = prn.TextEtc(largo, w);
    // The cut text ends in "...", keeps a prefix of the original and, dots included, fits in w.
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(largo.startsWith(cut.chopped(3)));
    EXPECT_LE(prn.TextWidth(cut) * 10, w);
    // A room of 1 holds not even the dots, so the result is empty; a text that fits comes back
    // whole.
    EXPECT_EQ(prn.TextEtc(largo, 1), QString());
    EXPECT_EQ(prn.TextEtc(QStringLiteral("corto"), 1000), QStringLiteral("corto"));
    prn.SetCols({10});
    // nCol 2 points past the only column, and ColTextEtc then returns an empty string.
    prn.nCol = 2;
    EXPECT_EQ(prn.ColTextEtc(largo), QString());
}

// A long report cancelled on page 3: nothing printed, no message, and its temporary table
// erased by the end of the protected section.
TEST_F(PrnEngine, CancelOnPageThreeErasesTheTemporaryTable)
{
    // The test UI cancels once the report reaches page 3; ui.pages records the pages reported, the
    // last being 3.
    ui.cancelAtPage = 3;
    ZtPrnSection seccion;
    // The section erases this file when Run ends, whether by cancel, by an exception or by
    // CancelPrint, as this test and the two below check.
    const QString tabla = seccion.NewTemp(QStringLiteral("tmp"), QStringLiteral("dat"));
    int filas = 0;
    bool llegoAlFinal = false;
    const bool completo = seccion.Run([&] {
        QFile f(tabla);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("temporal");
        f.close();
        TZtPrn prn;
        prn.AbrePrint(QStringLiteral("Largo"));
        prn.SetCols({40});
        for (int i = 0; i < 1000; ++i) {
            prn.ColLinea();
            prn.ColPrint(QString::number(i));
            ++filas;
        }
        prn.ClosePrint();
        llegoAlFinal = true;
    });
    // Run returns false on cancel, and the lambda is left before ClosePrint, so no preview or
    // print is made and no error is shown.
    EXPECT_FALSE(completo);
    EXPECT_FALSE(llegoAlFinal);
    EXPECT_FALSE(QFileInfo::exists(tabla));
    EXPECT_GT(filas, 0);
    EXPECT_LT(filas, 1000);
    EXPECT_EQ(ui.pages.back(), 3);
    EXPECT_TRUE(ui.previews.empty());
    EXPECT_TRUE(ui.printed.empty());
    EXPECT_TRUE(ui.errors.isEmpty());
    EXPECT_GE(ui.closes, 1);
}

// Esc in the real "Imprimiendo" window is its Cancel: the report stops at the next row
// instead of losing its window and running on.
TEST(PrnPrintingWindow, EscCancelsTheReport)
{
    // Only showPreview is replaced, so the real printing window still opens, and any preview shown
    // would be counted.
    struct PreviewOnly : ZtPrnUi {
        int previews = 0;
        void showPreview(std::shared_ptr<kit::PageDoc>) override { ++previews; }
    } real;
    setZtPrnUi(&real);
    int filas = 0;
    ZtPrnSection seccion;
    const bool completo = seccion.Run([&] {
        TZtPrn prn;
        prn.AbrePrint(QStringLiteral("Largo"));
        prn.SetCols({40});
        for (int i = 0; i < 200; ++i) {
            // Before row 20, the visible top-level window titled "Imprimiendo" gets Esc. The
            // row-20 calls then stop the report, so exactly 20 rows (0 to 19) are counted.
            if (i == 20) {
                QWidget* ventana = nullptr;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->windowTitle() == QStringLiteral("Imprimiendo")) ventana = w;
                ASSERT_NE(ventana, nullptr);
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(ventana, &esc);
            }
            prn.ColLinea();
            prn.ColPrint(QString::number(i));
            ++filas;
        }
        prn.ClosePrint();
    });
    // Takes the local UI out before it is destroyed.
    setZtPrnUi(nullptr);
    EXPECT_FALSE(completo);
    EXPECT_EQ(filas, 20);
    EXPECT_EQ(real.previews, 0);
}

// A report that fails half-way (a damaged table, say) still closes its printing window and
// erases its temporary tables before the error goes on to the program's error handler.
TEST_F(PrnEngine, AFailingReportClosesItsWindowAndErasesItsTables)
{
    ZtPrnSection seccion;
    const QString tabla = seccion.NewTemp(QStringLiteral("tmp"), QStringLiteral("dat"));
    QFile(tabla).open(QIODevice::WriteOnly);
    // prn lives outside the lambda, so it still exists when closes is checked: the window is
    // closed while the exception leaves Run, not by prn's destructor.
    TZtPrn prn;
    // Run lets the exception through after its clean-up.
    EXPECT_THROW(seccion.Run([&] {
        prn.AbrePrint(QStringLiteral("Roto"));
        prn.SetCols({40});
        prn.ColLinea();
        throw std::runtime_error("tabla dañada");
    }),
                 std::runtime_error);
    EXPECT_EQ(ui.closes, 1);
    EXPECT_FALSE(QFileInfo::exists(tabla));
    EXPECT_TRUE(ui.previews.empty());
}

TEST_F(PrnEngine, CancelPrintWithAMessageShowsItAndDropsTheJob)
{
    ZtPrnSection seccion;
    const QString tabla = seccion.NewTemp(QStringLiteral("~velmor"), QStringLiteral("ind"));
    QFile(tabla).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFileInfo::exists(tabla));
    const bool completo = seccion.Run([] {
        TZtPrn prn;
        prn.AbrePrint(QStringLiteral("Transponder"));
        // A message given to CancelPrint becomes the one error shown; the section ends unfinished
        // and still erases its temporary table.
        prn.CancelPrint(QStringLiteral("No hay ovejas con transponder"));
    });
    EXPECT_FALSE(completo);
    EXPECT_EQ(ui.errors, QStringList{QStringLiteral("No hay ovejas con transponder")});
    EXPECT_FALSE(QFileInfo::exists(tabla));
    EXPECT_TRUE(ui.previews.empty());
}

TEST_F(PrnEngine, WithoutPreviewTheReportGoesToThePrinter)
{
    TZtPrn prn;
    // lPreview false sends the finished document to ui.printed instead of ui.previews.
    prn.lPreview = false;
    prn.AbrePrint(QStringLiteral("Directo"));
    prn.SetCols({40});
    prn.PrintLinea(QStringLiteral("Total 3 corderos."));
    prn.ClosePrint();
    EXPECT_TRUE(ui.previews.empty());
    ASSERT_EQ(ui.printed.size(), 1u);
    EXPECT_TRUE(findText(*ui.printed[0], 0, QStringLiteral("Total 3 corderos.")));
}

TEST_F(PrnEngine, PrintAltBoldTogglesBoldAtEachBar)
{
    TZtPrn prn;
    prn.nModoCab = 0;
    prn.AbrePrint(QStringLiteral("Negritas"));
    prn.SetCols({40});
    prn.ColLinea();
    // Each "|" toggles bold, so the text splits into three ops starting at 200; the value returned
    // lies beyond the last piece's left.
    const double end = prn.PrintAltBold(QStringLiteral("Oveja |ES0001| parida"), 200);
    prn.ClosePrint();
    const auto& doc = *ui.previews.at(0);
    const auto a = findText(doc, 0, QStringLiteral("Oveja "));
    const auto b = findText(doc, 0, QStringLiteral("ES0001"));
    const auto c = findText(doc, 0, QStringLiteral(" parida"));
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(a->font.bold());
    EXPECT_TRUE(b->font.bold());
    EXPECT_FALSE(c->font.bold());
    EXPECT_DOUBLE_EQ(a->rect.left(), 200);
    EXPECT_LT(a->rect.left(), b->rect.left());
    EXPECT_LT(b->rect.left(), c->rect.left());
    EXPECT_GT(end, c->rect.left());
}

} // namespace

// The preview of a report run from a dialog belongs to the dialog and comes up on top of it,
// active; a dialog that closes once it has run hands its preview on to its own parent.
TEST(PrnPreviewWindow, ComesUpOnTopOfItsDialogAndOutlivesIt)
{
    // nullptr leaves the real UI in place, so a real TZtPreviewWindow is created.
    setZtPrnUi(nullptr);
    QWidget main;
    main.resize(600, 400);
    main.show();
    auto* dialog = new QDialog(&main);
    // close() then schedules the dialog's deletion, which sendPostedEvents below carries out.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QApplication::setActiveWindow(dialog);
    // A QPointer becomes null if the preview is deleted, which is how the check after the dialog
    // closes tells whether the preview went with it.
    QPointer<TZtPreviewWindow> preview;
    {
        // While owner lives, the preview the report makes becomes a child of dialog, which
        // findChild below relies on.
        PreviewOwner owner(dialog);
        // The dialog hides while its report runs, as the report dialogs do.
        dialog->hide();
        ZtPrnSection seccion;
        seccion.Run([&] {
            TZtPrn prn;
            prn.AbrePrint(QStringLiteral("Lista"));
            prn.PrintLinea(QStringLiteral("una línea"));
            prn.ClosePrint();
        });
        dialog->show();
        // True here because dialog has a preview to bring up.
        EXPECT_TRUE(raiseOwnedPreview(dialog));
    }
    QCoreApplication::processEvents();
    preview = dialog->findChild<TZtPreviewWindow*>();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), preview.data());

    dialog->close();
    // Deletes the closed dialog now rather than waiting for the event loop; the preview must
    // survive, reparented to main and still shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(preview) << "the preview went with its dialog";
    EXPECT_EQ(preview->parentWidget(), &main);
    EXPECT_TRUE(preview->isVisible());
    // The window the system activated (its native window is a new one after the hand-over).
    EXPECT_EQ(QGuiApplication::focusWindow(), preview->windowHandle());
    // With no dialog there is no preview to raise.
    EXPECT_FALSE(raiseOwnedPreview(nullptr));
    delete preview.data();
}
