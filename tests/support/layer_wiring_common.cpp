// A test program that links the common library but not the shell.
#include "layer_wiring.h"

#include "common/Wiring.h"

void velmortest::wireLinkedLayers() { common::installWiring(); }
