/*
 * Lays out synthetic sheep-association table folders for the benchmarks. simulate plays one
 * flock's seasons from a seed: coverings, lambings, culls and kept replacements. FolderWriter
 * turns each Flock into records of the catalog tables through Table, which appends records, fills
 * fields by name and indexes a table when it finishes. layOutFarmFolder writes one flock and its
 * flock record. layOutServerFolder writes every flock in turn, then the server-only tables and
 * .dbf copies of five tables. spreadExtremeValues later rewrites a folder's tables in place with
 * boundary and malformed field values, rebuilding their indexes and those copies.
 */
#include "flockfolder.h"

#include "flockgen.h"
#include "common/Dbt.h"
#include "common/Helpers.h"
#include "kit/IniFile.h"
#include "shell/Areas.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;
using xbase::Date;

namespace bench {

// The second letter is flock % 26 and the first is flock / 26 % 26: flock 0 gives "AA", 1 gives
// "AB", 27 gives "BB" and 100 gives "DW". The letters repeat every 676 flocks, so flock 676 is
// "AA" again.
std::string flockSigla(int flock)
{
    return {char('A' + flock / 26 % 26), char('A' + flock % 26)};
}

namespace {

// One flock in five (1, 6, 11, ...) is a meat flock. Only the others get milk controls, and only
// they sell lambs under IGP.
bool isMeatFlock(int flock) { return flock % 5 == 1; }

// Milk controls are not taken after this day of the last season's year, so a recent lactation
// is still in milk when the folder is made.
Date cutoff(const FolderSpec& spec) { return Date::fromYmd(spec.lastYear, 11, 30); }

// One simulated animal, written later to the register, the auxiliary register or the culled table.
// Every writer takes an empty culled date to mean the animal is alive.
struct Animal {
    std::string code;
    char sex = 'H';
    Date birth;
    // Holds litterLetter's letter for the litter the animal came from, blank if there is none.
    char tipoNac = ' ';
    std::string mother, father;
    // The type of the covering that bred the animal ('M', 'I' or 'C'), blank for founders and
    // bought ewes.
    char cubricion = ' ';
    bool auxiliary = false; // foundation register (Fundacio.dat) rather than the herd book
    Date culled;
    char mbaja = ' ';
    double merit = 0;       // breeding value the evaluations are drawn around
    int puntos = 0;
    // Built by boloOf from the animal's position, so within a flock it differs from animal to
    // animal.
    std::string bolo;
    struct Lambing {
        Date date;
        int litter; // 0 for an abortion
    };
    std::vector<Lambing> lambings;
};

// One covering of a ewe by a ram. tipo is 'M' in about 85 of 100 draws, 'I' in 10 and 'C' in 5.
// observa is blank or a digit from '1' to '6'.
struct Covering {
    std::string ram, ewe;
    Date date;
    char tipo = 'M';
    char observa = ' ';
};

// One birth record for the PARTO table. estadoIgp is "S" only for lambs sold under IGP. tipoCub
// carries the covering type to a kept lamb's animal record. dead marks aborted and dead lambs,
// which are never kept or sold.
struct LambRecord {
    Lamb lamb;
    std::string estadoIgp;
    char tipoCub = 'M';
    bool dead = false;
    Date fechaCarne; // a meat flock's lamb raised to slaughter weight
};

// Everything simulate produces for one flock, held until FolderWriter::write turns it into
// records. An animal's position in `animals` becomes its running number in the written tables.
struct Flock {
    int number = 0;
    std::string sigla;
    bool meat = false;
    std::vector<Animal> animals;
    std::vector<Covering> coverings;
    std::vector<LambRecord> lambs;
};

// With a given seed, the draws repeat on the same standard library; the distributions' algorithms
// belong to the library. between is inclusive at both ends, so between(1, 5) yields 1 to 5.
// percent(p) is true in p of every hundred draws: never for 0, always from 100 up.
class Random {
public:
    explicit Random(uint32_t seed) : rng_(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool percent(int p) { return between(0, 99) < p; }
    double normal(double mean, double sd) { return std::normal_distribution<double>(mean, sd)(rng_); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng_); }
    template <class T> void shuffle(std::vector<T>& v) { std::shuffle(v.begin(), v.end(), rng_); }

private:
    std::mt19937 rng_;
};

// Rounds half away from zero to two decimals: 3.14159 becomes 314.159, then 314, then 3.14.
double round2(double v) { return std::round(v * 100) / 100; }

// Maps 1 to 4 to 'S', 'D', 'T' and 'C', so a litter of two gives 'D'. An abortion (0) and anything
// above 4 give a blank.
char litterLetter(int n) { return n >= 1 && n <= 4 ? "SDTC"[n - 1] : ' '; }

// The whole history of one flock: founders, then for each season the coverings from August,
// the lambings 137 to 155 days later, the culling of old and unlucky ewes after the lambings
// and the replacement ewe lambs and ram lambs kept to hold the flock at its size.
Flock simulate(int number, const FolderSpec& spec)
{
    Flock flock;
    flock.number = number;
    flock.sigla = flockSigla(number);
    flock.meat = isMeatFlock(number);
    // Mixes the spec's seed and the flock number into one wrapping 32-bit seed. Each flock gets
    // its own stream, so with the same spec, flock 7 comes out the same alone or in a full server
    // layout.
    Random rnd(spec.seed * 1000003u + uint32_t(number) * 7919u + 1u);
    int next = 0;
    // Each call takes the next value of the flock's counter `next`. The bought-in branch of
    // founder also advances it, so no two codes of a flock share a serial.
    auto ownCode = [&] { return animalCode((flock.sigla + flock.sigla).c_str(), ++next); };
    auto boloOf = [&](int serial) {
        char b[32];
        // Uses the flock number modulo 1000 and the serial modulo 1000000. Animals pass their
        // position plus one; lambs' CIE numbers pass 900000 plus the lamb's position, which keeps
        // them above the animals' serials.
        std::snprintf(b, sizeof b, "0724080%03d%06d", number % 1000, serial % 1000000);
        return std::string(b);
    };
    // The first season's year: with lastYear 2025 and 10 seasons, 2016.
    const int first = spec.lastYear - spec.seasons + 1;
    // One ram per 25 ewes, at least two: 300 ewes give 12, 2000 give 80 and 40 give 2.
    const int rams = std::max(2, spec.ewes / 25);

    // An animal without recorded parents: the founders, and the ewes bought in each season into
    // the auxiliary register.
    auto founder = [&](char sex, int bornIn, bool auxiliary) {
        Animal a;
        // A few were bought from another flock and keep its code.
        if (spec.flocks > 1 && rnd.percent(5))
            a.code = animalCode((flock.sigla + flockSigla((number + 1) % spec.flocks)).c_str(), 500000 + ++next);
        else
            a.code = ownCode();
        a.sex = sex;
        // The birth falls in the first 111 days of the year, from January 1 to about April 21.
        a.birth = Date::fromYmd(bornIn, 1, 1).addDays(rnd.between(0, 110));
        a.tipoNac = litterLetter(rnd.between(1, 2));
        a.auxiliary = auxiliary;
        a.merit = rnd.normal(0, 15);
        a.puntos = rnd.between(60, 90);
        // The serial is the position the animal is about to take, so transponders follow the order
        // in which animals enter the flock.
        a.bolo = boloOf(int(flock.animals.size()) + 1);
        flock.animals.push_back(a);
        // Returns the new animal's index. References into flock.animals are never held across
        // calls, because push_back may move the vector.
        return flock.animals.size() - 1;
    };
    // Founder ewes are born one to five years before the year preceding the first season (2010 to
    // 2014 when first is 2016), one in ten of them in the auxiliary register. Rams are born one to
    // three years before it and are never auxiliary.
    for (int i = 0; i < spec.ewes; ++i) founder('H', first - 1 - rnd.between(1, 5), rnd.percent(10));
    for (int i = 0; i < rams; ++i) founder('M', first - 1 - rnd.between(1, 3), false);

    // These hold indexes into flock.animals rather than references, so they stay valid while
    // animals are appended.
    std::vector<size_t> liveEwes, liveRams;
    for (size_t i = 0; i < flock.animals.size(); ++i)
        (flock.animals[i].sex == 'H' ? liveEwes : liveRams).push_back(i);

    // Lambs are numbered per year of lambing, and a season's lambings straddle the new year.
    std::map<int, int> provisional;
    for (int year = first; year <= spec.lastYear; ++year) {
        // Coverings start on August 1 of the year before the season and run for up to 75 days, to
        // October 15. With 137 to 155 days of gestation, the lambings fall between about December
        // 16 and March 19.
        const Date coverFrom = Date::fromYmd(year - 1, 8, 1);
        // Each season first buys spec.ewes / 50 three-year-old ewes into the auxiliary register (6
        // for 300 ewes). They join the live ewes before the coverings.
        for (int i = 0; i < spec.ewes / 50; ++i) liveEwes.push_back(founder('H', year - 3, true));
        std::vector<size_t> femaleLambs, maleLambs;
        for (size_t e : liveEwes) {
            // Skips ewes under 365 days old when coverings start. A ewe lamb kept in season Y was
            // born between December and March, so on August 1 of year Y she is about five to eight
            // months old. She is first covered a year later.
            if (coverFrom - flock.animals[e].birth < 365) continue;
            Covering c;
            c.ewe = flock.animals[e].code;
            // The ram is drawn uniformly from the live rams.
            c.ram = flock.animals[liveRams[size_t(rnd.between(0, int(liveRams.size()) - 1))]].code;
            c.date = coverFrom.addDays(rnd.between(0, 75));
            const int t = rnd.between(0, 99);
            c.tipo = t < 85 ? 'M' : t < 95 ? 'I' : 'C';
            if (rnd.percent(3)) c.observa = char('1' + rnd.between(0, 5));
            flock.coverings.push_back(c);
            // About 12 in 100 coverings are infertile. The covering is still recorded but gives no
            // lambing and no lamb.
            if (!rnd.percent(88)) continue;
            const Date born = c.date.addDays(rnd.between(137, 155));
            const int r = rnd.between(0, 99);
            // r is drawn before the abortion draw, so the number of draws per lambing is the same
            // whatever the outcome. There are 3% abortions (0); otherwise r gives 55% singles, 38%
            // twins, 6% triplets and 1% quadruplets.
            const int litter = rnd.percent(3) ? 0 : r < 55 ? 1 : r < 93 ? 2 : r < 99 ? 3 : 4;
            flock.animals[e].lambings.push_back({born, litter});
            const int puntos = rnd.between(1, 5);
            // An abortion still makes one lamb record, because of max(litter, 1).
            for (int k = 0; k < std::max(litter, 1); ++k) {
                LambRecord l;
                char num[32];
                // numProv is the two-digit year of birth followed by that year's running count
                // modulo 10000: the third lamb born in 2025 is "250003".
                std::snprintf(num, sizeof num, "%02d%04d", born.year() % 100, ++provisional[born.year()] % 10000);
                l.lamb.numProv = num;
                l.lamb.fechaParto = born;
                l.lamb.madre = c.ewe;
                l.lamb.padre = c.ram;
                // Every lamb of a litter carries the litter size, and the abortion record carries
                // 0.
                l.lamb.nCrias = litter;
                l.lamb.puntos = puntos;
                l.tipoCub = c.tipo;
                if (litter == 0) {
                    l.lamb.fechaBaja = born;
                    l.lamb.motivos = "ABORTO";
                    l.dead = true;
                } else {
                    l.lamb.sexo = rnd.percent(50) ? "M" : "H";
                    // Three in ten live-born lambs get a CIE transponder.
                    if (rnd.percent(30)) l.lamb.cie = boloOf(900000 + int(flock.lambs.size()));
                    char sana[32];
                    // codSana is the sigla, the lamb's position modulo 10000 in four digits and
                    // the two-digit year. The lamb at position 41 of flock "AB", born in 2025,
                    // gets "AB004125".
                    std::snprintf(sana, sizeof sana, "%s%04d%02d", flock.sigla.c_str(),
                                  int(flock.lambs.size() % 10000), born.year() % 100);
                    l.lamb.codSana = sana;
                    // One in twenty live-born lambs dies within ten days of birth. Those lambs
                    // never enter the candidate lists, so they are neither kept nor sold.
                    if (rnd.percent(5)) {
                        l.dead = true;
                        l.lamb.comentario = "MUERTO";
                        l.lamb.motivos = "MUERTO";
                        l.lamb.fechaBaja = born.addDays(rnd.between(0, 10));
                    } else {
                        (l.lamb.sexo == "H" ? femaleLambs : maleLambs).push_back(flock.lambs.size());
                        // Taken from the lamb's number, so the generator's draws stay as they were.
                        if (flock.meat) l.fechaCarne = born.addDays(60 + int(flock.lambs.size() % 30));
                    }
                }
                // Before this push, flock.lambs.size() was the lamb's index. The candidate lists,
                // the CIE serial, codSana and fechaCarne all used that index.
                flock.lambs.push_back(std::move(l));
            }
        }

        // Culling once the season's lambs are born.
        const Date summer = Date::fromYmd(year, 6, 30);
        // Age is in whole years at June 30, (summer - birth) / 365, so a ewe with nine full years
        // exceeds maxAge 8. Younger animals go only on the chance draw. Culling dates run from
        // April 1 to July 30, after the season's last lambings around March 19. The leaving reason
        // is 'V' in 70%, 'M' in 25% and 'X' in 5%.
        auto cull = [&](std::vector<size_t>& live, int maxAge, int chance) {
            std::vector<size_t> kept;
            for (size_t i : live) {
                Animal& a = flock.animals[i];
                if ((summer - a.birth) / 365 > maxAge || rnd.percent(chance)) {
                    a.culled = Date::fromYmd(year, 4, 1).addDays(rnd.between(0, 120));
                    const int m = rnd.between(0, 99);
                    a.mbaja = m < 70 ? 'V' : m < 95 ? 'M' : 'X';
                } else {
                    kept.push_back(i);
                }
            }
            // Survivors keep their previous order.
            live = kept;
        };
        // Ewes go after eight years of age or by a 12% chance; rams after six years or by 10%.
        cull(liveEwes, 8, 12);
        cull(liveRams, 6, 10);

        // Replacement lambs become animals of the herd book under a definitive number; the
        // other lambs are sold.
        auto keep = [&](std::vector<size_t>& candidates, std::vector<size_t>& live, size_t target) {
            // Candidates are shuffled, so the kept ones are a random choice, and the flock is
            // filled up to the target in that order.
            rnd.shuffle(candidates);
            for (size_t li : candidates) {
                LambRecord& l = flock.lambs[li];
                if (live.size() < target) {
                    Animal a;
                    a.code = ownCode();
                    a.sex = l.lamb.sexo[0];
                    a.birth = l.lamb.fechaParto;
                    a.tipoNac = litterLetter(l.lamb.nCrias);
                    a.mother = l.lamb.madre;
                    a.father = l.lamb.padre;
                    a.cubricion = l.tipoCub;
                    double parents = 0;
                    // Adds half of each parent's merit, found by scanning the whole flock for the
                    // codes. A parent code not in flock.animals adds nothing. The scan runs once
                    // per kept lamb and grows with the flock.
                    for (const Animal& p : flock.animals)
                        if (p.code == a.mother || p.code == a.father) parents += p.merit / 2;
                    a.merit = parents + rnd.normal(0, 8);
                    a.puntos = rnd.between(60, 90);
                    a.bolo = boloOf(int(flock.animals.size()) + 1);
                    // numDef links the lamb record to the register code it has just received.
                    l.lamb.numDef = a.code;
                    live.push_back(flock.animals.size());
                    flock.animals.push_back(a);
                } else {
                    // Surplus lambs are sold 25 to 50 days after birth. In dairy flocks 40% of
                    // them go as IGP with estadoIgp "S"; meat-flock lambs never do.
                    l.lamb.fechaBaja = l.lamb.fechaParto.addDays(rnd.between(25, 50));
                    const bool igp = !flock.meat && rnd.percent(40);
                    l.lamb.motivos = igp ? "VENDIDO I.G.P." : "VENDIDO";
                    if (igp) l.estadoIgp = "S";
                }
            }
        };
        // The targets are spec.ewes ewes and `rams` rams, and bought auxiliary ewes count toward
        // the ewes. When live is already at or above the target, every candidate is sold. With too
        // few candidates, the flock stays below its size.
        keep(femaleLambs, liveEwes, size_t(spec.ewes));
        keep(maleLambs, liveRams, size_t(rams));
    }
    return flock;
}

// One table of the folder, written exclusively and indexed when finished.
class Table {
public:
    // Any file of that name is removed first, so a Table always starts empty at folder + "/" +
    // cFileDat.
    Table(const std::string& folder, const TFileDat& entry, const std::vector<CampoDef>& structure)
        : entry_(entry), path_(folder + "/" + entry.cFileDat)
    {
        fs::remove(path_);
        xbase::WorkArea::create(path_, shell::fieldDefs(structure));
        area_ = xbase::WorkArea::open(path_, {false, false, ""});
    }

