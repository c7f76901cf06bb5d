/*
 * Draws a single-series bar chart in a fixed-size white dialog. Each paint creates a QPainter,
 * points oCanvas at it while ShowGrafico draws the Y axis, X axis, grey background, bars and title
 * in that order, then clears it. The axis steps store layout values (nSepY, nMaxY, nSepX, nMaxX,
 * bar width and margin) that the background and bar steps read afterwards. nMaxValorY and nEsc are
 * set only by GetMaxY, which no paint step calls, so the caller runs it once the series is filled.
 * Right-click or F12 opens the chart menu.
 */
#include "common/FrmGraficoParidera.h"

#include "common/FrmGrafico.h"
#include "common/Grafico.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <cmath>

// aColores copy-constructs from the shared colour list, so bars use the first of those colours
// unless a caller replaces it.
TFrmGraficoParidera::TFrmGraficoParidera(QWidget* parent) : QDialog(parent), aColores(graficoColores())
{
    CreateForm();
}

void TFrmGraficoParidera::CreateForm()
{
    setWindowTitle(QStringLiteral("Gráfico"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(850, 600);
    // The origin is computed once, after the resize: 600 - 80 puts the X axis at y = 520, leaving
    // 80 px below it for labels.
    nOrigenX = 50;
    nOrigenY = height() - 80;
}

// Counts the points of the first series only; 0 when there is none.
int TFrmGraficoParidera::Puntos() const { return aSeries.empty() ? 0 : int(aSeries.front().size()); }

int TFrmGraficoParidera::Divisiones() const
{
    // Number of gridline steps up to the top value: nMaxValorY 50 with nEsc 10 gives 5. The small
    // epsilon keeps a quotient such as 4.9999999 from dropping to 4. The result is at least 1, and
    // 1 when the step is not positive.
    return nEsc > 0 ? std::max(1, int(std::floor(nMaxValorY / nEsc + 1e-9))) : 1;
}

// The base argument is ignored; the step comes from chartScale applied to maximo alone.
double TFrmGraficoParidera::EscalaY(double, double maximo) const { return chartScale(maximo, false).nEsc; }

void TFrmGraficoParidera::GetMaxY()
{
    // Only the first series is drawn, so only it sets the scale.
    const ::EscalaY e = chartScale(aSeries.empty() ? 0 : chartMaxValue({aSeries.front()}), false);
    // Both the top value and the step come from the same scale, so every gridline lands on a
    // multiple of nEsc.
    nMaxValorY = e.nMaxValorY;
    nEsc = e.nEsc;
}

void TFrmGraficoParidera::PintaEjeX()
{
    // The layout is kept in members because PintaFondo and PintaSerie need the slot spacing, total
    // width and bar sizes computed here.
    const BarLayout l = barLayout(Puntos(), nOrigenX);
    nSepX = l.nSepX;
    nMaxX = l.nMaxX;
    nAnchoBarra = l.nAnchoBarra;
    nMargenBarra = l.nMargenBarra;
    QPainter& p = *oCanvas;
    p.drawLine(nOrigenX, nOrigenY, nOrigenX + nMaxX, nOrigenY);
    for (int x : l.aTicks)
        p.drawLine(x, nOrigenY, x, nOrigenY + 4);
    for (int x : l.aTicksCortos)
        p.drawLine(x, nOrigenY, x, nOrigenY + 2);
    // Centre of the first slot; rotated labels are placed relative to it.
    const int c = nOrigenX + nSepX / 2;
    const QFont old = p.font();
    for (int punto : l.aRotulos) {
        // Label positions are 1-based point numbers; the loop stops at the first one that has no
        // entry in aRotulosX.
        if (punto - 1 >= aRotulosX.size())
            break;
        const QString t = aRotulosX[punto - 1];
        // Vertical labels are rotated -90 degrees so they read upward, anchored 50 px below the
        // axis and 6 px left of the slot centre; save and restore undo the font, translation and
        // rotation.
        if (lVertRotuloX) {
            p.save();
            p.setFont(QFont(QStringLiteral("Times New Roman"), 8));
            p.translate(c + (punto - 1) * nSepX - 6, nOrigenY + 50);
            p.rotate(-90);
            p.drawText(QPoint(0, 0), t);
            p.restore();
        } else {
            // Horizontal labels are centred in a slot at least 1 px wide, and TextDontClip lets
            // long labels spill past it.
            p.drawText(QRect(nOrigenX + (punto - 1) * nSepX, nOrigenY + 10 - 4, std::max(1, nSepX), 20),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, t);
        }
    }
    p.setFont(old);
}

void TFrmGraficoParidera::PintaEjeY()
{
    const int div = Divisiones();
    // Integer division fits the steps into the height less 150 px: height 600 with 5 steps gives
    // nSepY 90 and nMaxY 450, so the top line sits at 520 - 450 = 70. At most 149 px of the
    // available height is lost to rounding.
    nSepY = std::max(0, (height() - 150) / div);
    nMaxY = div * nSepY;
    QPainter& p = *oCanvas;
    p.drawLine(nOrigenX, nOrigenY, nOrigenX, nOrigenY - nMaxY);
    // div + 1 ticks, from 0 up to the top value; values that are whole numbers print without
    // decimals, others with one.
    for (int i = 0; i <= div; ++i) {
        const int y = nOrigenY - i * nSepY;
        p.drawLine(nOrigenX - 5, y, nOrigenX, y);
        const double v = i * nEsc;
        p.drawText(QRect(15, y - 8, std::max(0, nOrigenX - 25), 16), Qt::AlignRight | Qt::AlignVCenter,
                   (v == std::floor(v) ? QString::number(qlonglong(v)) : QString::number(v, 'f', 1)).rightJustified(10));
    }
}

void TFrmGraficoParidera::PintaFondo()
{
    QPainter& p = *oCanvas;
    // The fill starts one pixel right of the Y axis and ends just above the X axis, so both axis
    // lines stay visible.
    p.fillRect(QRect(nOrigenX + 1, nOrigenY - nMaxY, nMaxX, nMaxY), QColor(192, 192, 192));
    // Gridlines start at step 1 because step 0 is the X axis itself.
    for (int i = 1; i <= Divisiones(); ++i)
        p.drawLine(nOrigenX, nOrigenY - i * nSepY, nOrigenX + nMaxX, nOrigenY - i * nSepY);
    p.drawLine(nOrigenX + nMaxX, nOrigenY, nOrigenX + nMaxX, nOrigenY - nMaxY);
}

void TFrmGraficoParidera::PintaSerie()
{
    // With a zero top value, the height formula below would divide by zero.
    if (aSeries.empty() || nMaxValorY <= 0)
        return;
    QPainter& p = *oCanvas;
    const QPen old = p.pen();
    p.setPen(QPen(aColores.front(), 1));
    const auto& serie = aSeries.front();
    // With more bars than pixels several bars fall on the same column; the window clips what
    // lies beyond its edge.
    for (size_t i = 0; i < serie.size(); ++i) {
        const int x0 = nOrigenX + nMargenBarra + nSepX * int(i);
        // Example: value 30, nMaxY 450, nMaxValorY 50 gives 270 px, so the bar top is at 520 - 270
        // = 250.
        const int top = nOrigenY - int(serie[i] * nMaxY / nMaxValorY);
        // Stops at the first bar that starts past the window width.
        if (x0 > width())
            break;
        // Each bar is nAnchoBarra one-pixel lines from just above the axis, so the axis line is
        // not overdrawn.
        for (int k = 0; k < nAnchoBarra; ++k)
            p.drawLine(x0 + k, nOrigenY - 1, x0 + k, top);
    }
    p.setPen(old);
}

void TFrmGraficoParidera::PintaTitulo()
{
    QPainter& p = *oCanvas;
    const QFont old = p.font();
    QFont f = old;
    f.setPointSize(12);
    f.setBold(true);
    p.setFont(f);
    // The title is centred across the full width in a 20 px band at y 15.
    p.drawText(QRect(0, 25 - 10, width(), 20), Qt::AlignHCenter | Qt::AlignVCenter, cTitulo);
    p.setFont(old);
}

void TFrmGraficoParidera::ShowGrafico()
{
    // The painter is new on every paint, so pen and font are set here before any step draws.
    oCanvas->setPen(QPen(Qt::black, 1));
    oCanvas->setFont(font());
    // This order matters: both axis steps fill in the layout members that the background and bars
    // read, and the bars are drawn after the grey fill so that they stay on top.
    PintaEjeY();
    PintaEjeX();
    PintaFondo();
    PintaSerie();
    PintaTitulo();
}

void TFrmGraficoParidera::paintEvent(QPaintEvent*)
{
    // oCanvas is valid only during this call; the Pinta methods dereference it, so they must run
    // from here.
    QPainter p(this);
    oCanvas = &p;
    ShowGrafico();
    oCanvas = nullptr;
}

QMenu* TFrmGraficoParidera::MenuContextual()
{
    QMenu* m = chartMenu(this);
    return m;
}

// The menu opens at the mouse position.
void TFrmGraficoParidera::contextMenuEvent(QContextMenuEvent* e) { popupChartMenu(MenuContextual(), e->globalPos()); }

void TFrmGraficoParidera::keyPressEvent(QKeyEvent* e)
{
    // F12 gives keyboard access to the same menu at a fixed point inside the window; any other key
    // takes the normal dialog handling.
    if (e->key() == Qt::Key_F12) {
        popupChartMenu(MenuContextual(), mapToGlobal(QPoint(100, 100)));
        return;
    }
    QDialog::keyPressEvent(e);
}
