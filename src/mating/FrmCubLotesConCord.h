#pragma once
// Natural matings for the mothers that nurse a lamb.

#include "mating/FrmCubGrupo.h"

class QComboBox;

class TFrmCubLotesConCord : public TFrmCubGrupo {
    Q_OBJECT
public:
    explicit TFrmCubLotesConCord(QWidget* parent = nullptr);
    QLineEdit* oPartoDesde = nullptr;
    QLineEdit* oPartoHasta = nullptr;

protected:
    QStringList Grupo() override;
};

void MNUCUBLOTESCONCORD(QWidget* parent);