    // A catalog table: the program's own structure, or the one the association delivers.
    static std::unique_ptr<Table> catalog(const std::string& folder, const char* key)
    {
        // An empty aEstruct in the catalog entry falls back to the association's structure for the
        // same key.
        TFileDat entry = FILEDAT(key);
        std::vector<CampoDef> structure = entry.aEstruct.empty() ? ESTRUCTURAASOCIACION(key) : entry.aEstruct;
        return std::make_unique<Table>(folder, entry, structure);
    }

    // The previous record is committed only when the next one is appended, or in finish. Every
    // setter after add() therefore fills the newest record. count_ counts appended records.
    Table& add()
    {
        if (open_) area_->commit();
        area_->append();
        open_ = true;
        ++count_;
        return *this;
    }
    // An empty value is skipped, leaving the field as append left it. "PREÑADA" holds bytes of
    // 0x80 and above in UTF-8, so it is decoded and passed through GETTEXTO; plain ASCII is
    // written unchanged.
    Table& s(const std::string& field, std::string_view value)
    {
        // Tables hold text in the DOS code page; the texts here are written as the screens show them.
        if (std::any_of(value.begin(), value.end(), [](char c) { return (unsigned char)c >= 0x80; }))
            area_->putString(index(field), GETTEXTO(QString::fromUtf8(value.data(), qsizetype(value.size()))));
        else if (!value.empty())
            area_->putString(index(field), value);
        return *this;
    }
    Table& n(const std::string& field, double value)
    {
        area_->putNumber(index(field), value);
        return *this;
    }
    // An empty date is skipped, so the field stays blank.
    Table& d(const std::string& field, Date value)
    {
        if (!value.empty()) area_->putDate(index(field), value);
        return *this;
    }

