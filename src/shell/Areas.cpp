/*
 * Opens catalog tables as exclusive work areas and builds their index files, and holds the helpers
 * the shell uses for catalog file paths, error texts and table structures. ABREAREA looks the key
 * up with FILEDAT and opens the data file. It then opens the index, or builds it through
 * buildIndexFile when the file is absent, before handing the area to the shared Workspace.
 * OPENAREAS calls ABREAREA per key and records in AreasAbiertas which aliases were already open.
 * closeAreas, reached through CLOSEAREAS, then closes only the areas that call added, last first.
 */
#include "shell/Areas.h"

#include "common/Dbt.h"

#include "common/MsgBox.h"
#include "common/TableMessages.h"
#include "common/Procesando.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "xbase/error.h"
#include "xbase/filename.h"
#include "xbase/firstfailure.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <exception>
#include <filesystem>

namespace shell {

TableReplacement catalogReplacement(const QString& member, const QString& base, const char* key,
                                    QStringList oldIndexes, const QString& notice)
{
    // The key's own index is added only when it is not already listed in any case. Example: old
    // {"a"} with an own index "A" stays {"a"}; with "B" it becomes {"a", "B"}. An empty base name
    // adds nothing.
    const QString own = QString::fromStdString(indexBaseName(key));
    if (!own.isEmpty() && !oldIndexes.contains(own, Qt::CaseInsensitive)) oldIndexes << own;
    return {member, base, QLatin1String(key), oldIndexes, notice};
}

namespace {

std::string catalogPath(const std::string& name, const char* extension)
{
    // An entry without the file gives an empty path, which callers treat as "no such file".
    if (name.empty()) return {};
    // Only a name with no point at all gets the extension. "CLIENTES" becomes "CLIENTES.dat",
    // while "CLIENTES.DBF" is resolved as written.
    return xbase::resolvePath(name.find('.') == std::string::npos ? name + extension : name);
}

} // namespace

std::string dataFilePath(const TFileDat& entry) { return catalogPath(entry.cFileDat, ".dat"); }

std::string indexFilePath(const TFileDat& entry) { return catalogPath(entry.cFileInd, ".ind"); }

QString tagCaption(const TagInfo& tag)
{
    return QString::fromStdString(tag.description.empty() ? tag.name : tag.description);
}

bool buildIndexFile(xbase::WorkArea& area, const TFileDat& entry, const std::function<bool(const TagInfo&)>& beforeTag)
{
    // The notes store's tag is keyed by its own function.
    registerDbtKeyFunction();
    // No index file in the catalog means nothing to build, which counts as success.
    if (entry.cFileInd.empty()) return true;
    std::vector<xbase::TagSpec> specs;
    // Every key is compiled before the old file is touched, so a key that fails to compile throws
    // here with the old index still on disk.
    for (const TagInfo& tag : entry.aIndices) {
        area.compile(tag.key);
        specs.push_back(xbase::TagSpec{tag.name, tag.key, {}, false, false});
    }
    std::string path = indexFilePath(entry);
    // Only an existing file is removed; a failed removal is reported as the file being in use, and
    // nothing is built.
    if (xbase::pathExists(path)) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec) throw xbase::FileInUse("No se puede borrar " + path + ": " + ec.message());
        // Gone: the new file takes the catalog's spelling.
        path = indexFilePath(entry);
    }
    try {
        // The engine reports tags as TagSpec. The callback finds the catalog's TagInfo of the same
        // name so the caller sees the description too. A spec with no match, or no callback at
        // all, lets building go on.
        return area.createIndex(path, specs, [&](const xbase::TagSpec& spec) {
            if (!beforeTag) return true;
            for (const TagInfo& tag : entry.aIndices)
                if (tag.name == spec.name) return beforeTag(tag);
            return true;
        });
    } catch (...) {
        // A half-written index is newer than its table and would pass the start-up check as
        // sound; without it the check builds it again.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        throw;
    }
}

void errorIndice(const QString& displayName, const std::exception& error)
{
    ERROR(QStringList{QStringLiteral("Error creando índice fichero ") + displayName} + common::tableErrorLines(error));
}

QStringList errorAbriendo(const QString& displayName, const std::exception& error)
{
    // With why, as every screen says it: missing, held by another user, refused by the system
    // or damaged.
    return QStringList{QStringLiteral("Error abriendo ") + displayName} + common::tableErrorLines(error);
}

