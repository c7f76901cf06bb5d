// The genetic value of every animal of the registers, and the animal record viewer, over the
// synthetic association's server folder (100 flocks x 300 ewes x 10 seasons by default).
//
//   bench_viewer <folder> [page downs]
//
// The folder is laid out by the flock generator when it has no Genealo.dat yet. Steps:
//  - TValorGenetico::GetDatos(code, "L") for every animal of the genealogy, auxiliary and culled
//    registers, each register walked in code order with the object standing on the record, as
//    a list of the registers reads it;
//  - opening the viewer (its fifteen tables, the first animal on the General tab), offscreen;
//  - Page Down on the General tab, key events through the viewer's own key handling.

#include "usage.h"
#include "flockfolder.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "kit/ScriptedMessages.h"
#include "register/FrmGenOvejas.h"
#include "register/ValorGenetico.h"
#include "shell/Wiring.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    double median, mean, p95, max;
};
Stats stats(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    double sum = 0;
    for (double x : t) sum += x;
    return {t[t.size() / 2], sum / double(t.size()), t[t.size() * 95 / 100], t.back()};
}

void geneticValues()
{
    kit::TForm form;
    auto* source = new kit::TCdxDataSource(&form);
    auto open = [&](const char* member, const char* file, const char* index) {
        return source->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), true);
    };
    kit::TDbfDataSet* registers[] = {open("oDbfGenealo", "genealo.dat", "Genealo.ind"),
                                     open("oDbfAuxiliar", "Fundacio.dat", "Fundacio.ind"),
                                     open("oDbfBajas", "Bajas.dat", "Bajas.ind")};
    open("oDbfVgLeche", "VgLeche.dat", "VGLeche.ind");
    open("oDbfVgCarne", "VGCarne.dat", "VGCarne.ind");
    TValorGenetico vg;
    vg.New(&form);
    int animals = 0, evaluated = 0, fromRegisters = 0, pedigree = 0;
    const auto start = Clock::now();
    for (kit::TDbfDataSet* ds : registers) {
        const QString field = ds->hasField(QStringLiteral("Identific")) ? QStringLiteral("Identific") : QStringLiteral("Codigo");
        for (ds->goTop(); !ds->eof(); ds->skip()) {
            vg.GetDatos(ds->getString(field), QStringLiteral("L"));
            ++animals;
            if (vg.lIP) ++pedigree;
            else if (vg.lAntiguo) ++fromRegisters;
            else if (!vg.cVg.isEmpty()) ++evaluated;
        }
    }
    const double total = ms(Clock::now() - start);
    std::printf("GetDatos L: %d animals (%d evaluated, %d register values, %d pedigree indexes): %.0f ms, %.1f us an animal\n",
                animals, evaluated, fromRegisters, pedigree, total, total * 1000 / animals);
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_viewer <carpeta del servidor> [avances de página]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const std::string folder = argv[1];
    const int pageDowns = argc > 2 ? std::atoi(argv[2]) : 1000;
    if (!fs::exists(fs::path(folder) / "Genealo.dat")) {
        const auto start = Clock::now();
        bench::layOutServerFolder(folder);
        std::printf("server folder laid out: %.1f s\n", ms(Clock::now() - start) / 1000);
    }
    QDir::setCurrent(QString::fromStdString(folder));
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    // The end of the registers is the only box; it is answered by itself.
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    geneticValues();

    std::vector<double> opening;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        auto viewer = std::make_unique<TFrmGenOvejas>();
        viewer->show();
        QCoreApplication::processEvents();
        opening.push_back(ms(Clock::now() - t0));
    }
    const Stats o = stats(opening);
    std::printf("viewer opened: first %.1f ms, median %.1f ms, max %.1f ms (5 openings)\n", opening.front(), o.median,
                o.max);

    TFrmGenOvejas viewer;
    viewer.show();
    QCoreApplication::processEvents();
    std::vector<double> steps;
    for (int i = 0; i < pageDowns; ++i) {
        const auto t0 = Clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(&viewer, &press);
        QCoreApplication::processEvents();
        steps.push_back(ms(Clock::now() - t0));
    }
    const Stats s = stats(steps);
    std::printf("Page Down on General: %d steps to %s: median %.2f ms, mean %.2f ms, 95%% %.2f ms, max %.2f ms\n",
                pageDowns, qPrintable(viewer.cArea + QLatin1Char(':') + viewer.oCodigo->text()), s.median, s.mean, s.p95,
                s.max);
    return 0;
}
