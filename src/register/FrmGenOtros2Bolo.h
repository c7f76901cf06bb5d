#pragma once
// "Ovejas no inscritas. 2º bolo": the second bolus of the ewe shown on the register screen.

#include "kit/Form.h"
#include "kit/SeenRecord.h"

class QLineEdit;
class QPushButton;
class TFrmGenOtras;

class TFrmGenOtros2Bolo : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmGenOtros2Bolo(TFrmGenOtras* screen);

    QLineEdit* oBoloIni = nullptr; // header
    QLineEdit* oBoloFin = nullptr; // number
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool BoloFinExit();
    void BtnAceptarClick();
    void BtnCancelarClick();

protected:
    void CreateForm();
    void FormInitialize() override;

private:
    TFrmGenOtras* screen_;
    kit::SeenRecord visto_; // the ewe as the dialog was filled from her
};

// The dialog for the ewe the screen shows (nothing without one); the screen refreshes after.
void MNUGENOTROS2BOLO(TFrmGenOtras* screen);
