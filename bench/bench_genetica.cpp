// The genetic-value lists, the daughters of a ram and the association's reports on daughters
// of insemination over the synthetic association's server folder, offscreen:
//  - the milk value list of one dairy flock and the meat value list of one meat flock (every
//    animal, then "Sólo Garvenza"), each run twice;
//  - the daughters of the ram with the most daughters (genealogy and culled; a ram with 2,000
//    daughters is added to the folder's genealogy once), both forms of the milk report and the
//    meat one;
//  - the first lambings of a calendar year over every meat flock (the temporary order of the
//    lambings included), in a dairy server edition, the meat flocks marked as recorded in
//    Ganaderi.dbf (the generator leaves them unrecorded, and the report passes those over);
//  - the evaluation test workbook of 5,000 ewes (the lambing order "Origen" built once).
//
//   bench_genetica <folder> [year]
//
// The folder is laid out by the flock generator when it has no Genealo.dat yet.

#include "usage.h"
#include "flockfolder.h"
#include "keep_preview.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessages.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtExcel.h"
#include "reports/production/FrmCarneDesc.h"
#include "reports/production/FrmLstResValoracion.h"
#include "reports/production/FrmLstServerHijasValoradas.h"
#include "reports/production/FrmProdDesc.h"
#include "reports/production/FrmProdLstVg.h"
#include "reports/production/FrmProdVgCarne.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Ram ZZZZ000001 with 2,000 daughters appended to the genealogy (once per folder): the synthetic
// flocks' rams have a few dozen each.
void anadeHijas()
{
    auto area = xbase::WorkArea::open("Genealo.dat", {false, false, {}});
    area->openIndex("Genealo.ind");
    area->setOrder("Identific");
    if (area->seek(std::string("ZZZZ000001"))) return;
    for (int i = 0; i <= 2000; ++i) {
        area->append();
        char code[16];
        std::snprintf(code, sizeof code, "ZZZZ%06d", i + 1);
        area->putString("Identific", code);
        area->putString("Sexo", i == 0 ? "M" : "H");
        if (i > 0) area->putString("Padre", "ZZZZ000001");
        area->putDate("Nacimiento", xbase::Date::fromYmd(2020, 1, 1));
        area->commit();
        area->unlockAll();
    }
}

// The meat flocks marked as recorded, so that the report counts each of them.
void ganaderiasCarneControladas()
{
    auto area = xbase::WorkArea::open("Ganaderi.dbf", {false, false, {}});
    for (area->goTop(); !area->eof(); area->skip())
        if (area->getString("PROLIFIC") == "S" && area->getString("HAYCONTROL") != "S") {
            area->putString("HAYCONTROL", "S");
            area->commit();
            area->unlockAll();
        }
}

// The sire with the most daughters in the genealogy and culled registers.
std::pair<QString, int> padreConMasHijas()
{
    std::map<std::string, int> hijas;
    for (const char* file : {"Genealo.dat", "Bajas.dat"}) {
        auto area = xbase::WorkArea::open(file, {true, true, {}});
        for (area->goTop(); !area->eof(); area->skip())
            if (area->getString("Sexo") != "M" && !area->getString("Padre").empty() && area->getString("Padre")[0] != ' ')
                ++hijas[area->getString("Padre")];
    }
    std::pair<QString, int> best;
    for (const auto& [padre, n] : hijas)
        if (n > best.second) best = {QString::fromStdString(padre).trimmed(), n};
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_genetica <carpeta del servidor> [año]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const std::string folder = argv[1];
    const int year = argc > 2 ? std::atoi(argv[2]) : 2024;
    if (!fs::exists(fs::path(folder) / "Genealo.dat")) {
        const auto start = Clock::now();
        bench::layOutServerFolder(folder);
        std::printf("server folder laid out: %.1f s\n", seconds(Clock::now() - start));
    }
    QDir::setCurrent(QString::fromStdString(folder));
    kit::IniFile::write(QDir::current().filePath(QStringLiteral("Velmor.ini")), "Insemina", "PathZolta",
                        QString::fromStdString(folder));
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    auto timed = [&](reports::ReportDialog& form, const QString& step, int runs) {
        for (int run = 1; run <= runs; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("%s, run %d: %d pages: %.3f s\n", qPrintable(step), run, ui.doc ? ui.doc->pageCount() : 0, t);
        }
    };

    // The farm's own flock decides what the value lists read.
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    {
        TFrmProdLstVg form;
        form.show();
        timed(form, QStringLiteral("milk value list, flock AA"), 2);
        form.oOrden->setCurrentIndex(1);
        timed(form, QStringLiteral("milk value list, flock AA, by value"), 1);
        form.done(2);
    }
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
    {
        TFrmProdVgCarne form;
        form.show();
        timed(form, QStringLiteral("meat value list, flock AB"), 2);
        form.oMostrar->setCurrentText(QStringLiteral("Sólo Garvenza"));
        timed(form, QStringLiteral("meat value list, flock AB, Garvenza"), 1);
        form.done(2);
    }
    anadeHijas();
    const auto [ram, daughters] = padreConMasHijas();
    {
        TFrmProdDesc form;
        form.show();
        form.oOveja->setText(ram);
        timed(form, QStringLiteral("daughters of %1 (%2), summary").arg(ram).arg(daughters), 2);
        form.oTipo->setCurrentIndex(1);
        timed(form, QStringLiteral("daughters of %1 (%2), detailed").arg(ram).arg(daughters), 1);
        form.done(2);
    }
    {
        TFrmCarneDesc form;
        form.show();
        form.oOveja->setText(ram);
        timed(form, QStringLiteral("meat daughters of %1 (%2)").arg(ram).arg(daughters), 2);
        form.done(2);
    }

    // The association's reports, in a dairy server edition.
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    prnEntorno().lServer = true;
    ganaderiasCarneControladas();
    {
        TFrmLstServerHijasValoradas form;
        form.show();
        form.oDesde->setText(kit::dateToText(xbase::Date::fromYmd(year, 1, 1)));
        form.oHasta->setText(kit::dateToText(xbase::Date::fromYmd(year, 12, 31)));
        timed(form, QStringLiteral("AI daughters first lambing in %1, every meat flock").arg(year), 2);
        form.done(2);
    }
    {
        // 5,000 ewes of the genealogy, code without flock in A and flock in B.
        const QString libro = QDir::temp().filePath(QStringLiteral("velmor-bench-valoracion.xlsx"));
        TZtExcel x;
        x.New();
        x.Datos(QStringLiteral("A1"), PrnValues{QStringLiteral("Oveja"), QStringLiteral("Ganadería")});
        int n = 0;
        {
            auto area = xbase::WorkArea::open("Genealo.dat", {true, true, {}});
            for (area->goTop(); !area->eof() && n < 5000; area->skip()) {
                if (area->getString("Sexo") == "M") continue;
                const QString code = QString::fromStdString(area->getString("Identific")).trimmed();
                ++n;
                x.Datos(QStringLiteral("A%1").arg(n + 1), PrnValues{code.mid(2), code.left(2)});
            }
        }
        x.Graba(libro);
        TFrmLstResValoracion form;
        form.initializeOnce();
        form.oCampo.oFichero->setText(libro);
        const auto start = Clock::now();
        form.Importar();
        std::printf("evaluation test workbook, %d ewes: %d written: %.3f s\n", n, form.nSum, seconds(Clock::now() - start));
        QFile::remove(libro);
    }
    return 0;
}
