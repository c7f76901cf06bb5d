#pragma once
// Synthetic flock data for the benchmarks: lambing records shaped like a real season's.

#include "xbase/dbf.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bench {

// An animal code: the flock part (farm code and origin farm code) and a six-digit number.
std::string animalCode(const char* flocks, int number);

// The structure of nacimien.dat.
std::vector<xbase::FieldDef> lambingFields();

struct Lamb {
    std::string numProv, sexo, padre, madre, comentario, numDef, codSana, cie, motivos;
    xbase::Date fechaParto, fechaBaja;
    int nCrias = 1;
    int puntos = 0;
};

class FlockGenerator {
public:
    explicit FlockGenerator(uint32_t seed = 12345, int ewes = 200000, int rams = 600);
    Lamb next();
    std::string randomMother();

private:
    std::mt19937 rng_;
    int ewes_, rams_;
    uint32_t counter_ = 0;
};

} // namespace bench
