#pragma once
// Records planted in a table of the working folder through its own index, as another screen
// would write them.

#include "common/Helpers.h"
#include "kit/DateText.h"
#include "xbase/workarea.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using FieldValues = std::map<std::string, std::string>; // field -> value as typed

// Dates as typed ("dd/mm/yy"), numbers as text (empty is 0), every other field as typed, in
// the tables' code page.
inline void putValues(xbase::WorkArea& area, const FieldValues& values)
{
    for (const auto& [name, value] : values) {
        const xbase::FieldDef& f = area.fields()[size_t(area.fieldIndexOrThrow(name))];
        if (f.type == 'D') area.putDate(name, kit::textToDate(QString::fromStdString(value)));
        else if (f.type == 'N') area.putNumber(name, value.empty() ? 0.0 : std::stod(value));
        else area.putString(name, GETTEXTO(QString::fromStdString(value)));
    }
}

// Appends one record with those values and releases it.
inline void appendRecord(const std::string& dat, const std::string& ind, const FieldValues& values)
{
    auto area = xbase::WorkArea::open(dat, {true, false, ""});
    area->openIndex(ind);
    ASSERT_TRUE(area->append());
    putValues(*area, values);
    area->commit();
    area->unlockAll();
}
