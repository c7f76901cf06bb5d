#pragma once
// Small shared functions of the shell: text files as lines and fields, dated file names,
// Spanish upper case, patching a text file, menu entries and tool-bar buttons by caption, the
// status line, rich label text, the pause after a reader tool and opening web addresses.
//
// Text files are single-byte (Windows-1252). They are read with any line end (CR LF as the
// Windows tools write, LF as Linux tools write, a lone CR) and written with CR LF.

#include "common/Helpers.h"

#include <QString>
#include <QByteArray>
#include <QStringList>

#include <optional>

class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace xbase { class WorkArea; }

namespace shell {

// The lines of a file; an unfinished last line (no line end) is not a line.
// A file that cannot be opened is reported ("Error abriendo: ") and gives no lines.
QStringList MT2LIN(const QString& fileName);
// The same, but an unfinished last line counts, without a final end-of-file byte (26).
QStringList FILE2ARRAY(const QString& fileName);
// The fields of a line separated by "|"; an empty line is one empty field.
QStringList LIN2FIELD(const QString& line);
// Lines split at CR LF, LF or CR; `keepTail` keeps what follows the last line end.
QStringList splitTextLines(const QByteArray& bytes, bool keepTail);
// The lines as a text file holds them: Windows-1252, each ended by CR LF.
QByteArray textLinesData(const QStringList& lines);
// Writes the lines (see textLinesData), replacing the file; false when it cannot be written.
bool writeTextLines(const QString& fileName, const QStringList& lines);

// folder-and-prefix + YYYYMMDD-HHMMSS + extension, the stamp advanced while the name, or the
// name with ".SEG", exists or was already given out by this process.
QString NEWNAMEFILE(const QString& prefix, const QString& extension);
// folder-and-prefix + YYMMDD00 + extension, the stamp advanced while the name, or the name with
// ".SEG", exists.
QString SETFNAMEDATE(const QString& prefix, const QString& extension);

// Drive types of the Windows tools that read this number.
enum DriveType { DriveUnknown = 0, DriveNoRoot = 1, DriveRemovable = 2, DriveFixed = 3, DriveRemote = 4,
                 DriveCdRom = 5, DriveRamDisk = 6 };
// The kind of storage holding a folder (a Windows drive root such as "A:" is a folder under
// the working folder), found from the mount table.
int GETDRIVETYPE(const QString& root);
// The same over a given mount table (the text of /proc/self/mounts) and block-device folder.
int driveTypeFromMounts(const QString& path, const QByteArray& mounts, const QString& sysBlock);

// Replaces, after the first occurrence of the marker, as many characters as the new text has.
// The old file stays with the extension ".seg". False when the file or the marker is missing.
bool CHANGENUMVER(const QString& fileName, const QString& marker, const QString& newText);
// What CHANGENUMVER does to the file's bytes, as the bytes it writes (CR LF line ends); nothing
// when the marker is missing.
std::optional<QByteArray> changeNumVer(const QByteArray& bytes, const QString& marker, const QString& newText);
// The whole file, false when it could not be read whole.
bool readWholeFile(const QString& path, QByteArray& bytes);
// The copy CHANGENUMVER keeps of the file's old text: its name with the extension ".seg".
QString numVerBackup(const QString& path);

// The holding codes of a flock's record (ganaderi.dat or the association's flock tables): a
// blank, its CODEXPLOT and each non-blank 14-character slice of OTROSCODEX, as stored (14
// characters; a field the table lacks gives nothing).
QStringList GETCODEXPLOT(xbase::WorkArea& flock);

// Upper case with the Spanish accents taken off the vowels (common/Helpers.h).
using ::ESPUPPER;
// "&" marks to the kit's rich-label tags: bold blue on, then off, alternately; "&&" is one "&".
QString SETTEXTEXT(const QString& text);
QString SETTEXTEXT(QLabel* label);

// Deletes from the menu the first entry whose caption (with its "&") begins with the caption.
bool DELETEITEMMENU(QMenu* menu, const QString& caption);
// Deletes the last `count` entries of the menu (separators count).
void deleteLastItemsMenu(QMenu* menu, int count);
// Gives the picture to the entry named by the path: captions separated by "\\", compared
// exactly without their "&" (blanks around the parts ignored). Picture 0 takes it away.
bool SETICONOMENU(QMenuBar* menu, const QString& path, int picture);
bool SETICONOMENU(QMenu* menu, const QString& path, int picture);
// The entry named by such a path, or nothing.
class QAction* findMenuPath(QMenuBar* menu, const QString& path);
class QAction* findMenuPath(QMenu* menu, const QString& path);
void DISABLEMENU(QMenu* menu);
bool ENABLEITEMMENU(QMenu* menu, const QString& caption);
void DISABLETOOLBAR(QToolBar* toolBar);
bool ENABLEITEMTOOLBAR(QToolBar* toolBar, const QString& toolTip);
// Caption without its "&" marks ("&&" stays one "&").
QString stripAmpersands(const QString& caption);

// 700 by 400, centred on the screen.
void SETSIZEFORM(QWidget* form);
// The text in the main window's status bar.
void MSG(const QString& text);
QString CNFIMG(const QString& picture);

// The pause after starting a reader tool: the setting LectorDemora in ms, 3000 when empty.
int lectorDemoraMs();
void LECTORDEMORA();

// The developer utilities library of the working folder, and whether it may be loaded: a
// regular file owned by the user running the program that nobody else can write.
QString utilitiesLibraryPath();
bool trustedUtilitiesLibrary(const QString& path);

// Opens the address with the desktop's program for it; false when none could.
bool MNUWEBBROWSER(const QString& title, const QString& address);

} // namespace shell
