// The milk-recording reports over the synthetic association's server folder, offscreen, in a
// dairy server edition for flock AA: the controls of the flock's busiest control date ("Todos",
// one pass over the controls file), the somatic cells of that date's calendar year for every
// ewe with threshold 1000, and for the flock the lambings not controlled from a year before that
// date, the first-lambing ewes on it and the daughters of insemination registered in the ten
// years to the end of its year.
// Each report runs twice; one line a run: "<report>, run <n>: <pages> pages: <s> s".
//
//   bench_milkreports <server folder>
//
// The folder is laid out by the flock generator when it has no Genealo.dat yet.

#include "usage.h"
#include "keep_preview.h"
#include "server_edition.h"
#include "timing.h"

#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessages.h"
#include "printing/VelmorPrn.h"
#include "reports/production/FrmProdCelulas.h"
#include "reports/production/FrmProdCtrlEmitir.h"
#include "reports/production/FrmProdHijas.h"
#include "reports/production/FrmProdPrimerParto.h"
#include "reports/production/FrmProdSinCtrl.h"
#include "shell/Wiring.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <cstdio>
#include <map>

namespace {

// The control date of the flock's last year of controls with most ewes recorded on it.
xbase::Date fechaMasControles(const std::string& flock)
{
    auto area = xbase::WorkArea::open(xbase::resolvePath("RControl.dat"), {true, true, {}});
    area->openIndex(xbase::resolvePath("RControl.ind"));
    area->setOrder("Identific");
    std::map<xbase::Date, int> cuentas;
    for (area->seek(flock, true); !area->eof() && area->getString("IDENTIFIC").starts_with(flock); area->skip())
        for (int n = 1; n <= 10; ++n)
            if (const xbase::Date d = area->getDate(("FCTRL" + GETCODCTRLINT(n)).toStdString()); !d.empty()) ++cuentas[d];
    xbase::Date mejor;
    if (cuentas.empty()) return mejor;
    const xbase::Date desde = cuentas.rbegin()->first.addDays(-365);
    int max = 0;
    for (const auto& [d, n] : cuentas)
        if (d > desde && n > max) std::tie(mejor, max) = std::tie(d, n);
    return mejor;
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_milkreports <carpeta del servidor>")) return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const std::string folder = argv[1];
    if (!std::filesystem::exists(std::filesystem::path(folder) / "Genealo.dat")) {
        const auto start = bench::Clock::now();
        bench::layOutServerFolder(folder);
        std::printf("server folder laid out: %.1f s\n", bench::ms(bench::Clock::now() - start) / 1000);
    }
    QDir::setCurrent(QString::fromStdString(folder));
    bench::dairyServerEdition(QString::fromStdString(folder), QStringLiteral("AA"));
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    const xbase::Date fecha = fechaMasControles("AA");
    const xbase::Date enero = xbase::Date::fromYmd(fecha.year(), 1, 1), diciembre = xbase::Date::fromYmd(fecha.year(), 12, 31);
    std::printf("flock AA, control date %s\n", qPrintable(DTOC2(fecha)));

    auto timed = [&](reports::ReportDialog& form, const char* step) {
        for (int run = 1; run <= 2; ++run) {
            ui.doc.reset();
            ui.errors.clear();
            const auto start = bench::Clock::now();
            form.Imprimir(false);
            const double t = bench::ms(bench::Clock::now() - start) / 1000;
            std::printf("%s, run %d: %d pages%s: %.3f s\n", step, run, ui.doc ? ui.doc->pageCount() : 0,
                        ui.errors.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + ui.errors.join("; ") + ")"), t);
        }
        form.done(2);
    };
    {
        TFrmProdCtrlEmitir form;
        form.show();
        form.oFecha->setText(kit::dateToText(fecha));
        form.oControl->setCurrentIndex(10);   // Todos
        timed(form, "controls of a date, Todos");
    }
    {
        TFrmProdCelulas form;
        form.show();
        form.oDesde->setText(kit::dateToText(enero));
        form.oHasta->setText(kit::dateToText(diciembre));
        form.oCelulas->setText("1000");
        form.oListar->setCurrentIndex(0);   // Todas
        timed(form, "somatic cells of a year, every ewe, threshold 1000");
    }
    {
        TFrmProdSinCtrl form;
        form.show();
        form.oFecha->setText(kit::dateToText(fecha.addDays(-365)));
        timed(form, "lambings not controlled, flock AA");
    }
    {
        TFrmProdPrimerParto form;
        form.show();
        form.oFecha->setText(kit::dateToText(fecha));
        timed(form, "first-lambing ewes, flock AA (run 2 reuses the selection)");
    }
    {
        TFrmProdHijas form;
        form.show();
        form.oDesde->setText(kit::dateToText(enero.addDays(-365 * 10)));
        form.oHasta->setText(kit::dateToText(diciembre));
        timed(form, "daughters of insemination, flock AA");
    }
    return 0;
}
