/*
 * Reads a DBF table in batches of up to 4096 records into one reused buffer and hands each live
 * record, with its 1-based number, to the callback.
 */
#include "common/LeeTabla.h"

#include "xbase/dbf.h"

#include <algorithm>
#include <vector>

void LEETABLA(xbase::DbfTable& tabla, const std::function<void(const char* registro, uint32_t recno)>& visita)
{
    constexpr uint32_t kTramo = 4096;
    const uint32_t total = tabla.recordCount();
    const size_t largo = tabla.recordLength();
    // The buffer holds min(4096, total) records and never fewer than one. For example, 10000
    // records of 50 bytes take 204800 bytes.
    std::vector<char> tramo(largo * std::min(kTramo, std::max<uint32_t>(total, 1)));
    for (uint32_t primero = 1; primero <= total;) {
        const uint32_t n = tabla.readRecords(primero, std::min(kTramo, total - primero + 1), tramo.data());
        // A read that returns nothing ends the walk early.
        if (n == 0) break;
        for (uint32_t i = 0; i < n; ++i) {
            const char* registro = tramo.data() + size_t(i) * largo;
            if (!xbase::DbfTable::isDeleted(registro)) visita(registro, primero + i);
        }
        primero += n;
    }
}
