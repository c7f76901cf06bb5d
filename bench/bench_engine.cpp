// Table engine benchmark on a lambing table of realistic records.
//
//   bench_engine <folder> [records]
//
// Each step runs in a child process so that its peak memory is its own. Beside each step, the
// system calls the engine made per operation (a record appended, indexed or walked, a seek),
// as counted by its I/O layer.
//
// BENCH_STEPS="build tags,100000 seeks" runs only the steps whose printed name begins with one
// of its texts (comma-separated), on the table the folder already holds.

#include "usage.h"
#include "flockgen.h"
#include "xbase/cdx.h"
#include "xbase/fileio.h"
#include "xbase/workarea.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using xbase::WorkArea;

// Set from the first argument in main before any step runs; the table and index paths below are
// built from it.
static std::string folder;
// Defaults to 1,000,000 and is replaced by the second argument. It is also the count that the
// append, tag build and walk steps divide their system calls by.
static uint32_t records = 1000000;

static std::string tablePath() { return folder + "/nacimien.dat"; }
static std::string indexPath() { return folder + "/nacimien.ind"; }

// The caller must have appended the record and commits it afterwards. The optional fields are
// written only when the generated lamb has a value, so an empty one keeps whatever the append left
// in that field.
static void fill(WorkArea& area, const bench::Lamb& l)
{
    area.putString("NUMPROV", l.numProv);
    area.putString("SEXO", l.sexo);
    area.putDate("FECHAPARTO", l.fechaParto);
    area.putString("PADRE", l.padre);
    area.putString("MADRE", l.madre);
    if (!l.comentario.empty()) area.putString("COMENTARIO", l.comentario);
    area.putNumber("NCRIAS", l.nCrias);
    if (!l.fechaBaja.empty()) area.putDate("FECHABAJA", l.fechaBaja);
    if (!l.motivos.empty()) area.putString("MOTIVOS", l.motivos);
    if (!l.numDef.empty()) area.putString("NUMDEF", l.numDef);
    area.putNumber("PUNTOS", l.puntos);
    if (!l.cie.empty()) area.putString("CIE", l.cie);
}

// Removes both files first, so every run appends onto an empty table with no index left over that
// would describe records no longer present. Each record is appended, filled and committed on its
// own, so the per-operation count includes one commit per record.
static void stepAppend()
{
    fs::remove(tablePath());
    fs::remove(indexPath());
    WorkArea::create(tablePath(), bench::lambingFields());
    auto area = WorkArea::open(tablePath(), {false, false, ""});
    bench::FlockGenerator gen;
    for (uint32_t i = 0; i < records; ++i) {
        area->append();
        fill(*area, gen.next());
        area->commit();
    }
    area->close();
}

// Builds both tags in one call over the table left by the append step. Parto_Madre's key joins the
// lambing date as text (dtos) with the mother and NUMPROV, so keys sort by date first.
static void stepIndex()
{
    auto area = WorkArea::open(tablePath(), {false, false, ""});
    area->createIndex(indexPath(), {{"Parto_Madre", "dtos(fechaparto)+madre+numprov", "", false, false},
                                    {"Madre", "Madre", "", false, false}});
    area->close();
}

// The fixed seed 777 makes the exclusive and shared runs seek the same 100,000 mothers, so their
// times compare. The hit count is printed to show whether the generator's mothers match the table.
static void stepSeeks(bool shared)
{
    auto area = WorkArea::open(tablePath(), {shared, true, ""});
    area->openIndex(indexPath());
    area->setOrder("Madre");
    bench::FlockGenerator gen(777);
    uint32_t hits = 0;
    for (int i = 0; i < 100000; ++i) hits += area->seek(gen.randomMother()) ? 1 : 0;
    std::printf("    (%u of 100000 mothers found)\n", hits);
}

// Reads the index file alone, without the table, so only the tag traversal is timed. The sum of
// record numbers serves as a checksum to compare runs.
static void stepKeyWalk()
{
    auto cdx = xbase::CdxFile::open(indexPath(), {false, true});
    auto cursor = cdx->cursor(cdx->tagIndex("Parto_Madre"));
    uint64_t n = 0, sum = 0;
    for (bool ok = cursor.first(); ok && !cursor.eof(); ok = cursor.next()) {
        ++n;
        sum += cursor.recno();
    }
    std::printf("    (%llu keys, checksum %llu)\n", (unsigned long long)n, (unsigned long long)sum);
}

