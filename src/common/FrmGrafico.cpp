/*
 * Draws a fixed-size line-chart dialog. Up to ten series share one y scale from chartScale, the x
 * axis spaces the points of the first series evenly, and a legend and a title go on top.
 * paintEvent points oCanvas at a painter only while ShowGrafico runs. The axes must be drawn
 * first, because they set nSepX, nSepY, nMaxX and nMaxY, which the background, the series and the
 * legend then use. The context menu, opened with the right button or F12, adds an Excel entry when
 * oPadre is set.
 */
#include "common/FrmGrafico.h"

#include "common/Grafico.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <cmath>

const std::vector<QColor>& graficoColores()
{
    // Light blue, magenta, orange, light green, cyan, yellow, dark green, light red, blue, green.
    static const std::vector<QColor> c{QColor(128, 128, 255), QColor(255, 0, 255), QColor(255, 128, 0),
                                       QColor(128, 255, 128), QColor(0, 255, 255), QColor(255, 255, 0),
                                       QColor(0, 176, 0),     QColor(255, 128, 128), QColor(0, 128, 255),
                                       QColor(128, 255, 0)};
    return c;
}

namespace {
QString numeroEje(double v)
{
    // A whole value prints without decimals and any other value with one, so 5.0 gives "5" and 2.5
    // gives "2.5".
    return v == std::floor(v) ? QString::number(qlonglong(v)) : QString::number(v, 'f', 1);
}
} // namespace

TFrmGrafico::TFrmGrafico(QWidget* parent) : QDialog(parent), aColores(graficoColores()) { CreateForm(); }

