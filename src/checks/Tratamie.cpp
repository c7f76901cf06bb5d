#include "checks/Tratamie.h"

#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"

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
            const CamposTrat f = camposDe(trat);
            return std::vector<int>{f.Ident, f.Fecha, f.Tratamien};
        }()),
      orden(t.orden(trat.workArea()))
{
}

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

std::unordered_map<std::string, xbase::Date> primerasBajas(const TratamientosLeidos& trat)
{
    std::unordered_map<std::string, xbase::Date> out;
    for (uint32_t r : trat.orden)
        if (tratamientoBaja(trat.t.str(r, TratamientosLeidos::Tratamien)))
            out.emplace(std::string(trat.t.str(r, TratamientosLeidos::Ident)), trat.t.date(r, TratamientosLeidos::Fecha));
    return out;
}

} // namespace checks
