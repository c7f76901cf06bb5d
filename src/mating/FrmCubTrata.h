#pragma once
// Natural matings for the ewes given one treatment on one date.

#include "mating/FrmCubGrupo.h"

class QComboBox;

class TFrmCubTrata : public TFrmCubGrupo {
    Q_OBJECT
public:
    explicit TFrmCubTrata(QWidget* parent = nullptr);
    QComboBox* oTratamiento = nullptr;
    QLineEdit* oFechaTrata = nullptr;

protected:
    QStringList Grupo() override;
    bool TestCampos() override;
    bool PadreVacioCierra(QWidget* next) override;
};

void MNUCUBTRATA(QWidget* parent);
