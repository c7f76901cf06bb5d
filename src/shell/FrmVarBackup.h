#pragma once
// "Realizar copia de seguridad": explains the backup and, on "&Aceptar", writes SEGDAT.ZIP.

#include "kit/Form.h"

class QFrame;
class QLabel;
class QPushButton;

// The layout of the data-safety forms: 684 by 362, a bevel holding the explanation, and the
// buttons "&Aceptar" and "&Cancelar" (which ends the form).
struct VarBevelForm {
    QFrame* oBevel = nullptr;
    QLabel* oTexto = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
};
VarBevelForm layoutVarBevelForm(kit::TForm* form, const QString& objectName, const QString& caption);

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