    // Commits the last record, builds the catalog's tags and closes the table.
    uint32_t finish(const std::string& folder)
    {
        // The index is built with the working folder switched to `folder`, and the previous folder
        // is restored even when building throws. Afterwards the area is released, so finish must
        // be the last call on a Table. It returns the number of appended records.
        if (open_) area_->commit();
        open_ = false;
        if (!entry_.cFileInd.empty()) {
            const fs::path before = fs::current_path();
            fs::current_path(folder);
            try {
                shell::buildIndexFile(*area_, entry_);
            } catch (...) {
                fs::current_path(before);
                throw;
            }
            fs::current_path(before);
        }
        area_->close();
        area_.reset();
        return count_;
    }
    const std::string& fileName() const { return entry_.cFileDat; }

private:
    // Field numbers are cached by name. fieldIndexOrThrow throws on the first use of a name the
    // table lacks.
    int index(const std::string& field)
    {
        auto it = fields_.find(field);
        if (it == fields_.end()) it = fields_.emplace(field, area_->fieldIndexOrThrow(field)).first;
        return it->second;
    }

    TFileDat entry_;
    std::string path_;
    std::unique_ptr<xbase::WorkArea> area_;
    std::unordered_map<std::string, int> fields_;
    bool open_ = false;
    uint32_t count_ = 0;
};

// A table of the server folder that the catalog does not hold, with its tags.
std::unique_ptr<Table> serverTable(const std::string& folder, const char* file, const char* index,
                                   const std::vector<CampoDef>& structure, const std::vector<TagInfo>& tags)
{
    // Builds the catalog entry by hand: the alias is the upper-cased file name and the message is
    // the file name. An empty index name makes finish skip the index.
    TFileDat entry;
    entry.cAlias = shell::upperAscii(file);
    entry.cFileDat = file;
    entry.cFileInd = index;
    entry.aIndices = tags;
    entry.cMsg = file;
    return std::make_unique<Table>(folder, entry, structure);
}

// A character field of the given width; D gives a date field of the xBase width 8.
CampoDef C(const char* name, int width) { return {name, 'C', width, 0}; }
CampoDef D(const char* name) { return {name, 'D', 8, 0}; }

// "ES", then the province 1 + flock % 50 in two digits, then 1000 + flock in ten digits. Flock 0
// gives "ES010000001000" and flock 51 gives "ES020000001051".
std::string holdingCode(int flock)
{
    char b[32];
    std::snprintf(b, sizeof b, "ES%02d%010d", 1 + flock % 50, 1000 + flock);
    return b;
}

// The CIF is "B" plus the eight characters of the holding code from position 4 ("B00000010" for
// flock 0). The province matches the holding code's. Meat flocks are marked prolific with no milk
// control; dairy flocks are the opposite.
void writeFlockRecord(Table& t, int flock)
{
    const std::string sigla = flockSigla(flock);
    t.add().s("SIGLA", sigla).s("GANADERO", "GANADERO " + sigla).s("CIF", "B" + holdingCode(flock).substr(4, 8));
    char province[32];
    std::snprintf(province, sizeof province, "%02d", 1 + flock % 50);
    t.s("CPROVINCIA", province).s("PROVINCIA", "PROVINCIA " + std::string(province));
    t.s("POBLACION", "LOCALIDAD " + sigla).s("CODEXPLOT", holdingCode(flock));
    t.s("PROLIFIC", isMeatFlock(flock) ? "S" : "N").s("HAYCONTROL", isMeatFlock(flock) ? "N" : "S");
}

// Owns every catalog table of one folder from construction to finish. Each write() call appends
// one flock's records, so flocks appear in the tables in the order they are written. finish()
// commits and indexes everything, and must come before any table is read back.
class FolderWriter {
public:
    FolderWriter(const std::string& folder, const FolderSpec& spec) : folder_(folder), spec_(spec)
    {
        fs::create_directories(folder);
        // Opens 32 catalog tables, all empty. Tables no writer fills, such as ANOTAR, the LIBRO
        // tables and VOLTRAS, are still created and indexed.
        for (const char* key : {"AGALAXIA", "ANOTAR", "AUXILIAR", "BAJAS", "CEAS", "CMSUSPENSAS", "CUB",
                                "EQUIVALE", "GENEALO", "GENOMICA", "LIBROALIMENTACION", "LIBROCENSO",
                                "LIBROCENSOLOTES", "LIBROENTREGAS", "LIBROMEDICAMENTOS", "LIBROPIENSOS",
                                "MAEDI", "OVIS", "OTRAS", "OTRASBOLOS", "PARTO", "PREMIOS", "PRODUC",
                                "RCONTROL", "SANAS", "TBLBOLOS", "TBLMACHO", "TRAT", "UBRES", "VOLTRAS",
                                "VGCARNE", "VGLECHE"})
            tables_[key] = Table::catalog(folder, key);
        // Two transponder roots with their headers. EQUIVALE and OTRASBOLOS records use the same
        // two headers.
        auto& bolos = *tables_["TBLBOLOS"];
        bolos.add().s("Raiz", "072408").s("Cabecera", "A000724");
        bolos.add().s("Raiz", "096400").s("Cabecera", "A000964");
    }

