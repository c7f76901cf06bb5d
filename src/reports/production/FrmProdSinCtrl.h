#pragma once
// "Listado de ovejas paridas que no llegan a control": the farm's lambings more than 100 days
// old, from a date on, that never started a recorded lactation.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmProdSinCtrl : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmProdSinCtrl(QWidget* parent = nullptr);

    QLineEdit* oFecha = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;

    // One lambing without lactation, from its first lamb record.
    struct Fila {
        QString cOveja;
        double nCrias = 0;
        xbase::Date dParto;
        xbase::Date dBaja;
        QString cMotivos;
    };
    std::vector<Fila> aFilas;

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUPRODSINCTRL(QWidget* parent = nullptr);
