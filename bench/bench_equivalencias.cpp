// The extended equivalence export of a farm of 3,000 ewes with ten seasons of records, with
// every value of the default dairy layout and a letter format of every code computed; and the
// pre-list of the ewes that have not lambed on the same farm. Offscreen.
//
//   bench_equivalencias <folder>

#include "usage.h"
#include "flockfolder.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessages.h"
#include "kit/Settings.h"
#include "reader/FrmVarEquCnf.h"
#include "reader/FrmVarLstPrevia.h"
#include "shell/VarBackup.h"
#include "shell/Wiring.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Moves the working directory out of the folder before removing it, so the farm is laid out fresh.
// The working directory is then set to the folder, and the forms open tables and settings from it.
void run(const std::string& folder)
{
    QDir::setCurrent(QStringLiteral("/"));
    fs::remove_all(folder);
    auto start = std::chrono::steady_clock::now();
    bench::FolderSpec spec;
    spec.flocks = 1;
    spec.ewes = 3000;
    spec.seasons = 10;
    bench::layOutFarmFolder(folder, 0, spec);
    QDir::setCurrent(QString::fromStdString(folder));
    // Cleared so that no earlier application value leaks in; only the flock code AA is set.
    kit::AppData().clear();
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("2"));
    SAVECNFPRG(QStringLiteral("LectorDemora"), QStringLiteral("0"));
    SAVECNFPRG(QStringLiteral("CnfEquivExt"), QStringLiteral("1"));
    // Every code of the letter format, so each value is read for each animal.
    SAVECNFPRG(QStringLiteral("CnfEquivalencias"), QStringLiteral("ACEFGHIJKLMNOPRSTVWXZ*"));
    // The export folder exists before its path is saved as the export setting.
    fs::create_directories(folder + "/DATOS/TMP");
    fs::create_directories(folder + "/csv");
    SAVECNFPRG(QStringLiteral("PathExpEquiv"), QString::fromStdString(folder + "/csv"));
    SAVECNFPRG(QStringLiteral("Unidad"), QStringLiteral("E:"));
    QDir().mkpath(shell::unidadBackupFolder());
    std::printf("farm folder: %.1f s\n", seconds(std::chrono::steady_clock::now() - start));

    kit::ScriptedMessages msgs;
    // An empty failure handler keeps a failed check from stopping the run.
    msgs.setFailureHandler([](const std::string&, const char*, int) {});
    {
        TFrmVarEquCnfExt form;
        const QString hoy = kit::dateToText(kit::today());
        const QString hace = kit::dateToText(kit::today().addDays(-365));
        // The range starts are set a year back and the ends to today. Fields the form lacks are
        // null and skipped.
        for (QLineEdit* e : {form.oInsem1, form.oEco1, form.oTrat1, form.oParto1, form.oCel1})
            if (e) e->setText(hace);
        for (QLineEdit* e : {form.oEco2, form.oTrat2, form.oParto2, form.oCel2})
            if (e) e->setText(hoy);
        if (form.oEdad) form.oEdad->setText(QStringLiteral("5"));
        if (form.oPuntos) form.oPuntos->setText(QStringLiteral("3"));
        if (form.oCelulas) form.oCelulas->setText(QStringLiteral("500"));
        // The clock restarts here, so form construction and field setup are not timed.
        start = std::chrono::steady_clock::now();
        form.oAceptar->click();
        std::printf("extended export: %.2f s\n", seconds(std::chrono::steady_clock::now() - start));
    }
    {
        TFrmVarLstNoParidas form;
        start = std::chrono::steady_clock::now();
        form.oAceptar->click();
        std::printf("pre-list of ewes not lambed: %.2f s\n", seconds(std::chrono::steady_clock::now() - start));
    }
    // Warnings shown by either form are printed only once both have finished.
    for (const QString& t : msgs.texts("MSGAVISO")) std::printf("  %s\n", t.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_equivalencias <carpeta>")) return 2;
    // Offscreen is used only when no platform is already set, so a caller can choose another.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Wiring is installed before any form is built.
    shell::installWiring();
    run(argv[1]);
    return 0;
}
