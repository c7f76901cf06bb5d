#pragma once
// "Recuperar copia de seguridad especial": brings back from SEGDAT.ZIP only the tables that are
// empty or missing here, after the user types the confirmation word.

#include "kit/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmVarRestoreEspecial : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarRestoreEspecial(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    QLabel* oAviso = nullptr;
    QLabel* oClaveTexto = nullptr;
    QLineEdit* oClave = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    bool lPedirClave = false;  // the first "&Aceptar" was pressed
    bool lRestaurado = false;  // the restore ran: the data files are brought up to date next

    void AceptarClick();
    void ClaveChange();

protected:
    void CreateForm();
    void FormInitialize() override;
};
