// Lays out the tables folder of a synthetic association for the benchmarks:
//
//   flockgen [--extremos] <folder> [flocks ewes seasons [seed]]     (default 100 300 10 12345)
//   flockgen [--extremos] --farm <folder> <flock> [flocks ewes seasons [seed]]
//
// The first form makes a server folder (every flock, and the tables the server editions read
// from PathZolta); the second one flock's farm folder, its animals the same as in the server's.
// --extremos then spreads into every table the values hand entry and other DBF tools leave
// (bench::spreadExtremeValues).

#include "flockfolder.h"
#include "shell/Wiring.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "uso: flockgen [--extremos] <carpeta> [ganaderías ovejas parideras [semilla]]\n"
                         "     flockgen [--extremos] --farm <carpeta> <ganadería> [ganaderías ovejas parideras [semilla]]\n"
                         "     --extremos: valores extremos en cada tabla (fechas de 1900 y 2099, números al máximo,\n"
                         "                 negativos, corchetes, barras, bytes de control y relleno NUL)\n");
    return 2;
}

bool number(const char* text, long low, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out >= low;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    shell::installWiring();
    int arg = 1;
    const bool extremes = argc > arg && std::strcmp(argv[arg], "--extremos") == 0;
    if (extremes) ++arg;
    const bool farm = argc > arg && std::strcmp(argv[arg], "--farm") == 0;
    if (farm) ++arg;
    // An option where the folder goes (--help among them) gets the usage, not a folder of its name.
    if (argc <= arg || argv[arg][0] == '-') return usage();
    const std::string folder = argv[arg++];
    long flock = 0;
    if (farm && (argc <= arg || !number(argv[arg++], 0, flock))) return usage();
    bench::FolderSpec spec;
    long values[4] = {spec.flocks, spec.ewes, spec.seasons, long(spec.seed)};
    for (int i = 0; arg < argc; ++i, ++arg)
        if (i >= 4 || !number(argv[arg], i == 3 ? 0 : 1, values[i])) return usage();
    spec.flocks = int(values[0]);
    spec.ewes = int(values[1]);
    spec.seasons = int(values[2]);
    spec.seed = uint32_t(values[3]);
    if (farm && flock >= spec.flocks) return usage();

    const auto start = std::chrono::steady_clock::now();
    bench::FolderCounts counts;
    try {
        counts = farm ? bench::layOutFarmFolder(folder, int(flock), spec) : bench::layOutServerFolder(folder, spec);
        if (extremes) bench::spreadExtremeValues(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flockgen: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unsigned long total = 0;
    for (const auto& [file, n] : counts) {
        std::printf("%-26s %9u\n", file.c_str(), n);
        total += n;
    }
    std::printf("%s: %d flocks x %d ewes x %d seasons, %lu records in %zu tables, %.1f s\n", folder.c_str(),
                farm ? 1 : spec.flocks, spec.ewes, spec.seasons, total, counts.size(), seconds);
    return 0;
}
