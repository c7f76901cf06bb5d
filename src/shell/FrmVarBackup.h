#pragma once
// "Realizar copia de seguridad": explains the backup and, on "&Aceptar", writes SEGDAT.ZIP.

#include "kit/Form.h"

class QFrame;
class QLabel;
class QLineEdit;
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

// The confirmation word of the restore forms: the text "Para continuar teclee la palabra" with
// the word in bold, and an entry field that turns what is typed into capitals; both hidden until
// the first "&Aceptar" asks for the word.
struct VarClave {
    QLabel* oClaveTexto = nullptr;
    QLineEdit* oClave = nullptr;
};
VarClave layoutVarClave(QFrame* bevel);
// Shows the word and its field (focused) and disables "&Aceptar" until it is typed.
void pedirVarClave(const VarClave& clave, QPushButton* aceptar);
// On each change of the field: capitals only; once the word was asked, "&Aceptar" is enabled
// exactly while the text begins with it.
void varClaveChange(const VarClave& clave, QPushButton* aceptar, bool pedida);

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
