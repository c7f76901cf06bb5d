#pragma once
// "Listado de cubriciones por fecha": every covering of a range of dates in date, ram and ewe
// order, with its type.

#include "mating/ListadosCub.h"
#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmCubLstFecha : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmCubLstFecha(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfCub = nullptr;

    std::vector<mating::CoveringLine> aLineas;

protected:
    void CreateForm(bool lFull);
    QString Titulo() const override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUCUBLSTFECHA(QWidget* parent = nullptr);
