#pragma once
// The settings file Velmor.ini and the application-state slots.
//
// Settings are read and written one entry at a time wherever they are needed, so several
// copies of the program on one folder see each other's changes; only the slots are kept in
// memory.

#include <QString>
#include <QVariant>

class QAbstractItemView;

namespace shell {

// A path as the stored data writes it (".\Velmor.ini", "DATOS\TMP", "Xml\") as a real path
// under the working folder. Each existing component is found regardless of case, since the
// files come from Windows; components that do not exist keep the spelling given.
QString localPath(const QString& windowsPath);

// The settings file named by the slot cIni (".\Velmor.ini" before the slots exist).
QString settingsFilePath();

// The entry's text, empty when the file or the entry is missing.
QString LOADCNFPRG(const QString& key, const QString& section = QStringLiteral("General"));
// Writes the entry as trimmed text: true/false as "1"/"0", numbers as plain decimals.
// False when the file could not be written; it then keeps its previous contents.
bool SAVECNFPRG(const QString& key, const QVariant& value, const QString& section = QStringLiteral("General"));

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

// Creates every application-state slot with its start value; the three flags that the
// settings dialog also changes come from the settings file.
void initAppData();

} // namespace shell
