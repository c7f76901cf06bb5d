#pragma once
// "Anotar partos": the day whose lambings are about to be entered.

#include "kit/Form.h"
#include "xbase/date.h"

class QLineEdit;
class QPushButton;

class TFrmNacFechaAlta : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmNacFechaAlta(QWidget* parent = nullptr);

    bool FechaExit();

    QLineEdit* oFecha = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

protected:
    void CreateForm();
    void FormInitialize() override;
};

namespace lambing {
// Asks the day; the empty date when the user cancels or leaves the date empty.
xbase::Date askLambingDay(QWidget* owner);
}
