/*
 * Names a file by its local path, made relative to the working folder unless that relative form
 * climbs out with "..".
 */
#include "kit/ShownPath.h"

#include "kit/Settings.h"

#include <QDir>

namespace kit {

QString shownPath(const QString& windowsPath)
{
    const QString path = localPath(windowsPath);
    const QString relative = QDir::current().relativeFilePath(path);
    return relative.startsWith(QLatin1String("..")) ? path : relative;
}

} // namespace kit