// Unlike the key walk, this one positions the work area on every record through the tag.
static void stepRecordWalk(bool shared)
{
    auto area = WorkArea::open(tablePath(), {shared, true, ""});
    area->openIndex(indexPath());
    area->setOrder("Parto_Madre");
    uint64_t n = 0;
    for (area->goTop(); !area->eof(); area->skip()) ++n;
    std::printf("    (%llu records)\n", (unsigned long long)n);
}

// The index is open while appending, so each append also updates both tags. A refused append ends
// the child with status 1, which run prints as FAILED.
static void stepSharedAppends()
{
    auto area = WorkArea::open(tablePath(), {true, false, ""});
    area->openIndex(indexPath());
    bench::FlockGenerator gen(999);
    for (int i = 0; i < 100000; ++i) {
        if (!area->append()) {
            std::fprintf(stderr, "append refused\n");
            std::exit(1);
        }
        fill(*area, gen.next());
        area->unlockRecord();
    }
    area->close();
}

// `operations` is what the step's system calls are divided by.
static bool wanted(const char* name)
{
    // An unset or empty variable selects every step. For example, "build tags,100000 seeks"
    // matches "100000 seeks of random mothers (shared)" by prefix. Empty pieces, as from ",,", are
    // skipped, and the `<=` bound lets the piece after the last comma be checked.
    const char* only = std::getenv("BENCH_STEPS");
    if (!only || !*only) return true;
    std::string list = only;
    for (size_t from = 0; from <= list.size();) {
        size_t to = list.find(',', from);
        if (to == std::string::npos) to = list.size();
        std::string text = list.substr(from, to - from);
        if (!text.empty() && std::string(name).compare(0, text.size(), text) == 0) return true;
        from = to + 1;
    }
    return false;
}

// Forks so that the child's peak memory and I/O counters belong to this step alone. The child
// sends the raw CallCounts struct through the pipe, and the parent collects the child's rusage
// with wait4. The measured time includes the fork.
static void run(const char* name, double operations, const std::function<void()>& step)
{
    if (!wanted(name)) return;
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        xbase::io::resetCallCounts();
        try {
            step();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", name, e.what());
            // _exit skips the atexit handlers and static destructors the child inherited from the
            // parent.
            _exit(1);
        }
        xbase::io::CallCounts counts = xbase::io::callCounts();
        if (write(fds[1], &counts, sizeof counts) != ssize_t(sizeof counts)) _exit(1);
        _exit(0);
    }
    // The parent closes its write end so that read sees end-of-file if the child dies without
    // writing.
    close(fds[1]);
    xbase::io::CallCounts counts;
    // A short read leaves counted false, and the calls column is then left empty.
    const bool counted = read(fds[0], &counts, sizeof counts) == ssize_t(sizeof counts);
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char calls[160] = "";
    if (counted) {
        // For example, 3,000,000 calls over 1,000,000 appends gives 3.000.
        auto per = [&](uint64_t n) { return double(n) / operations; };
        std::snprintf(calls, sizeof calls, "   calls/op %7.3f (read %.3f write %.3f lock %.3f stat %.3f trunc %.3f)",
                      per(counts.total()), per(counts.reads), per(counts.writes), per(counts.locks), per(counts.stats),
                      per(counts.truncates));
    }
    // ru_maxrss is in kilobytes, so 204800 prints as 200.0 MB. FAILED marks any child that did not
    // exit normally with status 0.
    std::printf("%-44s %8.3f s   peak %7.1f MB%s%s\n", name, seconds, usage.ru_maxrss / 1024.0, calls,
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "   FAILED");
    // Flushed before the next fork, so the child never inherits buffered text.
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_engine <carpeta> [registros]")) return 2;
    folder = argv[1];
    // Text that is not a number gives 0 records.
    if (argc > 2) records = uint32_t(std::strtoul(argv[2], nullptr, 10));
    fs::create_directories(folder);
    std::printf("%u lambing records in %s\n", records, folder.c_str());
    const double n = records;
    run("exclusive append", n, stepAppend);
    run("build tags Parto_Madre and Madre", n, stepIndex);
    // The seek steps divide by their own 100,000 operations, whatever the table size.
    run("100000 seeks of random mothers (exclusive)", 100000, [] { stepSeeks(false); });
    run("100000 seeks of random mothers (shared)", 100000, [] { stepSeeks(true); });
    run("walk of all keys in tag order", n, stepKeyWalk);
    run("walk of all records in tag order", n, [] { stepRecordWalk(false); });
    run("walk of all records in tag order (shared)", n, [] { stepRecordWalk(true); });
    run("100000 shared appends, index open, locked", 100000, stepSharedAppends);
    return 0;
}
