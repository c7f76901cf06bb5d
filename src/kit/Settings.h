#pragma once
// The settings file Velmor.ini, read and written one entry at a time wherever a setting is
// needed, so several copies of the program on one folder see each other's changes.

#include <QString>
#include <QVariant>

namespace kit {

// A path as the stored data writes it (".\Velmor.ini", "DATOS\TMP", "Xml\") as a real path
// under the working folder. Each existing component is found regardless of case, since the
// files come from Windows; components that do not exist keep the spelling given.
QString localPath(const QString& windowsPath);

// The settings file named by the slot cIni (".\Velmor.ini" before the slots exist).
QString settingsFilePath();

// A value as the settings file stores it: true/false as "1"/"0", numbers as plain decimals,
// text trimmed.
QString settingText(const QVariant& value);
// What the user is told when the settings file could not be written.
QString settingsNotSaved();

} // namespace kit

// The entry's text, empty when the file or the entry is missing.
QString LOADCNFPRG(const QString& key, const QString& section = QStringLiteral("General"));
// Writes the entry (see kit::settingText). False when the file could not be written; it then
// keeps its previous contents.
bool SAVECNFPRG(const QString& key, const QVariant& value, const QString& section = QStringLiteral("General"));
