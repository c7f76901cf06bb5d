#pragma once
// "Realizar copia de seguridad": explains the backup and, on "&Aceptar", writes SEGDAT.ZIP.

#include "kit/Form.h"

class QLabel;
class QPushButton;

class TFrmVarBackup : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarBackup(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void AceptarClick();

protected:
    void CreateForm();
    void FormInitialize() override;
};
