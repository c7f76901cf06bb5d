// The refused-write walk's scripts for the entries: lambings, coverings, milk controls, culls.

#include "walk_escrituras_rechazadas.h"

namespace refused_walk {

Scripts entryScripts() { return {}; }

} // namespace refused_walk
