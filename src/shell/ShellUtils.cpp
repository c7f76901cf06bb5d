/*
 * Gathers helpers for the shell. Text files are read and written as ANSI text with CR LF line
 * ends, through splitTextLines and textLinesData. Free file names come from a date-time stamp. The
 * drive type of a path is worked out from the mount table and /sys/block. A text marker in a file
 * is patched and the old text kept as a ".seg" copy. The file also enables, disables and marks
 * menu and tool-bar items, sizes forms, writes the status line, waits for a delay setting, checks
 * a library file and opens addresses. NEWNAMEFILE and MSG keep static state between calls.
 */
#include "shell/ShellUtils.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/Form.h"
#include "kit/Settings.h"
#include "shell/Iconos.h"
#include "kit/FileBeside.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <unistd.h>

namespace shell {

// ------------------------------------------------------------------ text files

QStringList splitTextLines(const QByteArray& bytes, bool keepTail)
{
    // CR, LF and CR LF each end one line, and empty lines are kept: "a\r\n\nb" gives "a", "" and,
    // only when keepTail is set, "b".
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << fromAnsi(std::string_view(bytes.constData() + start, size_t(i - start)));
        // The LF of a CR LF pair is skipped so the pair ends a single line, not two.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (keepTail && start < bytes.size())
        lines << fromAnsi(std::string_view(bytes.constData() + start, size_t(bytes.size() - start)));
    return lines;
}

namespace {

bool readWhole(const QString& fileName, QByteArray& bytes)
{
    QFile f(kit::localPath(fileName));
    // An open failure is reported here, so callers only need to return an empty list.
    if (!f.open(QIODevice::ReadOnly)) {
        ERROR(QStringLiteral("Error abriendo: ") + fileName);
        return false;
    }
    bytes = f.readAll();
    return true;
}

} // namespace

// An unfinished last line (one with no line end) is dropped.
QStringList MT2LIN(const QString& fileName)
{
    QByteArray bytes;
    return readWhole(fileName, bytes) ? splitTextLines(bytes, false) : QStringList();
}

// Unlike MT2LIN, this keeps an unfinished last line.
QStringList FILE2ARRAY(const QString& fileName)
{
    QByteArray bytes;
    if (!readWhole(fileName, bytes))
        return {};
    // An end-of-file byte left by old DOS tools is not text.
    if (bytes.endsWith('\x1A'))
        bytes.chop(1);
    return splitTextLines(bytes, true);
}

// An empty line gives one empty field; "a||b" gives "a", "" and "b".
QStringList LIN2FIELD(const QString& line) { return line.split(QLatin1Char('|')); }

// Every line gets CR LF, the last one included; an empty list gives empty data.
QByteArray textLinesData(const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines) {
        data += QByteArray::fromStdString(toAnsi(line));
        data += "\r\n";
    }
    return data;
}

bool writeTextLines(const QString& fileName, const QStringList& lines)
{
    return kit::writeWhole(kit::localPath(fileName), textLinesData(lines));
}

// ------------------------------------------------------------------ file names

namespace {

// "txt" becomes ".txt", ".txt" stays as it is, and an empty extension stays empty.
QString withDot(const QString& extension)
{
    return extension.isEmpty() || extension.startsWith(QLatin1Char('.')) ? extension
                                                                          : QLatin1Char('.') + extension;
}

bool nameTaken(const QString& name) { return QFileInfo::exists(kit::localPath(name)); }

} // namespace

QString NEWNAMEFILE(const QString& prefix, const QString& extension)
{
    // Two calls in one second must not give the same name even before the first caller
    // has written its file.
    static QSet<QString> given;
    const QString ext = withDot(extension);
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Kept by full path: the same relative name in another working folder is another file.
    auto full = [](const QString& name) { return QFileInfo(kit::localPath(name)).absoluteFilePath(); };
    // A stem counts as taken if this process already handed it out, if the file exists on disk, or
    // if a ".SEG" file with the same stem exists.
    auto taken = [&](const QString& stem) {
        return given.contains(full(stem + ext)) || nameTaken(stem + ext) || nameTaken(stem + QStringLiteral(".SEG"));
    };
    // SIGUESERIE gives the next stamp to try, and the loop runs until a stamp is free.
    while (taken(prefix + stamp))
        stamp = SIGUESERIE(stamp);
    given.insert(full(prefix + stamp + ext));
    return prefix + stamp + ext;
}

