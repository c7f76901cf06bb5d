// One flock's association package merged into a whole association's tables: the production,
// milk-recording and covering records of the package looked up in the folder's tables by their
// first tag and overwritten or appended, as the package import does it, offscreen.
//
//   bench_import <folder> [lactations] [controls] [coverings]
//
// The folder is laid out first by the flock generator (100 flocks, bench/flockfolder.h) and is
// the working folder. The package lies unpacked in its "paquete" folder: half of its records
// are lactations, controls and coverings of flock "AC" already in the folder (rewritten), the
// other half new ones of the same ewes in 2027 (appended), with the flock's genealogies.

#include "usage.h"
#include "exchange/UpdateDatosGan.h"
#include "flockfolder.h"
#include "kit/AppData.h"
#include "kit/ScriptedMessages.h"
#include "shell/Areas.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string folder;
uint32_t lactations = 3000;
uint32_t controls = 3000;
uint32_t coverings = 1000;
const std::string kFlock = "AC";

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::unique_ptr<xbase::WorkArea> create(const std::string& path, const std::vector<CampoDef>& structure)
{
    fs::remove(path);
    xbase::WorkArea::create(path, shell::fieldDefs(structure));
    return xbase::WorkArea::open(path, {false, false, ""});
}

std::unique_ptr<xbase::WorkArea> openFolderTable(const char* key)
{
    return xbase::WorkArea::open(shell::dataFilePath(FILEDAT(key)), {true, true, ""});
}

uint32_t records(const char* key) { return openFolderTable(key)->recCount(); }

// `wanted` records of the package for the table of `key`: the first half copied from the flock's
// records in the folder (with `changed` set), the rest the same animals on a date of 2027.
void packageTable(const char* key, const std::vector<CampoDef>& structure, const std::string& path,
                  const char* animal, const char* date, const char* changed, uint32_t wanted)
{
    auto source = openFolderTable(key);
    auto out = create(path, structure);
    std::vector<std::string> animals;
    for (source->goTop(); !source->eof() && animals.size() < wanted / 2; source->skip()) {
        const std::string a = source->getString(animal);
        if (a.rfind(kFlock, 0) != 0) continue;
        animals.push_back(a);
        out->append();
        for (const CampoDef& f : structure)
            if (source->fieldIndex(f.name) >= 0) out->put(f.name, source->get(f.name));
        if (changed) out->putNumber(changed, 123);
        out->commit();
    }
    for (uint32_t i = 0; out->recCount() < wanted && !animals.empty(); ++i) {
        out->append();
        out->putString(animal, animals[i % animals.size()]);
        out->putDate(date, xbase::Date::fromYmd(2027, 1 + int(i / animals.size()) % 12, 1 + int(i % 28)));
        if (changed) out->putNumber(changed, 77);
        out->commit();
    }
}

void genealogies(const std::string& path)
{
    auto source = openFolderTable("GENEALO");
    auto out = create(path, ESTRUCTURAASOCIACION("GENEALO"));
    for (source->goTop(); !source->eof(); source->skip()) {
        if (source->getString("Identific").rfind(kFlock, 0) != 0) continue;
        out->append();
        for (const CampoDef& f : ESTRUCTURAASOCIACION("GENEALO")) out->put(f.name, source->get(f.name));
        out->commit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_import <carpeta> [lactaciones] [controles] [cubriciones]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    folder = argv[1];
    if (argc > 2) lactations = uint32_t(std::strtoul(argv[2], nullptr, 10));
    if (argc > 3) controls = uint32_t(std::strtoul(argv[3], nullptr, 10));
    if (argc > 4) coverings = uint32_t(std::strtoul(argv[4], nullptr, 10));

    auto start = std::chrono::steady_clock::now();
    const bench::FolderCounts counts = bench::layOutServerFolder(folder);
    uint64_t total = 0;
    for (const auto& [file, n] : counts) total += n;
    std::printf("server folder: %llu records: %.1f s\n", static_cast<unsigned long long>(total),
                ms(std::chrono::steady_clock::now() - start) / 1000);
    QDir::setCurrent(QString::fromStdString(folder));

    start = std::chrono::steady_clock::now();
    const std::string package = folder + "/paquete/";
    fs::create_directories(package);
    packageTable("PRODUC", ESTRUCTURAASOCIACION("PRODUC"), package + "Produc.dat", "Ident", "Fech_Parto", "Lact_Real",
                 lactations);
    packageTable("RCONTROL", ESTRUCTURA("RCONTROL"), package + "rcontrol.dat", "Identific", "FPARTO", "LITROS1",
                 controls);
    packageTable("CUB", ESTRUCTURA("CUB"), package + "cubricio.dat", "Madre", "Fecha", nullptr, coverings);
    genealogies(package + "Genealo.dat");
    std::printf("package of flock %s: %u lactations, %u controls, %u coverings, %u genealogies: %.1f s\n",
                kFlock.c_str(), xbase::WorkArea::open(package + "Produc.dat")->recCount(),
                xbase::WorkArea::open(package + "rcontrol.dat")->recCount(),
                xbase::WorkArea::open(package + "cubricio.dat")->recCount(),
                xbase::WorkArea::open(package + "Genealo.dat")->recCount(),
                ms(std::chrono::steady_clock::now() - start) / 1000);

    const uint32_t produc = records("PRODUC"), rcontrol = records("RCONTROL"), cub = records("CUB");
    // Every box is answered by itself; only notices are expected.
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});
    start = std::chrono::steady_clock::now();
    const bool ok = UPDATEDATOSGAN(QString::fromStdString(package), QStringLiteral("ZOLTADAT.ZIP"));
    const double applied = ms(std::chrono::steady_clock::now() - start);
    std::printf("package applied: %.0f ms (%s)\n", applied, ok ? "done" : "failed");
    std::printf("  Produc.dat %u -> %u, RControl.dat %u -> %u, Cubricio.dat %u -> %u records\n", produc,
                records("PRODUC"), rcontrol, records("RCONTROL"), cub, records("CUB"));
    int boxes = 0;
    for (const auto& r : msgs.records()) boxes += r.kind == kit::ScriptedMessages::Kind::Box;
    std::printf("  boxes shown: %d\n", boxes);
    return ok ? 0 : 1;
}
