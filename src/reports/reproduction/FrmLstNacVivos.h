#pragma once
// "Listado de lechazos vivos": the lambs of a range of lambing dates that have not left,
// by date, mother or provisional number, with their age in days.

#include "dialogs/ReportDialog.h"

#include <cstdint>
#include <vector>

class TFrmLstNacVivos : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstNacVivos(QWidget* parent = nullptr);

    QComboBox* oOrden = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    // Record numbers of the lambs to print, in print order.
    std::vector<uint32_t> aCrias;

protected:
    void CreateForm(bool lFull);
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNULSTNACVIVOS(QWidget* parent = nullptr);
