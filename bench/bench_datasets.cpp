// Data sets and the rows of their grids over a large lambing table, opened shared as the
// screens open it.
//
//   bench_datasets <folder> [records]
//
// The table and its index are made first (exclusive appends and one index build).

#include "usage.h"
#include "flockgen.h"
#include "common/RegistroVisto.h"
#include "kit/DbfDataSet.h"
#include "kit/DbfModel.h"
#include "xbase/workarea.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace fs = std::filesystem;

static std::string folder;
// Defaults to 1,000,000 and can be replaced by argv[2]; strtoul gives 0 for text that is not a
// number.
static uint32_t records = 1000000;

// Removes any earlier table and index so that each run starts from an empty table. It commits
// after every single append and builds the index only after the deletions.
static void makeTable()
{
    const std::string dat = folder + "/nacimien.dat";
    fs::remove(dat);
    fs::remove(folder + "/nacimien.ind");
    xbase::WorkArea::create(dat, bench::lambingFields());
    auto area = xbase::WorkArea::open(dat, {false, false, ""});
    bench::FlockGenerator gen;
    for (uint32_t i = 0; i < records; ++i) {
        const bench::Lamb l = gen.next();
        area->append();
        area->putString("NUMPROV", l.numProv);
        area->putString("SEXO", l.sexo);
        area->putDate("FECHAPARTO", l.fechaParto);
        area->putString("MADRE", l.madre);
        area->putNumber("NCRIAS", l.nCrias);
        area->commit();
    }
    // One record in a thousand deleted, as appends with reuse leave them.
    for (uint32_t r = 500; r <= records; r += 1000) {
        area->goTo(r);
        area->deleteRecord();
    }
    // Parto_Madre orders by the date as text, then mother, then provisional number; Madre orders
    // by mother alone.
    area->createIndex(folder + "/nacimien.ind", {{"Parto_Madre", "dtos(fechaparto)+madre+numprov", "", false, false},
                                                 {"Madre", "Madre", "", false, false}});
}

