#pragma once
// "Alta transponder especiales" / "Edición transponder especiales": one special transponder:
// its 7-character header and the ewe's bolus (header and number), fixed once stored.

#include "kit/Form.h"
#include "kit/SeenRecord.h"

class QLineEdit;
class QPushButton;
class TFrmGenOtrasReidentificar;

class TFrmGenOtrasReidentificarEdit : public kit::TForm {
    Q_OBJECT
public:
    TFrmGenOtrasReidentificarEdit(TFrmGenOtrasReidentificar* list, bool lNew);

    bool lAlta = true;
    QLineEdit* oBolo2 = nullptr; // the special header
    QLineEdit* oBolo0 = nullptr; // the bolus header
    QLineEdit* oBolo1 = nullptr; // the bolus number
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool Bolo2Exit();
    bool Bolo0Exit();
    bool Bolo1Exit();
    void AceptarClick();

protected:
    void CreateForm();
    void FormInitialize() override;

private:
    QString bolo() const;
    bool Graba();
    TFrmGenOtrasReidentificar* list_;
    uint32_t nRec_ = 0;
    kit::SeenRecord visto_; // the transponder's record as the dialog was filled from it
    QString cabeceraAntes_;
};
