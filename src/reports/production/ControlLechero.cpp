/*
 * Builds a control's field name and checks required date fields. FechaObligada reports the error
 * itself and runs both when the field is left and again before a run.
 */
#include "reports/production/ControlLechero.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"

#include <QLineEdit>

namespace control_lechero {

// The control's code from GETCODCTRLINT is appended to the base name.
QString campo(const char* base, int n) { return QString::fromLatin1(base) + GETCODCTRLINT(n); }

bool FechaObligada(QLineEdit* fecha, const QString& mensajeVacia)
{
    // A text that does not parse as a date is refused first, before the test for an empty field.
    if (!EDITFECHA(fecha)) {
        ERROR(fechaIncorrecta(fecha));
        return false;
    }
    if (kit::textToDate(fecha->text()).empty()) {
        ERROR(mensajeVacia);
        return false;
    }
    return true;
}

void CompruebaFecha(kit::FieldChecks& checks, QLineEdit* fecha, const QString& mensajeVacia)
{
    checks.check(fecha, [fecha, mensajeVacia](QWidget*) { return FechaObligada(fecha, mensajeVacia); });
}

bool FechaObligadaAlEmitir(kit::FieldChecks& checks, QLineEdit* fecha, const QString& mensajeVacia)
{
    // The pause lasts until the function returns, which covers the focus change below.
    kit::PauseChecks pause(checks);
    if (FechaObligada(fecha, mensajeVacia)) return true;
    fecha->setFocus();
    return false;
}

} // namespace control_lechero
