#pragma once
// "Cantidad de Genealogías": the farm's animals per register and sex, those gone through a
// leaving treatment, the mean ages of the genealogy register and the breeding census.

#include "dialogs/ReportDialog.h"

class TFrmGenLstNum : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstNum(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;

    struct Cuentas {
        int nFundacional = 0, nAuxiliar = 0;
        int nGenHembras = 0, nGenMachos = 0;
        int nOtrasHembras = 0, nOtrasMachos = 0;
        int nBajasHembras = 0, nBajasMachos = 0;
        int nReproductoras = 0, nCorderas = 0;
        // Ages in days of the genealogy animals with a birth date, and how many they are.
        double nEdadHembras = 0, nEdadMachos = 0;
        int nConEdadHembras = 0, nConEdadMachos = 0;
    } oCuentas;

protected:
    void Cabecera(QStringList&) override {}
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTNUM(QWidget* parent = nullptr);
