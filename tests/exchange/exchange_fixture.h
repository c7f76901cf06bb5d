#pragma once
// A farm in a fresh working folder with the main window open, the exchange folder of the setting
// Unidad ("unidad"), and the association's packages and the farm's backups made there: tables
// through the catalog's structures, archives with Info-ZIP's zip.

#include "exchange/Launchers.h"
#include "kit/Settings.h"
#include "shell/Areas.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/Modos.h"
#include "xbase/date.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include "../shell/datafiles_fixture.h"
#include "../shell/shellwindow_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <ctime>

namespace exchange_test {

using datafiles::Record;
inline xbase::Value text(const char* s) { return xbase::Value::ofString(s); }
inline xbase::Value number(double n) { return xbase::Value::ofNumber(n); }
inline xbase::Value date(int y, int m, int d) { return xbase::Value::ofDate(xbase::Date::fromYmd(y, m, d)); }

class ExchangeTest : public ShellFolder {
protected:
    void SetUp() override
    {
        ShellFolder::SetUp();
        setting("Unidad", "unidad");
        ASSERT_TRUE(QDir().mkpath("unidad"));
        registerExchangeLaunchers();
    }
    void TearDown() override
    {
        xbase::Workspace::instance().closeAll();
        ShellFolder::TearDown();
    }

    static void association(bool on)
    {
        mode(on ? "1" : "0", on ? "L" : "");
        shell::applyOperatingMode();
    }

    // The structure of a catalog key: the association's when it has one, else the program's.
    static std::vector<CampoDef> fieldsOf(const char* key)
    {
        std::vector<CampoDef> fields = ESTRUCTURAASOCIACION(key);
        return fields.empty() ? ESTRUCTURA(key) : fields;
    }
    static void table(const QString& path, const std::vector<CampoDef>& fields, const std::vector<Record>& records)
    {
        QFile::remove(path);
        xbase::WorkArea::create(path.toStdString(), shell::fieldDefs(fields));
        auto area = xbase::WorkArea::open(path.toStdString(), {false, false, "NUEVA"});
        for (const Record& r : records) {
            ASSERT_TRUE(area->append());
            for (const auto& [name, value] : r) area->put(name, value);
            area->commit();
        }
        area->close();
    }
    // The farm's table of the key.
    static void farmTable(const char* key, const std::vector<Record>& records)
    {
        table(QString::fromStdString(shell::dataFilePath(FILEDAT(key))), fieldsOf(key), records);
    }
    // The farm's table of the key with its index, as the screens open it.
    static void indexedTable(const char* key, const std::vector<Record>& records)
    {
        farmTable(key, records);
        auto area = xbase::WorkArea::open(shell::dataFilePath(FILEDAT(key)), {false, false, "INDEXADA"});
        ASSERT_TRUE(shell::buildIndexFile(*area, FILEDAT(key)));
        area->close();
    }
    // A table of the exchange folder under the member's name.
    static void driveTable(const QString& member, const char* key, const std::vector<Record>& records)
    {
        table("unidad/" + member, fieldsOf(key), records);
    }
    // The records of a file, each the fields' trimmed values joined by "|" (dates as DTOS).
    static QStringList rows(const QString& file, const std::vector<const char*>& fields)
    {
        QStringList out;
        auto area = xbase::WorkArea::open(kit::localPath(file).toStdString(), {true, true, "LEIDA"});
        for (area->goTop(); !area->eof(); area->skip()) {
            QStringList values;
            for (const char* f : fields) {
                const int i = area->fieldIndexOrThrow(f);
                values << (area->fields()[size_t(i)].type == 'D' ? QString::fromStdString(area->getDate(i).dtos())
                                                                  : QString::fromStdString(area->getString(i)).trimmed());
            }
            out << values.join('|');
        }
        return out;
    }
    static bool exists(const QString& file) { return QFile::exists(kit::localPath(file)); }

    // An archive of files of a folder, made by Info-ZIP's zip with the files' own dates.
    static void zipFiles(const QString& archive, const QString& folder, const QStringList& files)
    {
        QFile::remove(archive);
        QProcess p;
        p.setWorkingDirectory(folder);
        p.start("zip", QStringList{"-q", QDir::current().absoluteFilePath(archive)} + files);
        ASSERT_TRUE(p.waitForFinished()) << "zip did not finish";
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        for (const QString& f : files) QFile::remove(QDir(folder).filePath(f));
    }

    // A file's modification time set to a whole second (as a ZIP keeps it).
    static void touch(const QString& file, const QDateTime& when)
    {
        datafiles::setModified(kit::localPath(file).toStdString(), time_t(when.toSecsSinceEpoch()));
    }
};

} // namespace exchange_test
