/*
 * Copies field values between the current record of the workspace's selected area and an item
 * array, over a 1-based field range; with no area selected both calls throw xbase::Error.
 */
#include "common/AreaHelpers.h"

#include "xbase/error.h"
#include "xbase/workspace.h"

namespace {

xbase::WorkArea& selectedArea()
{
    xbase::WorkArea* area = xbase::Workspace::instance().selected();
    if (!area)
        throw xbase::Error("No hay ningún fichero seleccionado");
    return *area;
}

int lastField(xbase::WorkArea& area, int last)
{
    const int count = int(area.fields().size());
    // A last of zero, below zero or past the field count means the last field: with 8 fields, both
    // 0 and 12 give 8.
    return last <= 0 || last > count ? count : last;
}

} // namespace

ItemArray AFREAD(int first, int last)
{
    xbase::WorkArea& area = selectedArea();
    ItemArray values;
    // A first below 1 is read as 1; field f is at index f - 1.
    for (int f = std::max(1, first); f <= lastField(area, last); ++f) {
        const xbase::Value v = area.get(f - 1);
        switch (v.type) {
        case xbase::ValueType::Numeric: values.emplace_back(v.num); break;
        case xbase::ValueType::Date: values.emplace_back(v.date); break;
        case xbase::ValueType::Logical: values.emplace_back(v.log); break;
        // Every other type, text included, is read as a string and converted with SETTEXTO.
        default: values.emplace_back(SETTEXTO(v.str)); break;
        }
    }
    return values;
}

void AFWRITE(const ItemArray& values, int first, int last)
{
    xbase::WorkArea& area = selectedArea();
    int f = std::max(1, first);
    const int end = lastField(area, last);
    // Values beyond the range are dropped; an item of none of these four kinds leaves its field as
    // it was but still uses up that field.
    for (const Item& item : values) {
        if (f > end)
            break;
        const int field = f++ - 1;
        if (const auto* s = std::get_if<QString>(&item.value))
            area.put(field, xbase::Value::ofString(GETTEXTO(*s)));
        else if (const auto* n = std::get_if<double>(&item.value))
            area.put(field, xbase::Value::ofNumber(*n));
        else if (const auto* d = std::get_if<xbase::Date>(&item.value))
            area.put(field, xbase::Value::ofDate(*d));
        else if (const auto* b = std::get_if<bool>(&item.value))
            area.put(field, xbase::Value::ofBool(*b));
    }
    area.commit();
}

bool ISALIAS(const QString& alias)
{
    return xbase::Workspace::instance().find(alias.toUpper().toStdString()) != nullptr;
}
