#pragma once
// A treatment for the farm's males.

#include "lambing/FrmNacTratLote.h"

class TFrmNacTratMachos : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratMachos(QWidget* parent = nullptr);

protected:
    QStringList Grupo() override;
};

void MNUNACTRATMACHOS(QWidget* parent);