QString SETFNAMEDATE(const QString& prefix, const QString& extension)
{
    const QString ext = withDot(extension);
    // The stamp is the date plus "00", and SIGUESERIE moves it on. No names handed out are
    // remembered here, so only names on disk are avoided.
    QString stamp = QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("00");
    // An imported file keeps its stem with ".SEG": a new file must not take it.
    while (nameTaken(prefix + stamp + ext) || nameTaken(prefix + stamp + QStringLiteral(".SEG")))
        stamp = SIGUESERIE(stamp);
    return prefix + stamp + ext;
}

// ------------------------------------------------------------------ drives

int driveTypeFromMounts(const QString& path, const QByteArray& mounts, const QString& sysBlock)
{
    const QFileInfo info(path);
    // A path that does not exist gives DriveNoRoot before the mount table is read.
    if (!info.exists())
        return DriveNoRoot;
    // The path is resolved through symbolic links so it can be compared with mount points as text.
    const QString target = info.canonicalFilePath();
    QString device, type, best;
    for (const QByteArray& line : mounts.split('\n')) {
        // The fields used are device, mount point and file-system type.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 3)
            continue;
        // Mount points with blanks are written with octal escapes.
        QString point = QString::fromUtf8(f[1]);
        point.replace(QStringLiteral("\\040"), QStringLiteral(" "));
        // A prefix match needs a following slash, so "/mnt/data2" does not fall inside
        // "/mnt/data". "/" matches every path.
        const bool inside = point == QLatin1String("/") || target == point ||
                            target.startsWith(point + QLatin1Char('/'));
        // The longest matching mount point wins. With `>=`, a later line for the same point
        // replaces an earlier one.
        if (inside && point.size() >= best.size()) {
            best = point;
            device = QString::fromUtf8(f[0]);
            type = QString::fromUtf8(f[2]);
        }
    }
    if (best.isEmpty())
        return DriveUnknown;
    static const QStringList remote{"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs", "ceph"};
    static const QStringList cdrom{"iso9660", "udf"};
    static const QStringList ram{"tmpfs", "ramfs"};
    if (remote.contains(type))
        return DriveRemote;
    if (cdrom.contains(type))
        return DriveCdRom;
    if (ram.contains(type))
        return DriveRamDisk;
    if (device.startsWith(QLatin1String("/dev/"))) {
        // /dev/sdb1 is a partition of the disk sdb, whose removable flag says what it is.
        QString name = QFileInfo(device).fileName();
        QString disk = name;
        // Trailing characters are chopped until /sys/block has an entry of that name: "sdb1" is
        // tried, then "sdb".
        while (!disk.isEmpty() && !QFileInfo::exists(sysBlock + u'/' + disk))
            disk.chop(1);
        // When chopping finds nothing, the text before the last 'p' is tried.
        if (disk.isEmpty() && name.contains(QLatin1Char('p')))
            disk = name.left(name.lastIndexOf(QLatin1Char('p')));
        QFile removable(sysBlock + u'/' + disk + QStringLiteral("/removable"));
        // A flag other than "1", or a disk with no readable flag, falls through to DriveFixed.
        if (!disk.isEmpty() && removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1")
            return DriveRemovable;
    }
    return DriveFixed;
}

int GETDRIVETYPE(const QString& root)
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    // An unreadable mount table gives DriveUnknown.
    if (!mounts.open(QIODevice::ReadOnly))
        return DriveUnknown;
    // Reading a /proc file through QFile::readAll stops at the first block; read to the end.
    QByteArray text;
    while (!mounts.atEnd())
        text += mounts.readLine();
    return driveTypeFromMounts(kit::localPath(root), text, QStringLiteral("/sys/block"));
}

// ------------------------------------------------------------------ patching a text file

std::optional<QByteArray> changeNumVer(const QByteArray& bytes, const QString& marker, const QString& newText)
{
    QString text = fromAnsi(std::string_view(bytes.constData(), size_t(bytes.size())));
    // Only the first occurrence of the marker is used; an empty or absent marker gives nothing.
    const qsizetype at = marker.isEmpty() ? -1 : text.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    // The new text overwrites as many characters after the marker as it has; it is not inserted.
    // With marker "VER=", the text "VER=1.0;" and newText "2.3", the result is "VER=2.3;".
    text.replace(at + marker.size(), newText.size(), newText);

    // Keep a final unfinished line unfinished: only the line ends themselves become CR LF.
    QStringList lines = splitTextLines(QByteArray::fromStdString(toAnsi(text)), true);
    const bool endsWithBreak = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    QByteArray data;
    // Each line end, whether a lone CR, a lone LF or CR LF, comes out as CR LF.
    for (int i = 0; i < lines.size(); ++i) {
        data += QByteArray::fromStdString(toAnsi(lines[i]));
        if (i + 1 < lines.size() || endsWithBreak)
            data += "\r\n";
    }
    return data;
}

