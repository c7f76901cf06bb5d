// The covering summary and the connected flocks over the synthetic association's server
// folder, offscreen, each to its last preview page: the connected flocks over its default two
// years (a walk of every covering), the summary by date and flock and the summary by flock
// over one season, each run twice in its dialog. The first summary run of a kind builds its
// temporary tag on the coverings; the second finds it built. Prints each run's time, its
// lines and pages, and whether it built a tag.
//
//   bench_covreports <server folder> [first day of the season, dd/mm/yyyy]
//
// The folder is laid out when it has no Genealo.dat (100 flocks x 300 ewes x 10 seasons).

#include "keep_preview.h"
#include "mating/FrmCubConectados.h"
#include "mating/FrmCubResumen.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/PageCanvas.h"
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

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const QString folder = bench::serverFolder(argc, argv, "bench_covreports <carpeta del servidor> [dd/mm/aaaa]");
    if (folder.isEmpty()) return 2;
    kit::setCenturyDisplay(true);
    const xbase::Date desde = kit::textToDate(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("01/08/2025"));
    kit::setCenturyDisplay(false);
    const xbase::Date hasta = desde.addDays(364);   // a season

    // A dairy server edition on the folder.
    bench::dairyServerEdition(folder, QStringLiteral("AA"));
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    auto runs = [&](reports::ReportDialog& form, const char* what, const std::function<size_t()>& lines) {
        for (int run = 1; run <= 2; ++run) {
            ui.doc.reset();
            msgs.clearRecords();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("%s, run %d: %zu lines, %d pages, %s: %.2f s\n", what, run, lines(),
                        ui.doc ? ui.doc->pageCount() : 0, msgs.count("AVISO") ? "tag built" : "no tag built", t);
            std::fflush(stdout);
        }
    };
    {
        TFrmCubConectados form;
        form.show();
        form.oMinimo->setText("1");
        const QString what = QStringLiteral("connected flocks %1-%2").arg(form.oDesde->text(), form.oHasta->text());
        runs(form, what.toUtf8().constData(), [&] { return form.aFilas.size(); });
        form.done(2);
    }
    {
        TFrmCubResumen form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        const QString season = form.oDesde->text() + QLatin1Char('-') + form.oHasta->text();
        form.oTipo->setCurrentIndex(0);
        runs(form, qPrintable(QStringLiteral("covering summary by date %1").arg(season)), [&] { return form.aFilas.size(); });
        form.oTipo->setCurrentIndex(1);
        runs(form, qPrintable(QStringLiteral("covering summary by flock %1").arg(season)), [&] { return form.aFilas.size(); });
        form.done(2);
    }
    for (const QString& e : ui.errors) std::printf("message: %s\n", e.toUtf8().constData());
    setZtPrnUi(nullptr);
    return 0;
}
