#pragma once
// The dialog property that keeps the flock band in the insemination-centre editions, where the
// flock is typed and used without a name beside it (the centres have no table of flocks).

namespace reports {

inline constexpr const char* kBandaInseminador = "bandaInseminador";

} // namespace reports
