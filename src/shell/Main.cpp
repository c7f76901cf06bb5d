#include "shell/Main.h"

#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/Settings.h"
#include "shell/Config.h"
#include "shell/ErrorForm.h"
#include "shell/FrmMain.h"
#include "shell/Iconos.h"
#include "shell/Launchers.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "shell/Reindexar.h"
#include "shell/Wiring.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace shell {

Switches parseSwitches(const QStringList& arguments)
{
    auto has = [&](const char* text) {
        for (const QString& arg : arguments)
            if (arg.startsWith(QLatin1String(text)))
                return true;
        return false;
    };
    Switches s;
    s.lIni = has("/U");
    s.lVaciaLibros = has("/L");
    s.lMakeFiles = has("/A");
    s.lReindexar = has("/I");
    s.lVersion = has("/V");
    s.lExportarIA = has("/CARNE_EXPORTAR_RESULTADOS_IA");
    return s;
}

namespace {

StartupActions defaults()
{
    StartupActions a;
    a.makeIni = [] { return MAKEINI(); };
    a.vaciaLibros = [] { VACIALIBROS(); };
    a.makeFiles = [] { MAKEFILES(); };
    a.reindexar = [](QWidget* owner, bool test) { REINDEXAR(owner, false, test); };
    a.testEstrDatos = [] { TESTESTRDATOS(); };
    // The version notes window and the AI-results export belong to other parts of the
    // program, which register them under these names.
    a.showVersion = [](const QString& file) { runLauncher(QStringLiteral("ZTUPDATESHOWVERSION"), nullptr, file); };
    a.exportarResultadosIA = [](QWidget* owner) {
        // The program ends right after: without the screen it must at least say why.
        if (!runLauncher(QStringLiteral("CARNE_EXPORTAR_RESULTADOS_IA"), owner))
            MSGAVISO(QStringLiteral("Opción no disponible en esta versión"));
    };
    return a;
}

} // namespace

StartupActions& startupActions()
{
    static StartupActions actions = defaults();
    return actions;
}

void resetStartupActions() { startupActions() = defaults(); }

QStringList makeWorkFolders()
{
    QStringList failed;
    for (const char* folder : {"DATOS", "DATOS\\TMP", "Tmp"}) {
        const QString path = kit::localPath(QLatin1String(folder));
        if (!QDir().mkpath(path)) failed << QLatin1String(folder);
    }
    return failed;
}

QString settingsFileName() { return kit::localPath(QStringLiteral(".\\Velmor.ini")); }

bool hatSeason(const QDate& date)
{
    return (date.month() == 12 && date.day() > 21) || (date.month() == 1 && date.day() < 7);
}

std::unique_ptr<FrmMain> startUp(const QStringList& arguments)
{
    const Switches sw = parseSwitches(arguments);
    auto& app = kit::AppData();
    auto& act = startupActions();
    app.set(QStringLiteral("lOjo"), false);

    auto main = std::make_unique<FrmMain>();
    main->show();
    // The main window has read the farm code: a crash of the last run can be recorded now.
    recordPendingCrash();

    // Without the file every setting reads as its plain default: the user must know why.
    if ((!QFileInfo::exists(settingsFileName()) || sw.lIni) && act.makeIni && !act.makeIni())
        errorGrabandoIni();
    // A read-only folder still runs: its screens say so when they write.
    if (const QStringList failed = makeWorkFolders(); !failed.isEmpty())
        ERROR(QStringLiteral("No se han podido crear las carpetas de trabajo: ") + failed.join(QStringLiteral(", ")));
    if (sw.lVaciaLibros && act.vaciaLibros)
        act.vaciaLibros();
    if (sw.lMakeFiles && act.makeFiles)
        act.makeFiles();
    // The check runs even with NoReindex, which leaves out only its comparison of dates: an
    // index left half written must be rebuilt before a screen reads it.
    if (act.reindexar)
        act.reindexar(main.get(), !sw.lReindexar);
    if (sw.lVersion && act.showVersion)
        act.showVersion(USOZOLTA() ? QStringLiteral("Versión_VelmorServer.txt") : QStringLiteral("Versión_Velmor6.txt"));
    if (sw.lExportarIA) {
        if (act.exportarResultadosIA)
            act.exportarResultadosIA(main.get());
        return nullptr;
    }
    app.set(QStringLiteral("lOjo"), true);
    return main;
}

int INICIO(const QStringList& arguments)
{
    std::unique_ptr<FrmMain> main = startUp(arguments);
    if (!main)
        return 0;
    QObject::connect(main.get(), &FrmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}

int MAIN()
{
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    // No display name: the window system would add it to every title, and a title is the screen's own text.
    QApplication::setWindowIcon(velmorIcon(QStringLiteral("Velmor")));
    QApplication::setQuitOnLastWindowClosed(false);
    installWiring();
    return INICIO(QCoreApplication::arguments().mid(1));
}

} // namespace shell
