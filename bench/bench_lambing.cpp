// Accepting lambs on the by-mother lambing screen against large tables: every check of the
// entry (the mother's registers, the father from her coverings, the provisional number in the
// month, the lambing interval) and the write, as the screen runs them, offscreen.
//
//   bench_lambing <folder> [lambing records] [covering records] [lambs]
//
// The tables are made first (exclusive appends and one index build each, with the catalog's
// structures and tags): the lambing table from the flock generator with one record in a
// thousand deleted, coverings of the same ewes, and a genealogy register holding the ewes and
// rams.

#include "usage.h"
#include "flockgen.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/ScriptedMessages.h"
#include "lambing/FrmNacAltaMadre.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

namespace fs = std::filesystem;

namespace {

std::string folder;
uint32_t lambings = 500000;
uint32_t coverings = 500000;
int lambs = 1000;
constexpr int kEwes = 200000;

std::unique_ptr<xbase::WorkArea> create(const char* dat, const std::vector<CampoDef>& structure)
{
    fs::remove(folder + "/" + dat);
    std::vector<xbase::FieldDef> fields;
    for (const CampoDef& c : structure) fields.push_back({c.name, c.type, c.width, c.decimals});
    xbase::WorkArea::create(folder + "/" + dat, fields);
    return xbase::WorkArea::open(folder + "/" + dat, {false, false, ""});
}

void index(xbase::WorkArea& area, const char* ind, const char* key)
{
    std::vector<xbase::TagSpec> tags;
    for (const TagInfo& t : FILEDAT(key).aIndices) tags.push_back({t.name, t.key, "", false, false});
    area.createIndex(folder + "/" + ind, tags);
}

void makeTables()
{
    bench::FlockGenerator gen;
    auto parto = create("nacimien.dat", ESTRUCTURA("PARTO"));
    for (uint32_t i = 0; i < lambings; ++i) {
        const bench::Lamb l = gen.next();
        parto->append();
        parto->putString("NUMPROV", l.numProv);
        parto->putString("SEXO", l.sexo);
        parto->putDate("FECHAPARTO", l.fechaParto);
        parto->putString("MADRE", l.madre);
        parto->putString("PADRE", l.padre);
        parto->putNumber("NCRIAS", l.nCrias);
        parto->putString("COMENTARIO", l.comentario);
        parto->commit();
    }
    for (uint32_t r = 500; r <= lambings; r += 1000) {
        parto->goTo(r);
        parto->deleteRecord();
    }
    index(*parto, "nacimien.ind", "PARTO");

    std::mt19937 rng(777);
    auto cub = create("cubricio.dat", ESTRUCTURA("CUB"));
    const xbase::Date first = xbase::Date::fromYmd(2010, 1, 1);
    for (uint32_t i = 0; i < coverings; ++i) {
        cub->append();
        cub->putString("MADRE", gen.randomMother());
        cub->putString("PADRE", bench::animalCode("ZZAB", std::uniform_int_distribution<int>(1, 600)(rng)));
        cub->putDate("FECHA", first.addDays(std::uniform_int_distribution<int>(0, 17 * 365)(rng)));
        cub->putString("TIPO", "M");
        cub->commit();
    }
    index(*cub, "cubricio.ind", "CUB");

    auto genealo = create("genealo.dat", ESTRUCTURAASOCIACION("GENEALO"));
    static const char* flocks[] = {"ZZAB", "ZZPT", "ZZCD", "ZZEF"};
    for (int n = 1; n <= kEwes; ++n) {
        genealo->append();
        genealo->putString("IDENTIFIC", bench::animalCode(flocks[n % 4], n));
        genealo->putString("SEXO", "H");
        genealo->commit();
    }
    for (int n = 1; n <= 600; ++n) {
        genealo->append();
        genealo->putString("IDENTIFIC", bench::animalCode("ZZAB", n));
        genealo->putString("SEXO", "M");
        genealo->commit();
    }
    index(*genealo, "genealo.ind", "GENEALO");

    auto empty = [](const char* dat, const char* ind, const char* key, const std::vector<CampoDef>& s) {
        index(*create(dat, s), ind, key);
    };
    empty("fundacio.dat", "fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
    empty("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
    empty("saneadas.dat", "saneadas.Ind", "SANAS", ESTRUCTURAASOCIACION("SANAS"));
    empty("otras.dat", "otras.ind", "OTRAS", ESTRUCTURA("OTRAS"));
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_lambing <carpeta> [partos] [cubriciones] [corderos]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    folder = argv[1];
    if (argc > 2) lambings = uint32_t(std::strtoul(argv[2], nullptr, 10));
    if (argc > 3) coverings = uint32_t(std::strtoul(argv[3], nullptr, 10));
    if (argc > 4) lambs = std::atoi(argv[4]);
    fs::create_directories(folder);

    auto start = std::chrono::steady_clock::now();
    makeTables();
    std::printf("tables: %u lambings, %u coverings, %d ewes: %.1f s\n", lambings, coverings, kEwes,
                ms(std::chrono::steady_clock::now() - start) / 1000);
    QDir::setCurrent(QString::fromStdString(folder));
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("ZZ"));

    // Every box is answered by itself; a box here would only be a notice.
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    // A day after every generated lambing by more than the lambing interval.
    const xbase::Date day = xbase::Date::fromYmd(2027, 6, 1);
    start = std::chrono::steady_clock::now();
    TFrmNacAltaMadre form(day);
    form.show();
    std::printf("screen opened: %.1f ms\n", ms(std::chrono::steady_clock::now() - start));

    std::vector<double> times;
    int written = 0;
    const uint32_t before = form.oDbfParto->recCount();
    for (int i = 0; i < lambs; ++i) {
        // A different ewe each time (a second lambing of one ewe on the day is refused).
        const int n = 1 + (i * 197) % kEwes;
        static const char* flocks[] = {"ZZAB", "ZZPT", "ZZCD", "ZZEF"};
        const auto t0 = std::chrono::steady_clock::now();
        form.oMadre->setText(QString::fromStdString(bench::animalCode(flocks[n % 4], n)));
        form.checks().run(form.oMadre, form.oPadre);
        form.checks().run(form.oPadre, form.oNCrias);
        form.checks().run(form.oNCrias, form.oNumProv);
        form.oNumProv->setText(QStringLiteral("27%1").arg(i, 4, 10, QLatin1Char('0')));
        form.checks().run(form.oNumProv, form.oSexo);
        form.AceptarClick();
        times.push_back(ms(std::chrono::steady_clock::now() - t0));
    }
    written = int(form.oDbfParto->recCount() - before);
    const double firstLamb = times.front();
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    std::printf("lambs accepted: %d (records added %d, reused deleted %d), boxes shown %d\n", lambs, written,
                lambs - written, int(msgs.records().size()));
    std::printf("per lamb: first %.2f ms, median %.2f ms, mean %.2f ms, 95%% %.2f ms, max %.2f ms\n", firstLamb,
                times[times.size() / 2], sum / double(times.size()), times[times.size() * 95 / 100], times.back());
    std::map<QString, int> kinds;
    for (const auto& r : msgs.records()) ++kinds[r.text.section(QLatin1Char(':'), 0, 0)];
    for (const auto& [text, n] : kinds) std::printf("  %5d x %s\n", n, text.toUtf8().constData());
    form.close();
    return 0;
}