std::vector<xbase::FieldDef> fieldDefs(const std::vector<CampoDef>& fields)
{
    std::vector<xbase::FieldDef> defs;
    defs.reserve(fields.size());
    // Fields keep their order; only name, type, width and decimals are carried over.
    for (const CampoDef& f : fields) defs.push_back({f.name, f.type, f.width, f.decimals});
    return defs;
}

} // namespace shell

bool ABREAREA(const QString& alias, const QString& key, bool readOnly)
{
    const QString cAlias = alias.toUpper();
    // With no key the alias doubles as the catalog key, and both are upper-cased so lookups do not
    // depend on case.
    const QString cKey = key.isEmpty() ? cAlias : key.toUpper();
    auto& workspace = xbase::Workspace::instance();
    // An area already open under the alias is reused as it is; the catalog is not consulted and
    // readOnly is ignored.
    if (workspace.select(cAlias.toStdString())) return true;

    const TFileDat entry = FILEDAT(cKey.toStdString());
    if (entry.cFileDat.empty()) {
        ERROR(QStringLiteral("Area ") + cKey + QStringLiteral(" no existente"));
        return false;
    }
    const QString cMsg = QString::fromStdString(entry.cMsg);
    // Checked before opening, so the area opens without the index, which is then built against it.
    const bool indexMissing = !entry.cFileInd.empty() && !xbase::pathExists(shell::indexFilePath(entry));
    std::unique_ptr<xbase::WorkArea> area;
    try {
        area = xbase::WorkArea::open(shell::dataFilePath(entry), {false, readOnly, cKey.toStdString()});
        if (!entry.cFileInd.empty() && !indexMissing) area->openIndex(shell::indexFilePath(entry));
    } catch (const xbase::Error& e) {
        ERROR(shell::errorAbriendo(cMsg, e));
        return false;
    }
    if (indexMissing) {
        NoticeRef notice;
        try {
            // ARESTORE before each AVISO takes down the previous tag's notice, so only one notice
            // shows at a time. It runs again after success or failure to clear the last one.
            shell::buildIndexFile(*area, entry, [&](const TagInfo& tag) {
                ARESTORE(notice);
                notice = AVISO(QStringLiteral("Creando índice fichero ") + cMsg + QStringLiteral(" por ") +
                               shell::tagCaption(tag));
                return true;
            });
        } catch (const xbase::Error& e) {
            ARESTORE(notice);
            shell::errorIndice(cMsg, e);
            return false;
        }
        ARESTORE(notice);
        // The freshly built index is not yet the controlling order, so its first tag is selected,
        // as an opened index would be.
        area->setOrder(1);
    }
    workspace.add(std::move(area));
    return true;
}

AreasAbiertas OPENAREAS(const QStringList& keys)
{
    AreasAbiertas opened;
    for (const QString& key : keys) {
        const QString cAlias = key.toUpper();
        // Read before ABREAREA, which would make it true. A key given twice is recorded as already
        // open the second time, so it is closed only once.
        const bool wasOpen = xbase::Workspace::instance().find(cAlias.toStdString()) != nullptr;
        if (!ABREAREA(cAlias)) {
            // Only what this call opened is closed again; an empty result tells the caller that
            // nothing is open on its behalf.
            CLOSEAREAS(opened);
            return {};
        }
        opened.aAreas.emplace_back(cAlias, wasOpen);
    }
    return opened;
}

bool CLOSEAREAS(const AreasAbiertas& opened) noexcept
{
    return kit::tellFailure(shell::closeAreas(opened));
}

std::exception_ptr shell::closeAreas(const AreasAbiertas& opened) noexcept
{
    xbase::FirstFailure failure;
    // Reverse order undoes the opens last first. Entries marked as already open are skipped. Each
    // close runs inside failure.run, so one that throws does not stop the rest, and only the first
    // exception is kept.
    for (auto it = opened.aAreas.rbegin(); it != opened.aAreas.rend(); ++it)
        if (!it->second) failure.run([&it] { xbase::Workspace::instance().close(it->first.toStdString()); });
    return failure.first();
}

kit::TDbfDataSet* NEWDBF(QObject* form, kit::TCdxDataSource* source)
{
    // With no source given, the form's first data source is used. The form is the parent, so it
    // deletes the data set.
    auto* dataSet = new kit::TDbfDataSet(source ? source : kit::TCdxDataSource::firstOf(form), form);
    dataSet->cProcess = QStringLiteral("GENERAL");
    dataSet->lReadOnly = true;
    return dataSet;
}
