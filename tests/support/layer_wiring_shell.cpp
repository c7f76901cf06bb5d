// A test program that links the shell (and so the common library under it).
#include "layer_wiring.h"

#include "shell/Wiring.h"

void velmortest::wireLinkedLayers() { shell::installWiring(); }
