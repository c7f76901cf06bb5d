#pragma once
// A treatment for the ewes in milk, by their milk recording or else by their lambings.

#include "lambing/FrmNacTratLote.h"

class TFrmNacTratEnOrdeno : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratEnOrdeno(QWidget* parent = nullptr);

protected:
    QStringList Grupo() override;
};

void MNUNACTRATENORDENO(QWidget* parent);
