// Texts the printed page cuts: a data value wider than its column is cut there and noted as
// such; a column title, a heading or a closing line is printed whole, running into the room
// beside it, and noted as a fault only where it runs into another text or off the paper.
#include "printing/ZtPrn.h"
#include "kit/CutTextWatch.h"
#include "kit/PageCanvas.h"
#include "reports/base/FrmGraficoParidera.h"
#include "dialogs/ReportDialog.h"
#include "printing/FrmGrafico.h"
#include "../../printing/support_prn.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <functional>

namespace {

class PrnCuts : public PrnTest {
protected:
    // The report drawn by `body` after opening it with these columns, as its preview gets it.
    const kit::PageDoc& print(const std::vector<double>& cols, const PrnBlock& subCab,
                              const std::function<void(ZtPrnEngine&)>& body, double points = 10)
    {
        ui.previews.clear();
        prn = std::make_unique<TZtPrn>();
        prn->nMargen = 0;
        prn->SetFontSize(points);
        prn->SetCols(cols);
        prn->AbrePrint(QStringLiteral("Listado de prueba"), {QStringLiteral("Desde la fecha 01/01/24")}, subCab);
        body(*prn);
        prn->ClosePrint();
        EXPECT_EQ(ui.previews.size(), 1u);
        return *ui.previews.at(0);
    }
    QStringList described(const kit::PageDoc& doc) const
    {
        QStringList out;
        for (const kit::CutText& c : watch.cuts(doc))
            out << kit::roleName(c.role) + ": " + c.text + (c.over.isEmpty() ? QString() : " / " + c.over) +
                       (c.fault() ? " (fault)" : "");
        return out;
    }
    kit::CutTextWatch watch;
    std::unique_ptr<TZtPrn> prn;
};

void row(ZtPrnEngine& p, const QStringList& cells, bool right = false, bool total = false)
{
    if (total) p.ColLineaCierre();
    else p.ColLinea();
    if (right) p.Right();
    p.ColPrintStr(cells);
    p.Left();
}

TEST_F(PrnCuts, WhatIsCutAndWhatIsAFault)
{
    const QString largo = QStringLiteral("Un texto mucho más largo que su columna");
    struct Case {
        const char* name;
        std::vector<double> cols;
        PrnBlock head;
        std::function<void(ZtPrnEngine&)> body;
        QStringList cuts;
    } cases[] = {
        {"a data value too wide for its column is cut nowhere",
         {10, 30},
         {},
         [&](ZtPrnEngine& p) { row(p, {largo, QStringLiteral("b")}); },
         {}},
        {"nor a figure right-aligned",
         {5, 30},
         {},
         [&](ZtPrnEngine& p) { row(p, {QStringLiteral("63.787")}, true); },
         {}},
        {"a column title runs into the empty room beside it",
         {4, 5.1, 19},
         reports::SubCabecera({QStringLiteral("T."), QStringLiteral("Ptos"), QStringLiteral("Padre")},
                              {PrnLeft, PrnRight, PrnLeft}),
         [&](ZtPrnEngine& p) { row(p, {QStringLiteral("S"), QStringLiteral("12"), QStringLiteral("ABAB0001")}); },
         {}},
        {"column titles that meet are a fault",
         {9, 9},
         reports::SubCabecera({QStringLiteral("Periodo"), QStringLiteral("Inseminadas")}, {PrnRight, PrnRight}),
         [&](ZtPrnEngine& p) { row(p, {QStringLiteral("1"), QStringLiteral("2")}, true); },
         {QStringLiteral("column title: Periodo / Inseminadas (fault)")}},
        {"titles that would meet are set in two lines",
         {9, 9},
         reports::SubCabecera({QStringLiteral("No Vg"), QStringLiteral("No válidas")}, {PrnRight, PrnRight}),
         [&](ZtPrnEngine& p) { row(p, {QStringLiteral("1"), QStringLiteral("2")}, true); },
         {}},
        {"a row of totals is printed whole",
         {8, 13.5, 13.5},
         {},
         [&](ZtPrnEngine& p) {
             row(p, {QStringLiteral("AB"), QStringLiteral("1/1/24")});
             p.ColRaya();
             row(p, {QStringLiteral("Total: 1234 Ovejas")}, false, true);
         },
         {}},
        {"a closing line drawn over a value is a fault",
         {8, 13.5},
         {},
         [&](ZtPrnEngine& p) {
             p.ColRaya();
             row(p, {QStringLiteral("Total: 1234 Ovejas"), QStringLiteral("5")}, false, true);
         },
         {QStringLiteral("closing line: Total: 1234 Ovejas / 5 (fault)")}},
        {"a total running into the empty room of a value beside it is no fault",
         {8, 50},
         {},
         [&](ZtPrnEngine& p) {
             p.ColLineaCierre();
             p.ColPrintStr(QStringLiteral("Total: 12 Ovejas"));
             p.Right();
             p.ColPrintStr(QStringLiteral("5"));
             p.Left();
         },
         {}},
        {"a line of its own running off the paper is a fault",
         {10},
         {},
         [&](ZtPrnEngine& p) { p.PrintLinea(largo + largo + largo + largo); },
         {"closing line: " + largo + largo + largo + largo + " (fault)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kit::PageDoc& doc = print(c.cols, c.head, c.body);
        EXPECT_EQ(described(doc), c.cuts);
    }
}

// A data value too wide for its column is never cut: a figure takes a smaller size of the
// same font, on the line's baseline; a text ends with "…"; in the last column either runs on
// to the right margin.
TEST_F(PrnCuts, NoDataValueIsCut)
{
    const QString largo = QStringLiteral("Un texto mucho más largo que su columna");
    const struct Case {
        const char* name;
        std::vector<double> cols;
        int col;             // the column of the value, from 1
        QString value;
        bool right;
        QString drawn;       // what the page shows; empty: a start of the value and "…"
        bool smaller;        // drawn in a smaller size
    } cases[] = {
        {"a figure that fits keeps its size", {9, 20}, 1, QStringLiteral("3,36"), true, QStringLiteral("3,36"), false},
        {"a figure too wide takes a smaller size", {9, 20}, 1, QStringLiteral("103,36"), true, QStringLiteral("103,36"), true},
        {"a percentage in a narrow column", {7, 20}, 1, QStringLiteral("100,00"), true, QStringLiteral("100,00"), true},
        {"a date too wide", {8, 20}, 1, QStringLiteral("01/03/24"), false, QStringLiteral("01/03/24"), true},
        {"an ear tag too wide", {26, 20}, 1, QStringLiteral("ES010000000098"), false, QStringLiteral("ES010000000098"), true},
        {"a sex code of one letter", {2, 20}, 1, QStringLiteral("M"), false, QStringLiteral("M"), true},
        {"a text too wide ends with …", {10, 20}, 1, largo, false, QString(), false},
        {"the last column runs on to the margin", {10, 20}, 2, largo, false, largo, false},
        {"a row after a rule is data unless it is a total", {8, 13.5, 13.5}, 1, QStringLiteral("Total: 1234 Ovejas"), false,
         QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kit::PageDoc& doc = print(c.cols, {}, [&](ZtPrnEngine& p) {
            p.ColRaya();
            p.ColLinea();
            if (c.col > 1) p.ColPrintStr(QStringLiteral("a"));
            if (c.right) p.Right();
            p.ColPrintStr(c.value);
            p.Left();
        });
        EXPECT_TRUE(watch.cuts(doc).empty()) << described(doc).join('\n').toStdString();
        std::optional<kit::PageOp> op;
        for (const kit::PageOp& o : textOps(doc, 0))
            if (o.rect.left() == prn->aCols[size_t(c.col - 1)].nLeft) op = o;
        ASSERT_TRUE(op);
        if (c.drawn.isEmpty()) {
            EXPECT_TRUE(op->text.endsWith(QChar(0x2026))) << op->text.toStdString();
            EXPECT_TRUE(c.value.startsWith(op->text.chopped(1))) << op->text.toStdString();
        } else {
            EXPECT_EQ(op->text, c.drawn);
        }
        EXPECT_EQ(op->font.pixelSize() < prn->oFontText.pixelSize(), c.smaller);
    }
}

// A text of several words too wide for the last column even up to the margin keeps every word:
// those that do not fit go on the lines below, in its column, before the next row. A row and
// those lines stay on one page: when the page would end among them, the row goes to the next
// page with them, under its header, and no page starts with a row's carried words.
TEST_F(PrnCuts, TheLastColumnGoesOnBelowItsRow)
{
    QStringList palabras;
    for (int i = 1; i <= 40; ++i) palabras << QStringLiteral("palabra%1").arg(i);
    const QString largo = palabras.join(QLatin1Char(' '));
    // First alone on the page, then brought to its second-to-last line by rows before it.
    int antes = 0;
    for (const bool alFinal : {false, true}) {
        SCOPED_TRACE(alFinal);
        const kit::PageDoc& doc = print({20, 30}, {}, [&](ZtPrnEngine& p) {
            // Rows enough to bring the long one to the page's last line.
            for (int i = 0; i < antes; ++i) row(p, {QStringLiteral("relleno"), QString()});
            row(p, {QStringLiteral("larga"), largo});
            row(p, {QStringLiteral("siguiente"), QStringLiteral("corta")});
            p.ColRaya();
        });
        EXPECT_TRUE(watch.cuts(doc).empty()) << described(doc).join('\n').toStdString();
        const double izquierda = prn->aCols[1].nLeft;
        QStringList trozos;
        std::vector<std::pair<int, double>> donde;
        double siguiente = -1;
        int paginaSiguiente = -1;
        for (int page = 0; page < doc.pageCount(); ++page)
            for (const kit::PageOp& o : textOps(doc, page)) {
                if (o.text == QStringLiteral("siguiente")) {
                    siguiente = o.rect.top();
                    paginaSiguiente = page;
                }
                if (o.rect.left() == izquierda && o.text.startsWith(QStringLiteral("palabra"))) {
                    trozos << o.text;
                    donde.emplace_back(page, o.rect.top());
                    EXPECT_FALSE(o.text.contains(QChar(0x2026))) << o.text.toStdString();
                }
            }
        EXPECT_EQ(trozos.join(QLatin1Char(' ')), largo);
        ASSERT_GE(donde.size(), 2u);
        // Line after line, the next row below the last of them.
        for (size_t i = 1; i < donde.size(); ++i)
            EXPECT_TRUE(donde[i].first > donde[i - 1].first || donde[i].second > donde[i - 1].second) << i;
        EXPECT_TRUE(paginaSiguiente > donde.back().first || (paginaSiguiente == donde.back().first && siguiente > donde.back().second));
        if (!alFinal) {
            const double alto = prn->AltoFila();
            antes = int((prn->nMaxAlto - donde.front().second) / alto) - 1;
        } else {
            ASSERT_EQ(doc.pageCount(), 2);
            EXPECT_EQ(donde.front().first, 1) << "the row goes to the next page";
            EXPECT_EQ(donde.back().first, 1) << "with every line below it";
            // The row whole, its first column beside its first words, under the new page's header.
            const auto larga = findText(doc, 1, QStringLiteral("larga"));
            ASSERT_TRUE(larga);
            EXPECT_EQ(larga->rect.top(), donde.front().second);
            const auto titulo = findText(doc, 1, QStringLiteral("Listado de prueba"));
            ASSERT_TRUE(titulo);
            EXPECT_GT(larga->rect.top(), titulo->rect.bottom());
            // Nothing of it is left behind: the first page ends with the rows before it.
            EXPECT_FALSE(findText(doc, 0, QStringLiteral("larga")));
            QString ultimo;
            for (const kit::PageOp& o : textOps(doc, 0))
                if (!o.text.trimmed().isEmpty()) ultimo = o.text;
            EXPECT_EQ(ultimo, QStringLiteral("relleno"));
        }
    }
}

// A row whose lines would not end on a new page either starts where it is and goes on past the
// page's end: it moves nowhere, and no line is lost. The room of a new page is what lies under
// its header: a row longer than that but shorter than the paper stays too, and a row that moves
// ends on the page it moved to.
TEST_F(PrnCuts, ARowLongerThanAPageGoesOnOnTheNext)
{
    for (const int n : {400, 520, 650, 900}) {
        SCOPED_TRACE(n);
        QStringList palabras;
        for (int i = 1; i <= n; ++i) palabras << QStringLiteral("palabra%1").arg(i);
        // Under a header of some height: a page's room is well short of its paper.
        const PrnBlock titulos = [](ZtPrnEngine& p) {
            for (int i = 1; i <= 10; ++i) row(p, {QStringLiteral("Título %1").arg(i), QString()});
        };
        const kit::PageDoc& doc = print({20, 30}, titulos, [&](ZtPrnEngine& p) {
            for (int i = 0; i < 20; ++i) row(p, {QStringLiteral("relleno"), QString()});
            row(p, {QStringLiteral("larga"), palabras.join(QLatin1Char(' '))});
        });
        QStringList trozos;
        int primera = -1, ultima = -1;
        for (int page = 0; page < doc.pageCount(); ++page)
            for (const kit::PageOp& o : textOps(doc, page))
                if (o.text.startsWith(QStringLiteral("palabra"))) {
                    trozos << o.text;
                    if (primera < 0) primera = page;
                    ultima = page;
                }
        EXPECT_EQ(trozos.join(QLatin1Char(' ')), palabras.join(QLatin1Char(' ')));
        EXPECT_TRUE(primera == 0 || ultima == primera) << "starts on page " << primera + 1 << ", ends on page " << ultima + 1;
        EXPECT_TRUE(findText(doc, primera, QStringLiteral("larga")));
    }
}

// In a framed report the words stay inside the frame, and the lines a row's last column goes on
// to are framed as rows are.
TEST_F(PrnCuts, TheLinesBelowAFramedRowAreFramed)
{
    QStringList palabras;
    for (int i = 1; i <= 40; ++i) palabras << QStringLiteral("palabra%1").arg(i);
    const kit::PageDoc& doc = print({20, 30}, {}, [&](ZtPrnEngine& p) {
        p.lRecuadro = true;
        row(p, {QStringLiteral("larga"), palabras.join(QLatin1Char(' '))});
        row(p, {QStringLiteral("siguiente"), QStringLiteral("corta")});
    });
    const double izquierda = prn->aCols[1].nLeft;
    int lineas = 0;
    for (int page = 0; page < doc.pageCount(); ++page) {
        const kit::Page ops = doc.page(page);
        for (const kit::PageOp& o : ops) {
            if (o.kind != kit::PageOp::Text || o.rect.left() != izquierda || !o.text.startsWith(QStringLiteral("palabra")))
                continue;
            ++lineas;
            const QPointF dentro(o.rect.left() + 1, o.rect.top() + 1);
            EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const kit::PageOp& r) {
                return r.kind == kit::PageOp::Rect && r.rect.contains(dentro) && r.rect.left() < prn->aCols[0].nLeft &&
                       r.rect.right() >= o.rect.right();
            })) << o.text.toStdString();
        }
    }
    EXPECT_GE(lineas, 2);
}

// What the page shows of a text: the data value kept to its column, the title whole.
TEST_F(PrnCuts, OnlyADataValueIsClippedToItsColumn)
{
    const kit::PageDoc& doc = print({4, 5.1, 19}, reports::SubCabecera({QStringLiteral("T."), QStringLiteral("Ptos")}, {PrnLeft, PrnRight}),
                                    [](ZtPrnEngine& p) {
                                        row(p, {QStringLiteral("S"), QStringLiteral("1234567")}, true);
                                        p.ColRaya();
                                        row(p, {QStringLiteral("Total: 3 Ovejas")}, false, true);
                                    },
                                    7.5);
    const struct {
        const char* text;
        bool clipped;
    } cases[] = {{"Ptos", false}, {"1234567", true}, {"Total: 3 Ovejas", false}, {"Listado de prueba", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto op = findText(doc, 0, QString::fromUtf8(c.text));
        ASSERT_TRUE(op);
        EXPECT_EQ(!(op->flags & Qt::TextDontClip), c.clipped);
    }
    // The listing of live animals' head at its own size: its score title is read whole.
    for (const kit::CutText& c : watch.cuts(doc)) EXPECT_FALSE(c.fault()) << c.text.toStdString();
}

// Titles that would run into each other go in two lines, the first over the others' row; a
// title with room stays on the row of the others, and the rows start under them.
TEST_F(PrnCuts, TitlesThatWouldMeetGoInTwoLines)
{
    const kit::PageDoc& doc = print({13, 9, 9}, reports::SubCabecera({QStringLiteral("Fecha"), QStringLiteral("No Vg"), QStringLiteral("No válidas")},
                                                                     {PrnLeft, PrnRight, PrnRight}),
                                    [](ZtPrnEngine& p) { row(p, {QStringLiteral("AB"), QStringLiteral("1"), QStringLiteral("2")}); });
    const auto top = [&](const char* text) {
        const auto op = findText(doc, 0, QString::fromUtf8(text));
        EXPECT_TRUE(op) << text;
        return op ? op->rect.top() : -1.0;
    };
    EXPECT_LT(top("No"), top("válidas"));
    EXPECT_EQ(top("Vg"), top("válidas"));
    EXPECT_EQ(top("Fecha"), top("válidas"));
    EXPECT_GT(top("AB"), top("válidas"));
    EXPECT_FALSE(findText(doc, 0, QStringLiteral("No válidas")));
    EXPECT_TRUE(watch.cuts(doc).empty()) << described(doc).join('\n').toStdString();
}

// A header whose title is too long for the room beside the date is a fault, and names both;
// under a date alone the page number takes a row of its own.
TEST_F(PrnCuts, ATitleRunningIntoTheDateIsAFault)
{
    ui.previews.clear();
    TZtPrn p;
    p.SetCols({20});
    p.AbrePrint(QStringLiteral("Informe de resultados de las inseminaciones por ganadería, por macho y por lote"));
    p.ColLinea();
    p.ColPrintStr(QStringLiteral("a"));
    p.ClosePrint();
    const kit::PageDoc& doc = *ui.previews.at(0);
    ASSERT_EQ(watch.cuts(doc).size(), 1u) << described(doc).join('\n').toStdString();
    const kit::CutText& c = watch.cuts(doc)[0];
    const bool titleFirst = c.role == kit::TextRole::Title;
    EXPECT_EQ(titleFirst ? c.text : c.over, p.cTitulo);
    EXPECT_TRUE((titleFirst ? c.over : c.text).startsWith(p.cFecha));
    EXPECT_TRUE(c.fault());
}

// The preview and the printer lay a text out with the same widths: a text that fits its
// column on the screen fits it on paper.
TEST(PrnMeasure, ThePrinterMeasuresAsThePreview)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("medida.pdf")));
    QImage screen(100, 100, QImage::Format_RGB32);
    for (double points : {7.5, 8.0, 10.0, 12.0}) {
        for (const bool bold : {false, true}) {
            QFont f = kit::fontTenths(QStringLiteral("Arial"), points, bold);
            kit::PageCanvas canvas;
            canvas.setFont(f);
            f = canvas.font();
            for (const QString& text : {QStringLiteral("Ptos"), QStringLiteral("No válidas"), QStringLiteral("Total: 12.345 Ovejas"),
                                        QStringLiteral("9 madres con corderos machos")}) {
                SCOPED_TRACE(text.toStdString() + " " + std::to_string(points) + (bold ? " bold" : ""));
                EXPECT_NEAR(QFontMetricsF(f, &printer).horizontalAdvance(text), canvas.textWidth(text), 0.05);
                EXPECT_NEAR(QFontMetricsF(f, &screen).horizontalAdvance(text), canvas.textWidth(text), 0.05);
            }
        }
    }
}

