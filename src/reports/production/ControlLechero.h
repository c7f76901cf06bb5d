#pragma once
// What the milk-recording reports share: the field names of one control of rcontrol.dat and
// the check of a date that may not stay empty.

#include <QString>

class QLineEdit;
namespace kit { class FieldChecks; }

namespace control_lechero {

// The field of control n (1 to 10) of a lactation record: "FCtrl" and 10 give "FCtrlA".
QString campo(const char* base, int n);

// A date field that must hold a date: an unparseable text gives "Fecha incorrecta", an empty
// one the report's message. False keeps the user in the field.
bool FechaObligada(QLineEdit* fecha, const QString& mensajeVacia);
// That check on leaving the field.
void CompruebaFecha(kit::FieldChecks& checks, QLineEdit* fecha, const QString& mensajeVacia);
// That check again before a run, which may start without leaving the field: a refused date
// gets the focus back.
bool FechaObligadaAlEmitir(kit::FieldChecks& checks, QLineEdit* fecha, const QString& mensajeVacia);

} // namespace control_lechero
