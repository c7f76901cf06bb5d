#pragma once
// Natural matings for the farm's ewes in milk.

#include "mating/FrmCubGrupo.h"

class TFrmCubLotesEnOrdeno : public TFrmCubGrupo {
    Q_OBJECT
public:
    explicit TFrmCubLotesEnOrdeno(QWidget* parent = nullptr);

protected:
    QStringList Grupo() override;
};

void MNUCUBLOTESENORDENO(QWidget* parent);
