/*
 * Declares the rams dialog. Calcula fills aFilas with each male genealogy row and then the genetic
 * values of its sire, its dam and itself from oValGen. Listado prints those rows. A Fila's values
 * stay 0 when the matching code is empty.
 */
#pragma once
// "Machos por explotación": the farm's live rams with their parents' genetic values and their
// own.

#include "reports/herdbook/FrmGenLstGen.h"
#include "register/ValorGenetico.h"

class TFrmGenLstMachos : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstMachos(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfVgCarne = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    TValorGenetico oValGen;
    struct Fila {
        TFilaGenealogia oMacho;
        double nVgPadre = 0, nVgMadre = 0, nVg = 0;
    };
    std::vector<Fila> aFilas;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTMACHOS(QWidget* parent = nullptr);
