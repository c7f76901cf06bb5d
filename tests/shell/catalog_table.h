#pragma once
// A table of the catalog made empty in the working folder, with its structure and its tags.

#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <vector>

inline void makeCatalogTable(const char* dat, const char* ind, const char* key, const std::vector<CampoDef>& structure)
{
    std::vector<xbase::FieldDef> fields;
    for (const CampoDef& c : structure) fields.push_back({c.name, c.type, c.width, c.decimals});
    xbase::WorkArea::create(dat, fields);
    std::vector<xbase::TagSpec> tags;
    for (const TagInfo& t : FILEDAT(key).aIndices) tags.push_back({t.name, t.key, "", false, false});
    auto area = xbase::WorkArea::open(dat, {false, false, ""});
    area->createIndex(ind, tags);
}
