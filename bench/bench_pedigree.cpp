// The two drawn outputs of the genealogy menu. The pedigree tree of an animal with ten full
// generations of ancestors (2,047 animals, a pedigree the benchmark writes into a farm folder of
// its own), built and paginated; then the age chart of the association's server folder of
// bench/flockgen, every flock and then only the dairy flocks, the chart caught as it opens.
// Each run three times.
//
//   bench_pedigree <server folder>
//
// Lay the folder out first:
//
//   build/bench/flockgen /tmp/velmor-server 100 430 10

#include "usage.h"
#include "keep_preview.h"
#include "flockfolder.h"

#include "common/Codigos.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "kit/PageCanvas.h"
#include "kit/ScriptedMessages.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "reports/base/FrmGraficoParidera.h"
#include "reports/herdbook/FrmGenArbol.h"
#include "reports/herdbook/FrmGenLstGraficoEdad.h"
#include "shell/Wiring.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Animal k of a full pedigree: its sire is 2k, its dam 2k + 1.
std::string codigo(int k) { return QStringLiteral("ZZZZ%1").arg(k, 6, 10, QLatin1Char('0')).toStdString(); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (bench::lacksArguments(argc, 1, "bench_pedigree <carpeta del servidor>")) return 2;
    const QString server = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QDir(server).exists()) {
        std::fprintf(stderr, "no existe la carpeta %s\n", argv[1]);
        return 2;
    }
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    bool ok = true;

    // The tree, in a farm folder of its own.
    QTemporaryDir farm;
    bench::layOutFarmFolder(farm.path().toStdString(), 0, {1, 10, 1, 2026, 7});
    QDir::setCurrent(farm.path());
    kit::AppData().set("cSigla", "AA");
    constexpr int kAnimales = 2047;
    {
        auto genealo = xbase::WorkArea::open(xbase::resolvePath("Genealo.dat"), {true, false, {}});
        genealo->openIndex(xbase::resolvePath("Genealo.ind"));
        for (int k = 1; k <= kAnimales; ++k) {
            if (!genealo->append()) return 1;
            genealo->putString("Identific", codigo(k));
            genealo->putString("Sexo", k % 2 == 0 ? "M" : "H");
            if (2 * k <= kAnimales) {
                genealo->putString("Padre", codigo(2 * k));
                genealo->putString("Madre", codigo(2 * k + 1));
            }
            genealo->commit();
        }
    }
    {
        TFrmGenArbol form;
        form.show();
        form.oOveja->setText(QString::fromStdString(codigo(1)));
        for (int run = 1; run <= 3; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            int lineas = 0;
            if (ui.doc)
                for (int p = 0; p < ui.doc->pageCount(); ++p)
                    for (const kit::PageOp& op : ui.doc->page(p))
                        if (op.kind == kit::PageOp::Text && op.text.endsWith(QStringLiteral("  "))) ++lineas;
            std::printf("pedigree tree, 10 generations (%d animals), run %d: %d lines, %d pages: %.3f s\n", kAnimales, run,
                        lineas, ui.doc ? ui.doc->pageCount() : 0, t);
            ok = ok && lineas == kAnimales;
        }
        form.done(2);
    }

    // The age chart over the association's folder.
    QDir::setCurrent(server);
    kit::IniFile::write(QDir::current().filePath("Velmor.ini"), "Insemina", "PathZolta", server);
    kit::AppData().set("cTipoServer", "L");
    prnEntorno().lServer = true;
    {
        TFrmGenLstGraficoEdad form;
        form.show();
        for (const QString& produccion : {QString(), QStringLiteral("Leche")}) {
            form.oProduccion->setCurrentText(produccion);
            for (int run = 1; run <= 3; ++run) {
                double animales = 0;
                msgs.expectDialog("TFrmGraficoParidera").handle([&](QDialog& d) {
                    for (double n : static_cast<TFrmGraficoParidera&>(d).aSeries.at(0)) animales += n;
                    return 1;
                });
                const auto start = Clock::now();
                form.Imprimir(false);
                const double t = seconds(Clock::now() - start);
                std::printf("age chart, %s, run %d: %.0f animals: %.3f s\n",
                            produccion.isEmpty() ? "every flock" : "dairy flocks", run, animales, t);
                ok = ok && animales > 0;
            }
        }
        form.done(2);
    }
    for (const QString& e : ui.errors) std::printf("message: %s\n", e.toUtf8().constData());
    setZtPrnUi(nullptr);
    return ok && ui.errors.isEmpty() ? 0 : 1;
}
