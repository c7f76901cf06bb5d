// The bar chart of one series: its scale, crowded and empty charts, copy and print.
#include "reports/base/FrmGraficoParidera.h"
#include "printing/Grafico.h"
#include "../../printing/support_prn.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QImage>

namespace {

TEST(BarChartForm, OnlyTheFirstSeriesSetsTheScale)
{
    TFrmGraficoParidera b;
    b.aSeries = {{1, 1, 1}, {500}};   // only the first series counts
    b.GetMaxY();
    EXPECT_DOUBLE_EQ(b.nMaxValorY, 2);
    EXPECT_DOUBLE_EQ(b.nEsc, 1);
}

// Renders the widget off screen onto a white RGB32 image of the widget's own size, so the tests
// can read its pixels without showing it.
QImage paint(QWidget& w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    w.render(&img);
    return img;
}

// Checks each pixel and returns true at the first exact match. An image with no pixels returns
// false.
bool hasColour(const QImage& img, QColor c)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}

// A series with no points must still render. With 3000 bars and labels, the first colour in
// aColores must still appear, so crowding does not lose the bars.
TEST(BarChartForm, EmptyAndCrowdedChartsDraw)
{
    TFrmGraficoParidera sinPuntos;
    sinPuntos.aSeries = {{}};
    sinPuntos.GetMaxY();
    EXPECT_FALSE(paint(sinPuntos).isNull());

    TFrmGraficoParidera muchas;
    muchas.aSeries = {std::vector<double>(3000, 5.0)};
    muchas.aRotulosX = QStringList(3000, QStringLiteral("x"));
    muchas.GetMaxY();
    const QImage img = paint(muchas);
    EXPECT_TRUE(hasColour(img, muchas.aColores.front()));   // the bars are there
}

// The x labels drawn never run into one another, whatever the number of points, and a chart
// with room for every label draws every one.
TEST(BarChartForm, TheAxisLabelsDoNotOverlap)
{
    const struct {
        int points;
        bool vertical;
        bool every;   // room for each label
    } cases[] = {{334, false, false}, {366, true, false}, {12, false, true}, {40, true, false}, {3000, false, false}};
    // Only the 12-point horizontal case has room for every label. For up to 366 points, more than
    // four labels must survive.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << (c.vertical ? " vertical" : " horizontal"));
        TFrmGraficoParidera g;
        g.lVertRotuloX = c.vertical;
        g.aSeries = {std::vector<double>(size_t(c.points), 2.0)};
        QStringList dias;
        // Consecutive days from one start date in dd/MM/yy, so every label has the same width.
        for (int i = 0; i < c.points; ++i) dias << QDate(2026, 1, 1).addDays(i).toString(QStringLiteral("dd/MM/yy"));
        g.aRotulosX = dias;
        g.GetMaxY();
        paint(g);
        // aCajasRotulos is filled by painting, so it is read only after paint().
        const std::vector<QRect>& cajas = g.aCajasRotulos;
        ASSERT_FALSE(cajas.empty());
        if (c.every) {
            EXPECT_EQ(int(cajas.size()), c.points);
        }
        if (c.points <= 366) {
            EXPECT_GT(cajas.size(), 4u) << "too few labels left";
        }
        // Only neighbouring boxes are compared, which relies on the boxes being stored in drawing
        // order.
        for (size_t i = 1; i < cajas.size(); ++i)
            EXPECT_FALSE(cajas[i - 1].intersects(cajas[i])) << "label " << i << " overlaps the one before";
    }
}

class ChartOut : public PrnTest {};

TEST_F(ChartOut, CopyAndPrint)
{
    TFrmGraficoParidera g;
    g.cTitulo = QStringLiteral("Partos por día");
    g.aSeries = {{3, 5, 0, 8}};
    g.aRotulosX = {QStringLiteral("01/03"), QStringLiteral("02/03"), QStringLiteral("03/03"), QStringLiteral("04/03")};
    g.GetMaxY();
    QGuiApplication::clipboard()->clear();
    // The clipboard must hold the chart as an image of the widget's size.
    GRAFICOTOCLIPBOAR(&g);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), g.size());

    PRNGRAFICO(&g);
    ASSERT_EQ(ui.previews.size(), 1u);
    const kit::PageDoc& doc = *ui.previews[0];
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("Impresión de gráfico")));
    const kit::Page page = doc.page(0);
    const kit::PageOp* image = nullptr;
    // If the page has more than one Image op, the last one found is checked.
    for (const auto& op : page)
        if (op.kind == kit::PageOp::Image)
            image = &op;
    ASSERT_TRUE(image);
    // The printed chart spans x 150 to 2000 and keeps the widget's height-to-width ratio.
    EXPECT_DOUBLE_EQ(image->rect.left(), 150);
    EXPECT_DOUBLE_EQ(image->rect.right(), 2000);
    EXPECT_NEAR(image->rect.height() / image->rect.width(), double(g.height()) / g.width(), 1e-9);
}

} // namespace
