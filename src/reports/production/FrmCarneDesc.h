#pragma once
// "Descendencia de una oveja" (meat): an animal's daughters with their meat genetic values.

#include "reports/production/Descendencia.h"

class TFrmCarneDesc : public TFrmDescendencia {
    Q_OBJECT
public:
    explicit TFrmCarneDesc(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfVGCarne = nullptr;
    kit::TDbfDataSet* oDbfVGLeche = nullptr;

protected:
    QString Titulo(const QString& sexo) const override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUCARBEDESC(QWidget* parent = nullptr);
