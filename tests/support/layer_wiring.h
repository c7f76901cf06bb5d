#pragma once
// What a test program wires at start-up, as the program's own start-up does: the wiring of the
// highest layer the program links. Each layer_wiring_*.cpp defines it for one layer; the build
// links the one that fits the program (velmor_use_test_main in cmake/Velmor.cmake).

namespace velmortest {

void wireLinkedLayers();

} // namespace velmortest