    // at() throws std::out_of_range for a key the constructor did not open.
    Table& t(const char* key) { return *tables_.at(key); }

    // Writes animals first, then coverings, lambs, the holding, other animals, evaluations, milk
    // for dairy flocks only, and treatments.
    void write(const Flock& flock)
    {
        for (const Animal& a : flock.animals) writeAnimal(flock, a);
        for (const Covering& c : flock.coverings)
            t("CUB").add().s("Padre", c.ram).s("Madre", c.ewe).d("Fecha", c.date).s("Tipo", std::string(1, c.tipo))
                .s("Observa", c.observa == ' ' ? "" : std::string(1, c.observa));
        for (const LambRecord& r : flock.lambs) {
            const Lamb& l = r.lamb;
            t("PARTO").add().s("NumProv", l.numProv).s("Sexo", l.sexo).d("FechaParto", l.fechaParto)
                .s("Padre", l.padre).s("Madre", l.madre).s("Comentario", l.comentario).n("NCrias", l.nCrias)
                .d("FechaBaja", l.fechaBaja).s("Motivos", l.motivos).s("NumDef", l.numDef)
                .s("EstadoIgp", r.estadoIgp).s("CodSana", l.codSana).n("Puntos", l.puntos).s("CIE", l.cie)
                .d("FechaCarne", r.fechaCarne);
        }
        // One holding record per flock, under the same code the animals carry in Cea.
        t("CEAS").add().s("Sigla", flock.sigla).s("Cea", holdingCode(flock.number)).s("Nombre", "EXPLOTACION " + flock.sigla);
        writeOtras(flock);
        writeEvaluations(flock);
        if (!flock.meat) writeMilk(flock);
        writeTreatments(flock);
        // Each of flocks 0 to 19 names its first ram without a culling date, in animal order, as
        // the AI male "IA001" to "IA020". A flock with no live ram writes none.
        if (flock.number < 20)
            for (const Animal& a : flock.animals)
                if (a.sex == 'M' && a.culled.empty()) {
                    char code[32];
                    std::snprintf(code, sizeof code, "IA%03d", flock.number + 1);
                    t("TBLMACHO").add().s("Codigo", code).s("Macho", a.code);
                    break;
                }
    }

    // Finishes the tables in key order (tables_ is a std::map) and counts records under each file
    // name. Notas.dat is then made afresh in the folder. A failure there throws xbase::Error, and
    // otherwise the file is counted with 0 records.
    FolderCounts finish()
    {
        FolderCounts counts;
        for (auto& [key, table] : tables_) counts[table->fileName()] = table->finish(folder_);
        tables_.clear();
        // The notes store is made by its own routine, relative to the working folder.
        const fs::path before = fs::current_path();
        fs::current_path(folder_);
        fs::remove("Notas.dat");
        fs::remove("Notas.ind");
        const bool made = DBTCREA(QStringLiteral("Notas.dat"));
        fs::current_path(before);
        if (!made) throw xbase::Error("No se pudo crear Notas.dat en " + folder_);
        counts["Notas.dat"] = 0;
        return counts;
    }

    // Every identification an animal has had, for the server's Bolos.dat.
    struct BoloRecord {
        std::string code, bolo;
        Date fecha, baja;
    };
    // Filled by writeAnimal across every flock written and read by layOutServerFolder for
    // Bolos.dat. A farm layout leaves it unused.
    std::vector<BoloRecord> bolos;

private:
    void writeAnimal(const Flock& flock, const Animal& a)
    {
        // The position comes from pointer arithmetic, so `a` must be an element of flock.animals
        // itself, not a copy.
        const int index = int(&a - flock.animals.data());
        char sana[32];
        // Flock 3, animal 12 gives "ES04" followed by "0000300012".
        std::snprintf(sana, sizeof sana, "ES%02d%010d", 1 + flock.number % 50, flock.number * 100000 + index);
        t("SANAS").add().s("Identific", a.code).s("CodSana", sana);
        // The first transponder goes in 30 days after birth.
        bolos.push_back({a.code, a.bolo, a.birth.addDays(30), Date()});
        // Positions 7, 40, 73, ... are re-identified 400 days after birth. The seventh character
        // of the transponder becomes '9', and the old transponder's baja is set to that day.
        if (index % 33 == 7) {
            // Re-identified: the lost transponder stays in the server's history.
            std::string second = a.bolo;
            second[6] = '9';
            const Date when = a.birth.addDays(400);
            t("EQUIVALE").add().s("Bolo", second).s("Identific", a.code).s("Cabecera", "A000724");
            bolos.back().baja = when;
            bolos.push_back({a.code, second, when, Date()});
        }
        // True for births before lastYear - seasons - 1: with 2025 and 10 seasons, born 2013 or
        // earlier. Only founders and the ewes bought in the first season can qualify.
        const bool evaluatedBefore = a.birth.year() < spec_.lastYear - spec_.seasons - 1;
        // A live auxiliary animal goes only to AUXILIAR. A culled one falls through to BAJAS.
        if (a.auxiliary && a.culled.empty()) {
            t("AUXILIAR").add().s("Codigo", a.code).d("FechaI", a.birth.addDays(365)).s("Bolo", a.bolo)
                .n("Puntos", a.puntos).n("Estrellas", index % 4).s("Cea", holdingCode(flock.number))
                .n("RtroAux", index + 1).n("ValorGenet", round2(a.merit));
            return;
        }
        Table& reg = a.culled.empty() ? t("GENEALO") : t("BAJAS");
        reg.add().s("Identific", a.code).s("Sexo", std::string(1, a.sex)).d("Nacimiento", a.birth)
            .s("Tipo_nac", std::string(1, a.tipoNac)).s("Madre", a.mother).s("Padre", a.father).s("Bolo", a.bolo)
            .n("Puntos", a.puntos).n("Estrellas", index % 4).s("Genotipo", index % 3 ? "ARR/ARQ" : "ARR/ARR")
            .s("Cubricion", a.cubricion == ' ' ? "" : std::string(1, a.cubricion))
            .s("Cea", holdingCode(flock.number)).n("RNac", index + 1).d("FRNac", a.birth.addDays(90));
        // One animal in ten (position % 10 == 3) gets a paternity letter, which changes every ten
        // positions: 3 gets 'M', 13 'P', 23 'A'.
        if (index % 10 == 3) reg.s("Paternidad", std::string(1, "MPAINX"[index / 10 % 6])).d("FechaPater", a.birth.addDays(200));
        // Old evaluations carried in the register; young rams carry a pedigree index.
        if (evaluatedBefore) reg.n("ValorGenet", round2(a.merit)).n("AnnoVG", (spec_.lastYear - spec_.seasons) % 100);
        else if (a.sex == 'M') reg.n("ValorGenet", round2(a.merit)).s("IndicePed", "I");
        // Culled animals also carry their leaving date and reason.
        if (!a.culled.empty()) reg.d("FBaja", a.culled).s("MBaja", std::string(1, a.mbaja));
    }

