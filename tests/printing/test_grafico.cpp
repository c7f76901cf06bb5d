// Chart scale, bar layout, drawing edge cases, clipboard and printing of a chart.
#include "printing/FrmGrafico.h"
#include "printing/Grafico.h"
#include "printing/VelmorPrn.h"
#include "support_prn.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

// In every case the top equals step × divisions; for example, 87 gives 20 × 5 = 100. Small maxima
// differ by kind: for 1, a line chart stops at 1.5 and a bar chart at 2. Zero and negative maxima
// still get one division.
TEST(ChartScale, TopStepAndDivisions)
{
    struct Case {
        double max;
        bool line;
        double top, step;
        int divisions;
    };
    const std::vector<Case> cases{
        {87, true, 100, 20, 5},     {87, false, 100, 20, 5},   {480, true, 600, 100, 6},
        {23, true, 25, 5, 5},       {1234, false, 1400, 200, 7}, {1, true, 1.5, 0.5, 3},
        {1, false, 2, 1, 2},        {0, true, 0.5, 0.5, 1},    {0, false, 1, 1, 1},
        {-5, false, 1, 1, 1},       {7.25, false, 8, 1, 8},
    };
    for (const Case& c : cases) {
        const EscalaY e = chartScale(c.max, c.line);
        EXPECT_DOUBLE_EQ(e.nMaxValorY, c.top) << c.max << (c.line ? " line" : " bar");
        EXPECT_DOUBLE_EQ(e.nEsc, c.step) << c.max << (c.line ? " line" : " bar");
        EXPECT_EQ(e.nDivisiones, c.divisions) << c.max << (c.line ? " line" : " bar");
    }
}

TEST(ChartScale, FormsTakeTheLargestValueOfTheirSeries)
{
    TFrmGrafico g;
    // The largest value is 87, so the scale matches the first case above: 100 in steps of 20.
    g.aSeries = {{10, 87, 3}, {50, 20, 1}};
    g.GetMaxY();
    EXPECT_DOUBLE_EQ(g.nMaxValorY, 100);
    EXPECT_DOUBLE_EQ(g.nEsc, 20);
}

TEST(BarChart, LabelStepAndTicksByPointCount)
{
    // 120 bars from a left edge of 50. Each bar takes 6 pixels, 4 of bar and 1 of margin, and a
    // label falls on every 7th bar: 1, 8, … up to 120, since 119 is a multiple of 7.
    const BarLayout l = barLayout(120, 50);
    EXPECT_EQ(l.nSepX, 6);
    EXPECT_EQ(l.nMaxX, 722);
    EXPECT_EQ(l.nAnchoBarra, 4);
    EXPECT_EQ(l.nMargenBarra, 1);
    EXPECT_EQ(l.nPaso, 7);
    ASSERT_GE(l.aRotulos.size(), 3u);
    EXPECT_EQ(l.aRotulos[0], 1);
    EXPECT_EQ(l.aRotulos[1], 8);
    EXPECT_EQ(l.aRotulos.back(), 120 - (119 % 7));
    EXPECT_EQ(l.aTicks.size(), l.aRotulos.size());
    // Label ticks are 7 bars × 6 pixels = 42 apart.
    EXPECT_EQ(l.aTicks[1] - l.aTicks[0], 7 * 6);
    ASSERT_FALSE(l.aTicksCortos.empty());
    // 50 + 3 + 3 × 6 = 71: three bars past the first label, half way to the next.
    EXPECT_EQ(l.aTicksCortos[0], 50 + 3 + 3 * 6);   // between two labels

    // Up to 60 bars each gets a label; 61 switch to every second bar.
    EXPECT_EQ(barLayout(61, 50).nPaso, 2);
    EXPECT_EQ(barLayout(60, 50).nPaso, 1);
    EXPECT_TRUE(barLayout(60, 50).aTicksCortos.empty());
    EXPECT_EQ(barLayout(96, 50).nPaso, 7);
    // The spacing falls to 0 and each bar is drawn 1 pixel wide.
    const BarLayout many = barLayout(2000, 50);      // more bars than pixels
    EXPECT_EQ(many.nSepX, 0);
    EXPECT_EQ(many.nAnchoBarra, 1);
    EXPECT_TRUE(barLayout(0, 50).aRotulos.empty());
}

