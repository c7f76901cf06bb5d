#pragma once
// Work areas opened from the catalog for the processes that need a table to themselves
// (maintenance, imports, restores), and the read-only data sets that screens open on tables
// outside the catalog.

#include "common/ZipUtil.h"
#include "shell/FileDat.h"

#include "xbase/dbf.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QObject;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
} // namespace kit
namespace xbase {
class WorkArea;
}

// Opens the table of the catalog key (the alias when no key is given) alone, under the key as
// alias, and selects it; an area already open under the alias is only selected. A missing index
// file is built, one notice per tag, and its first tag controls the order. False, after telling
// the user, when the key is not in the catalog or the table cannot be had exclusively.
bool ABREAREA(const QString& alias, const QString& key = QString(), bool readOnly = false);

// What OPENAREAS opened: each alias with whether it was open before.
class AreasAbiertas {
public:
    AreasAbiertas() = default;
    std::vector<std::pair<QString, bool>> aAreas;
    bool empty() const { return aAreas.empty(); }
};

// Opens the keys in order with ABREAREA. Stops at the first that fails, closes again what it had
// opened and returns nothing.
AreasAbiertas OPENAREAS(const QStringList& keys);
// Closes what an OPENAREAS opened, last first; areas that were open before stay open. Every one
// is closed even when one fails; the first failed write is told, and false returned. Never
// throws, so a scope guard may call it.
bool CLOSEAREAS(const AreasAbiertas& opened) noexcept;

// A new read-only data set of process "GENERAL" on the data source, or on the form's first one.
// The caller names the table and its index and opens it.
kit::TDbfDataSet* NEWDBF(QObject* form, kit::TCdxDataSource* source = nullptr);

namespace shell {

// CLOSEAREAS's closing, its first failure given back (null when every area closed well) rather
// than told: for a caller that tells it with failures of its own, once.
std::exception_ptr closeAreas(const AreasAbiertas& opened) noexcept;

// A replacement of the catalog key's table (see replaceTables): the index files erased are the
// old names given and the catalog's own index, which would otherwise be read over the new table.
TableReplacement catalogReplacement(const QString& member, const QString& base, const char* key,
                                    QStringList oldIndexes, const QString& notice);

// The catalog's file names as the files are found in the working folder (any case), or, for a
// file still to be made, spelt as the catalog writes them; ".dat" and ".ind" are added to a name
// without extension. Empty when the entry has no such file.
std::string dataFilePath(const TFileDat& entry);
std::string indexFilePath(const TFileDat& entry);

// The text shown while a tag is built: its description, or its name when it has none.
QString tagCaption(const TagInfo& tag);

// Builds every tag of the entry, in order, into a new index file of the area's table, after
// deleting the old one. `beforeTag` is told each tag before it is built; returning false stops.
// Every key is compiled first, so a key the engine cannot build leaves the old index as it was.
// Throws the engine's xbase::Error.
bool buildIndexFile(xbase::WorkArea& area, const TFileDat& entry,
                    const std::function<bool(const TagInfo&)>& beforeTag = {});

// Tells the user that the tags of a table could not be built, with the engine's reason.
void errorIndice(const QString& displayName, const std::exception& error);

// "Error abriendo " + the table's display name, and why (common::tableErrorLines): a missing
// table, one in use, one the system refuses and a broken one call for different remedies.
QStringList errorAbriendo(const QString& displayName, const std::exception& error);

// The structure of a table for the engine.
std::vector<xbase::FieldDef> fieldDefs(const std::vector<CampoDef>& fields);

} // namespace shell
