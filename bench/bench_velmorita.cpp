// The companion program's file and the health ear-tag equivalence export on a farm of 2,000
// ewes with ten lambing seasons (flock AA of flockgen, laid out afresh in the folder given),
// offscreen: the XML file of every animal with its lambing, milk and genetic figures and the
// lambs of the last year, three runs; then the ear-tag equivalence file of the registers for
// reader model 0 (no reader tool started, the reader's pause setting at 0), three runs. Prints each run's counts and time.
//
//   bench_velmorita <farm folder>

#include "usage.h"
#include "exchange/FrmVarExpJunta.h"
#include "exchange/VelmoritaDat.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessages.h"
#include "kit/Settings.h"
#include "shell/Wiring.h"

#include "flockfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (bench::lacksArguments(argc, 1, "bench_velmorita <carpeta de la granja>")) return 2;
    bench::FolderSpec spec;
    spec.ewes = 2000;
    {
        const auto start = Clock::now();
        bench::layOutFarmFolder(argv[1], 0, spec);
        std::printf("farm folder laid out (flock AA, %d ewes, %d seasons): %.1f s\n", spec.ewes, spec.seasons,
                    seconds(Clock::now() - start));
    }
    if (!QDir::setCurrent(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath())) {
        std::fprintf(stderr, "no existe la carpeta %s\n", argv[1]);
        return 2;
    }
    QDir().mkpath(QStringLiteral("DATOS/TMP"));
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    TOpcionesVelmorita opciones;
    opciones.dCorderos = kit::textToDate(QStringLiteral("01/01/26"));
    for (int run = 1; run <= 3; ++run) {
        int leidos = 0;
        const auto start = Clock::now();
        const TResultadoVelmorita r = escribeVelmoritaDat(QStringLiteral("VelmoritaDat.xml"), opciones, [&] { ++leidos; });
        std::printf("companion file, run %d: %d animals, %d lambs, %d records read, %lld bytes: %.2f s\n", run, r.nOvejas,
                    r.nCorderos, leidos, static_cast<long long>(QFileInfo(QStringLiteral("VelmoritaDat.xml")).size()),
                    seconds(Clock::now() - start));
        std::fflush(stdout);
    }
    SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("0"));
    // The pause given to the reader after its hand-off (3 s by default) is not the export's.
    SAVECNFPRG(QStringLiteral("LectorDemora"), QStringLiteral("0"));
    for (int run = 1; run <= 3; ++run) {
        msgs.clearRecords();
        const auto start = Clock::now();
        {
            TFrmVarExpJunta form;
            form.oExportar->click();
        }
        const double t = seconds(Clock::now() - start);
        const QStringList avisos = msgs.texts(QStringLiteral("MSGAVISO"));
        std::printf("ear-tag equivalences, run %d: %s: %.2f s\n", run,
                    avisos.isEmpty() ? "no message" : avisos.first().toUtf8().constData(), t);
        std::fflush(stdout);
    }
    return 0;
}
