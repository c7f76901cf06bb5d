// The production listings, the flock's production means and the statistics charts over the
// synthetic association's server folder (100 flocks x 300 ewes x 10 seasons by default),
// offscreen.
//
//   bench_prodlistados <folder>
//
// The folder is laid out by the flock generator when it has no Genealo.dat yet; it is then
// given what the generator does not write: the year of each lactation's last control
// (UltimoCtrl, the year the lactation ended) in Produc.dat and Produc.dbf, RControl.dbf (a copy
// of RControl.dat, one index for both names) and the association's ResEstad.dat (every flock and
// the association's own rows, one per season). Use a folder of its own: the tables are changed.
// Steps, each run twice, the report's rows kept in a preview that is not shown:
//  - the production listing of every flock ("Todas", detailed) and of one flock (band "AA");
//  - the meat production listing of every flock;
//  - on the farm of flock "AA": the means of the last season and the five-year chart;
//  - the server statistics chart of flock "AA".

#include "usage.h"
#include "flockfolder.h"
#include "keep_preview.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessages.h"
#include "printing/FrmGrafico.h"
#include "printing/VelmorPrn.h"
#include "reports/production/Estadisticas.h"
#include "reports/production/FrmCarneLstProd.h"
#include "reports/production/FrmProdLst.h"
#include "reports/production/FrmProdMedias.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Produc.dat again with UltimoCtrl, its index rebuilt; Produc.dbf the same table.
void addUltimoCtrl(const std::string& folder)
{
    const std::string dat = folder + "/Produc.dat", nuevo = folder + "/Produc.new";
    {
        auto viejo = xbase::WorkArea::open(dat, {false, true, ""});
        if (viejo->fieldIndex("UltimoCtrl") >= 0) return;
        std::vector<xbase::FieldDef> campos = viejo->fields();
        campos.push_back({"ULTIMOCTRL", 'C', 2, 0});
        fs::remove(nuevo);
        xbase::WorkArea::create(nuevo, campos);
        auto area = xbase::WorkArea::open(nuevo, {false, false, ""});
        const int n = int(campos.size()) - 1;
        for (viejo->goTop(); !viejo->eof(); viejo->skip()) {
            area->append();
            for (int i = 0; i < n; ++i) area->put(i, viejo->get(i));
            const xbase::Date fin = viejo->getDate("Fech_Parto").addDays(int(viejo->getNumber("Lac_T_Dias")));
            area->putString(n, std::to_string(fin.year() % 100 + 100).substr(1));
            area->commit();
        }
    }
    fs::rename(nuevo, dat);
    std::vector<xbase::TagSpec> tags;
    for (const TagInfo& t : FILEDAT("PRODUC").aIndices) tags.push_back({t.name, t.key, "", false, false});
    xbase::WorkArea::open(dat, {false, false, ""})->createIndex(folder + "/Produc.ind", tags);
    fs::copy_file(dat, folder + "/Produc.dbf", fs::copy_options::overwrite_existing);
}

// The association's figures: its own rows and every flock's, one per season.
void resEstad(const std::string& folder, int primero, int ultimo)
{
    const std::string file = folder + "/ResEstad.dat";
    fs::remove(file);
    xbase::WorkArea::create(file, {{"GANADERO", 'C', 10, 0}, {"ANNO", 'N', 4, 0}, {"LECHE", 'N', 8, 2},
                                   {"PROLLECHE", 'N', 6, 2}, {"PROLCARNE", 'N', 6, 2}});
    auto area = xbase::WorkArea::open(file, {false, false, ""});
    std::vector<std::string> flocks{"ZOLTA"};
    for (int f = 0; f < 100; ++f) flocks.push_back(bench::flockSigla(f));
    for (const std::string& g : flocks)
        for (int anno = primero; anno <= ultimo; ++anno) {
            area->append();
            area->putString("GANADERO", g);
            area->putNumber("ANNO", anno);
            area->putNumber("LECHE", 250 + (anno % 7) * 10 + int(g[0]) % 13);
            area->putNumber("PROLLECHE", 1.4 + (anno % 5) * 0.05);
            area->putNumber("PROLCARNE", 1.3 + (anno % 3) * 0.05);
            area->commit();
        }
}

