#pragma once
// Gestation window in days: a lambing lies 137 to 155 days after the covering that gave it.

#include "xbase/date.h"

#include <algorithm>
#include <cstdlib>

constexpr int kGestacionMin = 137;
constexpr int kGestacionMax = 155;

// The lambs of one lambing are sometimes recorded on close days: a birth within this many days
// of a lambing already counted is that lambing.
constexpr int kDiasMismoParto = 5;

// True when the birth date is one of the lambings counted so far (any container of dates).
template <class Fechas>
bool MISMOPARTO(const Fechas& contadas, xbase::Date fecha)
{
    return std::any_of(contadas.begin(), contadas.end(),
                       [fecha](xbase::Date c) { return std::abs(fecha - c) <= kDiasMismoParto; });
}
