#include "exchange/FicherosIntercambio.h"

#include "common/MsgBox.h"
#include "common/ZipUtil.h"
#include "kit/Settings.h"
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
    auto area = xbase::WorkArea::open(shell::dataFilePath(entry), {true, readOnly, std::string(key) + "INTERC"});
    area->openIndex(shell::indexFilePath(entry));
    area->setOrder(1);
    return area;
}

std::unique_ptr<xbase::WorkArea> newTable(const QString& path, const std::vector<xbase::FieldDef>& fields)
{
    const QString file = kit::localPath(path);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        throw xbase::Error("No se puede borrar el fichero " + file.toStdString());
    xbase::WorkArea::create(file.toStdString(), fields);
    return xbase::WorkArea::open(file.toStdString(), {false, false, "NUEVA"});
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
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

QString fileNameOf(const QString& path) { return path.mid(lastSeparator(path) + 1); }

bool moveInto(const QString& file, const QString& folder)
{
    const QString target = kit::localPath(folder);
    if (!QDir().mkpath(target)) return false;
    const QString from = kit::localPath(file);
    return QFile::rename(from, QDir(target).filePath(QFileInfo(from).fileName()));
}

} // namespace exchange
