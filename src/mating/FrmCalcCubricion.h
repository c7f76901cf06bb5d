#pragma once
// From one date, the lambing window (the date a covering), the covering window (the date a
// lambing) and the insemination protocol (the date an insemination).

#include "kit/Form.h"
#include "mating/Protocolo.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmCalcCubricion : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCalcCubricion(QWidget* parent = nullptr);

    QLineEdit* oFecha = nullptr;
    QPushButton* oBtnCalcular = nullptr;
    QLabel* oPartoDesde = nullptr;
    QLabel* oPartoHasta = nullptr;
    QLabel* oCubDesde = nullptr;
    QLabel* oCubHasta = nullptr;
    mating::TProtocoloBox* oProtocolo = nullptr;

    bool FechaExit();
    void CalcularDias();
    void BtnCalcularClick();

    // What the calculator keeps between openings.
    static mating::TCalcRecuerdo& recuerdo();

protected:
    void FormInitialize() override;
    void done(int r) override; // FormClose

private:
    void CreateForm();
};

// Shows the lambing and covering calculator modally, or brings the open one to the front.
void CALCULADORACUBRICION();
