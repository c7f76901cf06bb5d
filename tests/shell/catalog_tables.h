#pragma once
// A catalog table made in the working folder as the program names it: the catalog's file and
// index names and tags, with the given structure (ESTRUCTURA or ESTRUCTURAASOCIACION) and rows
// (field -> stored text; "YYYYMMDD" for dates).

#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Appends one row (field -> stored text; "YYYYMMDD" for dates) and writes it.
inline void appendRow(xbase::WorkArea& area, const std::map<std::string, std::string>& row)
{
    ASSERT_TRUE(area.append());
    for (const auto& [field, value] : row) {
        if (area.fields()[size_t(area.fieldIndexOrThrow(field))].type == 'D')
            area.putDate(field, xbase::Date::fromDtos(value));
        else
            area.putString(field, value);
    }
    area.commit();
}

inline void makeCatalogTable(const char* key, const std::vector<CampoDef>& structure,
                             const std::vector<std::map<std::string, std::string>>& rows = {})
{
    const TFileDat entry = FILEDAT(key);
    std::vector<xbase::FieldDef> fields;
    for (const CampoDef& c : structure) fields.push_back({c.name, c.type, c.width, c.decimals});
    xbase::WorkArea::create(entry.cFileDat, fields);
    std::vector<xbase::TagSpec> tags;
    for (const TagInfo& t : entry.aIndices) tags.push_back({t.name, t.key, "", false, false});
    auto area = xbase::WorkArea::open(entry.cFileDat, {false, false, ""});
    area->createIndex(entry.cFileInd, tags);
    for (const auto& row : rows) appendRow(*area, row);
}
