#pragma once
// Creation and upgrade of the tables the program owns, and the emptying of the official
// registers.

#include <QString>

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
// The association's registers are not the program's to make: a missing one is said with
// the message of associationRegistersPresent.
bool makeMissingTables(const std::vector<std::string>& keys);

// Whether a data file (a name or a path) is one of the association's registers, which its
// data import brings and the program never creates.
bool isAssociationRegister(const QString& file);

// What a screen says when a table it opens is not there (the engine's "No existe el fichero"
// with the file's path): an association register, the association's message; a file of the
// working folder, its name there; one outside it, its whole path (the setting to mend). Any
// other engine message is said as it is.
void sayFileMissing(const QString& engineMessage);

} // namespace shell
