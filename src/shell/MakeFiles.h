#pragma once
// Creation and upgrade of the tables the program owns, and the emptying of the official
// registers.

#include "common/TableMessages.h"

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

// Makes the notes store, empty, when the working folder lacks it; false, after telling the
// user, when it could not be made.
bool makeMissingNotes();

// Whether a data file (a name or a path) is one of the association's registers, which its
// data import brings and the program never creates.
bool isAssociationRegister(const QString& file);

// What the catalog knows of a data file by its name: its title, whether the association
// brings it, and how the program makes it when it is one of its own.
common::KnownTable knownTableOf(const QString& fileName);

} // namespace shell
