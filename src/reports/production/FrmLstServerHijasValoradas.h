#pragma once
// "Hijas de Inseminación valoradas por primera vez": per meat flock with milk recording, the
// daughters conceived by insemination whose first lambing falls in a period.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmLstServerHijasValoradas : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstServerHijasValoradas(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfPartos = nullptr;
    // The server folder's flocks and registers.
    kit::TDbfDataSet* oDbfGanaderia = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    xbase::Date dIni, dFin;

    struct Fila {
        QString cSigla, cGanadero;
        int nHijas = 0;
    };
    std::vector<Fila> aFilas;

    // The flock's animals, of the genealogy and the culled ones, conceived by insemination
    // whose first lambing lies in the period.
    int ContarHijas(const QString& sigla);
    // Whether the animal's earliest lambing as a mother lies in the period (the lambings
    // ordered by mother and date).
    bool ComprobarParto(const QString& codigo);

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool DesdeVacio(QWidget* next);
    bool HastaVacio(QWidget* next);
};

void MNULSTSERVERHIJASVALORADAS(QWidget* parent = nullptr);
