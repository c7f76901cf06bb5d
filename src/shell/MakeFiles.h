#pragma once
// Creation and upgrade of the tables the program owns, and the emptying of the official
// registers.

#include <string>
#include <vector>

// Creates the missing tables and brings the others to their structure, rebuilding the index
// of every table that was created or changed; an unchanged table keeps its index.
void MAKEFILES();

// Empties the six official registers: their files go and MAKEFILES creates them again.
void VACIALIBROS();

// Start-up structure check: upgrades the tables when the health ear tag of the non-registered
// ewes is not 14 wide.
void TESTESTRDATOS();

namespace shell {

// Makes, empty and indexed, those of the program's own tables (catalog keys) that are not in
// the working folder, without closing any screen: a screen of a brand-new folder opens on
// empty tables. False, after telling the user, when one could not be made.
bool makeMissingTables(const std::vector<std::string>& keys);

} // namespace shell
