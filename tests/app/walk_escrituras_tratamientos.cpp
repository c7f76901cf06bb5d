// The refused-write walk's scripts for the group treatments.

#include "walk_escrituras_rechazadas.h"

namespace refused_walk {

Scripts treatmentScripts() { return {}; }

} // namespace refused_walk
