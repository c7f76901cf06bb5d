#pragma once
// Reading the association's tables, whose editions differ in their fields (the auxiliary
// register has no year of its value, older genealogies no paternity): a field the table lacks
// reads as empty.

#include "kit/DbfDataSet.h"

#include <QString>

namespace registro {

// The field's screen text without trailing or leading blanks.
inline QString campoTexto(const kit::TDbfDataSet& ds, const char* field)
{
    const QString name = QLatin1String(field);
    return ds.hasField(name) ? ds.getString(name).trimmed() : QString();
}

inline double campoNumero(const kit::TDbfDataSet& ds, const char* field)
{
    const QString name = QLatin1String(field);
    return ds.hasField(name) ? ds.getNumber(name) : 0.0;
}

} // namespace registro
