#pragma once
// Natural matings for the mothers whose lambs have all gone (to milking).

#include "mating/FrmCubGrupo.h"

class QComboBox;

class TFrmCubLotesOrdeno : public TFrmCubGrupo {
    Q_OBJECT
public:
    explicit TFrmCubLotesOrdeno(QWidget* parent = nullptr);
    QLineEdit* oPartoDesde = nullptr;
    QLineEdit* oPartoHasta = nullptr;
    QLineEdit* oBajaDesde = nullptr;
    QLineEdit* oBajaHasta = nullptr;

protected:
    QStringList Grupo() override;
};

void MNUCUBLOTESORDENO(QWidget* parent);
