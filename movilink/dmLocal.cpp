/*
 * Finds where the settings file lives, reads and writes the program's settings through an IniFile
 * by section and key, makes folder settings uniform and builds the shared state object.
 * SettingsFilePath comes first, since the IniFile is opened on its result. ReadSettings fills a
 * Configuracio, falling back to defaults for missing keys, and WriteSettings puts the same keys
 * back.
 */
#include "dmLocal.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

#include <unistd.h>

QString SettingsFilePath(const QString& programFile, const QString& configFolder)
{
    const QFileInfo program(programFile);
    // The settings file takes the program's name with ".ini": a program file "movilink" gives
    // "movilink.ini", and completeBaseName keeps everything but the last suffix.
    const QString name = program.completeBaseName() + QStringLiteral(".ini");
    const QString folder = program.absolutePath();
    // access checks write permission for the folder itself, so a folder that exists but cannot be
    // written falls back to configFolder.
    if (QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return folder + QLatin1Char('/') + name;
    // The folder is made, with its parents, when it is missing, so the first write of the settings
    // has somewhere to go.
    QDir().mkpath(configFolder);
    return QDir(configFolder).filePath(name);
}

Configuracio ReadSettings(const IniFile& ini)
{
    Configuracio c;
    c.left = ini.readInteger("Position", "Left", 0);
    c.top = ini.readInteger("Position", "Top", 0);
    // A Left of 0 counts as no saved position: the size keys are then not read and stay 0 from
    // Configuracio's defaults.
    if (c.left != 0) {
        c.width = ini.readInteger("Position", "Width", 0);
        c.height = ini.readInteger("Position", "Height", 0);
    }
    c.maximized = ini.readBool("Position", "Maximized", false);
    c.panel1 = ini.readInteger("Position", "Panel1", 250);
    c.language = ini.readInteger("Users", "Language", 0);
    c.userCode = ini.readString("Users", "UserCode");
    c.port = ini.readString("Communications", "Port");
    c.timeOut = ini.readInteger("Communications", "TimeOut", 10);
    // Seconds no wait can honour (the timer counts milliseconds in an int) count as unset.
    if (c.timeOut < 1 || c.timeOut > std::numeric_limits<int>::max() / 1000)
        c.timeOut = 10;
    c.download = ini.readString("Directories", "Download");
    c.upload = ini.readString("Directories", "Upload");
    return c;
}

void WriteSettings(IniFile& ini, const Configuracio& c)
{
    if (c.maximized) {
        ini.writeBool("Position", "Maximized", true);
    } else {
        ini.writeInteger("Position", "Left", c.left);
        ini.writeInteger("Position", "Top", c.top);
        ini.writeInteger("Position", "Width", c.width);
        ini.writeInteger("Position", "Height", c.height);
        ini.writeBool("Position", "Maximized", false);
    }
    ini.writeInteger("Position", "Panel1", c.panel1);
    ini.writeInteger("Users", "Language", c.language);
    ini.writeString("Users", "UserCode", c.userCode);
    ini.writeString("Communications", "Port", c.port);
    ini.writeInteger("Communications", "TimeOut", c.timeOut);
    ini.writeString("Directories", "Download", c.download);
    ini.writeString("Directories", "Upload", c.upload);
}

QString FolderSetting(const QString& folder)
{
    QString f = folder.trimmed();
    // Either separator counts: "C:\data\" and "/home/x/" stay as they are, and "/home/x" becomes
    // "/home/x/". An all-blank folder trims to empty and gets no separator.
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return f;
}

// Version and title are fixed here. settings keeps Configuracio's defaults until something assigns
// it.
TdmLocal::TdmLocal()
    : version(QStringLiteral(" v.3.0"))
    , title(QStringLiteral("Movilink"))
{
}