void step(const char* name, const std::function<QString()>& run)
{
    for (int i = 1; i <= 2; ++i) {
        const auto t0 = Clock::now();
        const QString what = run();
        std::printf("%s, run %d: %.3f s (%s)\n", name, i, seconds(Clock::now() - t0), qPrintable(what));
        std::fflush(stdout);
    }
}

QString paginas(const bench::KeepPreview& ui)
{
    return ui.doc ? QString::number(ui.doc->pageCount()) + QStringLiteral(" pages") : QStringLiteral("nothing printed");
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_prodlistados <carpeta>")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const std::string folder = argv[1];
    const bench::FolderSpec spec;
    if (!fs::exists(fs::path(folder) / "Genealo.dat")) {
        const auto start = Clock::now();
        bench::layOutServerFolder(folder, spec);
        std::printf("server folder laid out: %.1f s\n", seconds(Clock::now() - start));
    }
    addUltimoCtrl(folder);
    if (!fs::exists(fs::path(folder) / "RControl.dbf")) fs::copy_file(folder + "/RControl.dat", folder + "/RControl.dbf");
    resEstad(folder, spec.lastYear - spec.seasons + 1, spec.lastYear);

    QDir::setCurrent(QString::fromStdString(folder));
    kit::IniFile::write(QDir::current().filePath(QStringLiteral("Velmor.ini")), "Insemina", "PathZolta",
                        QString::fromStdString(folder));
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    setZtPrnOpenFiles(false);
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    // The association's editions.
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    {
        TFrmProdLst form;
        form.initializeOnce();
        form.oMostrar->setCurrentIndex(2);
        step("Listado de producciones, todas las ganaderias, Todas, detallado", [&] {
            ui.doc.reset();
            form.Imprimir(false);
            return paginas(ui);
        });
        form.oTipo->setCurrentIndex(2);
        step("Listado de producciones, todas las ganaderias, Todas, solo oveja", [&] {
            ui.doc.reset();
            form.Imprimir(false);
            return paginas(ui);
        });
        form.oTipo->setCurrentIndex(0);
        form.oGanaderia->setText(QStringLiteral("AA"));
        step("Listado de producciones, ganaderia AA, Todas, detallado", [&] {
            ui.doc.reset();
            form.Imprimir(false);
            return paginas(ui);
        });
    }
    {
        TFrmCarneLstProd form;
        form.initializeOnce();
        step("Listado de producciones carne, todas las ganaderias", [&] {
            ui.doc.reset();
            form.Imprimir(false);
            return paginas(ui);
        });
    }
    {
        TFrmServerEstadistica form;
        form.initializeOnce();
        form.oGanaderia->setText(QStringLiteral("AA"));
        step("Estadistica del servidor, ganaderia AA", [&] {
            QString puntos;
            msgs.expectDialog("TFrmGrafico").handle([&](QDialog& d) {
                puntos = QString::number(static_cast<TFrmGrafico&>(d).aRotulosX.size()) + QStringLiteral(" points");
                return 1;
            });
            form.Imprimir(false);
            return puntos;
        });
    }

    // The farm of flock AA.
    kit::AppData().set(QStringLiteral("cTipoServer"), QString());
    {
        TFrmProdMedias form;
        form.initializeOnce();
        form.oAnno->setText(QString::number(spec.lastYear - 1));
        step("Medias de produccion, ganaderia AA", [&] {
            ui.doc.reset();
            form.Imprimir(false);
            return paginas(ui);
        });
    }
    {
        TFrmProdMediasGraf form;
        form.initializeOnce();
        form.oAnno->setText(QString::number(spec.lastYear));
        step("Evolucion medias produccion, ganaderia AA", [&] {
            QString litros;
            msgs.expectDialog("TFrmGrafico").handle([&](QDialog& d) {
                for (double v : static_cast<TFrmGrafico&>(d).aSeries.at(0)) litros += QString::number(v) + QLatin1Char(' ');
                return 1;
            });
            form.Imprimir(false);
            return litros.trimmed();
        });
    }
    setZtPrnUi(nullptr);
    return 0;
}
