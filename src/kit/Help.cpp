/*
 * Keeps the help file's path and an optional replacement opener in function-local statics. Opens
 * the file through that opener, or through the desktop default.
 */
#include "kit/Help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kit {

namespace {

QString& file()
{
    static QString path;
    return path;
}

HelpOpener& opener()
{
    static HelpOpener fn;
    return fn;
}

} // namespace

void setHelpFile(const QString& path) { file() = path; }
QString helpFile() { return file(); }
void setHelpOpener(HelpOpener fn) { opener() = std::move(fn); }

bool showHelp(const QString& topic)
{
    if (file().isEmpty() || !QFileInfo(file()).isFile())
        return false;
    // An empty opener falls back to the desktop.
    if (opener())
        return opener()(file(), topic);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file()).absoluteFilePath()));
}

} // namespace kit
