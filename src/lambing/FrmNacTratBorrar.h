#pragma once
// One treatment text of one date taken off every animal that has it.

#include "lambing/FrmNacTratLote.h"

class TFrmNacTratBorrar : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratBorrar(QWidget* parent = nullptr);

    // The records deleted by the last run.
    int nBorrados = 0;

protected:
    void Procesar(const TTratamiento& trat) override;
};

void MNUNACTRATBORRAR(QWidget* parent);