bool readWholeFile(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    // A read that returns fewer bytes than the file's size counts as a failure.
    return bytes.size() == f.size();
}

QString numVerBackup(const QString& path)
{
    // completeBaseName drops only the last suffix: "/d/ver.txt" gives "/d/ver.seg", and
    // "/d/a.b.txt" gives "/d/a.b.seg".
    return QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".seg");
}

bool CHANGENUMVER(const QString& fileName, const QString& marker, const QString& newText)
{
    const QString path = kit::localPath(fileName);
    QByteArray bytes;
    // An unreadable file, or one without the marker, returns false before anything is written.
    if (!readWholeFile(path, bytes))
        return false;
    const std::optional<QByteArray> data = changeNumVer(bytes, marker, newText);
    if (!data)
        return false;
    // The old text stays as ".seg" (an older copy gives way): both files are written, or neither.
    return kit::writeWhole({{numVerBackup(path), bytes}, {path, *data}});
}

// ------------------------------------------------------------------ text

QStringList GETCODEXPLOT(xbase::WorkArea& flock)
{
    // The list always starts with one empty entry, ahead of any codes.
    QStringList codes{QString()};
    auto field = [&](const char* name) {
        return flock.fieldIndex(name) < 0 ? QString() : SETTEXTO(flock.getString(name));
    };
    if (flock.fieldIndex("CODEXPLOT") >= 0) codes << field("CODEXPLOT");
    const QString otros = field("OTROSCODEX");
    // OTROSCODEX is read as up to five 14-character slices. Blank slices are skipped and the
    // others are kept untrimmed; 28 characters give two slices.
    for (int i = 0; i < 5; ++i)
        if (const QString slice = otros.mid(i * 14, 14); !slice.trimmed().isEmpty()) codes << slice;
    return codes;
}

QString SETTEXTEXT(const QString& text)
{
    return toggleMarks(text, QStringLiteral("<B><#0044FF>"), QStringLiteral("</B><#000000>"));
}

QString SETTEXTEXT(QLabel* label)
{
    // The converted text is written back to the label and also returned.
    const QString text = SETTEXTEXT(label->text());
    label->setText(text);
    return text;
}

// ------------------------------------------------------------------ menus and tool bars

