#pragma once
// The treatment table's fields, as the treatment tests read them.

#include "xbase/workarea.h"

namespace checks {

struct CamposTrat {
    explicit CamposTrat(xbase::WorkArea& a)
        : Ident(a.fieldIndexOrThrow("Ident")), Fecha(a.fieldIndexOrThrow("Fecha")),
          Tratamien(a.fieldIndexOrThrow("Tratamien"))
    {
    }
    int Ident, Fecha, Tratamien;
};

} // namespace checks
