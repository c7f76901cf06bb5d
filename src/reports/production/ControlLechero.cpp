#include "reports/production/ControlLechero.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/DateText.h"

#include <QLineEdit>

namespace control_lechero {

QString campo(const char* base, int n) { return QString::fromLatin1(base) + GETCODCTRLINT(n); }

bool FechaObligada(QLineEdit* fecha, const QString& mensajeVacia)
{
    if (!EDITFECHA(fecha)) {
        ERROR(QStringLiteral("Fecha incorrecta"));
        return false;
    }
    if (kit::textToDate(fecha->text()).empty()) {
        ERROR(mensajeVacia);
        return false;
    }
    return true;
}

} // namespace control_lechero
