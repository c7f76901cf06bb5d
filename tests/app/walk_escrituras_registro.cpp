// The refused-write walk's scripts for the milk controls and a ewe's notes.

#include "walk_escrituras_rechazadas.h"

namespace refused_walk {

Scripts registerScripts() { return {}; }

} // namespace refused_walk
