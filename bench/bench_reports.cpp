// The report dialogs over the synthetic association's server folder, offscreen: the live-lamb
// list of a season of every flock by mother, with every page of its preview drawn, and the
// server lambing chart of 366 days; each run twice. Then a temporary tag on the lambing table,
// asked for twice, as the reports that need an order of their own do.
//
//   bench_reports <server folder> [first day of the season, dd/mm/yyyy]
//
// Lay the folder out first (about 500,000 lambs):
//
//   build/bench/flockgen /tmp/velmor-server 100 430 10

#include "common/Helpers.h"
#include "common/TempTags.h"
#include "common/VelmorPrn.h"
#include "common/ZtPrnUi.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/IniFile.h"
#include "kit/PageCanvas.h"
#include "kit/ScriptedMessages.h"
#include "reports/reproduction/FrmLstNacVivos.h"
#include "reports/reproduction/FrmLstResGrafico.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The preview's document is kept instead of shown; nothing else is shown either.
struct KeepPreview : ZtPrnUi {
    std::shared_ptr<kit::PageDoc> doc;
    QStringList errors;
    void error(const QString& text) override { errors << text; }
    void printingOpen(const QString&, const QString&) override {}
    void printingPage(int) override {}
    bool printingCancelled() override { return false; }
    void printingClose() override {}
    void showPreview(std::shared_ptr<kit::PageDoc> d) override { doc = std::move(d); }
};

// Size and modification time of every index file of the folder.
std::map<QString, std::pair<qint64, QDateTime>> indexStamps()
{
    std::map<QString, std::pair<qint64, QDateTime>> out;
    for (const QFileInfo& f : QDir().entryInfoList({"*.ind", "*.Ind", "*.IND"}, QDir::Files))
        out[f.fileName()] = {f.size(), f.lastModified()};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: bench_reports <carpeta del servidor> [dd/mm/aaaa]\n");
        return 2;
    }
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "no existe la carpeta %s\n", argv[1]);
        return 2;
    }
    kit::setCenturyDisplay(true);
    const xbase::Date desde = kit::textToDate(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("01/09/2025"));
    kit::setCenturyDisplay(false);
    const xbase::Date hasta = desde.addDays(365);   // a season: 366 days

    // A dairy server edition on the folder.
    kit::IniFile::write(QDir::current().filePath("Velmor.ini"), "Insemina", "PathZolta", folder);
    kit::AppData().set("cTipoServer", "L");
    kit::AppData().set("cSigla", "AA");
    prnEntorno().lServer = true;
    KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    const auto indexesBefore = indexStamps();

    {
        TFrmLstNacVivos form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        form.oOrden->setCurrentIndex(1);   // Madre
        for (int run = 1; run <= 2; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("live lambs by mother %s-%s, run %d: %zu lambs, %d pages: %.2f s\n",
                        DTOC2(desde).toUtf8().constData(), DTOC2(hasta).toUtf8().constData(), run, form.aCrias.size(),
                        ui.doc ? ui.doc->pageCount() : 0, t);
        }
        form.done(2);
    }
    {
        TFrmLstResServerGrafico form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        for (int run = 1; run <= 2; ++run) {
            msgs.expectDialog("TFrmGraficoParidera").handle([](QDialog&) { return 1; });
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            double lambings = 0;
            for (double n : form.aDias) lambings += n;
            std::printf("server lambing chart, %zu days, run %d: %.0f lambings: %.3f s\n", form.aDias.size(), run,
                        lambings, t);
        }
        form.done(2);
    }
    {
        kit::TForm form;
        auto* source = new kit::TCdxDataSource(&form);
        auto* partos = source->openTable("oDbfPartos", "Nacimien.dat", "Nacimien.ind", true);
        for (int run = 1; run <= 2; ++run) {
            const auto start = Clock::now();
            const bool built = ADDTEMPTAG(*partos, "Madre", "Madre+Dtos(FechaParto)");
            std::printf("temporary tag Madre+Dtos(FechaParto) on %u lambs, ask %d: %s, %.3f s\n", partos->recCount(), run,
                        built ? "built" : "reused", seconds(Clock::now() - start));
        }
        form.done(2);
    }
    const bool untouched = indexStamps() == indexesBefore;
    std::printf("index files of the folder written by the runs: %s\n", untouched ? "none" : "SOME");
    for (const QString& e : ui.errors) std::printf("message: %s\n", e.toUtf8().constData());
    setZtPrnUi(nullptr);
    return untouched && ui.errors.isEmpty() ? 0 : 1;
}
