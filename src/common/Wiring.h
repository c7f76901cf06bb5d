#pragma once
// What this library hooks into the layers below it when a program starts: the kit tells a
// failure of a finishing step (a destructor, a scope guard) as any table error, and the engine
// knows the notes store's key function; and the memory freed in large blocks is kept for the
// next use (kit/FreedMemory.h). Called once by the program's start-up, before any
// window (the shell's installWiring calls it), and by every test program that links this
// library; calling it again changes nothing.

namespace common {

void installWiring();

} // namespace common