void TFrmGrafico::CreateForm()
{
    setWindowTitle(QStringLiteral("Gráfico"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(442, 266);
    nOrigenX = 48;
    // The origin sits 48 pixels in from the left and from the bottom, so with the height of 266
    // nOrigenY is 218.
    nOrigenY = height() - 48;
}

int TFrmGrafico::Puntos() const { return aSeries.empty() ? 0 : int(aSeries.front().size()); }

// Gives the number of scale steps under nMaxValorY, for example 100 / 20 = 5. The 1e-9 stops such
// a quotient from flooring to 4 through rounding, and at least one step is kept, including when
// nEsc is zero.
int TFrmGrafico::Divisiones() const { return nEsc > 0 ? std::max(1, int(std::floor(nMaxValorY / nEsc + 1e-9))) : 1; }

double TFrmGrafico::EscalaY(double base, double maximo) const
{
    // The shared scale rules; kept as a method so the chart reads as the other one.
    (void)base;
    return chartScale(maximo, true).nEsc;
}

void TFrmGrafico::GetMaxY()
{
    // The scale comes from the largest value of all series; nMaxValorY is the top of the axis and
    // nEsc the step between its labels.
    const ::EscalaY e = chartScale(chartMaxValue(aSeries), true);
    nMaxValorY = e.nMaxValorY;
    nEsc = e.nEsc;
}

void TFrmGrafico::PintaEjeX()
{
    const int n = Puntos();
    // Integer division leaves a remainder unused: a width of 300 with 7 points gives nSepX 42 and
    // an axis 294 long.
    nSepX = n > 0 ? nMaxAnchoGraf / n : 0;
    nMaxX = n * nSepX;
    QPainter& p = *oCanvas;
    p.drawLine(nOrigenX, nOrigenY, nOrigenX + nMaxX, nOrigenY);
    // There are n + 1 ticks, so each point sits on a tick and the last tick closes the last
    // interval.
    for (int i = 0; i <= n; ++i)
        p.drawLine(nOrigenX + i * nSepX, nOrigenY, nOrigenX + i * nSepX, nOrigenY + 4);
    for (int i = 0; i < n && i < aRotulosX.size(); ++i) {
        const int cx = nOrigenX + i * nSepX;
        // Each label is centred on its point in a box one spacing wide, so neighbouring labels do
        // not overlap.
        p.drawText(QRect(cx - nSepX / 2 + 1, nOrigenY + 10 - 6, std::max(0, nSepX - 2), 14), Qt::AlignCenter, aRotulosX[i]);
    }
}

void TFrmGrafico::PintaEjeY()
{
    const int div = Divisiones();
    // Like the x axis, the height is cut to a whole number of divisions, and nMaxY is the part
    // actually used.
    nSepY = nMaxAltoGraf / div;
    nMaxY = div * nSepY;
    QPainter& p = *oCanvas;
    p.drawLine(nOrigenX, nOrigenY, nOrigenX, nOrigenY - nMaxY);
    for (int i = 0; i <= div; ++i) {
        const int y = nOrigenY - i * nSepY;
        p.drawLine(nOrigenX - 5, y, nOrigenX, y);
        p.drawText(QRect(15, y - 8, std::max(0, nOrigenX - 25), 16), Qt::AlignRight | Qt::AlignVCenter,
                   numeroEje(i * nEsc).rightJustified(10));
    }
}

void TFrmGrafico::PintaFondo()
{
    QPainter& p = *oCanvas;
    // The grey area starts one pixel right of the y axis, so the axis line stays visible.
    p.fillRect(QRect(nOrigenX + 1, nOrigenY - nMaxY, nMaxX, nMaxY), QColor(192, 192, 192));
    for (int i = 1; i <= Divisiones(); ++i)
        p.drawLine(nOrigenX, nOrigenY - i * nSepY, nOrigenX + nMaxX, nOrigenY - i * nSepY);
    p.drawLine(nOrigenX + nMaxX, nOrigenY, nOrigenX + nMaxX, nOrigenY - nMaxY);
}

void TFrmGrafico::PintaSerie()
{
    // Without a positive top value there is nothing to map values onto, and the scaling below
    // would divide by zero.
    if (nMaxValorY <= 0)
        return;
    QPainter& p = *oCanvas;
    const QPen old = p.pen();
    for (size_t s = 0; s < aSeries.size() && s < 10; ++s) {
        QPolygon poly;
        for (size_t j = 0; j < aSeries[s].size(); ++j)
            poly << QPoint(nOrigenX + nSepX * int(j), nOrigenY - int(aSeries[s][j] * nMaxY / nMaxValorY));
        p.setPen(QPen(aColores[s], 2));
        p.drawPolyline(poly);
    }
    p.setPen(old);
}

void TFrmGrafico::PintaLeyenda()
{
    const int n = std::min<int>(10, int(aTitSeries.size()));
    if (n == 0)
        return;
    QPainter& p = *oCanvas;
    const int x = width() - 120;
    const int alto = 17 * n + 10;
    // The legend is centred on the plot's height when it is shorter than the plot, and otherwise
    // aligned to the plot's top; three series give a box 61 high.
    const int top = alto < nMaxY ? nOrigenY - nMaxY + (nMaxY - alto) / 2 : nOrigenY - nMaxY;
    p.drawRect(x, top, 105, alto);
    const QPen old = p.pen();
    for (int i = 1; i <= n; ++i) {
        p.setPen(QPen(aColores[size_t(i - 1)], 2));
        p.drawLine(x + 5, top + 17 * i - 3, x + 35, top + 17 * i - 3);
        p.setPen(old);
        p.drawText(QRect(x + 40, top + 17 * i - 10, 85, 14), Qt::AlignLeft | Qt::AlignVCenter, aTitSeries[i - 1]);
    }
}

void TFrmGrafico::PintaTitulo()
{
    QPainter& p = *oCanvas;
    const QFont old = p.font();
    QFont f = old;
    f.setPointSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 25 - 10, width(), 20), Qt::AlignHCenter | Qt::AlignVCenter, cTitulo);
    if (!cSubTitulo.isEmpty()) {
        f.setPointSize(10);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRect(0, 45 - 8, width(), 18), Qt::AlignHCenter | Qt::AlignVCenter, cSubTitulo);
    }
    p.setFont(old);
}

void TFrmGrafico::ShowGrafico()
{
    oCanvas->setPen(QPen(Qt::black, 1));
    oCanvas->setFont(font());
    PintaEjeY();
    PintaEjeX();
    PintaFondo();
    PintaSerie();
    PintaLeyenda();
    PintaTitulo();
}

void TFrmGrafico::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    oCanvas = &p;
    ShowGrafico();
    oCanvas = nullptr;
}

QMenu* TFrmGrafico::MenuContextual()
{
    QMenu* m = chartMenu(this);
    if (oPadre) {
        m->addSeparator();
        QAction* a = m->addAction(QStringLiteral("Excel"), this, [this] {
            // oPadre is checked again when the entry is chosen, because it was only checked when
            // the menu was built.
            if (oPadre)
                QMetaObject::invokeMethod(oPadre, "GraficoToExcel");
        });
        a->setToolTip(QStringLiteral("Mostrar el gráfico en Excel"));
    }
    return m;
}

void TFrmGrafico::contextMenuEvent(QContextMenuEvent* e) { popupChartMenu(MenuContextual(), e->globalPos()); }

void TFrmGrafico::keyPressEvent(QKeyEvent* e)
{
    // F12 opens the same menu at a fixed point of the dialog, and every other key goes to QDialog.
    if (e->key() == Qt::Key_F12) {
        popupChartMenu(MenuContextual(), mapToGlobal(QPoint(100, 100)));
        return;
    }
    QDialog::keyPressEvent(e);
}
