/*
 * Turns Windows-style paths into local absolute paths, finds the settings file through them, and
 * reads or writes one entry at a time, after converting each value into the text that is stored.
 */
#include "kit/Settings.h"

#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "xbase/filename.h"

#include <QDir>
#include <QLocale>

namespace kit {

QString localPath(const QString& windowsPath)
{
    const QString given = QString::fromStdString(xbase::normalizeSeparators(windowsPath.toStdString()));
    const bool folder = given.endsWith(u'/');
    const QString resolved = QString::fromStdString(xbase::resolvePath(given.toStdString()));
    // An empty resolution stands for the working folder itself; cleanPath drops any trailing
    // slash, so a folder given as "Xml\" gets its '/' back on the next line.
    QString path = QDir::cleanPath(QDir::current().absoluteFilePath(resolved.isEmpty() ? QStringLiteral(".") : resolved));
    return folder && !path.endsWith(u'/') ? path + u'/' : path;
}

QString settingsFilePath()
{
    const QString ini = AppData().cIni();
    // Falls back to the file in the working folder while the slot holds nothing.
    return localPath(ini.isEmpty() ? QStringLiteral(".\\Velmor.ini") : ini);
}

QString settingText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Shortest digits that read back as the same value, always in fixed notation: 2.5 gives "2.5",
    // 1e-7 gives "0.0000001".
    case QMetaType::Double:
    case QMetaType::Float:
        // Never an exponent, never a locale's decimal comma.
        return QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return value.toString().trimmed();
    }
}

} // namespace kit

QString LOADCNFPRG(const QString& key, const QString& section)
{
    return kit::IniFile::read(kit::settingsFilePath(), section, key);
}

QString kit::settingsNotSaved()
{
    return QStringLiteral("No se ha podido guardar la configuración en ") + settingsFilePath();
}

bool SAVECNFPRG(const QString& key, const QVariant& value, const QString& section)
{
    return kit::IniFile::write(kit::settingsFilePath(), section, key, kit::settingText(value));
}