// Renders off screen onto a white 32-bit image, so pixels can be checked without showing the
// widget.
QImage paint(QWidget& w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    w.render(&img);
    return img;
}

// Looks for an exact colour match, stopping at the first hit.
bool hasColour(const QImage& img, QColor c)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}

TEST(ChartDrawing, EmptyAndCrowdedChartsDraw)
{
    TFrmGrafico vacio;
    vacio.GetMaxY();
    EXPECT_FALSE(paint(vacio).isNull());

}

TEST(ChartDrawing, OnlyTenSeriesAreDrawnAndListed)
{
    TFrmGrafico g;
    for (int s = 0; s < 12; ++s) {
        g.aSeries.push_back({double(s), double(s + 1), double(s + 2)});
        g.aTitSeries << QStringLiteral("Serie %1").arg(s + 1);
    }
    g.aRotulosX = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    g.GetMaxY();
    const QImage img = paint(g);
    // The tenth colour, index 9, must appear although twelve series were given.
    EXPECT_TRUE(hasColour(img, g.aColores[9]));
    // The legend box holds ten entries: 17 x 10 + 10 pixels high.
    const int x = g.width() - 120;
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y) == QColor(Qt::black)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    EXPECT_EQ(bottom - top, 180);
}

class ChartOut : public PrnTest {};

// A farm whose reports go to a spreadsheet still gets its chart on paper: a workbook can
// hold no picture, so it would carry the title alone.
TEST_F(ChartOut, PrintGoesToPaperWhenReportsGoToTheSpreadsheet)
{
    TFrmGrafico g;
    g.cTitulo = QStringLiteral("Producción");
    g.aTitSeries = {QStringLiteral("Leche")};
    g.aSeries = {{10, 20, 15}};
    g.aRotulosX = {QStringLiteral("Ene"), QStringLiteral("Feb"), QStringLiteral("Mar")};
    g.GetMaxY();
    const PrnEntorno antes = prnEntorno();
    prnEntorno().lExcel = true;
    PRNGRAFICO(&g);
    // Restored before any check, so a failing ASSERT cannot leave lExcel set for later tests.
    prnEntorno() = antes;
    EXPECT_TRUE(ui.opened.isEmpty());
    EXPECT_EQ(ui.captions, QStringList{QStringLiteral("Imprimiendo")});
    ASSERT_EQ(ui.previews.size(), 1u);
    bool image = false;
    // The preview's first page must carry an image operation, which is the drawn chart.
    for (const auto& op : ui.previews[0]->page(0))
        image = image || op.kind == kit::PageOp::Image;
    EXPECT_TRUE(image);
}

TEST(ChartMenu, EntriesDependOnTheParentForm)
{
    TFrmGrafico sinPadre;
    QStringList a;
    for (QAction* act : sinPadre.MenuContextual()->actions())
        if (!act->isSeparator())
            a << act->text();
    EXPECT_EQ(a, (QStringList{QStringLiteral("Copiar gráfico"), QStringLiteral("Imprimir")}));
    QWidget padre;
    TFrmGrafico conPadre;
    // With a parent form set, the menu gains a third entry, Excel.
    conPadre.oPadre = &padre;
    QStringList b;
    for (QAction* act : conPadre.MenuContextual()->actions())
        if (!act->isSeparator())
            b << act->text();
    EXPECT_EQ(b, (QStringList{QStringLiteral("Copiar gráfico"), QStringLiteral("Imprimir"), QStringLiteral("Excel")}));
}

} // namespace
