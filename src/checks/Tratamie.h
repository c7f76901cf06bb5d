#pragma once
// The treatment table's fields, as the treatment tests read them.

#include "common/TablaLeida.h"
#include "xbase/workarea.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit { class TDbfDataSet; }

namespace checks {

struct CamposTrat {
    explicit CamposTrat(xbase::WorkArea& a)
        : Ident(a.fieldIndexOrThrow("Ident")), Fecha(a.fieldIndexOrThrow("Fecha")),
          Tratamien(a.fieldIndexOrThrow("Tratamien"))
    {
    }
    int Ident, Fecha, Tratamien;
};

// The treatment table read once, its records in the order of its first tag (an animal's
// treatments by date), as a scan from the first animal sees them.
struct TratamientosLeidos {
    enum { Ident, Fecha, Tratamien };
    explicit TratamientosLeidos(kit::TDbfDataSet& trat);
    TablaLeida t;
    std::vector<uint32_t> orden;
};

// TRATAMIENTOBAJA of a treatment's stored text; the text is made only where its first letter
// does not already rule it out.
bool tratamientoBaja(std::string_view oem);

// Each animal's first treatment that means a leaving, by the animal's code as stored.
class PrimerasBajas {
public:
    explicit PrimerasBajas(const TratamientosLeidos& trat);
    // The date, empty when the animal has none.
    xbase::Date de(std::string_view ident) const;

private:
    std::vector<std::pair<std::string, xbase::Date>> bajas_; // by code, one per animal
};

} // namespace checks
