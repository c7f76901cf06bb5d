#pragma once
// Helpers over the selected work area (the maintenance processes and imports work on
// plain work areas, selected by alias).

#include "common/Helpers.h"

// The current record's field values from `first` to `last` (1-based; 0 = the last field).
ItemArray AFREAD(int first = 1, int last = 0);
// Writes the values into the current record's fields from `first` on, in order; the record
// must be locked (or the table open exclusively).
void AFWRITE(const ItemArray& values, int first = 1, int last = 0);
// True when a work area is open under that alias (compared in upper case).
bool ISALIAS(const QString& alias);