// Prints the step name padded to 52 columns, its time in seconds to three decimals, and the
// summary string the step returns.
static void timed(const char* name, const std::function<std::string()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string result = step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-52s %8.3f s   %s\n", name, seconds, result.c_str());
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_datasets <carpeta> [registros]")) return 2;
    QCoreApplication app(argc, argv);
    folder = argv[1];
    if (argc > 2) records = uint32_t(std::strtoul(argv[2], nullptr, 10));
    // Once the folder is current, the data sets below can open "nacimien.dat" and "nacimien.ind"
    // by their bare names.
    fs::create_directories(folder);
    QDir::setCurrent(QString::fromStdString(folder));
    std::printf("%u lambing records in %s\n", records, folder.c_str());
    timed("make the table and its index", [] {
        makeTable();
        return std::string();
    });

    kit::TDbfDataSet ds;
    ds.cName = QStringLiteral("nacimien.dat");
    ds.lReadOnly = true;
    // The index file list is set when the data set opens, so the tags are available to setOrder.
    ds.OnOpen = [](kit::TDbfDataSet& d) { d.aIdxFiles = {QStringLiteral("nacimien.ind")}; };
    ds.open();
    kit::TDbfModel model(&ds);
    model.addColumn(QStringLiteral("Nº prov"), QStringLiteral("NumProv"));
    model.addColumn(QStringLiteral("Madre"), QStringLiteral("Madre"));
    model.addColumn(QStringLiteral("F.Parto"), QStringLiteral("FechaParto"));
    auto rows = [&] {
        model.refresh();
        return std::to_string(model.rowCount()) + " rows";
    };

    // No setOrder has been called yet, so this step reads the table in whatever order the open
    // data set starts with.
    timed("grid rows, whole table in tag order", rows);
    timed("grid rows, whole table in record order", [&] {
        ds.setOrder(0);
        return rows();
    });
    // Reads 3 cells from each of the first 40 rows, still in the order set by the previous step,
    // and sums their text lengths.
    timed("cells of the first 40 rows", [&] {
        size_t chars = 0;
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 3; ++c) chars += size_t(model.index(r, c).data().toString().size());
        return std::to_string(chars) + " characters";
    });
    // A fixed seed makes the 1,000 mothers the same on every run.
    bench::FlockGenerator gen(777);
    timed("grid rows of one mother, 1000 times (scope)", [&] {
        ds.setOrder(QStringLiteral("Madre"));
        size_t n = 0;
        for (int i = 0; i < 1000; ++i) {
            ds.setScope(kit::DbfKey(QString::fromStdString(gen.randomMother())));
            model.refresh();
            n += size_t(model.rowCount());
        }
        // Clearing the scope lets the filter steps see the whole table again; the Madre order
        // stays set.
        ds.clearScope();
        return std::to_string(n) + " rows in all";
    });
    timed("grid rows, males only (expression filter)", [&] {
        ds.setFilter(QStringLiteral("SEXO = 'M'"));
        return rows();
    });
    // The same males-only selection as the previous step, made by a C++ predicate on the raw field
    // instead of an expression.
    timed("grid rows, males only (predicate filter)", [&] {
        ds.setFilter([](kit::TDbfDataSet& d) { return d.getRaw("SEXO") == "M"; });
        return rows();
    });
    timed("walk of the same data set in tag order (skip)", [&] {
        // The walk still follows the Madre tag set by the scope step, because only the filter is
        // cleared here.
        ds.clearFilter();
        size_t n = 0;
        for (ds.goTop(); !ds.eof(); ds.skip()) ++n;
        return std::to_string(n) + " records";
    });

    // A save's look again at the record it shows, against reading a record: the same records,
    // in the same random order, each step on its own data set opened shared for writing.
    std::vector<uint32_t> sample;
    // 10,000 record numbers from 1 to records, drawn with seed 99; the same number can appear more
    // than once.
    for (std::mt19937 pick(99); sample.size() < 10000;) sample.push_back(1 + uint32_t(pick() % records));
    // Each timed step gets its own data set, opened without lReadOnly and with the same index
    // file.
    const auto writable = [] {
        auto w = std::make_unique<kit::TDbfDataSet>();
        w->cName = QStringLiteral("nacimien.dat");
        w->OnOpen = [](kit::TDbfDataSet& d) { d.aIdxFiles = {QStringLiteral("nacimien.ind")}; };
        w->open();
        return w;
    };
    timed("10000 records read (goTo)", [&] {
        auto w = writable();
        size_t n = 0;
        for (uint32_t r : sample) n += w->goTo(r) ? 1 : 0;
        return std::to_string(n) + " read";
    });
    timed("10000 records locked for a save and let go", [&] {
        auto w = writable();
        size_t n = 0;
        for (uint32_t r : sample) {
            // Writes NCrias back unchanged and then cancels, so each record is locked and released
            // without keeping any change.
            if (!w->goTo(r) || !w->edit()) continue;
            w->putNumber(QStringLiteral("NCrias"), w->getNumber(QStringLiteral("NCrias")));
            w->cancel();
            ++n;
        }
        return std::to_string(n) + " locked";
    });
    // The record known by what the save knows it by, and by every field, as a covering or a
    // treatment is (here some twenty fields, the most any table so known has).
    for (const bool cadaCampo : {false, true}) {
        timed(cadaCampo ? "10000 records locked, looked at again by every field and let go"
                        : "10000 records locked, looked at again and let go",
              [&] {
                  auto w = writable();
                  size_t n = 0, otros = 0;
                  for (uint32_t r : sample) {
                      if (!w->goTo(r)) continue;
                      // The snapshot is taken before the lock, so that othersChange compares the
                      // locked record against it.
                      const kit::SeenRecord seen = w->seen();
                      if (!w->edit()) continue;
                      w->putNumber(QStringLiteral("NCrias"), w->getNumber(QStringLiteral("NCrias")));
                      // With cadaCampo set, an empty list is passed, which is the every-field case
                      // the step name describes; otherwise the fields come from identidadDe.
                      const kit::TDbfDataSet::OthersChange o = w->othersChange(seen, cadaCampo ? QStringList() : common::identidadDe(*w));
                      // A record counts as changed by another when othersChange reports it
                      // deleted, or reports any kept field or any clash.
                      otros += o.deleted || !o.kept.isEmpty() || !o.clashes.isEmpty() ? 1 : 0;
                      w->cancel();
                      ++n;
                  }
                  return std::to_string(n) + " looked at, " + std::to_string(otros) + " changed by another";
              });
    }
    return 0;
}
