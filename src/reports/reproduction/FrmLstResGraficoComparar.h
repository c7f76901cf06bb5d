#pragma once
// "Gráfico de paridera anual comparativo": the lambings per day of two years side by side, in
// a workbook of the association's server editions.

#include "reports/reproduction/FrmLstResGrafico.h"

#include <vector>

class TFrmLstResServerGraficoComparar : public TFrmLstResGraficoBase {
    Q_OBJECT
public:
    explicit TFrmLstResServerGraficoComparar(QWidget* parent = nullptr);

    QLineEdit* oAno1 = nullptr;
    QLineEdit* oAno2 = nullptr;
    // The lambings per day of each year (empty: the year had none).
    std::vector<double> aAno1, aAno2;
    int nAno1 = 0, nAno2 = 0;

    // A year between 2000 and this one.
    bool AnoOk(QLineEdit* edit);

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;

private:
    // The lambings per day of 1 January to 31 December of a year; false when cancelled.
    bool CuentaAno(int ano, std::vector<double>& dias, ZtPrnSection& seccion);
    // The second year as the program last set it: a change by the user is kept.
    QString ano2Puesto_;
};

void MNULSTRESSERVERGRAFICOCOMPARAR(QWidget* parent = nullptr);
