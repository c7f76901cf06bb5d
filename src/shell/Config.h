#pragma once
// Browse layouts, creation of the settings file and the application-state slots.
//
// Settings are read and written one entry at a time wherever they are needed, so several
// copies of the program on one folder see each other's changes; only the slots are kept in
// memory.

#include "kit/Settings.h"

#include <QString>
#include <QVariant>

class QAbstractItemView;

namespace shell {

// Column layouts of grids (tables and trees) kept in the section Browses under a name.
// Loading returns false, and leaves the grid as it is, when nothing is saved under the name.
bool LOADCNFBROWSE(const QString& name, QAbstractItemView* browse);
bool SAVECNFBROWSE(const QString& name, QAbstractItemView* browse);

// "Velmor" + the last two characters of the environment variable KRN + ".CNF": where the
// previous generation of the program kept its settings.
QString legacySettingsFileName();

// Writes every entry that a new installation needs, taking the values of the previous
// generation's settings file when there is one. Other entries of an existing file stay.
bool MAKEINI();

// Tells the user the settings file could not be written (full disk, unreadable file).
void errorGrabandoIni();

// Creates every application-state slot with its start value; the three flags that the
// settings dialog also changes come from the settings file.
void initAppData();

} // namespace shell
