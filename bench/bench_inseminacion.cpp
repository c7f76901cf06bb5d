// The insemination reports over the synthetic association's server folder, offscreen, as a
// dairy server edition: the server summary of a year of every flock's coverings with every
// summary on, the insemination day report of the busiest covering day, and the outcome of one
// covering (ItemInfIns::Get) over the coverings of that year.
//
//   bench_inseminacion <server folder> [year]
//
// Lay the folder out first (flockgen writes the agenda's insemination events and PathAgenda):
//
//   build/bench/flockgen /tmp/velmor-server 100 430 10

#include "usage.h"
#include "timing.h"

#include "common/Helpers.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/IniFile.h"
#include "kit/PageCanvas.h"
#include "kit/ScriptedMessages.h"
#include "reports/reproduction/FrmLstInsParIns.h"
#include "reports/reproduction/FrmLstInsRes.h"
#include "reports/reproduction/ItemInfIns.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <cstdio>
#include <map>

namespace {

using bench::Clock;

// Stands in for the print UI: each Imprimir hands its finished document to showPreview, which
// keeps it in doc instead of showing it. Error texts are collected for the end of the run, and
// progress callbacks do nothing. Because main resets doc before every run, a run that shows no
// preview prints 0 pages rather than the count from the previous run.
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (bench::lacksArguments(argc, 1, "bench_inseminacion <carpeta del servidor> [año]")) return 2;
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "no existe la carpeta %s\n", argv[1]);
        return 2;
    }
    // With no year given the bench uses 2025; desde and hasta are the first and last day of that
    // year and bound both the summary and the coverings read below.
    const int year = argc > 2 ? std::atoi(argv[2]) : 2025;
    const xbase::Date desde = xbase::Date::fromYmd(year, 1, 1), hasta = xbase::Date::fromYmd(year, 12, 31);
    // Every covering of the year has had its chance to lamb.
    kit::FixedToday today{hasta.addDays(240)};

    kit::IniFile::write(QDir::current().filePath("Velmor.ini"), "Insemina", "PathZolta", folder);
    // PathZolta is rewritten to the folder on every run, but PathAgenda is only filled in when
    // Velmor.ini has none, so a path already written there is kept.
    if (kit::IniFile::read(QDir::current().filePath("Velmor.ini"), "Insemina", "PathAgenda").isEmpty())
        kit::IniFile::write(QDir::current().filePath("Velmor.ini"), "Insemina", "PathAgenda", folder);
    // These three settings are made before any form is built, so every report below sees the
    // server type, the flock and the server flag.
    kit::AppData().set("cTipoServer", "L");
    kit::AppData().set("cSigla", "AA");
    prnEntorno().lServer = true;
    KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;

    {
        TFrmLstInsResINS form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        // Each combo box except oTipo is put on its first entry, and oOrdenar on its second. oTipo
        // keeps whatever entry the form starts with.
        for (QComboBox* c : form.findChildren<QComboBox*>())
            if (c != form.oTipo) c->setCurrentIndex(c == form.oOrdenar ? 1 : 0);
        for (int run = 1; run <= 2; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = bench::ms(Clock::now() - start) / 1000;
            int coverings = 0;
            // The covering count is the sum of nOvejas over the summary's rows, so it follows
            // whatever grouping the rows use.
            for (const auto& f : form.aFilas) coverings += f.nOvejas;
            std::printf("server insemination summary %d, every summary, run %d: %zu rows, %d coverings, %d pages: %.3f s\n",
                        year, run, form.aFilas.size(), coverings, ui.doc ? ui.doc->pageCount() : 0, t);
        }
        form.done(2);
    }

    // The busiest covering day of the year, and the coverings of the year for the outcome.
    struct Cub {
        xbase::Date fecha;
        QString padre, madre, observa;
    };
    std::vector<Cub> cubs;
    xbase::Date busiest;
    {
        auto cub = xbase::WorkArea::open("Cubricio.dat", {true, true, {}});
        // The map is keyed by Julian day, so it walks the days in date order. Because the test
        // below is a strict >, a tie goes to the earlier day: two days of 5 coverings each pick
        // the first. With no coverings in the year, most stays 0 and busiest keeps its default
        // value.
        std::map<int32_t, int> porDia;
        for (cub->goTop(); !cub->eof(); cub->skip()) {
            const xbase::Date f = cub->getDate("Fecha");
            if (f < desde || f > hasta) continue;
            ++porDia[f.julian()];
            // Sire and dam codes are trimmed before they reach ItemInfIns::Get; Observa is passed
            // untrimmed.
            cubs.push_back({f, SETTEXTO(cub->getString("Padre")).trimmed(), SETTEXTO(cub->getString("Madre")).trimmed(),
                            SETTEXTO(cub->getString("Observa"))});
        }
        int most = 0;
        for (const auto& [dia, n] : porDia)
            if (n > most) most = n, busiest = xbase::Date::fromJulian(dia);
        std::printf("coverings of %d: %zu; busiest day %s: %d\n", year, cubs.size(), DTOC2(busiest).toUtf8().constData(), most);
    }
    {
        TFrmLstInsParIns form;
        form.show();
        form.oFecha->setText(kit::dateToText(busiest));
        // This report runs three times on the same form and date.
        for (int run = 1; run <= 3; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = bench::ms(Clock::now() - start) / 1000;
            size_t lines = 0;
            // Each group holds one sire's lines, so the total of aLineas is what the output
            // reports as ewes.
            for (const auto& g : form.aGrupos) lines += g.aLineas.size();
            std::printf("insemination day report %s, run %d: %zu sires, %zu ewes, %d pages: %.3f s\n",
                        DTOC2(busiest).toUtf8().constData(), run, form.aGrupos.size(), lines,
                        ui.doc ? ui.doc->pageCount() : 0, t);
        }
        form.done(2);
    }
    {
        // The outcome of each covering of the year, on the data sets a report holds.
        kit::TForm form;
        auto* source = new kit::TCdxDataSource(&form);
        // The tables are opened on the form under the oDbf names before SetDbf(&form) gives the
        // form to the item. Births are ordered by Madre.
        source->openTable("oDbfPartos", "Nacimien.dat", "Nacimien.ind", true)->setOrder(QStringLiteral("Madre"));
        source->openTable("oDbfCub", "Cubricio.dat", "Cubricio.Ind", true);
        source->openTable("oDbfTrat", "Tratamie.dat", "Tratamie.ind", true);
        source->openTable("oDbfBajas", "Bajas.dbf", "Bajas.ind", true);
        ItemInfIns item;
        item.SetDbf(&form);
        std::vector<double> times;
        times.reserve(cubs.size());
        int partos = 0;
        // One ItemInfIns serves every covering. lParto is read right after each Get, before the
        // next call replaces it.
        for (const Cub& c : cubs) {
            const auto start = Clock::now();
            item.Get(c.fecha, c.padre, c.madre, c.observa);
            times.push_back(bench::ms(Clock::now() - start));
            partos += item.lParto ? 1 : 0;
        }
        std::printf("ItemInfIns::Get over the coverings of %d: %d with lambs\n", year, partos);
        bench::printTimes("ItemInfIns::Get", times);
        form.done(2);
    }
    for (const QString& e : ui.errors) std::printf("message: %s\n", e.toUtf8().constData());
    setZtPrnUi(nullptr);
    // The exit status depends only on the errors the print UI collected; the message boxes do not
    // change it.
    return ui.errors.isEmpty() ? 0 : 1;
}
