// The 25 consistency tests over the synthetic association's server folder, offscreen, each run
// twice on one open form: the first run builds the form's temporary tags and index, the second
// finds them built. Prints each run's time and the number of lines printed, beside them the
// system calls the table engine made in the run (its I/O layer's counts) and the run's peak
// memory, and at the end the peak memory of the process. With BENCH_PREVIEW_DIGEST set, a digest
// of every text of the run's preview follows, to compare the output of two builds.
//
//   bench_checks <server folder> [test class ...]
//
// With class names, only those tests run (their peak memory apart from the others).
//
// Lay the folder out first (about 500,000 lambs):
//
//   build/bench/flockgen /tmp/velmor-server 100 430 10

#include "usage.h"
#include "keep_preview.h"
#include "run_peak.h"
#include "checks/FrmTest.h"
#include "checks/Launchers.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "kit/PageCanvas.h"
#include "kit/ScriptedMessages.h"
#include "shell/Launchers.h"
#include "shell/Wiring.h"
#include "xbase/fileio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The preview's document is dropped once counted; messages are kept.
struct CountPages : ZtPrnUi {
    int pages = 0;
    QStringList errors;
    void error(const QString& text) override { errors << text; }
    void printingOpen(const QString&, const QString&) override {}
    void printingPage(int) override {}
    bool printingCancelled() override { return false; }
    void printingClose() override {}
    void showPreview(std::shared_ptr<kit::PageDoc> d) override
    {
        pages = d ? d->pageCount() : 0;
        doc = std::move(d);
    }
    std::shared_ptr<kit::PageDoc> doc;  // kept until the run is timed
};

const char* const kTests[][2] = {
    {"MNULSTNACTEST", "TFrmLstNacTest"},
    {"MNULSTNACTEST5MESES", "TFrmLstNacTest5Meses"},
    {"MNULSTNACTESTDESTETE", "TFrmLstNacTestDestete"},
    {"MNULSTNACTESTPARTOBAJA", "TFrmLstNacTestPartoBaja"},
    {"MNULSTNACTESTINSCRITASOK", "TFrmLstNacTestInscritasOk"},
    {"MNULSTNACTESTFECHACARNE", "TFrmLstNacTestFechaCarne"},
    {"MNULSTNACTESTMACHOS", "TFrmLstNacTestMachos"},
    {"MNULSTTESTANIMALESVENDIDOS", "TFrmLstTestAnimalesVendidos"},
    {"MNULSTNACTESTBAJAMOTIVO", "TFrmLstNacTestBajaMotivo"},
    {"MNULSTNACTESTPADRES", "TFrmLstNacTestPadres"},
    {"MNULSTNACTESTNUMPROVDUPLICADO", "TFrmLstNacTestNumProvDuplicado"},
    {"MNULSTNACTESTBAJACEBO", "TFrmLstNacTestBajaCebo"},
    {"MNULSTNACTESTDIASFECHAS", "TFrmLstNacTestDiasFechas"},
    {"MNUCUBTESTNOINSCRITAS", "TFrmCubTestNoInscritas"},
    {"MNUCUBTESTMACHOSNOINSCRITOS", "TFrmCubTestMachosNoInscritos"},
    {"MNUCUBTESTMACHOSCUBIERTOS", "TFrmCubTestMachosCubiertos"},
    {"MNUCUBTESTDUPLICADAS", "TFrmCubTestDuplicadas"},
    {"MNUCUBTESTANIMALESVENDIDOS", "TFrmCubTestAnimalesVendidos"},
    {"MNUCUBTESTMACHOSDEBAJA", "TFrmCubTestMachosDeBaja"},
    {"MNUCUBTESTOVEJASDEBAJA", "TFrmCubTestOvejasDeBaja"},
    {"MNUCUBTESTPADRES", "TFrmCubTestPadres"},
    {"MNULSTTRATTESTDUPLICADOS", "TFrmLstTratTestDuplicados"},
    {"MNULSTTRATTESTDEBAJA", "TFrmLstTratTestDeBaja"},
    {"MNULSTTRATTESTMACHOS", "TFrmLstTratTestMachos"},
    {"MNULSTTRATTESTANIMALESVENDIDOS", "TFrmLstTratTestAnimalesVendidos"},
};

long peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

checks::TFrmTest* opened(const QString& className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == className && w->isVisible()) return qobject_cast<checks::TFrmTest*>(w);
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (bench::lacksArguments(argc, 1, "bench_checks <carpeta del servidor> [clase ...]")) return 2;
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "no existe la carpeta %s\n", argv[1]);
        return 2;
    }
    // A dairy server edition on the folder.
    kit::IniFile::write(QDir::current().filePath("Velmor.ini"), "Insemina", "PathZolta", folder);
    kit::AppData().set("cTipoServer", "L");
    kit::AppData().set("cSigla", "AA");
    prnEntorno().lServer = true;
    CountPages ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {}); // "nothing found" boxes are answered
    registerChecksLaunchers();

    QStringList only;
    for (int i = 2; i < argc; ++i) only << QString::fromLocal8Bit(argv[i]);
    const bool digest = !qEnvironmentVariableIsEmpty("BENCH_PREVIEW_DIGEST");
    bool ok = true;
    for (const auto& [launcher, className] : kTests) {
        if (!only.isEmpty() && !only.contains(QLatin1String(className))) continue;
        if (!shell::runLauncher(QString::fromLatin1(launcher))) return 1;
        checks::TFrmTest* form = opened(QString::fromLatin1(className));
        if (!form) {
            std::printf("%s did not open\n", className);
            ok = false;
            continue;
        }
        if (auto* fecha = form->findChild<QLineEdit*>(QStringLiteral("oFecha"))) fecha->setText("31/12/26");
        for (int run = 1; run <= 2; ++run) {
            ui.pages = 0;
            ui.doc.reset();
            msgs.clearRecords();
            bench::resetPeak();
            xbase::io::resetCallCounts();
            const auto start = Clock::now();
            form->Imprimir(false);
            const double t = seconds(Clock::now() - start);
            const xbase::io::CallCounts c = xbase::io::callCounts();
            std::printf("%-32s run %d: %6zu lines, %4d pages: %6.2f s   calls %9llu (read %llu write %llu lock %llu "
                        "stat %llu map %llu)   peak %4ld MB",
                        className, run, size_t(form->nLineas), ui.pages, t, (unsigned long long)c.total(),
                        (unsigned long long)c.reads, (unsigned long long)c.writes, (unsigned long long)c.locks,
                        (unsigned long long)c.stats, (unsigned long long)c.maps, bench::runPeakMb());
            if (digest) std::printf("   preview %016llx", bench::previewDigest(ui.doc.get()));
            std::printf("\n");
            ui.doc.reset();
            std::fflush(stdout);
        }
        delete form;
        std::printf("%-32s peak memory so far: %ld MB\n", className, peakMb());
    }
    std::printf("peak memory: %ld MB\n", peakMb());
    setZtPrnUi(nullptr);
    return ok ? 0 : 1;
}
