#pragma once
// The controls the register dialogs share: lists that a typed letter fills and leaves, number
// fields that take no more digits than the table holds, and caption/field rows.

#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace farmbooks {

// A list whose items are chosen by typing one of `letters` (either case); the focus then
// moves on to the next field.
QComboBox* comboLetras(QWidget* parent, const char* name, const QStringList& items, const QString& letters);
// The letter of the chosen item (its initial), or "" when none.
QString letraCombo(const QComboBox* combo);

// A number field of `enteros` digits and `decimales` decimals (comma or point); with
// `negativo` a minus sign is taken too.
QLineEdit* campoNumero(QWidget* parent, const char* name, int enteros, int decimales, bool negativo);
double valorNumero(const QLineEdit* edit);
QString textoNumero(double value, int decimales);

// A caption in column 0 and the control in column 1 of the grid, on the next row.
void fila(QGridLayout* grid, const QString& caption, QWidget* control);

// A register dialog's frame: a title bar without buttons, the dialog's column layout and the
// caption/field grid at its top.
struct MarcoDialogo {
    QVBoxLayout* layout;
    QGridLayout* grid;
};
MarcoDialogo marcoDialogo(QWidget* dialog);
// The species list "oEspecie" (sheep or goat, by its letter O or C) on the grid's next row.
QComboBox* filaEspecie(QWidget* dialog, QGridLayout* grid, const QString& caption);

} // namespace farmbooks
