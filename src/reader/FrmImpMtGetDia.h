#pragma once
// The natural-mating period of a covering file: the readers give one date per ewe, the farmer
// says how long the rams stayed.

#include "kit/Form.h"
#include "xbase/date.h"

class QLineEdit;
class QPushButton;

class TFrmImpMtGetDia : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmImpMtGetDia(QWidget* parent = nullptr);

    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool DesdeExit();
    bool HastaExit();
    void AceptarClick();
};

// Asks the period, both dates preset; true with both when accepted.
bool IMPMTGETDIA(xbase::Date& desde, xbase::Date& hasta);
