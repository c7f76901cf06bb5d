// The treatments listing and the parlour milk-control file listing over the synthetic
// association's server folder, offscreen, each to its last preview page.
//
// Treatments (a dairy server edition): one year of every flock's treatments, in date order and
// detailed, with the Maedi filter, run three times in one dialog (the first builds the
// temporary orders on the treatments and registers, the others find them built); the same in
// the order of the official ear tag; then one flock with one of its holdings. Milk control (a
// farm on the same tables): a parlour file of 30,000 readings whose transponders are the
// genealogies', one in ten unknown, listed in code order. Prints each run's time, its lines and
// pages, and whether it built the treatments' temporary order.
//
//   bench_tratamientos <server folder> [year]
//
// The folder is laid out when it has no Genealo.dat (100 flocks x 300 ewes x 10 seasons).

#include "keep_preview.h"
#include "reports/production/FrmLstMadCtrlLechero.h"
#include "reports/production/FrmLstTrat.h"
#include "printing/VelmorPrn.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessages.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include "server_edition.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// 30,000 readings "transponder|ddmmyyyy|1|cc" of the genealogies' transponders, one in ten
// unknown; false when the file cannot be written.
bool escribeFichero(const QString& fichero)
{
    auto gen = xbase::WorkArea::open("Genealo.dat", {true, true, "GENEALO"});
    QFile f(fichero);
    if (!f.open(QIODevice::WriteOnly)) return false;
    int n = 0;
    for (gen->goTop(); n < 30000; gen->skip()) {
        if (gen->eof()) gen->goTop();
        const std::string bolo = gen->getString("Bolo");
        if (bolo.find_first_not_of(' ') == std::string::npos) continue;
        const QByteArray b = n % 10 == 9 ? QByteArray("0724089") + QByteArray::number(n).rightJustified(9, '0')
                                         : QByteArray::fromStdString(bolo);
        f.write(b + "|15032025|1|" + QByteArray::number(500 + n % 2000) + "\n");
        ++n;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const QString folder = bench::serverFolder(argc, argv, "bench_tratamientos <carpeta del servidor> [año]");
    if (folder.isEmpty()) return 2;
    const int anno = argc > 2 ? std::atoi(argv[2]) : 2025;

    bench::dairyServerEdition(folder, QStringLiteral("AA"));
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    auto runs = [&](reports::ReportDialog& form, const QString& what, int veces, const std::function<size_t()>& lines) {
        for (int run = 1; run <= veces; ++run) {
            ui.doc.reset();
            msgs.clearRecords();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("%s, run %d: %zu lines, %d pages, %s: %.2f s\n", what.toUtf8().constData(), run, lines(),
                        ui.doc ? ui.doc->pageCount() : 0, msgs.texts("AVISO").contains(QStringLiteral("Ordenando tratamientos")) ? "tag built" : "no tag built", t);
            std::fflush(stdout);
        }
    };
    {
        TFrmLstTrat form;
        form.show();
        QApplication::setActiveWindow(&form);
        form.oDesde->setText(QStringLiteral("01/01/%1").arg(anno % 100, 2, 10, QLatin1Char('0')));
        form.oHasta->setText(QStringLiteral("31/12/%1").arg(anno % 100, 2, 10, QLatin1Char('0')));
        form.oTipo->setCurrentIndex(1);
        form.oMaedi->setCurrentIndex(1);
        const QString year = QString::number(anno);
        auto filas = [&] { return form.aFilas.size(); };
        runs(form, QStringLiteral("treatments %1, every flock, by date, detailed, with Maedi").arg(year), 3, filas);
        form.oOrden->setCurrentIndex(TFrmLstTrat::PorCrotalJunta);
        runs(form, QStringLiteral("treatments %1, every flock, by official ear tag, with Maedi").arg(year), 2, filas);
        form.oOrden->setCurrentIndex(TFrmLstTrat::PorTratamiento);
        form.oMaedi->setCurrentIndex(0);
        form.oGanaderia->setText(QStringLiteral("AB"));
        form.ShowCea();
        if (form.oCea->count() > 1) form.oCea->setCurrentIndex(1);
        runs(form, QStringLiteral("treatments %1, flock AB, holding %2").arg(year, form.oCea->currentText()), 2, filas);
        form.done(2);
    }
    kit::AppData().set("cTipoServer", QVariant());
    prnEntorno().lServer = false;
    {
        const QString fichero = QDir::temp().filePath(QStringLiteral("bench_tratamientos_leche.seg"));
        if (!escribeFichero(fichero)) {
            std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(fichero));
            return 1;
        }
        TFrmLstMadCtrlLechero form;
        form.show();
        form.oFichero->setText(fichero);
        runs(form, QStringLiteral("parlour file of 30000 readings, by code"), 2, [&] { return form.aLecturas.size(); });
        form.done(2);
        QFile::remove(fichero);
    }
    for (const QString& e : ui.errors) std::printf("message: %s\n", e.toUtf8().constData());
    setZtPrnUi(nullptr);
    return 0;
}
