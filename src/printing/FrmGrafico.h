#pragma once
// Line chart window: up to ten series with a legend.

#include "printing/FrmGraficoBase.h"

#include <QPointer>

class TFrmGrafico : public TFrmGraficoBase {
    Q_OBJECT
public:
    explicit TFrmGrafico(QWidget* parent = nullptr);

    QString cSubTitulo;
    int nMaxAltoGraf = 150;
    int nMaxAnchoGraf = 250;
    QPointer<QWidget> oPadre;    // the form that can show the chart in a spreadsheet

    void GetMaxY();
    double EscalaY(double base, double maximo) const;
    void PintaEjeX();
    void PintaSerie();
    void PintaLeyenda();
    void PintaTitulo();
    void ShowGrafico() override;
    // The context menu ("Copiar gráfico", "Imprimir", and "Excel" with a parent form).
    QMenu* MenuContextual() override;

protected:
    int alturaEjeY() const override { return nMaxAltoGraf; }
};