    // Five animals per flock, serials 990001 to 990005, each with its own transponder under the
    // second root. MotivoDesc follows i % 4: 'N', 'D', 'O', 'C', 'N'. Only the fifth has a leaving
    // date, May 2 of the last year.
    void writeOtras(const Flock& flock)
    {
        for (int i = 1; i <= 5; ++i) {
            const std::string code = animalCode((flock.sigla + flock.sigla).c_str(), 990000 + i);
            char bolo[32], sana[32];
            std::snprintf(bolo, sizeof bolo, "0964000%03d%06d", flock.number % 1000, i);
            std::snprintf(sana, sizeof sana, "ESP%02d%09d", 1 + flock.number % 50, flock.number * 100 + i);
            t("OTRAS").add().s("Identific", code).s("Sexo", "H")
                .d("Nacimiento", Date::fromYmd(spec_.lastYear - 3, 2, i)).s("Tipo_Nac", "S")
                .s("MotivoDesc", std::string(1, "CNDO"[i % 4])).s("Maedi", "N").s("Genotipo", "ARR/ARQ")
                .s("CodSana", sana).s("Bolo", bolo).d("FechaBaja", i == 5 ? Date::fromYmd(spec_.lastYear, 5, 2) : Date());
            t("OTRASBOLOS").add().s("Bolo", bolo).s("Cabecera", "A000964");
        }
    }

    // Yearly evaluations of the animals with a record of their own (ewes that have lambed, rams
    // old enough to have daughters), milk or meat after the flock; health tests the same years.
    void writeEvaluations(const Flock& flock)
    {
        // Each writer has its own stream from the spec's seed and the flock number. These records
        // therefore do not depend on how many draws simulate or the other writers made.
        Random rnd(spec_.seed ^ (0x9e3779b9u * uint32_t(flock.number + 1)));
        // At most the last five seasons: 2021 to 2025 for 2025 with 10 seasons, or from the first
        // season when there are fewer.
        const int from = std::max(spec_.lastYear - spec_.seasons + 1, spec_.lastYear - 4);
        for (int year = from; year <= spec_.lastYear; ++year) {
            const Date when = Date::fromYmd(year, 3, 15);
            for (const Animal& a : flock.animals) {
                // Evaluations fall on March 15 and take only animals born before that day and not
                // culled before it.
                if (a.birth >= when || (!a.culled.empty() && a.culled < when)) continue;
                char anno[32];
                std::snprintf(anno, sizeof anno, "%04d", year);
                // A test's result as the association writes it: "P" positive, "D" weak.
                if (rnd.percent(20)) t("MAEDI").add().s("Identific", a.code).s("Anno", anno).s("Maedi", rnd.percent(2) ? "P" : "D");
                // Every male gets an OVIS record each year; AGALAXIA comes on a 5% draw.
                if (a.sex == 'M') t("OVIS").add().s("Identific", a.code).s("Anno", anno);
                if (rnd.percent(5)) t("AGALAXIA").add().s("Identific", a.code).s("Anno", anno);
                // Counts lambings before the evaluation date, abortions included.
                const int partos = int(std::count_if(a.lambings.begin(), a.lambings.end(), [&](const Animal::Lambing& l) { return l.date < when; }));
                // Ewes need at least one lambing; rams need two years of age at the evaluation
                // date.
                if (a.sex == 'H' ? partos == 0 : when - a.birth < 2 * 365) continue;
                // One in fifty is evaluated at exactly zero, which gives no stars and decile 5.
                const double value = rnd.percent(2) ? 0 : round2(a.merit + rnd.normal(0, 3));
                // Stars need a value over the bound: 31 gives 3, while 15 gives only 1.
                const int stars = value > 30 ? 3 : value > 15 ? 2 : value > 0 ? 1 : 0;
                // int() truncates toward zero. A value of 20 gives 2 + 5 = 7 and -5 gives 0 + 5 =
                // 5. A value of -50 gives -1, clamped to 1, and 90 gives 16, clamped to 10.
                const int decil = std::clamp(int(value / 8) + 5, 1, 10);
                // With four lambings, precision falls between 0.70 and 0.80; it never exceeds
                // 0.95.
                const double precision = round2(std::min(0.95, 0.3 + 0.1 * partos + rnd.real(0, 0.1)));
                Table& vg = flock.meat ? t("VGCARNE") : t("VGLECHE");
                // EstrellasR is one star lower in 30% of records, never below zero.
                vg.add().s("Identific", a.code).d("Fecha", when).s("Rebano", flock.sigla).n("Global", value)
                    .n("Estrellas", stars).n("EstrellasR", std::max(0, stars - int(rnd.percent(30))))
                    .n("DecilR", decil).n("Precision", precision).n("Partos", partos);
                if (flock.meat) {
                    vg.n("Decil", decil);
                } else {
                    vg.n("IndLeche", round2(value * 0.8)).n("IndProt", round2(value * 0.1))
                        .n("IndUbre", round2(rnd.normal(0, 1))).n("IndCorp", round2(rnd.normal(0, 1)));
                    if (a.sex == 'M') vg.n("HParidas", rnd.between(5, 60)).n("LactHijas", rnd.between(5, 120)).n("NRebanos", rnd.between(1, 8));
                }
            }
        }
        for (const Animal& a : flock.animals) {
            const int index = int(&a - flock.animals.data());
            // GENOMICA takes every male and every twentieth animal by position. PREMIOS takes
            // males at positions divisible by 4. CMSUSPENSAS takes females at positions 5, 102,
            // 199, ...
            if (a.sex == 'M' || index % 20 == 0) t("GENOMICA").add().s("Identific", a.code);
            if (a.sex == 'M' && index % 4 == 0) t("PREMIOS").add().s("Identific", a.code).s("Premio", "PRIMER PREMIO CONCURSO");
            if (a.sex == 'H' && index % 97 == 5) t("CMSUSPENSAS").add().s("Identific", a.code);
        }
    }

