#pragma once
// "Crotal": finds an animal by its health ear tag, typed as its last digits or, with the check
// box, as any part of it. Cargo holds the code on OK.

#include "kit/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace kit { class TDbfDataSet; }

class TFrmLeeCrotal : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmLeeCrotal(QWidget* parent = nullptr);

    QLineEdit* oCrotal = nullptr;
    QCheckBox* oTerminar = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    kit::TDbfDataSet* oDbfSanas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;

    Q_INVOKABLE void AceptarClick();
};
