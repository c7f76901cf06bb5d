#pragma once
// "Listado de cubriciones por ovejas": the ewes covered in a range of dates, each once six to
// a line (summary), or every covering of theirs with its date, ram and type (detailed).

#include "mating/ListadosCub.h"
#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmCubLstOvejas : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmCubLstOvejas(QWidget* parent = nullptr);

    QComboBox* oTipo = nullptr;   // "Resumido", "Detallado"
    kit::TDbfDataSet* oDbfCub = nullptr;

    std::vector<mating::CoveringLine> aLineas;   // detailed
    QStringList aOvejas;          // summary

protected:
    void CreateForm(bool lFull);
    QString Titulo() const override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool detallado() const;
};

void MNUCUBLSTOVEJAS(QWidget* parent = nullptr);
