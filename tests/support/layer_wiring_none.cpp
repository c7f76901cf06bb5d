// A test program that links neither the common library nor the shell: nothing of ours to wire.
#include "layer_wiring.h"

void velmortest::wireLinkedLayers() {}
