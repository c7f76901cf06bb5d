// The refused-write walk's scripts for the farm's books, the unregistered ewes and the lambing comments.

#include "walk_escrituras_rechazadas.h"

namespace refused_walk {

Scripts bookScripts() { return {}; }

} // namespace refused_walk
