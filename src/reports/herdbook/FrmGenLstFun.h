#pragma once
// "Listado fichero Fundacional-Auxiliar": the farm's ewes of the auxiliary register, printed
// at once.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmGenLstFun : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstFun(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    struct Fila {
        QString cCodigo;
        xbase::Date dFechaI;
        double nPuntos = 0, nRtroAux = 0, nRtroFund = 0;
    };
    std::vector<Fila> aFilas;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTFUN(QWidget* parent = nullptr);
