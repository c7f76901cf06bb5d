/*
 * A line chart on the shared chart base. GetMaxY must fix the Y scale from the series before the
 * window is shown. Each paint then draws the Y axis, the X axis, the grey grid, the lines, the
 * legend and the titles, in that order. The X spacing worked out in PintaEjeX is reused by
 * PintaFondo and PintaSerie. The context menu adds Excel, which calls back the parent form when
 * one is set.
 */
#include "printing/FrmGrafico.h"

#include "printing/Grafico.h"

#include <QMenu>
#include <QPainter>

TFrmGrafico::TFrmGrafico(QWidget* parent) : TFrmGraficoBase(parent, QSize(442, 266), 48, 48) {}

double TFrmGrafico::EscalaY(double base, double maximo) const
{
    // The shared scale rules; kept as a method so the chart reads as the other one.
    (void)base;
    return chartScale(maximo, true).nEsc;
}

void TFrmGrafico::GetMaxY()
{
    // The scale comes from the largest value in all series, using the line-chart rules.
    const ::EscalaY e = chartScale(chartMaxValue(aSeries), true);
    nMaxValorY = e.nMaxValorY;
    nEsc = e.nEsc;
}

void TFrmGrafico::PintaEjeX()
{
    const int n = Puntos();
    // The width is split evenly over the first series' points: 250 pixels over 12 points gives 20
    // each and an axis of 240.
    nSepX = n > 0 ? nMaxAnchoGraf / n : 0;
    nMaxX = n * nSepX;
    QPainter& p = *oCanvas;
    p.drawLine(nOrigenX, nOrigenY, nOrigenX + nMaxX, nOrigenY);
    for (int i = 0; i <= n; ++i)
        p.drawLine(nOrigenX + i * nSepX, nOrigenY, nOrigenX + i * nSepX, nOrigenY + 4);
    // Labels stop at whichever runs out first, points or labels, each centred under its tick in a
    // box one gap wide.
    for (int i = 0; i < n && i < aRotulosX.size(); ++i) {
        const int cx = nOrigenX + i * nSepX;
        pintaTexto(QRect(cx - nSepX / 2 + 1, nOrigenY + 10 - 6, std::max(0, nSepX - 2), 14), Qt::AlignCenter, aRotulosX[i]);
    }
}

void TFrmGrafico::PintaSerie()
{
    // Nothing is drawn with a zero top, which would divide by zero below.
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
    // The legend box is centred on the plot height when it fits; otherwise it starts at the top of
    // the plot.
    const int top = alto < nMaxY ? nOrigenY - nMaxY + (nMaxY - alto) / 2 : nOrigenY - nMaxY;
    p.drawRect(x, top, 105, alto);
    const QPen old = p.pen();
    for (int i = 1; i <= n; ++i) {
        p.setPen(QPen(aColores[size_t(i - 1)], 2));
        p.drawLine(x + 5, top + 17 * i - 3, x + 35, top + 17 * i - 3);
        p.setPen(old);
        pintaTexto(QRect(x + 40, top + 17 * i - 10, 85, 14), Qt::AlignLeft | Qt::AlignVCenter, aTitSeries[i - 1]);
    }
}

void TFrmGrafico::PintaTitulo()
{
    pintaLineaTitulo(cTitulo, 15, 20, 12, true);
    if (!cSubTitulo.isEmpty())
        pintaLineaTitulo(cSubTitulo, 37, 18, 10, false);
}

void TFrmGrafico::ShowGrafico()
{
    // Order matters: the Y axis sets nSepY and nMaxY and may move nOrigenX, and the X axis sets
    // nSepX and nMaxX; the background and series need both.
    PintaEjeY();
    PintaEjeX();
    PintaFondo();
    PintaSerie();
    PintaLeyenda();
    PintaTitulo();
}

QMenu* TFrmGrafico::MenuContextual()
{
    QMenu* m = TFrmGraficoBase::MenuContextual();
    if (oPadre) {
        m->addSeparator();
        // The lambda checks the QPointer again, since it can become null while the menu is open;
        // invoking by name needs GraficoToExcel to be a slot or invokable.
        QAction* a = m->addAction(QStringLiteral("Excel"), this, [this] {
            if (oPadre)
                QMetaObject::invokeMethod(oPadre, "GraficoToExcel");
        });
        a->setToolTip(QStringLiteral("Mostrar el gráfico en Excel"));
    }
    return m;
}
