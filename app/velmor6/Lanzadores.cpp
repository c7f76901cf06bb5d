// The one place where the screens of every subsystem give the main window their launchers.
// A menu entry stays disabled until its launcher is registered here.
#include "common/Dbt.h"
#include "common/ZipUtil.h"
#include "shell/Launchers.h"
#include "shell/VarBackup.h"

void registerAllLaunchers()
{
    // The notes index's key expression must be known before any table is opened or reindexed.
    registerDbtKeyFunction();

    shell::registerLauncher(QStringLiteral("VARIOSBACKUP"), [](QWidget* owner) { VARIOSBACKUP(owner); });
    shell::registerLauncher(QStringLiteral("VARIOSRESTOREESPECIAL"),
                            [](QWidget* owner) { VARIOSRESTOREESPECIAL(owner); });
    shell::registerLauncher(QStringLiteral("ZTUPDATESHOWVERSION"),
                            [](QWidget*, const QString& file) { ZTUPDATESHOWVERSION(file); });
}
