#pragma once
// "Importar datos de las ovejas desde internet": the association's package of the farm (or, in
// the association's modes, of the flock typed) taken from its FTP server.

#include "kit/Form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmVarImpInet : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarImpInet(QWidget* parent = nullptr);

    QFrame* oBevel1 = nullptr;
    QLabel* oTexto = nullptr;
    QLabel* oLabelGan = nullptr;
    QLineEdit* oGanaderia = nullptr;
    QLabel* oTxtGanaderia = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    bool lPedirGanaderia = false;  // the first "&Aceptar" asked for the flock

    void AceptarClick();
    void GanaderiaChange();
    void GanaderiaExit();
    // Takes the flock's package from the server and applies it.
    void Descargar(const QString& codigo);

protected:
    void CreateForm();
    void FormInitialize() override;
};

// Closes every screen and shows the import modally.
void MNUVARIMPINET(QWidget* owner = nullptr);
