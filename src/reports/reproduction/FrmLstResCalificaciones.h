#pragma once
// "Gráfico de calificaciones": how many lambs got each lambing score 1 to 9, as a bar chart.
// The farm's dialog counts its own lambs; the association's server dialog counts every flock
// or one and writes the counts to a workbook as well.

#include "reports/reproduction/FrmLstResGrafico.h"

#include <vector>

// What both score charts share: the nine counters over the lambing dates.
class TFrmLstResCalificacionesBase : public TFrmLstResGraficoBase {
    Q_OBJECT
public:
    // The lambs of each score, 1 to 9.
    std::vector<double> aPuntos;

protected:
    explicit TFrmLstResCalificacionesBase(QWidget* parent) : TFrmLstResGraficoBase(parent) {}
    void CreateForm(bool lFull);
    bool Calcula(ZtPrnSection& seccion) override;
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;
    QString TituloPuntos() const;
};

class TFrmLstResCalificaciones : public TFrmLstResCalificacionesBase {
    Q_OBJECT
public:
    explicit TFrmLstResCalificaciones(QWidget* parent = nullptr);
};

class TFrmLstResServerCalificaciones : public TFrmLstResCalificacionesBase {
    Q_OBJECT
public:
    explicit TFrmLstResServerCalificaciones(QWidget* parent = nullptr);
    QPushButton* oExcel = nullptr;

protected:
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;
};

void MNULSTRESCALIFICACIONES(QWidget* parent = nullptr);
void MNULSTRESSERVERCALIFICACIONES(QWidget* parent = nullptr);
