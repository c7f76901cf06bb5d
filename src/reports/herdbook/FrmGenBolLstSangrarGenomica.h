#pragma once
// "Listado de animales a sangrar para genómica": the flock's animals not yet genotyped whose
// genetic value is already reliable enough, with the two reliability thresholds the equivalence
// tables use too.

#include "register/ValorGenetico.h"
#include "dialogs/ReportDialog.h"

#include <QStringList>

class TFrmGenBolLstSangrarGenomica : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenBolLstSangrarGenomica(QWidget* parent = nullptr);

    QLineEdit* oGnmFia = nullptr;
    QLineEdit* oGnmFiaJoven = nullptr;
    QComboBox* oSexo = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfGenomica = nullptr;
    TValorGenetico oValGen;
    QString cTipoGan;
    double nGnmFia = 0;
    double nGnmFiaJoven = 0;
    // The codes to bleed, in order.
    QStringList aCodigos;
    // Animals not yet genotyped left out for want of a birth (or entry) date.
    int nSinFecha = 0;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    void Cabecera(QStringList&) override {}
};

void MNUGENBOLLSTSANGRARGENOMICA(QWidget* parent = nullptr);
