// The lambing processes that correct records from the registers, over a synthetic association
// laid out afresh (the replacement writes the lambing table): the replacement from the
// register of one flock and then of every flock, the lists of unconfirmed sires and of mothers
// under another flock for ten seasons, and the duplicate definitive numbers of every flock.
// Prints each step's time and what it found, and at the end the peak memory of the process.
//
//   bench_nacproc <folder to lay out> [flocks ewes seasons]
//
// The defaults are 100 flocks of 300 ewes over ten seasons.

#include "usage.h"
#include "checks/FrmNacProcCodMadres.h"
#include "checks/FrmNacProcNumDefDuplicado.h"
#include "checks/FrmNacProcPadresMN.h"
#include "checks/FrmNacProcReposicion.h"
#include "flockfolder.h"
#include "server_edition.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/PageCanvas.h"
#include "kit/ScriptedMessages.h"
#include "shell/Wiring.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct NoPreview : ZtPrnUi {
    int pages = 0;
    void error(const QString&) override {}
    void printingOpen(const QString&, const QString&) override {}
    void printingPage(int) override {}
    bool printingCancelled() override { return false; }
    void printingClose() override {}
    void showPreview(std::shared_ptr<kit::PageDoc> d) override { pages = d ? d->pageCount() : 0; }
};

long peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

template <class Form>
std::unique_ptr<Form> abre(const QString& desde, const QString& hasta, const QString& ganaderia)
{
    auto form = std::make_unique<Form>();
    form->show();
    QCoreApplication::processEvents();
    if (form->oDesde) form->oDesde->setText(desde);
    if (form->oHasta) form->oHasta->setText(hasta);
    form->oGanaderia->setText(ganaderia);
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (bench::lacksArguments(argc, 1, "bench_nacproc <carpeta> [ganaderías ovejas temporadas]")) return 2;
    const bench::FolderSpec spec = bench::specOf(argc, argv);
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QDir(folder).removeRecursively();
    auto start = Clock::now();
    const bench::FolderCounts counts = bench::freshServerFolder(folder, spec);
    std::printf("%-36s %6.2f s (%u lambs)\n", "layout", seconds(Clock::now() - start), bench::recordsOf(counts, "nacimien.dat"));
    bench::dairyServerEdition(folder, QStringLiteral("AA"));
    NoPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {}); // boxes are answered by default

    const QString desde = kit::dateToText(xbase::Date::fromYmd(spec.lastYear - spec.seasons + 1, 1, 1));
    const QString hasta = kit::dateToText(xbase::Date::fromYmd(spec.lastYear, 12, 31));
    const QString flock = QString::fromStdString(bench::flockSigla(1));
    {
        auto form = abre<TFrmNacProcReposicion>(desde, hasta, flock);
        form->oOmitirPadre->setChecked(true);
        for (const QString& gan : {flock, QString()}) {
            form->oGanaderia->setText(gan);
            start = Clock::now();
            form->AceptarClick();
            std::printf("%-36s %6.2f s: %zu changes, %zu errors\n",
                        gan.isEmpty() ? "replacement, every flock" : "replacement, one flock",
                        seconds(Clock::now() - start), form->aLog.size(), form->aErr.size());
            std::fflush(stdout);
        }
    }
    {
        auto form = abre<TFrmNacProcPadresMN>(desde, hasta, QString());
        form->dIni = kit::textToDate(desde);
        form->dFin = kit::textToDate(hasta);
        start = Clock::now();
        form->GetDatos();
        std::printf("%-36s %6.2f s: %zu rows\n", "unconfirmed sires, GetDatos", seconds(Clock::now() - start),
                    form->aDatos.size());
    }
    {
        auto form = abre<TFrmNacProcCodMadres>(desde, hasta, QString());
        form->dIni = kit::textToDate(desde);
        form->dFin = kit::textToDate(hasta);
        start = Clock::now();
        form->GetDatos();
        std::printf("%-36s %6.2f s: %zu rows\n", "mothers in another flock, GetDatos", seconds(Clock::now() - start),
                    form->aDatos.size());
    }
    {
        auto form = abre<TFrmNacProcNumDefDuplicado>(QString(), QString(), QString());
        start = Clock::now();
        form->AceptarClick(); // the detail window is not shown here: the script refuses it
        std::printf("%-36s %6.2f s\n", "duplicate numbers, every flock", seconds(Clock::now() - start));
    }
    // What the boxes said, once each: a step that found nothing tells why here.
    QStringList dichos;
    for (const auto& r : msgs.records())
        if (r.kind == kit::ScriptedMessages::Kind::Box && !dichos.contains(r.text)) dichos << r.text;
    for (const QString& t : dichos) std::printf("message: %s\n", qPrintable(t));
    std::printf("peak memory: %ld MB\n", peakMb());
    setZtPrnUi(nullptr);
    return 0;
}
