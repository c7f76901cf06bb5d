#pragma once
// A treatment for the dry (empty) ewes of the farm.

#include "lambing/FrmNacTratLote.h"

class TFrmNacTratSecas : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratSecas(QWidget* parent = nullptr);
    QStringList aAmamantan; // foster ewes of the last run

protected:
    QStringList Grupo() override;
};

void MNUNACTRATSECAS(QWidget* parent);
