#pragma once
// What the breeding-date calculators share: the insemination protocol of a date (sponges in,
// sponges out, insemination) and its group of results, and the date fields they read.

#include "common/Gestacion.h"
#include "kit/Form.h"
#include "xbase/date.h"

#include <QGroupBox>
#include <QPoint>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace mating {

struct Protocolo {
    xbase::Date esponjas;     // 14 days before an insemination of January to June, else 16
    xbase::Date retirada;     // 2 days before
    xbase::Date inseminacion;
};
Protocolo protocoloInseminacion(xbase::Date inseminacion);

// The date as shown with its weekday name: "16/06/24 Domingo".
QString fechaConDia(xbase::Date d);
// The field's date when it holds a valid one (its text normalised), else the empty date.
xbase::Date fechaValida(QLineEdit* edit);
// A result label in the data colour.
QLabel* datoLabel(QWidget* parent, const char* name);
// Makes the edit a date field (calendar button and F9) as the screens' setting says.
void dateField(QLineEdit* edit, QWidget* form);
// One row of a small dialog: the caption at the left, the field at x `columna`, 21 high; `y`
// moves on to the next row.
void filaDialogo(QWidget* form, int& y, int columna, const QString& caption, QWidget* field, int width);
// The foot of a small dialog of a period: its two fields made date fields, then below the rows
// ending at `y` "Aceptar" (the default) at x `columna` and "Cancelar" beside it; the form's size
// is fixed around them.
void pieDialogoPeriodo(QWidget* form, int y, int columna, QLineEdit* desde, QLineEdit* hasta, QPushButton*& aceptar,
                       QPushButton*& cancelar);
using kit::blank;
using kit::dateOf;

// The calculators' first row: the caption, the date field "oFecha" and the button "Calcular"
// ("oBtnCalcular"), added to the form's layout.
void filaFechaCalcular(QWidget* form, QVBoxLayout* layout, const QString& caption, QLineEdit*& fecha,
                       QPushButton*& calcular);

// A calculator's values kept from one opening to the next while the program runs; empty until
// it is first closed.
struct TCalcRecuerdo {
    bool lGuardado = false;
    QString cFecha;
    QPoint oPos; // top left
};
// The calculator's remembered position, if any, and the date text kept.
void restorePosition(QWidget* form, const TCalcRecuerdo& recuerdo);
void remember(QWidget* form, const QString& fecha, TCalcRecuerdo& recuerdo);

// The group "Protocolo de inseminación" with its three dates in blue. The date calculator's
// page writes its captions with a colon after each; the other calculators keep their own.
class TProtocoloBox : public QGroupBox {
    Q_OBJECT
public:
    enum class Captions { Calculadora, Pagina };
    TProtocoloBox(Captions captions, QWidget* parent);

    QLabel* oEsponjas = nullptr;
    QLabel* oRetirada = nullptr;
    QLabel* oInseminacion = nullptr;

    void showDates(xbase::Date inseminacion);
};

} // namespace mating
