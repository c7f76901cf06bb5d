#pragma once
// A record as a screen shows it to the user, kept until the user saves what was edited of it:
// in between, another user may have changed it (see TDbfDataSet::othersChange).

#include <cstdint>
#include <string>

namespace kit {

struct SeenRecord {
    uint32_t recno = 0;
    std::string bytes; // as stored then, deleted flag first; empty: no record was shown
};

} // namespace kit
