#pragma once
// "Comprobar número provisional duplicado en fichero": a lambing file from the reader checked
// before its import.

#include "kit/Form.h"
#include "common/FicheroCampo.h"

class QLabel;

class TFrmNacProcNumDuplicados : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmNacProcNumDuplicados(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    ficheros::FicheroCampo oCampo;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool FicheroExit();
    void AceptarClick();
};

void MNUNACPROCNUMDUPLICADOS(QWidget* owner = nullptr);
