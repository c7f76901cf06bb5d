#pragma once
// The records of one animal and day as the look again at save tells them apart: each live
// record's values of the fields that make it the record it is (common::identidadDe). Records
// that the program's own screens and imports added must each have their own.

#include "common/RegistroVisto.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace identidad {

// The identity of every live record of the table that `suyo` picks, in record order.
inline std::vector<std::string> de(const QString& dat, const QString& ind, const std::function<bool(xbase::WorkArea&)>& suyo)
{
    QObject owner;
    kit::TCdxDataSource source(&owner);
    const QStringList campos = common::identidadDe(*source.openTable(QStringLiteral("oDbf"), dat, ind, true));
    auto area = xbase::WorkArea::open(dat.toStdString(), {true, true, ""});
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= area->recCount(); ++r) {
        if (!area->goTo(r) || area->deleted() || !suyo(*area)) continue;
        // Every field where the list is empty: the record's bytes after its deleted flag.
        std::string id = campos.isEmpty() ? std::string(area->recordData() + 1, area->table().recordLength() - 1) : std::string();
        for (const QString& c : campos) {
            id += area->table().rawField(area->recordData(), area->fieldIndexOrThrow(c.toStdString()));
            id += '|';
        }
        out.push_back(id);
    }
    return out;
}

// The records of one animal (its code in `campo`) on one day (in `fecha`).
inline std::function<bool(xbase::WorkArea&)> delDia(const char* campo, const std::string& codigo, const char* fecha, xbase::Date dia)
{
    return [=](xbase::WorkArea& a) {
        return QString::fromStdString(a.getString(campo)).trimmed().toStdString() == codigo && a.getDate(fecha) == dia;
    };
}

} // namespace identidad
