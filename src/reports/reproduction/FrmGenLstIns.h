#pragma once
// "Informe de inseminación": the milk of the daughters of insemination against that of the
// daughters of natural mating, from their finished lactations.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmGenLstIns : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstIns(QWidget* parent = nullptr);

    struct Oveja {
        QString cCodigo;
        bool lInseminada = false;
        double nLactaciones = 0, nDias = 0, nLitros = 0, nLitros120 = 0;   // means per lactation
    };
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr;
    QLineEdit* oNacDesde = nullptr;
    QLineEdit* oNacHasta = nullptr;
    QComboBox* oTipo = nullptr;
    std::vector<Oveja> aOvejas;

protected:
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTINS(QWidget* parent = nullptr);
