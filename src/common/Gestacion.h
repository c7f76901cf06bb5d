#pragma once
// Gestation window in days: a lambing lies 137 to 155 days after the covering that gave it.

constexpr int kGestacionMin = 137;
constexpr int kGestacionMax = 155;
