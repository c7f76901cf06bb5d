#pragma once
// "Corregir fecha incorrecta en ficheros del lector": the file whose dates are to be corrected.

#include "kit/Form.h"
#include "common/FicheroCampo.h"

class TFrmVarHerCorregirFechaPartos : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarHerCorregirFechaPartos(QWidget* parent = nullptr);

    ficheros::FicheroCampo oCampo;
    QPushButton* oAbrir = nullptr;
    QPushButton* oCancelar = nullptr;

    bool FicheroExit();
    void AbrirClick();
};

void MNUVARHERCORREGIRFECHAPARTOS(QWidget* owner = nullptr);
