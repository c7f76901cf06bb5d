#pragma once
// "Importar lectura simple desde fichero": a stored file of plain readings imported again.

#include "kit/Form.h"
#include "common/FicheroCampo.h"

class TFrmVarImpLecturaSimple : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarImpLecturaSimple(QWidget* parent = nullptr);

    ficheros::FicheroCampo oCampo;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool FicheroExit();
    void AceptarClick();
};

void MNUVARIMPLECTURASIMPLE(QWidget* owner = nullptr);
