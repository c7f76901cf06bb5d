// The readings import of a farm: a third each of lambings, coverings and treatments read by the
// handheld reader, distributed by kind and imported into a farm of 3,000 ewes with ten seasons
// of records, offscreen. Every record is checked by seeks (transponder, registers, the ewe's
// lambings and coverings, lamb numbers, repeated treatments).
//
//   bench_readings <folder> [readings...]      (default: 10000 20000)

#include "usage.h"
#include "flockfolder.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessages.h"
#include "kit/Settings.h"
#include "reader/ImportMt.h"
#include "shell/Areas.h"
#include "shell/FileDat.h"
#include "shell/TablaMac.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The transponders of the farm's ewes.
std::vector<std::string> eweBolos()
{
    std::vector<std::string> bolos;
    // Opens the register read-only through the farm's data path and keeps only females (Sexo "H")
    // whose Bolo is not all blanks.
    auto genealo = xbase::WorkArea::open(shell::dataFilePath(FILEDAT("GENEALO")), {true, true, ""});
    for (genealo->goTop(); !genealo->eof(); genealo->skip()) {
        const std::string bolo = genealo->getString("Bolo");
        if (genealo->getString("Sexo") == "H" && bolo.find_first_not_of(' ') != std::string::npos)
            bolos.push_back(bolo);
    }
    return bolos;
}

void run(const std::string& folder, int readings)
{
    // Each run after the first starts with the current folder inside `folder`, so the process
    // leaves it before the folder is deleted.
    QDir::setCurrent(QStringLiteral("/"));
    // Each size gets a freshly laid out farm, so readings imported by an earlier run do not add to
    // the seeks and records of this one.
    fs::remove_all(folder);
    auto start = std::chrono::steady_clock::now();
    bench::FolderSpec spec;
    spec.flocks = 1;
    spec.ewes = 3000;
    spec.seasons = 10;
    bench::layOutFarmFolder(folder, 0, spec);
    QDir::setCurrent(QString::fromStdString(folder));
    // Clears settings kept from the previous run before the farm's own are set.
    kit::AppData().clear();
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("2"));
    SAVECNFPRG(QStringLiteral("NumProv"), QStringLiteral("2"));
    // Holds kTablaMacPlaces empty places; only the first gets a code.
    QStringList places(shell::kTablaMacPlaces, QString());
    places[0] = QStringLiteral("AAAA900001");
    shell::writeTablaMac(places);
    fs::create_directories(folder + "/DATOS/TMP");
    {
        QFile tablas(QStringLiteral("DATOS/TABLAS.TXT"));
        tablas.open(QIODevice::WriteOnly);
        // Defines treatment code 01, which every treatment line below uses, so treatments resolve
        // against the table.
        tablas.write("[T500|01|VACUNA]\r\n[T500|99|Lectura]\r\n");
    }
    const std::vector<std::string> bolos = eweBolos();
    std::printf("farm folder: %zu ewes with transponder: %.1f s\n", bolos.size(),
                seconds(std::chrono::steady_clock::now() - start));

    // Dates of the last days, so that no old date is asked about.
    const xbase::Date today = kit::today();
    QFile file(QStringLiteral("DATOS/TMP/lector.TXT"));
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < readings; ++i) {
        // Each ewe gets three consecutive readings, one of each kind, wrapping past the last ewe:
        // i = 7 gives bolos[2] and, as 7 % 3 is 1, a covering.
        const std::string bolo = bolos[size_t(i / 3) % bolos.size()];
        // Dates run back over the last 20 days (i % 20), each turned into the yyyymmdd text of
        // dtos.
        const std::string date = QString::fromStdString(today.addDays(-(i % 20)).dtos()).toStdString();
        // Reorders the yyyymmdd text into the ddmmyyyy form the reader lines carry.
        const std::string ddmmyyyy = date.substr(6, 2) + date.substr(4, 2) + date.substr(0, 4);
        std::string line;
        switch (i % 3) {
        // The lamb number stays within 1000 to 9999: i = 30 gives 1000 + 10 % 9000 = 1010.
        case 0: line = "[P|" + bolo + "|" + ddmmyyyy + "|08:00|" + std::to_string(1000 + i / 3 % 9000) + "|1]"; break;
        case 1: line = "[C|" + bolo + "|" + ddmmyyyy + "|08:00|01|02||]"; break;
        default: line = "[T|" + bolo + "|" + ddmmyyyy + "|08:00|01]"; break;
        }
        line += "\r\n";
        file.write(line.data(), qint64(line.size()));
    }
    file.close();

    kit::ScriptedMessages msgs;
    // Unscripted messages do not fail the run; their texts are still recorded for the report
    // below.
    msgs.setFailureHandler([](const std::string&, const char*, int) {});
    start = std::chrono::steady_clock::now();
    IMPORTARMOVITAG();
    const double took = seconds(std::chrono::steady_clock::now() - start);
    std::printf("import of %d readings: %.2f s\n", readings, took);
    // Prints each notice the import raised, such as rejected or repeated readings.
    for (const QString& t : msgs.texts("MSGAVISO"))
        std::printf("  %s\n", t.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_readings <carpeta> [lecturas ...]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const std::string folder = argv[1];
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    // Without sizes, two runs compare 10,000 and 20,000 readings.
    if (sizes.empty()) sizes = {10000, 20000};
    for (int n : sizes) run(folder, n);
    return 0;
}
