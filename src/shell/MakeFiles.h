#pragma once
// Creation and upgrade of the tables the program owns, and the emptying of the official
// registers.

// Creates the missing tables and brings the others to their structure, rebuilding the index
// of every table that was created or changed; an unchanged table keeps its index.
void MAKEFILES();

// Empties the six official registers: their files go and MAKEFILES creates them again.
void VACIALIBROS();

// Start-up structure check: upgrades the tables when the health ear tag of the non-registered
// ewes is not 14 wide.
void TESTESTRDATOS();
