/*
 * Builds synthetic lambing records for nacimien.dat: a fixed field layout, and a seeded generator
 * whose next() draws each lamb's birth date, sex, parents, comment, sale, scores and CIE from one
 * Mersenne Twister engine. The same seed and the same calls give the same lambs, but
 * randomMother() shares that engine, so calling it between next() calls shifts every later lamb.
 */
#include "flockgen.h"

#include <cstdio>

namespace bench {

std::vector<xbase::FieldDef> lambingFields()
{
    return {
        {"NUMPROV", 'C', 6, 0},   {"SEXO", 'C', 1, 0},      {"FECHAPARTO", 'D', 8, 0}, {"PADRE", 'C', 10, 0},
        {"MADRE", 'C', 10, 0},    {"COMENTARIO", 'C', 20, 0}, {"NCRIAS", 'N', 1, 0},   {"FECHABAJA", 'D', 8, 0},
        {"MOTIVOS", 'C', 20, 0},  {"NUMDEF", 'C', 10, 0},   {"ESTADOIGP", 'C', 1, 0},  {"FECHADESCL", 'D', 8, 0},
        {"CODSANA", 'C', 8, 0},   {"FECHACARNE", 'D', 8, 0}, {"PUNTOS", 'N', 1, 0},     {"CIE", 'C', 16, 0},
    };
}

FlockGenerator::FlockGenerator(uint32_t seed, int ewes, int rams) : rng_(seed), ewes_(ewes), rams_(rams) {}

std::string animalCode(const char* flock, int number)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%06d", flock, number);
    return buf;
}

std::string FlockGenerator::randomMother()
{
    static const char* flocks[] = {"ZZAB", "ZZPT", "ZZCD", "ZZEF"};
    int n = std::uniform_int_distribution<int>(1, ewes_)(rng_);
    // The prefix follows n % 4, so a number always gets the same flock: n = 6 gives "ZZCD000006".
    return animalCode(flocks[n % 4], n);
}

Lamb FlockGenerator::next()
{
    Lamb l;
    ++counter_;
    int year = std::uniform_int_distribution<int>(2010, 2026)(rng_);
    int day = std::uniform_int_distribution<int>(0, 364)(rng_);
    l.fechaParto = xbase::Date::fromYmd(year, 1, 1).addDays(day);
    char num[16];
    // The year's last two digits, then the counter mod 10000: year 2017, counter 12345 gives
    // "172345", so codes repeat every 10000 lambs.
    std::snprintf(num, sizeof num, "%02d%04u", year % 100, counter_ % 10000);
    l.numProv = num;
    l.sexo.assign(1, (rng_() & 1) ? 'M' : 'H');
    l.madre = randomMother();
    l.padre = animalCode("ZZAB", std::uniform_int_distribution<int>(1, rams_)(rng_));
    // One draw picks several cases: 0-3 dead, 4-5 suckled by another ewe, 50-79 sold, 90-99 a
    // definitive code, and multiples of 3 a CIE, so r = 93 gets both a definitive code and a CIE.
    int r = std::uniform_int_distribution<int>(0, 99)(rng_);
    if (r < 4) l.comentario = "MUERTO";
    else if (r < 6) l.comentario = "AMAMANTA:" + randomMother();
    l.nCrias = std::uniform_int_distribution<int>(1, 3)(rng_);
    if (r >= 50 && r < 80) {
        l.fechaBaja = l.fechaParto.addDays(std::uniform_int_distribution<int>(20, 120)(rng_));
        l.motivos = "VENDIDO";
    }
    if (r >= 90) l.numDef = animalCode("ZZAB", 300000 + int(counter_ % 600000));
    l.puntos = std::uniform_int_distribution<int>(0, 5)(rng_);
    if (r % 3 == 0) {
        char cie[20];
        std::snprintf(cie, sizeof cie, "724%013u", counter_);
        l.cie = cie;
    }
    return l;
}

} // namespace bench
