#pragma once
// What the shell hooks into the libraries below it when a program starts, after the common
// library's own wiring (common/Wiring.h): the table messages name the files through the
// catalog, every form gets the common look when it is first shown, and a table replaced under
// a screen is opened again through the catalog. MAIN calls it once, before any window; every
// test and benchmark program that links the shell calls it too. Calling it again changes
// nothing.

namespace shell {

void installWiring();

} // namespace shell
