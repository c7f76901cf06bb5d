#pragma once
// The key function of the notes store's index, "DbtIndice(dbt_indice+dbt_orden)": every program
// that opens that index (the main program, dbftool) must know it to keep or check its keys.

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

// Four bytes to their number (big-endian).
uint32_t dbtKeyNumber(std::string_view key);
// The index key of a key and order: 6-digit number + order, "******" for unfitting numbers.
std::string dbtIndice(std::string_view keyAndOrder);
// Makes DbtIndice known to the key expressions (idempotent).
void registerDbtIndice();

} // namespace xbase
