#pragma once
// The insemination protocol of one date, alone.

#include "kit/Form.h"
#include "mating/Protocolo.h"

class QLineEdit;
class QPushButton;

class TFrmCalcCubricionGan : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCalcCubricionGan(QWidget* parent = nullptr);

    QLineEdit* oFecha = nullptr;
    QPushButton* oBtnCalcular = nullptr;
    mating::TProtocoloBox* oProtocolo = nullptr;

    bool FechaExit();
    void BtnCalcularClick();

    static mating::TCalcRecuerdo& recuerdo();

protected:
    void FormInitialize() override;
    void done(int r) override;
};

// Shows the insemination calculator modally over the main window.
void CALCULADORACUBRICIONGAN();
