#pragma once
// Data that arrives as packages: members of a ZIP archive extracted into the working folder's
// Tmp folder, a local table replaced by an incoming copy (the old one kept as ".seg"), and the
// program's version text with the window of a new version's notes.

#include "kit/Form.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <vector>

// The working folder's Tmp folder, ending in "/" (made when missing).
QString GETTMPZIP();

// Extracts the members (names as stored; compared in any case) into GETTMPZIP with their stored
// folders. A read-only archive is first copied to a temporary file; earlier copies of the
// members are erased first. A member whose name is absolute or climbs out of the folder is
// refused. On failure: "Se han producido errores en el proceso de descompresión" and false.
bool DESCOMPRIME(const QString& zipFile, const QStringList& members);

// Replaces the local table `table` + ".dat" by the one in `folder`: the incoming table must exist
// and open as a table; the local one must be free for exclusive use (retry rule). The new table
// takes the incoming file's modification time. A work area open under the alias is closed first
// and reopened afterwards; the local table stays as `table` + ".seg", its memo file as
// ".fpt.seg"; the listed index files (names without ".ind") are erased. The new files and the
// kept ones are written beside their places and put in place together through the whole-file
// writer: at no moment is the table missing, and a failure leaves every file as it was (or, when
// even that was refused, says where each one is). The notice shows `message` meanwhile. False,
// with the user told, when nothing was replaced.
bool COPYFILESEG(const QString& folder, const QString& table, const QString& alias, const QStringList& indexes,
                 const QString& message);

// The stored names (as the archive spells them) of those wanted members the archive holds,
// compared in any case; nothing for an archive that cannot be read.
QStringList zipMembersPresent(const QString& zipFile, const QStringList& wanted);

// One table of a replacement run: the file looked for in the source folder, the local table's
// base name, its catalog key (the alias its work area is open under), the index files erased
// (names without ".ind") and the notice shown meanwhile. `replace`, when set, puts the file in
// place instead (a file the whole-file writer takes as it is, or tables that go together);
// `check`, for a file that is not a table, tells (and says why not) whether the incoming one is
// sound: it is then put in place as it is, under the base name, as COPYFILESEG puts a table.
struct TableReplacement {
    QString member;
    QString base;
    QString key;
    QStringList indexes;
    QString notice;
    std::function<bool(const QString& sourceFile)> replace = {};
    std::function<bool(const QString& sourceFile)> check = {};
};

// Replaces, in order, every table whose file lies in `folder` (found in any case); one that is
// missing there is skipped. The first failure ends the run (the later tables stay as they were)
// and gives false. `replaced`, when given, receives the files replaced, in order.
bool replaceTables(const QString& folder, const std::vector<TableReplacement>& tables,
                   QStringList* replaced = nullptr);

// Replaces every table whose file lies in `folder` (found in any case) as one delivery: all of
// them, each as COPYFILESEG does (the local one kept as ".seg", the listed indexes erased, its
// work area closed and opened again), or none. Every incoming table is read and copied beside
// its place first; nothing here is touched when one of them is not sound or cannot be copied.
// False, with the user told, when nothing was replaced.
bool replaceTablesTogether(const QString& folder, const std::vector<TableReplacement>& tables,
                           QStringList* replaced = nullptr);

// Whether a file is there and its modification time at full resolution: noted before a run,
// compared after it to tell whether the run brought the table in.
struct FileStamp {
    bool exists = false;
    std::filesystem::file_time_type modified{};
};
FileStamp fileStamp(const QString& file);
// The file is there now, and it was missing before or its time differs.
bool updatedSince(const FileStamp& before, const QString& file);

// How COPYFILESEG opens a work area again (the shell opens tables by catalog key).
void setReopenArea(std::function<bool(const QString& alias)> reopen);

// The version as major, minor and release: "6.3.5.12" gives "6.03.05" (the minor and the release
// take two digits at least).
QString UPDATEVERPRG();

class QPlainTextEdit;

// "Novedades de la versión": the notes of a new version, read-only, scrolled to their end.
class TZtUpdateShowVersion : public kit::TForm {
    Q_OBJECT
public:
    TZtUpdateShowVersion(const QString& text, QWidget* parent = nullptr);
    QPlainTextEdit* oTexto = nullptr;

protected:
    void FormInitialize() override;
};

// Shows the file's text modally (a leading "/" of a switch-style name is dropped when the file is
// not found under it).
void ZTUPDATESHOWVERSION(const QString& file);
