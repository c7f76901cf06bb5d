// The identification and health listings over bench/flockgen's folders, offscreen, each run
// twice to its last page. On one farm's tables (flockgen's farm folder of the flock when it is
// given, else the server folder read as the farm's; crossbreeding on): codes and transponders
// in each of its three orders, animals without transponder and without ear tag, the
// sanitation list, the Maedi list and the Maedi evolution. On the server folder: the animals
// with more than one transponder over every flock's equivalences (the temporary tag on the
// animal code built in the first run) and, as the association's dairy server, an inventory of
// 3,000 identifications from the flock's first animal on (a workbook the run writes): the
// first run reads it, builds the tag on the last ten characters of every flock's Bolos.dat and
// seeks each row; the second, another type of report, reuses the rows.
//
//   bench_identificacion <server folder> [flock code, AA when none] [farm folder]
//
// Lay the folders out first:
//
//   build/bench/flockgen /tmp/velmor-server 100 430 10
//   build/bench/flockgen --farm /tmp/velmor-farm 0 100 430 10

#include "usage.h"
#include "keep_preview.h"
#include "common/Helpers.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtExcel.h"
#include "printing/ZtPrnUi.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "kit/MessageService.h"
#include "kit/PageCanvas.h"
#include "kit/SilentMessages.h"
#include "reports/herdbook/FrmGenBol.h"
#include "reports/herdbook/FrmGenBolMaedi.h"
#include "reports/herdbook/FrmGenInventario.h"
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

// Every box gets its safe answer (an inventory's error lines are not looked at); nothing is
// drawn.
class Silent : public kit::MessageService {
public:
    QStringList said;
    int showBox(const kit::BoxSpec& spec) override
    {
        said << spec.text();
        return spec.safeResult();
    }
    void showPairs(const kit::PairListSpec&) override {}
    std::unique_ptr<kit::Notice> openNotice(const QString&, const QString&, const QString&) override
    {
        return std::make_unique<kit::SilentNotice>();
    }
    std::unique_ptr<kit::Progress> openProgress(const kit::ProgressSpec&) override
    {
        return std::make_unique<kit::SilentProgress>();
    }
    int execDialog(QDialog&, const QString&) override { return QDialog::Rejected; }
};

// A workbook of the last ten characters of `n` transponders of the server's Bolos.dat from the
// flock's first animal on, under the head "Identificación".
QString inventario(const QString& dir, const std::string& sigla, int n)
{
    auto bolos = xbase::WorkArea::open(xbase::resolvePath("Bolos.dat"), {true, true, {}});
    bolos->openIndex(xbase::resolvePath("Bolos.ind"));
    bolos->setOrder("Identific");
    std::vector<PrnValues> filas{{QStringLiteral("Identificación")}};
    for (bolos->seek(sigla, true); !bolos->eof() && int(filas.size()) <= n; bolos->skip())
        filas.push_back({QString::fromStdString(bolos->getString("Bolo")).trimmed().right(10)});
    TZtExcel excel;
    excel.New();
    excel.Datos(QStringLiteral("A1"), filas);
    const QString file = dir + QStringLiteral("/inventario.xlsx");
    if (!excel.Graba(file)) return {};
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (bench::lacksArguments(argc, 1, "bench_identificacion <carpeta del servidor> [ganadería] [carpeta de la granja]")) return 2;
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString farm = argc > 3 ? QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath() : folder;
    for (const QString& f : {folder, farm})
        if (!QFileInfo(f).isDir()) {
            std::fprintf(stderr, "no existe la carpeta %s\n", f.toLocal8Bit().constData());
            return 2;
        }
    QDir::setCurrent(farm);
    const QString sigla = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("AA");
    kit::AppData().set("cSigla", sigla);
    kit::AppData().set("lCruce", true);
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    Silent msgs;
    kit::MessageServiceGuard guard(msgs);

    auto timed = [&](reports::ReportDialog& form, const QString& step) {
        for (int run = 1; run <= 2; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("%s, run %d: %d pages: %.3f s\n", step.toUtf8().constData(), run, ui.doc ? ui.doc->pageCount() : 0, t);
        }
    };
    {
        TFrmGenBolLst form;
        form.show();
        for (int orden = 0; orden < 3; ++orden) {
            form.oOrden->setCurrentIndex(orden);
            timed(form, "transponders of " + sigla + " by " + form.oOrden->currentText());
        }
        form.done(2);
    }
    {
        TFrmGenBolSin form;
        form.show();
        timed(form, "without transponder of " + sigla);
        form.done(2);
    }
    {
        TFrmGenBolSinCrotal form;
        form.show();
        timed(form, "without ear tag of " + sigla);
        form.done(2);
    }
    {
        TFrmGenBolSan form;
        form.show();
        timed(form, "sanitation list of " + sigla);
        form.done(2);
    }
    {
        TFrmGenBolMaedi form;
        form.show();
        timed(form, "Maedi list of " + sigla);
        form.done(2);
    }
    {
        TFrmGenBolEvol form;
        timed(form, "Maedi evolution of " + sigla);
    }
    QDir::setCurrent(folder);
    {
        TFrmGenBolDupl form;
        form.show();
        timed(form, QStringLiteral("several transponders, every flock"));
        form.done(2);
    }
    {
        // The association's dairy server on the folder.
        kit::IniFile::write(QDir::current().filePath("Velmor.ini"), "Insemina", "PathZolta", folder);
        kit::AppData().set("cTipoServer", "L");
        prnEntorno().lServer = true;
        QTemporaryDir dir;
        const QString file = inventario(dir.path(), sigla.toStdString(), 3000);
        TFrmGenInventario form;
        form.show();
        form.oGanaderia->setText(sigla);
        form.oFichero->setText(file);
        for (int run = 1; run <= 2; ++run) {
            form.oTipo->setCurrentIndex(run == 1 ? 0 : 2);
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("inventory of %d identifications of %s (%s), run %d: %d pages: %.3f s\n", form.nLeidas + form.nDeBaja +
                        form.nDesconocidas + form.nLeidasOtras, sigla.toUtf8().constData(), form.oTipo->currentText().toUtf8().constData(), run,
                        ui.doc ? ui.doc->pageCount() : 0, t);
        }
        form.done(2);
        prnEntorno().lServer = false;
    }
    // A list with nothing to print says so: shown, not a failure.
    for (const QString& e : ui.errors) std::printf("message: %s\n", e.toUtf8().constData());
    for (const QString& s : msgs.said) std::printf("box: %s\n", s.toUtf8().constData());
    setZtPrnUi(nullptr);
    return 0;
}
