#pragma once
// Shared state of the program: its settings, version text and the current language's texts.
#include "Textos.h"

#include <QString>

class IniFile;

struct Configuracio {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    int panel1 = 250;
    int language = 0;
    QString userCode;
    QString port;
    int timeOut = 10;  // seconds
    QString download;
    QString upload;
};

// Where the settings live: beside the program when its folder is writable, else in
// `configFolder` (the user's configuration folder).
QString SettingsFilePath(const QString& programFile, const QString& configFolder);

Configuracio ReadSettings(const IniFile& ini);
// Writes the settings; a maximised window leaves the last normal position as it was.
void WriteSettings(IniFile& ini, const Configuracio& settings);

// A folder as the settings keep it: trimmed, and ending with a separator unless empty.
QString FolderSetting(const QString& folder);

class TdmLocal {
public:
    TdmLocal();

    QString version;        // " v.3.0"
    QString title;          // "Movilink"
    Configuracio settings;

    const Textos& texts() const { return TextosIdioma(settings.language); }
};
