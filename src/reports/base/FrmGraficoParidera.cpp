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
    const int c = nOrigenX + nSepX / 2;
    const QFont old = p.font();
    for (int punto : l.aRotulos) {
        if (punto - 1 >= aRotulosX.size())
            break;
        const QString t = aRotulosX[punto - 1];
        if (lVertRotuloX) {
            p.save();
            p.setFont(QFont(QStringLiteral("Times New Roman"), 8));
            p.translate(c + (punto - 1) * nSepX - 6, nOrigenY + 50);
            p.rotate(-90);
            p.drawText(QPoint(0, 0), t);
            p.restore();
        } else {
            p.drawText(QRect(nOrigenX + (punto - 1) * nSepX, nOrigenY + 10 - 4, std::max(1, nSepX), 20),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, t);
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
