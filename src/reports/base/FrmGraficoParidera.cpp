#include "reports/base/FrmGraficoParidera.h"

#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "printing/Grafico.h"

#include <QPainter>

TFrmGraficoParidera::TFrmGraficoParidera(QWidget* parent) : TFrmGraficoBase(parent, QSize(850, 600), 50, 80) {}

double TFrmGraficoParidera::EscalaY(double, double maximo) const { return chartScale(maximo, false).nEsc; }

void TFrmGraficoParidera::GetMaxY()
{
    // Only the first series is drawn, so only it sets the scale.
    const ::EscalaY e = chartScale(aSeries.empty() ? 0 : chartMaxValue({aSeries.front()}), false);
    nMaxValorY = e.nMaxValorY;
    nEsc = e.nEsc;
}

void TFrmGraficoParidera::PintaEjeX()
{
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
    const QFont old = p.font();
    if (lVertRotuloX) p.setFont(QFont(QStringLiteral("Times New Roman"), 8));
    const QFontMetrics fm = p.fontMetrics();
    // Every label is as wide as the widest; labels go every nPaso points, or a multiple of it,
    // so that none runs into the next (a year of days gets one label a month or so).
    int ancho = 0;
    for (int punto : l.aRotulos)
        if (punto - 1 < aRotulosX.size()) ancho = std::max(ancho, fm.horizontalAdvance(aRotulosX[punto - 1]));
    const int ocupa = (lVertRotuloX ? fm.height() : ancho) + 4;
    const int paso = std::max(1, l.nPaso);
    const int sep = std::max(1, nSepX);
    int salto = paso;
    while (salto * sep < ocupa && salto < Puntos()) salto += paso;
    // More points than pixels: they all stand on one column, which takes one label.
    if (nSepX <= 0) salto = std::max(1, Puntos());
    aCajasRotulos.clear();
    for (int punto = 1; punto <= Puntos() && punto - 1 < aRotulosX.size(); punto += salto) {
        const QString t = aRotulosX[punto - 1];
        const int centro = nOrigenX + (punto - 1) * nSepX + nSepX / 2;
        const int w = fm.horizontalAdvance(t);
        if (lVertRotuloX) {
            // Upwards from below the axis, its baseline on the point.
            const QPoint base(centro - 6, nOrigenY + 50);
            p.save();
            p.translate(base);
            p.rotate(-90);
            p.drawText(QPoint(0, 0), t);
            p.restore();
            aCajasRotulos.emplace_back(base.x() - fm.ascent(), base.y() - w, fm.height(), w);
        } else {
            const QRect caja(centro - w / 2, nOrigenY + 6, w, fm.height());
            p.drawText(caja, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, t);
            aCajasRotulos.push_back(caja);
        }
    }
    p.setFont(old);
}

void TFrmGraficoParidera::PintaSerie()
{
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
        const int top = nOrigenY - int(serie[i] * nMaxY / nMaxValorY);
        if (x0 > width())
            break;
        for (int k = 0; k < nAnchoBarra; ++k)
            p.drawLine(x0 + k, nOrigenY - 1, x0 + k, top);
    }
    p.setPen(old);
}

void TFrmGraficoParidera::PintaTitulo() { pintaLineaTitulo(cTitulo, 15, 20, 12, true); }

void TFrmGraficoParidera::ShowGrafico()
{
    PintaEjeY();
    PintaEjeX();
    PintaFondo();
    PintaSerie();
    PintaTitulo();
}

namespace reports {

void GRAFICOBARRAS(QWidget* owner, const QString& titulo, const std::vector<double>& valores, const QStringList& rotulos)
{
    TFrmGraficoParidera chart(owner);
    chart.aSeries = {valores};
    chart.aTitSeries = {};
    chart.aRotulosX = rotulos;
    chart.cTitulo = titulo;
    chart.GetMaxY();
    chart.nOrigenX = 50;
    chart.nOrigenY = chart.height() - 80;
    kit::centerOnScreen(&chart);
    kit::execModal(chart);
}

} // namespace reports
