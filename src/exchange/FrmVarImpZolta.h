#pragma once
// "Importar datos desde Zolta": the association's package taken from an external device (the
// exchange folder of the setting Unidad).

#include "kit/Form.h"

class QLabel;
class QPushButton;

class TFrmVarImpZolta : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarImpZolta(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    bool lPedirDispositivo = false;  // the first "&Aceptar" asked for the device

    void AceptarClick();

protected:
    void CreateForm();
    void FormInitialize() override;
};

// Closes every screen and shows the import modally.
void MNUVARIMPZOLTA(QWidget* owner = nullptr);
