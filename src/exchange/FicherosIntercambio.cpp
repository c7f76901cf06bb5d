/*
 * Holds the helpers the server's exports and imports share. Catalog tables open by key with their
 * index, in the first tag's order. An exported table is made under a FileBeside path with
 * newTable, filled by the caller and put in place with finishTable, which must come after all
 * writes. Archive members are found in the temporary zip folder by extractedMember. Processed
 * files are moved aside by moveInto.
 */
#include "exchange/FicherosIntercambio.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/ZipUtil.h"
#include "kit/FileBeside.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "shell/Areas.h"
#include "shell/FileDat.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exchange {

std::unique_ptr<xbase::WorkArea> openCatalogTable(const char* key, bool readOnly)
{
    const TFileDat entry = FILEDAT(key);
    // The alias is the key plus "INTERC", so it stays distinct from other opens of the same table.
    auto area = xbase::WorkArea::open(shell::dataFilePath(entry), {true, readOnly, std::string(key) + "INTERC"});
    area->openIndex(shell::indexFilePath(entry));
    area->setOrder(1);
    return area;
}

std::unique_ptr<xbase::WorkArea> newTable(const kit::FileBeside& beside, const std::vector<xbase::FieldDef>& fields)
{
    if (!beside.ok()) throw xbase::Error("Error al crear el fichero: " + kit::shownPath(beside.target()).toStdString());
    // The temporary file reserved the name; the table is made anew under it.
    const std::string file = beside.path().toStdString();
    // The reserved placeholder is deleted so that create can write a fresh table of the given
    // fields under that name.
    QFile::remove(beside.path());
    xbase::WorkArea::create(file, fields);
    // The false first flag opens the new table for this process alone, unlike the shared catalog
    // opens.
    return xbase::WorkArea::open(file, {false, false, "NUEVA"});
}

void finishTable(std::unique_ptr<xbase::WorkArea>& table, kit::FileBeside& beside)
{
    const QString cabecera = QStringLiteral("Error al ajustar cabecera del fichero para DBF");
    // The table is closed and released before SETTODBF3 touches its header, so the file is not
    // held open by the work area.
    table->close();
    table.reset();
    if (!SETTODBF3(beside.path())) throw xbase::Error(cabecera.toStdString());
    // The commit comes last, so a header failure leaves the previous file in place.
    if (!beside.commit())
        throw xbase::Error("Error al crear el fichero: " + kit::shownPath(beside.target()).toStdString());
}

void errorOpening(const char* key, const std::exception& error)
{
    ERROR(shell::errorAbriendo(QString::fromStdString(FILEDAT(key).cMsg), error));
}

QString extractedMember(const QString& member) { return kit::localPath(GETTMPZIP() + member); }

bool nameHas(const QString& path, const QString& capitals) { return path.toUpper().contains(capitals); }

namespace {
qsizetype lastSeparator(const QString& path)
{
    // lastIndexOf gives -1 when a separator is missing, so the larger value is the last separator
    // of either kind, or -1 when there is none.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

// For "C:\in/b.zip" this gives "b.zip". With no separator, mid(0) returns the whole path.
QString fileNameOf(const QString& path) { return path.mid(lastSeparator(path) + 1); }

bool moveInto(const QString& file, const QString& folder)
{
    const QString target = kit::localPath(folder);
    if (!QDir().mkpath(target)) return false;
    const QString from = kit::localPath(file);
    // The target keeps the source's own file name inside the made folder.
    return kit::moveWhole(from, QDir(target).filePath(QFileInfo(from).fileName()));
}

} // namespace exchange