    // A lactation for every lambing of a dairy ewe: its monthly controls in RControl.dat and
    // its totals in Produc.dat; one in three ewes also has an udder scoring after her first.
    void writeMilk(const Flock& flock)
    {
        Random rnd(spec_.seed ^ (0x85ebca6bu * uint32_t(flock.number + 1)));
        // No control is taken after November 30 of the last year.
        const Date last = cutoff(spec_);
        for (const Animal& a : flock.animals) {
            const int index = int(&a - flock.animals.data());
            for (size_t k = 0; k < a.lambings.size(); ++k) {
                const Date parto = a.lambings[k].date;
                const int litter = a.lambings[k].litter;
                if (litter == 0) continue;
                Table& rc = t("RCONTROL");
                // This record is started before any control is known. A lambing with no control
                // before the cutoff keeps it with only the lambing date and litter, and gets no
                // PRODUC record.
                rc.add().s("Identific", a.code).d("FPARTO", parto).n("NCRIAS", litter);
                // With four to eight controls, the suffixes here run from 1 to 8.
                const int controls = rnd.between(4, 8);
                double litros = rnd.between(140, 300), sumGrasa = 0, sumProt = 0, sumCel = 0, real = 0;
                Date control = parto.addDays(rnd.between(30, 45)), lastControl;
                int taken = 0;
                // The first control comes 30 to 45 days after lambing, then every 28 to 35 days,
                // and the loop stops at the cutoff.
                for (int c = 1; c <= controls && control <= last; ++c, control = control.addDays(rnd.between(28, 35))) {
                    const std::string sfx(1, c < 10 ? char('0' + c) : 'A');
                    const double grasa = round2(rnd.real(5.5, 8.5)), prot = round2(rnd.real(4.8, 6.5));
                    const int celulas = rnd.between(50, 1500);
                    rc.d("FCTRL" + sfx, control).n("LITROS" + sfx, std::round(litros)).n("GRASA" + sfx, grasa)
                        .n("PROTEINAS" + sfx, prot).n("HORAS" + sfx, rnd.between(10, 14))
                        .n("EXTRACTO" + sfx, round2(grasa + prot)).n("CELULAS" + sfx, celulas)
                        .s("TURNO" + sfx, rnd.percent(50) ? "M" : "T");
                    sumGrasa += grasa;
                    sumProt += prot;
                    sumCel += celulas;
                    // Each control adds litros / 100 * 30, so a reading of 200 adds 60. The next
                    // reading falls to 82–95% of this one.
                    real += litros / 100 * 30;
                    litros *= rnd.real(0.82, 0.95);
                    lastControl = control;
                    ++taken;
                }
                if (taken == 0) continue;
                const Date secado = lastControl.addDays(rnd.between(10, 25));
                // The ewe is dry only when every planned control was taken and drying off, 10 to
                // 25 days after the last control, falls by the cutoff. Otherwise she is still in
                // milk and the lactation's days run to the last control.
                const bool dry = taken == controls && secado <= last;
                if (dry) rc.d("SECADO", secado);
                const int days = (dry ? secado : lastControl) - parto;
                const double grasa = round2(sumGrasa / taken), prot = round2(sumProt / taken);
                // Orden_120D scales the real figure to 120 days without exceeding it: 300 over 200
                // days gives 180, and 300 over 100 days stays 300. days is floored at 1 in that
                // division. With fat 7.00, Fijo_A6 is 1.1 times the real figure.
                t("PRODUC").add().s("Ident", a.code).d("Fech_Parto", parto).n("N_Crias", litter).n("Lac_T_Dias", days)
                    .n("Lact_Real", std::round(real)).n("Produccion", std::round(real * 0.75)).n("Grasa", grasa)
                    .n("Proteinas", prot).n("Extracto", round2(grasa + prot)).n("Celulas", std::round(sumCel / taken))
                    .n("Orden_120D", round2(std::min(real, real * 120 / std::max(days, 1))))
                    .n("Fijo_A6", std::round(real * (0.4 + 0.1 * grasa))).n("KgGrasa", round2(real * grasa / 100))
                    .n("KgProt", round2(real * prot / 100)).n("KgExtrac", round2(real * (grasa + prot) / 100))
                    .s("Bolo", a.bolo).n("Estrellas", index % 4);
                // The udder is scored only after the first lambing (k == 0) and only at positions
                // divisible by 3. Out-of-range scores also need position % 50 == 0, so they fall
                // at positions 0, 150, 300, ...
                if (k == 0 && index % 3 == 0) {
                    // One udder in fifty is scored out of the valid ranges.
                    const bool bad = index % 50 == 0;
                    t("UBRES").add().s("Identific", a.code).d("Fecha", parto.addDays(rnd.between(60, 100)))
                        .n("Horas", rnd.between(10, 14)).s("Turno", "M").s("Veedor", "VEEDOR " + flock.sigla)
                        .n("ProfUbre", bad ? 2 : rnd.between(3, 8)).n("Insercion", rnd.between(3, 9))
                        .n("Vertical", rnd.between(3, 9)).n("Tamano", rnd.between(2, 7)).n("Forma", rnd.between(3, 9))
                        .n("Estatura", rnd.between(3, 8)).n("AnchoGrupa", rnd.between(3, 9)).n("Aplomos", rnd.between(3, 9))
                        .n("ProfTalon", rnd.between(2, 7)).n("CalGlobal", rnd.between(4, 9));
                }
            }
        }
    }

    // Sponges before some coverings, pregnancy scans after the fertile ones, a yearly vaccine for
    // every animal in the flock, and the leaving of each culled animal.
    void writeTreatments(const Flock& flock)
    {
        Random rnd(spec_.seed ^ (0xc2b2ae35u * uint32_t(flock.number + 1)));
        Table& tr = t("TRAT");
        for (const Covering& c : flock.coverings) {
            // A sponge comes 14 days before 30% of coverings, and a scan 45 days after 60%.
            // "PREÑADA" holds a non-ASCII letter, so s() converts it for the table.
            if (rnd.percent(30)) tr.add().s("Ident", c.ewe).d("Fecha", c.date.addDays(-14)).s("codigo", "01").s("Tratamien", "ESPONJA");
            if (rnd.percent(60)) tr.add().s("Ident", c.ewe).d("Fecha", c.date.addDays(45)).s("codigo", "05").s("Tratamien", "PREÑADA");
        }
        const int first = spec_.lastYear - spec_.seasons + 1;
        for (const Animal& a : flock.animals) {
            for (int year = first; year <= spec_.lastYear; ++year) {
                // The yearly vaccine falls between October 1 and 21 of the year before each
                // season. It is skipped unless the animal is more than 60 days old, and from the
                // culling date on.
                const Date when = Date::fromYmd(year - 1, 10, 1).addDays(rnd.between(0, 20));
                if (when <= a.birth.addDays(60) || (!a.culled.empty() && when >= a.culled)) continue;
                tr.add().s("Ident", a.code).d("Fecha", when).s("Hora", "0930").s("codigo", "02").s("Tratamien", "VACUNA ENTEROTOXEMIA");
            }
            // Each culled animal leaves with code "99": MUERTE when mbaja is 'M', BAJA otherwise.
            if (!a.culled.empty())
                tr.add().s("Ident", a.code).d("Fecha", a.culled).s("codigo", "99").s("Tratamien", a.mbaja == 'M' ? "MUERTE" : "BAJA");
        }
    }