QString stripAmpersands(const QString& caption)
{
    // "&&" becomes a single "&" and a lone "&" is dropped: "Save && &Quit" gives "Save & Quit".
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

bool DELETEITEMMENU(QMenu* menu, const QString& caption)
{
    if (!menu)
        return false;
    for (QAction* a : menu->actions()) {
        // Only the first item whose raw text, ampersands included, starts with `caption` is
        // removed.
        if (!a->isSeparator() && a->text().startsWith(caption)) {
            menu->removeAction(a);
            // The action is deleted only when the menu owns it or owns its submenu; otherwise it
            // is only taken out of this menu.
            if (a->parent() == menu || (a->menu() && a->menu()->parent() == menu))
                a->deleteLater();
            return true;
        }
    }
    return false;
}

void deleteLastItemsMenu(QMenu* menu, int count)
{
    // The loop stops early when the menu is null or runs out of actions. Each removed action is
    // deleted whatever its parent.
    for (int i = 0; i < count && menu && !menu->actions().isEmpty(); ++i) {
        QAction* a = menu->actions().constLast();
        menu->removeAction(a);
        a->deleteLater();
    }
}

namespace {

QAction* findIn(QList<QAction*> actions, const QStringList& parts)
{
    QAction* found = nullptr;
    // Each path part is matched, after the ampersands are stripped and the part is trimmed,
    // against the level reached by the previous part.
    for (const QString& part : parts) {
        found = nullptr;
        for (QAction* a : actions)
            if (!a->isSeparator() && stripAmpersands(a->text()) == part.trimmed()) {
                found = a;
                break;
            }
        if (!found)
            return nullptr;
        // A match that has no submenu leaves nothing to search, so any part after it gives
        // nullptr.
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

QIcon menuPicture(int picture)
{
    // The two marks of the menu: 1 the association's functions, 2 the entries that work over
    // all the connected flocks.
    if (picture == 1)
        return velmorIcon(QStringLiteral("S-16"));
    // Any other number gives an empty icon, which clears the item's mark.
    if (picture == 2)
        return velmorIcon(QStringLiteral("C-16"));
    return QIcon();
}

bool setPicture(QAction* a, int picture)
{
    if (!a)
        return false;
    a->setIcon(menuPicture(picture));
    // The number is also kept as the action's "picture" property.
    a->setProperty("picture", picture);
    return true;
}

} // namespace

QAction* findMenuPath(QMenuBar* menu, const QString& path)
{
    // Parts are split on two backslash characters: Archivo\\Salir gives "Archivo", then "Salir".
    return menu ? findIn(menu->actions(), path.split(QStringLiteral("\\\\"))) : nullptr;
}

QAction* findMenuPath(QMenu* menu, const QString& path)
{
    return menu ? findIn(menu->actions(), path.split(QStringLiteral("\\\\"))) : nullptr;
}

bool SETICONOMENU(QMenuBar* menu, const QString& path, int picture) { return setPicture(findMenuPath(menu, path), picture); }
bool SETICONOMENU(QMenu* menu, const QString& path, int picture) { return setPicture(findMenuPath(menu, path), picture); }

void DISABLEMENU(QMenu* menu)
{
    const QList<QAction*> actions = menu->actions();
    // Every action except the last is disabled, separators included; a menu with one action or
    // none is left as it is.
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        actions[i]->setEnabled(false);
}

bool ENABLEITEMMENU(QMenu* menu, const QString& caption)
{
    // Only the first item whose raw text starts with `caption` is enabled.
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->text().startsWith(caption)) {
            a->setEnabled(true);
            return true;
        }
    return false;
}

void DISABLETOOLBAR(QToolBar* toolBar)
{
    QList<QAction*> buttons;
    for (QAction* a : toolBar->actions())
        if (!a->isSeparator())
            buttons << a;
    // The last button that is not a separator stays enabled.
    for (qsizetype i = 0; i + 1 < buttons.size(); ++i)
        buttons[i]->setEnabled(false);
}

bool ENABLEITEMTOOLBAR(QToolBar* toolBar, const QString& toolTip)
{
    for (QAction* a : toolBar->actions())
        if (!a->isSeparator() && a->toolTip().startsWith(toolTip)) {
            a->setEnabled(true);
            return true;
        }
    return false;
}

// ------------------------------------------------------------------ forms and status line

void SETSIZEFORM(QWidget* form)
{
    form->resize(700, 400);
    // The form is centred on the available area of its own screen, or of the primary screen when
    // it has none; with no screen at all it keeps only the new size.
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect r(QPoint(0, 0), form->frameGeometry().size());
        r.moveCenter(screen->availableGeometry().center());
        form->move(r.topLeft());
    }
}

void MSG(const QString& text)
{
    // The status bar is looked up once and then kept. The QPointer empties when that bar is
    // destroyed, so the next call looks again; with no main form the message is dropped.
    static QPointer<QStatusBar> bar;
    if (!bar) {
        if (QWidget* main = kit::mainForm())
            bar = main->findChild<QStatusBar*>();
    }
    if (bar)
        bar->showMessage(text);
}

// The name comes back unchanged.
QString CNFIMG(const QString& picture) { return picture; }

int lectorDemoraMs()
{
    const QString value = LOADCNFPRG(QStringLiteral("LectorDemora")).trimmed();
    // An empty setting means 3000 ms. Text that is not a number reads as 0, so there is no wait,
    // and negative values become 0.
    return value.isEmpty() ? 3000 : qMax(0, value.toInt());
}

void LECTORDEMORA()
{
    // The sleep blocks the calling thread for the whole delay.
    if (const int ms = lectorDemoraMs(); ms > 0)
        QThread::msleep(ulong(ms));
}

QString utilitiesLibraryPath() { return kit::localPath(QStringLiteral("DllUtilsVelmor.so")); }

bool trustedUtilitiesLibrary(const QString& path)
{
    const QFileInfo info(path);
    // The path must exist, be a regular file and not be a symbolic link.
    if (!info.exists() || !info.isFile() || info.isSymLink())
        return false;
    // It must also be owned by the user running the process and not be writable by group or
    // others.
    if (info.ownerId() != uint(::getuid()))
        return false;
    const QFile::Permissions p = info.permissions();
    return !(p & (QFile::WriteGroup | QFile::WriteOther));
}

bool MNUWEBBROWSER(const QString& title, const QString& address)
{
    Q_UNUSED(title);
    // fromUserInput turns a bare host name or a local path into a URL. The result is false when
    // the URL is invalid or nothing opens it.
    const QUrl url = QUrl::fromUserInput(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace shell
