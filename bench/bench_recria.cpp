// The replacement lists, the genotyped animals and the genomics bleeding list over the
// synthetic association's server folder, offscreen, each to its last preview page, two runs
// each in one dialog: as a dairy server edition the replacement selection of one lambing
// season of every flock and of flock AB, and the association's list of every flock (the
// per-flock summary); as farm AB on the same tables the genotyped animals and the animals to
// bleed for genomics. Prints each run's rows, pages and time.
//
//   bench_recria <server folder> [first day of the season, dd/mm/yyyy]
//
// The folder is laid out when it has no Genealo.dat (100 flocks x 300 ewes x 10 seasons).

#include "keep_preview.h"
#include "reports/herdbook/FrmGenBolLstSangrarGenomica.h"
#include "reports/herdbook/FrmLstGeno.h"
#include "reports/herdbook/FrmLstRecria.h"
#include "printing/VelmorPrn.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessages.h"
#include "shell/Wiring.h"

#include "server_edition.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <filesystem>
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
    const QString folder = bench::serverFolder(argc, argv, "bench_recria <carpeta del servidor> [dd/mm/aaaa]");
    if (folder.isEmpty()) return 2;
    kit::setCenturyDisplay(true);
    const xbase::Date desde = kit::textToDate(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("01/08/2025"));
    kit::setCenturyDisplay(false);
    const xbase::Date hasta = desde.addDays(364);

    bench::dairyServerEdition(folder, QStringLiteral("AB"));
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    auto runs = [&](reports::ReportDialog& form, const QString& what, const std::function<size_t()>& rows) {
        for (int run = 1; run <= 2; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("%s, run %d: %zu rows, %d pages: %.2f s\n", what.toUtf8().constData(), run, rows(),
                        ui.doc ? ui.doc->pageCount() : 0, t);
            std::fflush(stdout);
        }
    };
    const QString season = kit::dateToText(desde) + QLatin1Char('-') + kit::dateToText(hasta);
    {
        TFrmLstNacRecria form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        runs(form, QStringLiteral("replacement selection %1, every flock").arg(season), [&] { return form.aFilas.size(); });
        form.oGanaderia->setText(QStringLiteral("AB"));
        runs(form, QStringLiteral("replacement selection %1, flock AB").arg(season), [&] { return form.aFilas.size(); });
        form.done(2);
    }
    {
        TFrmLstRecZolta form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        runs(form, QStringLiteral("association list %1, every flock").arg(season), [&] { return form.aFilas.size(); });
        form.done(2);
    }
    kit::AppData().set("cTipoServer", QVariant());
    prnEntorno().lServer = false;
    {
        TFrmLstGeno form;
        form.show();
        runs(form, QStringLiteral("genotyped animals, flock AB"), [&] { return form.aFilas.size(); });
        form.done(2);
    }
    {
        TFrmGenBolLstSangrarGenomica form;
        form.show();
        runs(form, QStringLiteral("animals to bleed for genomics, flock AB"), [&] { return size_t(form.aCodigos.size()); });
        form.done(2);
    }
    for (const QString& e : ui.errors) std::printf("message: %s\n", e.toUtf8().constData());
    setZtPrnUi(nullptr);
    return 0;
}