// A chart shows its axis labels, title and legend whole whatever its scale: the association's
// age chart counts tens of thousands of ewes in a class.
TEST(ChartCuts, LargeScalesLongTitlesAndLegendsShowWhole)
{
    const QStringList edades{QStringLiteral("<1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                             QStringLiteral("4"),  QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                             QStringLiteral("8"),  QStringLiteral("9"), QStringLiteral("10"), QStringLiteral(">10")};
    kit::CutTextWatch watch;
    const auto drawn = [&](TFrmGraficoBase& chart) {
        QImage img(chart.size(), QImage::Format_RGB32);
        chart.render(&img);
        std::string out;
        for (const auto& c : watch.takeChartCuts()) out += c.text.toStdString() + '\n';
        return out;
    };
    for (const double top : {9.0, 850.0, 1200.0, 63787.0, 987654.0}) {
        SCOPED_TRACE(top);
        TFrmGraficoParidera barras;
        barras.aSeries = {{top, top / 2, top / 3, top / 4, 0, 1, 2, 3, 4, 5, 6, top / 5}};
        barras.aRotulosX = edades;
        barras.cTitulo = QStringLiteral("Gráfico de edades de la ganadería");
        barras.GetMaxY();
        barras.nOrigenX = 50;
        barras.nOrigenY = barras.height() - 80;
        EXPECT_EQ(drawn(barras), "");

        TFrmGrafico lineas;
        lineas.resize(850, 600);
        lineas.nMaxAnchoGraf = 580;
        lineas.nMaxAltoGraf = 380;
        lineas.aTitSeries = {QStringLiteral("Ganadero"), QStringLiteral("Asociación")};
        lineas.cTitulo = QStringLiteral("Gráfico comparativo de producción lechera");
        lineas.cSubTitulo = QStringLiteral("Datos actualizados a fecha 31/12/2026");
        lineas.aSeries = {{top / 2, top}, {top, top / 3}};
        lineas.aRotulosX = {QStringLiteral("2025"), QStringLiteral("2026")};
        lineas.GetMaxY();
        lineas.nOrigenX = 50;
        lineas.nOrigenY = lineas.height() - 80;
        EXPECT_EQ(drawn(lineas), "");
    }
}

} // namespace
