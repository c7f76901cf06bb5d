/*
 * Base of the chart windows: a white fixed-size dialog whose paintEvent opens a painter, exposes
 * it as oCanvas and calls the subclass's ShowGrafico. The subclass sets the scale (nEsc,
 * nMaxValorY); PintaEjeY turns it into divisions and pixel spacing. PintaFondo then draws the grid
 * across the X extent the subclass set. All text goes through pintaTexto, so an installed text
 * observer sees it, and right-click or F12 opens the menu.
 */
#include "printing/FrmGraficoBase.h"

#include "printing/Grafico.h"

#include "kit/PageCanvas.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QFontMetricsF>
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

TFrmGraficoBase::TFrmGraficoBase(QWidget* parent, QSize size, int origenX, int bottomMargin)
    : QDialog(parent), aColores(graficoColores())
{
    setWindowTitle(QStringLiteral("Gráfico"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(size);
    nOrigenX = origenX;
    // The X axis sits bottomMargin pixels above the bottom: a height of 266 with a margin of 48
    // puts it at 218.
    nOrigenY = size.height() - bottomMargin;
}

// Points are counted on the first series only.
int TFrmGraficoBase::Puntos() const { return aSeries.empty() ? 0 : int(aSeries.front().size()); }

int TFrmGraficoBase::Divisiones() const
{
    // Counts whole steps under the top; the epsilon makes 100/20 count as 5, not 4. The result is
    // at least 1, and 1 when the step is not positive.
    return nEsc > 0 ? std::max(1, int(std::floor(nMaxValorY / nEsc + 1e-9))) : 1;
}

void TFrmGraficoBase::PintaEjeY()
{
    const int div = Divisiones();
    // 150 pixels over 4 divisions gives 37 each, so the axis is 148 pixels tall rather than the
    // full height.
    nSepY = std::max(0, alturaEjeY()) / div;
    nMaxY = div * nSepY;
    QPainter& p = *oCanvas;
    const QFontMetricsF fm(p.fontMetrics());
    QStringList textos;
    int ancho = 0;
    for (int i = 0; i <= div; ++i) {
        const double v = i * nEsc;
        // Whole values print without decimals and others with one: a step of 0.5 gives 0, 0.5, 1,
        // 1.5.
        textos << (v == std::floor(v) ? QString::number(qlonglong(v)) : QString::number(v, 'f', 1));
        ancho = std::max(ancho, int(std::ceil(fm.horizontalAdvance(textos.back()))));
    }
    // The axis stands as far right as its widest number needs: a scale of hundreds of
    // thousands keeps its first digit.
    nOrigenX = std::max(nOrigenX, ancho + 10);
    p.drawLine(nOrigenX, nOrigenY, nOrigenX, nOrigenY - nMaxY);
    for (int i = 0; i <= div; ++i) {
        const int y = nOrigenY - i * nSepY;
        p.drawLine(nOrigenX - 5, y, nOrigenX, y);
        // From the window's edge to the tick.
        pintaTexto(QRect(2, y - 8, std::max(0, nOrigenX - 10), 16), Qt::AlignRight | Qt::AlignVCenter, textos[i]);
    }
}

void TFrmGraficoBase::PintaFondo()
{
    QPainter& p = *oCanvas;
    // The fill starts one pixel right of the axis so it leaves the axis line visible.
    p.fillRect(QRect(nOrigenX + 1, nOrigenY - nMaxY, nMaxX, nMaxY), QColor(192, 192, 192));
    for (int i = 1; i <= Divisiones(); ++i)
        p.drawLine(nOrigenX, nOrigenY - i * nSepY, nOrigenX + nMaxX, nOrigenY - i * nSepY);
    p.drawLine(nOrigenX + nMaxX, nOrigenY, nOrigenX + nMaxX, nOrigenY - nMaxY);
}

void TFrmGraficoBase::pintaLineaTitulo(const QString& text, int top, int height, int pointSize, bool bold)
{
    QPainter& p = *oCanvas;
    // The old font is restored so later text keeps the window font.
    const QFont old = p.font();
    QFont f = old;
    f.setPointSize(pointSize);
    f.setBold(bold);
    p.setFont(f);
    pintaTexto(QRect(0, top, width(), height), Qt::AlignHCenter | Qt::AlignVCenter, text);
    p.setFont(old);
}

void TFrmGraficoBase::pintaTexto(const QRect& caja, int flags, const QString& text)
{
    QPainter& p = *oCanvas;
    // The observer gets the chart's title, the box and the painter's metrics along with the text,
    // before it is drawn.
    if (kit::TextObserver* observer = kit::textObserver())
        observer->chartText(cTitulo, caja, flags, text, QFontMetricsF(p.fontMetrics()));
    p.drawText(caja, flags, text);
}

void TFrmGraficoBase::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // oCanvas points at a painter on the stack, so it is cleared after drawing; outside paintEvent
    // it is null.
    oCanvas = &p;
    p.setPen(QPen(Qt::black, 1));
    p.setFont(font());
    ShowGrafico();
    oCanvas = nullptr;
}

QMenu* TFrmGraficoBase::MenuContextual() { return chartMenu(this); }

void TFrmGraficoBase::contextMenuEvent(QContextMenuEvent* e) { popupChartMenu(MenuContextual(), e->globalPos()); }

void TFrmGraficoBase::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F12) {
        // With no mouse position, F12 opens the menu at a fixed point of the window; other keys
        // keep QDialog's handling.
        popupChartMenu(MenuContextual(), mapToGlobal(QPoint(100, 100)));
        return;
    }
    QDialog::keyPressEvent(e);
}
