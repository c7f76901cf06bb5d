#include "common/CuentaCorderos.h"

#include "common/Codigos.h"

// Extends the lamb count with abortions; the ".  " separator goes in only after a lamb, and a
// single abortion reads "1 aborto".
QString TOTALLSTCORD(int machos, int hembras, int abortos)
{
    QString texto = TOTALLSTCORD(machos, hembras);
    if (abortos > 0) {
        if (machos + hembras > 0) texto += QStringLiteral(".  ");
        texto += abortos == 1 ? QStringLiteral("1 aborto") : QString::number(abortos) + QStringLiteral(" abortos");
    }
    return texto;
}
