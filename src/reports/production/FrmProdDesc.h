#pragma once
// "Descendencia de una oveja" (production): the milk production of an animal's daughters,
// each one's first lactation (summary) or every lactation with all its figures (detailed).

#include "reports/production/Descendencia.h"

class QComboBox;

class TFrmProdDesc : public TFrmDescendencia {
    Q_OBJECT
public:
    explicit TFrmProdDesc(QWidget* parent = nullptr);

    QComboBox* oTipo = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr;

    // Age in whole months at a lambing (0 without a birth date).
    static int Meses(xbase::Date nacimiento, xbase::Date parto);

protected:
    QString Titulo(const QString& sexo) const override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUPRODDESC(QWidget* parent = nullptr);
