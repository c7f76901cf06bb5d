// The mothers' lists over the synthetic association's server folder, whose local tables hold
// every flock, offscreen: the dairy and the meat mothers with production over a season of every
// mother, then one flock's culling lists (dairy flock AA, meat flock AB) and the meat
// productive index of flock AB; each run twice, every page of the preview drawn.
//
//   bench_madres <server folder> [first day of the season, dd/mm/yyyy]
//
// Lay the folder out first:
//
//   build/bench/flockgen /tmp/velmor-server 100 430 10

#include "usage.h"
#include "keep_preview.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessages.h"
#include "printing/VelmorPrn.h"
#include "reports/production/FrmLstMadDesvieje.h"
#include "reports/production/FrmLstMadDesviejeCarne.h"
#include "reports/production/FrmLstMadIndice.h"
#include "reports/production/FrmLstMadProdCarne.h"
#include "reports/production/FrmLstMadProduccion.h"
#include "shell/Wiring.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (bench::lacksArguments(argc, 1, "bench_madres <carpeta del servidor> [dd/mm/aaaa]")) return 2;
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "no existe la carpeta %s\n", argv[1]);
        return 2;
    }
    kit::setCenturyDisplay(true);
    const xbase::Date desde = kit::textToDate(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("01/09/2025"));
    kit::setCenturyDisplay(false);
    const xbase::Date hasta = desde.addDays(365);
    kit::IniFile::write(QDir::current().filePath("Velmor.ini"), "Insemina", "PathZolta", folder);
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    // Rows that do not fit are told; the run goes on.
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    auto timed = [&](reports::ReportDialog& form, const char* step, const std::function<size_t()>& filas) {
        for (int run = 1; run <= 2; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            const std::clock_t cpu = std::clock();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            // The processor time too: on a busy machine the wall clock waits for the others.
            std::printf("%s, run %d: %zu rows, %d pages: %.3f s (cpu %.3f s)\n", step, run, filas(),
                        ui.doc ? ui.doc->pageCount() : 0, t, double(std::clock() - cpu) / CLOCKS_PER_SEC);
        }
    };
    auto temporada = [&](TFrmRelacionMadres& form) {
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
    };

    kit::AppData().set("cSigla", "AA");
    kit::AppData().set("lCarne", false);
    {
        TFrmLstMadProduccion form;
        temporada(form);
        timed(form, "dairy mothers with production, a season of every flock", [&] { return form.aFilas.size(); });
        form.done(2);
    }
    {
        TFrmLstMadDesvieje form;
        form.show();
        timed(form, "dairy culling list of flock AA", [&] {
            size_t n = 0;
            for (const auto& g : form.aGrupos) n += g.size();
            return n;
        });
        form.done(2);
    }
    kit::AppData().set("cSigla", "AB");
    kit::AppData().set("lCarne", true);
    {
        TFrmLstMadProdCarne form;
        temporada(form);
        timed(form, "meat mothers with production, a season of every flock", [&] { return form.aFilas.size(); });
        form.done(2);
    }
    {
        TFrmLstMadDesviejeCarne form;
        form.show();
        timed(form, "meat culling list of flock AB", [&] { return form.aFilas.size(); });
        form.done(2);
    }
    {
        TFrmLstMadIndice form;
        form.show();
        form.oMadreDesde->setText("ABAB000000");
        form.oMadreHasta->setText("ABAB999999");
        timed(form, "meat productive index of flock AB", [&] { return form.aFilas.size(); });
        form.done(2);
    }
    return 0;
}
