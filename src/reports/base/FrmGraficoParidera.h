#pragma once
// Bar chart window of one series (lambings per day, score distributions).

#include "printing/FrmGraficoBase.h"

#include <QRect>
#include <vector>

class TFrmGraficoParidera : public TFrmGraficoBase {
    Q_OBJECT
public:
    explicit TFrmGraficoParidera(QWidget* parent = nullptr);

    int nAnchoBarra = 1;
    int nMargenBarra = 0;
    bool lVertRotuloX = false;
    // The boxes of the x labels the last painting drew, in order.
    std::vector<QRect> aCajasRotulos;

    void GetMaxY();
    double EscalaY(double base, double maximo) const;
    void PintaEjeX();
    void PintaSerie();
    void PintaTitulo();
    void ShowGrafico() override;

protected:
    int alturaEjeY() const override { return height() - 150; }
};

namespace reports {
// The bar chart of one series, shown modally over the hidden dialog.
void GRAFICOBARRAS(QWidget* owner, const QString& titulo, const std::vector<double>& valores, const QStringList& rotulos);
}
