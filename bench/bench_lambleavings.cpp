// The lamb leaving screens over the synthetic association's server folder (100 flocks x 300 ewes
// x 10 seasons by default), on a copy of the births table and the registers.
//
//   bench_lambleavings <folder> [steps]
//
// The folder is laid out by the flock generator when it has no Genealo.dat yet. Steps:
//  - building the batch-leaving candidates of one flock for a 90-day season (server mode: the
//    flock is chosen, not the farm's own), on flocks and seasons taken across the table;
//  - finding the lambs of a 90-day season by provisional number, whole and as a prefix (the
//    search of the lamb screens);
//  - proposing the next definitive number of a shown lamb.

#include "usage.h"
#include "flockfolder.h"
#include "timing.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessages.h"
#include "lambing/FrmNacDefEdit.h"
#include "lambing/FrmNacSituacionSeleccionar.h"
#include "shell/Wiring.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::Clock;
using bench::ms;
void print(const char* what, const std::vector<double>& t) { bench::printTimes(what, t); }

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_lambleavings <carpeta del servidor> [pasos]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const std::string folder = argv[1];
    const int steps = argc > 2 ? std::atoi(argv[2]) : 200;
    // The writes go to a copy: the laid-out folder serves the other benchmarks.
    const fs::path work = bench::workCopy(folder, "-lambleavings", {"genealo", "fundacio", "bajas", "otras", "nacimien"});
    QDir::setCurrent(QString::fromStdString(work.string()));
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    // Flocks and seasons spread over the table: the records at even steps through it.
    TFrmNacSituacionSeleccionar batch;
    kit::TDbfDataSet& births = *batch.oDbfPartos;
    const uint32_t count = births.recCount();
    std::printf("births: %u records\n", count);
    struct Sample {
        QString gan, numProv;
        xbase::Date parto;
        uint32_t recno;
    };
    std::vector<Sample> samples;
    for (int i = 0; i < steps; ++i) {
        const uint32_t recno = 1 + uint32_t((uint64_t(count) * uint32_t(i)) / uint32_t(steps));
        if (!births.goTo(recno)) continue;
        samples.push_back({births.getString(QStringLiteral("Madre")).left(2),
                           births.getString(QStringLiteral("NumProv")).trimmed(),
                           births.getDate(QStringLiteral("FechaParto")), recno});
    }

    std::vector<double> t;
    size_t rows = 0;
    for (const Sample& s : samples) {
        batch.cGan = s.gan;
        batch.dIni = s.parto.addDays(-45);
        batch.dFin = s.parto.addDays(45);
        const auto t0 = Clock::now();
        batch.GetCorderos(false);
        t.push_back(ms(Clock::now() - t0));
        rows += batch.aDat.size();
    }
    print("Batch candidates of one flock, 90 days", t);
    std::printf("  (%.0f candidates on average)\n", double(rows) / double(samples.size()));

    // The whole number typed, then its first four characters (a prefix the list is offered for).
    for (int width : {6, 4}) {
        t.clear();
        rows = 0;
        for (const Sample& s : samples) {
            const auto t0 = Clock::now();
            rows += corderosPorNumero(births, s.numProv.left(width), s.parto.addDays(-45), s.parto.addDays(45)).size();
            t.push_back(ms(Clock::now() - t0));
        }
        print(width == 6 ? "Lambs of a season by number" : "Lambs of a season by a 4-character prefix", t);
        std::printf("  (%.1f lambs found on average)\n", double(rows) / double(samples.size()));
    }

    TFrmNacDefEdit def;
    t.clear();
    for (const Sample& s : samples) {
        def.oDbfPartos->goTo(s.recno);
        const auto t0 = Clock::now();
        def.NextNumDef();
        t.push_back(ms(Clock::now() - t0));
    }
    print("Next definitive number", t);
    return 0;
}
