#pragma once
// Natural matings for the dry (empty) ewes of the farm.

#include "mating/FrmCubGrupo.h"

class QComboBox;

class TFrmCubLotesSecas : public TFrmCubGrupo {
    Q_OBJECT
public:
    explicit TFrmCubLotesSecas(QWidget* parent = nullptr);
    QStringList aAmamantan; // foster ewes of the last run

protected:
    QStringList Grupo() override;
};

void MNUCUBLOTESSECAS(QWidget* parent);
