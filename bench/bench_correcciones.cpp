// The batch corrections over a synthetic association laid out afresh (they write the
// lambing, covering and treatment tables): the code change of one ewe, the normalisation of
// every lambing and treatment, the reversal of the codes of 3,000 animals moved into flock PT,
// and the duplicate provisional numbers of every flock. Prints each step's time and what it
// changed or found, and at the end the peak memory of the process.
//
//   bench_correcciones <folder to lay out> [flocks ewes seasons]
//
// The defaults are 100 flocks of 300 ewes over ten seasons.

#include "usage.h"
#include "checks/FrmHerDesasignarPadres.h"
#include "checks/FrmNacProcDuplicados.h"
#include "checks/FrmVarCambiarCodigo.h"
#include "checks/FrmVarCnfNormalizar.h"
#include "common/Helpers.h"
#include "flockfolder.h"
#include "server_edition.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessages.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

long peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

std::unique_ptr<xbase::WorkArea> tabla(const char* dat, const char* ind)
{
    auto a = xbase::WorkArea::open(dat, {false, false, ""});
    if (ind) a->openIndex(ind);
    return a;
}

// Every record of the table whose field holds one of the codes gets it as "PT" + the code from
// its third character: the animals moved into flock PT.
void muevePT(const char* dat, const char* ind, const char* campo, const std::set<std::string>& codigos)
{
    auto a = tabla(dat, ind);
    const int f = a->fieldIndexOrThrow(campo);
    for (uint32_t r = 1; r <= a->recCount(); ++r) {
        a->goTo(r);
        const std::string c = a->getString(f);
        if (codigos.count(c)) a->putString(f, "PT" + c.substr(2));
    }
    a->commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (bench::lacksArguments(argc, 1, "bench_correcciones <carpeta> [ganaderías ovejas temporadas]")) return 2;
    const bench::FolderSpec spec = bench::specOf(argc, argv);
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QDir(folder).removeRecursively();
    auto start = Clock::now();
    const bench::FolderCounts counts = bench::freshServerFolder(folder, spec);
    std::printf("%-36s %6.2f s (%u lambs, %u treatments)\n", "layout", seconds(Clock::now() - start),
                bench::recordsOf(counts, "nacimien.dat"), bench::recordsOf(counts, "tratamie.dat"));
    bench::dairyServerEdition(folder, QStringLiteral("AA"));
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {}); // boxes are answered by default

    // The ewe of the middle lambing, taken out of the registers: a code to correct.
    std::string ewe;
    {
        auto partos = tabla("nacimien.dat", nullptr);
        partos->goTo(partos->recCount() / 2);
        ewe = partos->getString("Madre");
        for (auto [dat, ind, campo] : {std::tuple{"genealo.dat", "genealo.ind", "Identific"},
                                       std::tuple{"Fundacio.dat", "Fundacio.ind", "Codigo"},
                                       std::tuple{"Bajas.dat", "Bajas.ind", "Identific"}}) {
            auto r = tabla(dat, ind);
            r->setOrder(1);
            if (r->seek(ewe)) r->deleteRecord();
            r->commit();
        }
    }
    {
        TFrmVarCambiarCodigo form;
        form.show();
        QCoreApplication::processEvents();
        form.oDesde->setText(QString::fromStdString(ewe));
        form.oHasta->setText(QStringLiteral("ZZZZ999999"));
        start = Clock::now();
        form.AceptarClick();
        std::printf("%-36s %6.2f s: %d coverings, %d lambings, %d treatments\n", "code change, one ewe",
                    seconds(Clock::now() - start), form.nCub, form.nPartos, form.nTrat);
        std::fflush(stdout);
    }
    {
        auto* form = new TFrmVarCnfNormalizar();
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        QCoreApplication::processEvents();
        start = Clock::now();
        form->AceptarClick();
        std::printf("%-36s %6.2f s: %d lambings, %d treatments\n", "normalisation, every record",
                    seconds(Clock::now() - start), form->nPartos, form->nTrat);
        std::fflush(stdout);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        // 3,000 ewes of the lambings, born in their flock, moved to PT: their records under
        // the PT code, each with a transponder that entered PT in the middle season.
        std::set<std::string> movidas;
        {
            auto partos = tabla("nacimien.dat", "nacimien.ind");
            partos->setOrder("Madre");
            for (partos->goTop(); !partos->eof() && movidas.size() < 3000; partos->skip()) {
                const std::string m = partos->getString("Madre");
                if (m.size() >= 4 && m.compare(0, 2, m, 2, 2) == 0) movidas.insert(m);
            }
        }
        muevePT("Tratamie.dat", "Tratamie.ind", "Ident", movidas);
        muevePT("Cubricio.dat", "Cubricio.Ind", "Madre", movidas);
        muevePT("nacimien.dat", "nacimien.ind", "Madre", movidas);
        const xbase::Date entrada = xbase::Date::fromYmd(spec.lastYear - spec.seasons / 2, 6, 1);
        auto bolos = tabla("Bolos.dat", "Bolos.ind");
        auto trazas = tabla("CmTrazas.dat", "CmTrazas.ind");
        int n = 0;
        for (const std::string& m : movidas) {
            const std::string bolo = QStringLiteral("72409900%1").arg(++n, 8, 10, QLatin1Char('0')).toStdString();
            bolos->append();
            bolos->putString("Identific", "PT" + m.substr(2));
            bolos->putString("Bolo", bolo);
            trazas->append();
            trazas->putString("Bolo", bolo);
            trazas->putString("Centro", "PT CEBADERO");
            trazas->putDate("Entrada", entrada);
        }
        bolos->commit();
        trazas->commit();
        bolos.reset();
        trazas.reset();
        TFrmHerDesasignarPadres form;
        form.show();
        QCoreApplication::processEvents();
        start = Clock::now();
        form.AceptarClick();
        std::printf("%-36s %6.2f s: %zu animals, %d treatments, %d coverings, %d lambings\n", "PT reversal, 3000 animals",
                    seconds(Clock::now() - start), form.aFechas.size(), form.nTrat, form.nCub, form.nPartos);
        std::fflush(stdout);
    }
    {
        auto* form = new TFrmNacProcDuplicados();
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        QCoreApplication::processEvents();
        start = Clock::now();
        form->Busca(QString());
        std::printf("%-36s %6.2f s: %zu rows\n", "duplicate provisional numbers, all", seconds(Clock::now() - start),
                    form->aDatos.size());
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // What the boxes said, once each.
    QStringList dichos;
    for (const auto& r : msgs.records())
        if (r.kind != kit::ScriptedMessages::Kind::Progress && !r.text.isEmpty() && !dichos.contains(r.text)) dichos << r.text;
    for (const QString& t : dichos) std::printf("message: %s\n", qPrintable(t));
    std::printf("peak memory: %ld MB\n", peakMb());
    return 0;
}