    std::string folder_;
    FolderSpec spec_;
    // Keyed by catalog key; the map's order is the order finish builds the tables in.
    std::map<std::string, std::unique_ptr<Table>> tables_;
};

// The registers the server editions read under a name of their own (.dbf), as copies.
const char* const kServerCopies[] = {"GENEALO", "AUXILIAR", "BAJAS", "PRODUC", "RCONTROL"};

// Copies the catalog table `dat` to its server name; returns that name.
std::string copyForServer(const std::string& folder, const std::string& dat)
{
    // Turns "Genealo.dat" into "Genealo.dbf" in the same folder, overwriting any earlier copy, so
    // the copy holds the table's current contents.
    const std::string dbf = fs::path(dat).replace_extension(".dbf").string();
    fs::copy_file(folder + "/" + dat, folder + "/" + dbf, fs::copy_options::overwrite_existing);
    return dbf;
}

// A one-record flock table for `flock`, with no index.
void writeGanaderi(const std::string& folder, int flock)
{
    auto t = serverTable(folder, "ganaderi.dat", "", ESTRUCTURAASOCIACION("GANADERI"), {});
    writeFlockRecord(*t, flock);
    t->finish(folder);
}

} // namespace

// Writes one simulated flock with its own flock record; ganaderi.dat is counted as its single
// record.
FolderCounts layOutFarmFolder(const std::string& folder, int flock, const FolderSpec& spec)
{
    FolderWriter writer(folder, spec);
    writer.write(simulate(flock, spec));
    FolderCounts counts = writer.finish();
    writeGanaderi(folder, flock);
    counts["ganaderi.dat"] = 1;
    return counts;
}

// Each flock is simulated and written before the next, so only one Flock is in memory at a time.
// The server-only tables come after writer.finish, because Censyra reads RCONTROL back from disk.
FolderCounts layOutServerFolder(const std::string& folder, const FolderSpec& spec)
{
    FolderWriter writer(folder, spec);
    // The insemination events of the agenda: one per flock, day and type of its cervical and
    // intrauterine coverings.
    std::set<std::tuple<std::string, int32_t, char>> eventos;
    for (int f = 0; f < spec.flocks; ++f) {
        const Flock flock = simulate(f, spec);
        for (const Covering& c : flock.coverings)
            if (c.tipo == 'C' || c.tipo == 'I') eventos.insert({flock.sigla, c.date.julian(), c.tipo});
        writer.write(flock);
    }
    FolderCounts counts = writer.finish();
    // ganaderi.dat holds flock 0's record, "AA".
    writeGanaderi(folder, 0);
    counts["ganaderi.dat"] = 1;

    const std::vector<TagInfo> siglaTag{{"Sigla", "Sigla", "Ganadería"}};
    auto ganaderias = serverTable(folder, "Ganaderi.dbf", "Ganaderi.ind", ESTRUCTURAASOCIACION("GANADERI"), siglaTag);
    for (int f = 0; f < spec.flocks; ++f) writeFlockRecord(*ganaderias, f);
    counts["Ganaderi.dbf"] = ganaderias->finish(folder);
    // Flocks that left the association, with codes after the connected ones.
    auto bajas = serverTable(folder, "GanBaja.dat", "GanBaja.ind", ESTRUCTURAASOCIACION("GANADERI"), siglaTag);
    // Three flocks after the connected ones: with 100 flocks, "DW", "DX" and "DY".
    for (int f = spec.flocks; f < spec.flocks + 3; ++f) writeFlockRecord(*bajas, f);
    counts["GanBaja.dat"] = bajas->finish(folder);

    auto bolos = serverTable(folder, "Bolos.dat", "Bolos.ind",
                             {C("Identific", 10), C("Bolo", 16), D("Fecha"), D("FechaBaja")},
                             {{"Identific", "Identific", "Oveja"}, {"Bolo", "Bolo", "Transponder"}});
    // One record per transponder in writer.bolos, so re-identified animals have two.
    for (const auto& b : writer.bolos)
        bolos->add().s("Identific", b.code).s("Bolo", b.bolo).d("Fecha", b.fecha).d("FechaBaja", b.baja);
    counts["Bolos.dat"] = bolos->finish(folder);

    auto otros = serverTable(folder, "OtrosBolos.dat", "OtrosBolos.ind", {C("Ganaderia", 2), C("Identific", 10)},
                             {{"Identific", "Identific", "Oveja"}});
    for (int f = 0; f < spec.flocks; ++f)
        otros->add().s("Ganaderia", flockSigla(f)).s("Identific", animalCode((flockSigla(f) + flockSigla(f)).c_str(), 990001));
    counts["OtrosBolos.dat"] = otros->finish(folder);

    auto controla = serverTable(folder, "Controla.dat", "Controla.ind", {C("Nombre", 40)}, {{"Nombre", "Nombre", "Controlador"}});
    for (const char* name : {"CONTROLADOR NORTE", "CONTROLADOR SUR", "CONTROLADOR ESTE"}) controla->add().s("Nombre", name);
    counts["Controla.dat"] = controla->finish(folder);
    // The inseminators, by code (the agenda's Controla of an insemination event).
    auto inseminadores = serverTable(folder, "Controla.dbf", "", {C("Codigo", 2), C("Nombre", 40)}, {});
    // Codes 01 to 03 are the values the agenda writes into Controla for insemination events.
    for (const char* codigo : {"01", "02", "03"}) inseminadores->add().s("Codigo", codigo).s("Nombre", std::string("INSEMINADOR ") + codigo);
    counts["Controla.dbf"] = inseminadores->finish(folder);

    auto genotipos = serverTable(folder, "Genotipo.dat", "Genotipo.ind", {C("Genotipo", 7)}, {{"Genotipo", "Genotipo", "Genotipo"}});
    for (const char* g : {"ARR/ARR", "ARR/ARQ", "ARQ/ARQ", "ARR/AHQ", "ARQ/AHQ"}) genotipos->add().s("Genotipo", g);
    counts["Genotipo.dat"] = genotipos->finish(folder);

    // Insemination events begin with the sigla, so the Evento tag orders them by flock and date.
    // Milk-control events share the key prefix "CO".
    auto agenda = serverTable(folder, "Agenda.dat", "Agenda.ind",
                              {C("Evento", 30), D("Fecha"), C("Trabajo", 40), C("Controla", 40)},
                              {{"Fecha", "Dtos(Fecha)", "Fecha"}, {"Evento", "Left(Evento,2)+Dtos(Fecha)", "Evento"}});
    // Twelve milk-control events, on the 10th of each month of the last year.
    for (int m = 1; m <= 12; ++m)
        agenda->add().s("Evento", "CONTROL LECHERO").d("Fecha", Date::fromYmd(spec.lastYear, m, 10))
            .s("Trabajo", "CONTROL MENSUAL").s("Controla", "CONTROLADOR NORTE");
    for (const auto& [sigla, dia, tipo] : eventos) {
        // Inverts flockSigla for flocks below 676: "AB" gives 1 and "DW" gives 100. numero % 3
        // picks inseminator "01" to "03". Trabajo is "01" for cervical coverings and "02"
        // otherwise.
        const int numero = (sigla[0] - 'A') * 26 + (sigla[1] - 'A');
        agenda->add().s("Evento", sigla + " INSEMINACION").d("Fecha", Date::fromJulian(dia))
            .s("Trabajo", tipo == 'C' ? "01" : "02").s("Controla", "0" + std::to_string(1 + numero % 3));
    }
    counts["Agenda.dat"] = agenda->finish(folder);
    // The agenda is the server folder's own.
    kit::IniFile::write(QString::fromStdString(folder + "/Velmor.ini"), QStringLiteral("Insemina"), QStringLiteral("PathAgenda"),
                        QString::fromStdString(folder));
    // The urea of the milk controls of the last two seasons, by flock, control date and ewe.
    {
        auto censyra = serverTable(folder, "Censyra.dat", "Censyra.ind", {C("Identific", 10), D("Fecha"), {"Urea", 'N', 5, 0}},
                                   {{"Censyra", "Left(Identific,2)+Dtos(Fecha)+Identific", "Control"}});
        // Reads RCONTROL from disk, which works only because writer.finish has committed and
        // closed it.
        auto rc = xbase::WorkArea::open(folder + "/" + FILEDAT("RCONTROL").cFileDat, {true, true, {}});
        for (rc->goTop(); !rc->eof(); rc->skip())
            for (int c = 1; c <= 10; ++c) {
                // Ten control slots, suffixed '1' to '9' and then 'A'.
                const std::string sfx(1, c < 10 ? char('0' + c) : 'A');
                const Date d = rc->getDate("FCTRL" + sfx);
                // Only controls from the year before the last one onward get a urea record.
                if (d.empty() || d.year() < spec.lastYear - 1) continue;
                const std::string id = rc->getString("Identific");
                // The urea value is reproducible, between 15 and 54, from the control's Julian day
                // and the last character of the code.
                censyra->add().s("Identific", id).d("Fecha", d).n("Urea", 15 + (d.julian() + id.back()) % 40);
            }
        counts["Censyra.dat"] = censyra->finish(folder);
    }
    // Created empty with its transponder tag, and counted as 0 records.
    counts["CmTrazas.dat"] = serverTable(folder, "CmTrazas.dat", "CmTrazas.ind", {D("Entrada"), C("Bolo", 16), C("Centro", 20)},
                                         {{"Bolo", "Bolo", "Transponder"}})->finish(folder);

    // The multi-flock registers as the server editions name them: the same tables, so the
    // catalog's index file of the same name fits them too.
    for (const char* key : kServerCopies) {
        // The copy gets the same record count as the table it copies.
        const std::string dat = FILEDAT(key).cFileDat;
        const std::string dbf = copyForServer(folder, dat);
        counts[dbf] = counts[dat];
    }
    return counts;
}

namespace {

// One value of each kind that years of hand entry and other DBF tools leave, as stored bytes
// for a field of `def`: 0 the highest (dates of 2099, numbers at the widest their field holds,
// texts full of brackets and bars), 1 the lowest (dates of 1900, the widest negative number,
// control bytes padded with NUL), 2 the blank or nearly so (a blank date, -1, the stored text
// padded with NUL instead of blanks), 3 a field of NUL bytes.
constexpr int kExtremeKinds = 4;

// Returns exactly def.width bytes for 'D', 'N', 'F', 'L' and 'C' fields. Other types come back as
// stored.
std::string extremeField(const xbase::FieldDef& def, int kind, std::string_view stored)
{
    const size_t w = size_t(def.width);
    std::string out;
    switch (def.type) {
    case 'D':
        // 2099-12-31, 1900-01-01, eight blanks, or eight NULs.
        out = kind == 0 ? "20991231" : kind == 1 ? "19000101" : kind == 2 ? "        " : std::string(8, '\0');
        break;
    case 'N': case 'F': {
        const size_t d = size_t(def.decimals);
        // Digits, with the point where the field's decimals put it.
        auto digits = [&](size_t n, char fill) {
            std::string t(n, fill);
            // Width 6 with 2 decimals gives "999.99". The point goes in only when the field has
            // decimals and a digit fits before it.
            if (d > 0 && d + 1 < n) t[n - d - 1] = '.';
            return t;
        };
        if (kind == 0) out = digits(w, '9');
        else if (kind == 1 && w < 2) out = "0"; // no room for a sign
        else if (kind == 1 && d > 0 && w < d + 3) out = "-." + std::string(w - 2, '9'); // no room for a unit
        else if (kind == 1) out = "-" + digits(w - 1, '9');
        else if (kind == 2) out = w >= 2 ? std::string(w - 2, ' ') + "-1" : std::string("0");
        else out.assign(w, '\0');
        break;
    }
    case 'L':
        // "T", "?", a blank, or a NUL.
        out = kind == 0 ? "T" : kind == 1 ? "?" : kind == 2 ? " " : std::string(1, '\0');
        break;
    case 'C': {
        if (kind == 0) {
            static const std::string brackets = "]]>[|]";
            // The bracket pattern repeats to the field's width.
            for (size_t i = 0; i < w; ++i) out += brackets[i % brackets.size()];
        } else if (kind == 1) {
            out = std::string("\x01[\x1f]|\x07]]>").substr(0, w);
            // Cut to the width, then padded with NULs.
            out.resize(w, '\0');
        } else if (kind == 2) {
            // Room for the padding kept, and something to pad in a blank field.
            out = std::string(stored);
            while (!out.empty() && out.back() == ' ') out.pop_back();
            if (out.empty() || out[0] == ' ') out = "0";
            // A 40-wide field holding "GANADERO AB" keeps all 11 characters, then 29 NULs. A
            // 2-wide "AB" keeps "A" and one NUL. A blank field becomes "0" and NULs.
            out.resize(std::min(out.size(), std::max<size_t>(1, w / 2)));
            out.resize(w, '\0');
        } else {
            out.assign(w, '\0');
        }
        break;
    }
    default:
        // Returned as stored and not resized.
        return std::string(stored); // memos and other kinds stay as they are
    }
    // Pads shorter values with blanks and cuts longer ones to the width.
    out.resize(w, ' ');
    return out;
}

// Matches .dat and .dbf in any letter case.
bool isTableFile(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".dat" || ext == ".dbf";
}

// The index file of a table: the file of the same name ending in .ind, in any case.
std::string indexBeside(const fs::path& table)
{
    // Returns the first match in directory order, or an empty string when there is none.
    for (const auto& e : fs::directory_iterator(table.parent_path())) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext != ".ind") continue;
        std::string a = e.path().stem().string(), b = table.stem().string();
        if (a.size() == b.size() &&
            std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); }))
            return e.path().string();
    }
    return {};
}

