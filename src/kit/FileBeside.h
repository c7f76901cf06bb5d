#pragma once
// A file written beside its target and put in the target's place only when whole, so that a
// full disk or a failed writer leaves the previous file as it was. Every file the program hands
// to a user, a reader, a server or another program (text, table, archive, workbook, PDF) is
// made through here.

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <vector>

namespace kit {

// The file a write to `path` replaces: the file a symbolic link names (the link stays), or the
// folder's file whose name differs only in letter case (one another program made: "NP261216.prv"
// for "NP261216.PRV"); the path itself when neither is there.
QString wholeTarget(const QString& path);

class FileBeside {
public:
    explicit FileBeside(const QString& target);
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // False when not even the temporary file could be made.
    bool ok() const { return ok_; }
    // Where the writer writes.
    QString path() const { return temp_.fileName(); }
    // The file it will replace (see wholeTarget).
    QString target() const { return target_; }
    // Puts the written file in the target's place, once it is on the disk; the temporary one
    // goes when this object does.
    bool commit();
    // A message about the file being written (a writer's error) as the user knows it: naming
    // the target.
    QString told(const QString& message) const;

private:
    friend bool commitTogether(const std::vector<FileBeside*>& files, QString* kept);
    friend bool moveWhole(const QString& from, const QString& to, QString* why);
    // Has the written data reach the disk; false when it could not be.
    bool sync();

    QTemporaryFile temp_;
    QString target_;
    unsigned mode_ = 0600;
    bool ok_ = false;
};

// Puts several written files in place as one delivery: either every one, or none (a file put
// in place before a later one failed gets its previous file back). A previous file that cannot
// be put back either stays in its folder under a second name, never removed: `kept` (when
// given) gets the message that says which file holds the new data and where its previous one
// is, one line a file, empty when every file is as it was.
bool commitTogether(const std::vector<FileBeside*>& files, QString* kept = nullptr);

// Writes a copy of the file `from` where the writer writes, through the same writes as
// writeWhole; false (`why`, when given, saying what went wrong) when it could not be read or
// written whole.
bool copyInto(const FileBeside& beside, const QString& from, QString* why = nullptr);

// Writes data given piece by piece (a download) where the writer writes, each piece after the
// last, through the same writes as writeWhole.
class PieceWriter {
public:
    explicit PieceWriter(const FileBeside& beside);
    ~PieceWriter();
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // False once a piece could not be written whole (`why()` says why); later pieces are not.
    bool write(const char* data, qint64 size);
    // Ends the writing; true when every piece went in and the file closed without error.
    bool close();
    QString why() const { return why_; }

private:
    const FileBeside& beside_;
    int fd_ = -1;
    quint64 at_ = 0;
    bool whole_ = false;
    QString why_;
};

// Keeps the other copies of the program from writing a file kept whole (settings, a table kept
// in one text) from the look at it to the write of what was made of that look: each of them
// waits here until this one lets go. The file's own lock while it exists (a file put in its
// place meanwhile is locked in turn); the folder's while it does not. Held for as long as the
// object lives: never across a question to the user.
class WholeFileLock {
public:
    explicit WholeFileLock(const QString& path);
    ~WholeFileLock();
    WholeFileLock(const WholeFileLock&) = delete;
    WholeFileLock& operator=(const WholeFileLock&) = delete;

private:
    int fd_ = -1;
    bool folder_ = false;
};

// Moves the file `from` to `to` (see wholeTarget), a name no file holds: a file already there is
// left alone and the move refused. Renamed on one disk; from another, copied whole beside `to`,
// put in place and only then removed from where it was. The folders are synced, so a disk pulled
// out right after holds the file where it went. False, with `from` where it was and nothing at
// `to`, when it could not be moved (`why`, when given, says why).
bool moveWhole(const QString& from, const QString& to, QString* why = nullptr);

// Test-only: called before each rename that puts a file in place, puts a previous file back or
// moves a file, with both paths; a hook that returns false makes that rename fail with the
// errno it set.
using RenameHook = bool (*)(const QString& from, const QString& to);
void setRenameHook(RenameHook hook);

// Writes the whole data in place of the file, or leaves the file as it was and returns false.
// Written beside the file and renamed into place only when every write and the close succeeded
// (a buffered QSaveFile loses a short write when flushing and would put a cut file in place of
// the old one).
bool writeWhole(const QString& path, const QByteArray& data);

// One file of a delivery made of several.
struct WholeFile {
    QString path;
    QByteArray data;
};
// Writes every file whole, or none; `failed` (when given) gets the file that could not be
// written, `kept` where a previous file was left (see commitTogether).
bool writeWhole(const std::vector<WholeFile>& files, QString* failed = nullptr, QString* kept = nullptr);

} // namespace kit
