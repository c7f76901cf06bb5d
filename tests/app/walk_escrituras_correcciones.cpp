// The refused-write walk's scripts for the lambings' batch corrections.

#include "walk_escrituras_rechazadas.h"

namespace refused_walk {

Scripts correctionScripts() { return {}; }

} // namespace refused_walk
