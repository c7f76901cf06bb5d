/*
 * Reads the treatment table once into memory and answers each animal's first leaving date.
 * TratamientosLeidos copies the code, date and text columns into a TablaLeida along with the
 * record order under tag 1; PrimerasBajas walks that order, keeps the records tratamientoBaja
 * accepts, and de binary-searches them by code.
 */
#include "checks/Tratamie.h"

#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"

#include <algorithm>

namespace checks {

namespace {
CamposTrat camposDe(kit::TDbfDataSet& trat)
{
    trat.setOrder(1);
    return CamposTrat(trat.workArea());
}
} // namespace

TratamientosLeidos::TratamientosLeidos(kit::TDbfDataSet& trat)
    : t(trat.workArea(),
        [&] {
            // This column order must match the Ident, Fecha, Tratamien enum used to read the
            // table.
            const CamposTrat f = camposDe(trat);
            return std::vector<int>{f.Ident, f.Fecha, f.Tratamien};
        }()),
      orden(t.orden(trat.workArea()))
{
}

// After leading blanks, a first ASCII letter other than M, B or D in either case answers false at
// once; a non-ASCII first byte or an all-blank text goes on to the full test.
bool tratamientoBaja(std::string_view oem)
{
    size_t i = 0;
    while (i < oem.size() && (oem[i] == ' ' || (oem[i] >= '\t' && oem[i] <= '\r'))) ++i;
    if (i < oem.size()) {
        const unsigned char c = static_cast<unsigned char>(oem[i]);
        if (c < 0x80) {
            const char u = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            if (u != 'M' && u != 'B' && u != 'D') return false;
        }
    }
    return TRATAMIENTOBAJA(SETTEXTO(oem).trimmed());
}

PrimerasBajas::PrimerasBajas(const TratamientosLeidos& trat)
{
    for (uint32_t r : trat.orden)
        if (tratamientoBaja(trat.t.str(r, TratamientosLeidos::Tratamien)))
            bajas_.push_back({std::string(trat.t.str(r, TratamientosLeidos::Ident)), trat.t.date(r, TratamientosLeidos::Fecha)});
    // In the tag's order an animal's treatments come together, by date: its first is kept.
    std::stable_sort(bajas_.begin(), bajas_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // After the stable sort, unique keeps each code's first record, the earliest in the scan.
    bajas_.erase(std::unique(bajas_.begin(), bajas_.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
                 bajas_.end());
}

xbase::Date PrimerasBajas::de(std::string_view ident) const
{
    const auto it = std::lower_bound(bajas_.begin(), bajas_.end(), ident,
                                     [](const auto& x, std::string_view k) { return x.first < k; });
    return it != bajas_.end() && it->first == ident ? it->second : xbase::Date();
}

} // namespace checks