// Fields of the table get each kind of value in records of their own, one value to a record,
// spread over the table: at most half of its records, so that the others (the farm's own
// flock record among them) still hold what the reports look for. Then one record of each kind
// in every field is added (so every field holds each kind, an empty table too), and the
// table's index file is built again.
void spreadIntoTable(const fs::path& path)
{
    {
        // The raw table is opened for record-level writes. It closes at the end of this block,
        // before the file is reopened as a WorkArea to reindex.
        auto t = xbase::DbfTable::open(path.string(), {false, false});
        const auto& fields = t->fields();
        std::string rec(t->recordLength(), ' ');
        const uint32_t count = t->recordCount();
        std::vector<std::pair<size_t, int>> changes;
        for (size_t f = 0; f < fields.size(); ++f)
            for (int kind = 0; kind < kExtremeKinds; ++kind) changes.emplace_back(f, kind);
        // Every (field, kind) pair is shuffled with the record count as seed, so tables of the
        // same size get the same choice. With 10 fields there are 40 pairs: a 30-record table
        // takes 15 of them, and a one-record table takes none.
        std::shuffle(changes.begin(), changes.end(), std::mt19937(count));
        changes.resize(std::min(changes.size(), size_t(count / 2)));
        // A step prime to the count reaches a different record at each change.
        uint64_t step = 7919;
        while (count > 0 && std::gcd(step, uint64_t(count)) != 1) step += 2;
        for (size_t k = 0; k < changes.size(); ++k) {
            const auto [f, kind] = changes[k];
            // Fewer changes than records, times a step coprime with the count, give distinct
            // values of k * step % count. Each change therefore lands on its own 1-based record.
            const uint32_t recno = 1 + uint32_t((k * step) % count);
            // A record that cannot be read keeps its contents, and its change is dropped.
            if (!t->readRecord(recno, rec.data())) continue;
            const std::string value = extremeField(fields[f], kind, t->rawField(rec.data(), int(f)));
            std::copy(value.begin(), value.end(), rec.begin() + t->fieldOffset(int(f)));
            t->writeRecord(recno, rec.data());
        }
        for (int kind = 0; kind < kExtremeKinds; ++kind) {
            // Each appended record starts blank, so in kind 2 every text field becomes "0" padded
            // with NULs.
            rec = t->blankRecord();
            for (size_t f = 0; f < fields.size(); ++f) {
                const std::string value = extremeField(fields[f], kind, t->rawField(rec.data(), int(f)));
                std::copy(value.begin(), value.end(), rec.begin() + t->fieldOffset(int(f)));
            }
            // Four records are always appended, one per kind, even to an empty table.
            // ganaderi.dat's single record stays untouched (1 / 2 = 0 changes) and gains these
            // four.
            t->appendRecord(rec.data());
        }
        t->flush();
    }
    // Reindexed only when an index file sits beside the table.
    const std::string index = indexBeside(path);
    if (index.empty()) return;
    auto area = xbase::WorkArea::open(path.string(), {false, false, ""});
    area->openIndex(index);
    area->reindex();
}

} // namespace

// The .dbf copies are skipped while spreading and written again afterwards from the spread .dat. A
// copy is written for every table in kServerCopies whose .dat exists, whether a .dbf was there
// before or not.
void spreadExtremeValues(const std::string& folder)
{
    // The server's copies of the registers share their index with the catalog's table: they
    // are made again from it afterwards.
    std::set<std::string> copies;
    for (const char* key : kServerCopies)
        if (fs::exists(fs::path(folder) / FILEDAT(key).cFileDat))
            copies.insert(fs::path(FILEDAT(key).cFileDat).replace_extension(".dbf").string());
    std::vector<fs::path> tables;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && isTableFile(e.path()) && !copies.count(e.path().filename().string()))
            tables.push_back(e.path());
    // Sorted, so the tables are always rewritten in the same order.
    std::sort(tables.begin(), tables.end());
    for (const fs::path& p : tables) spreadIntoTable(p);
    for (const char* key : kServerCopies)
        if (copies.count(fs::path(FILEDAT(key).cFileDat).replace_extension(".dbf").string()))
            copyForServer(folder, FILEDAT(key).cFileDat);
}

} // namespace bench
