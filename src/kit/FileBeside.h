#pragma once
// A file written beside its target and put in the target's place only when whole, so that a
// full disk or a failed writer leaves the previous file as it was.

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

namespace kit {

class FileBeside {
public:
    explicit FileBeside(const QString& target);
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // False when not even the temporary file could be made.
    bool ok() const { return ok_; }
    // Where the writer writes.
    QString path() const { return temp_.fileName(); }
    // Puts the written file in the target's place; the temporary one goes when this object does.
    bool commit();
    // A message about the file being written (a writer's error) as the user knows it: naming
    // the target.
    QString told(const QString& message) const;

private:
    QTemporaryFile temp_;
    QString target_;
    bool ok_ = false;
};

// Writes the whole data in place of the file, or leaves the file as it was and returns false:
// every file the program hands to a user, a reader, a server or another program goes through
// here. Written beside the file and renamed into place only when every write and the close
// succeeded (a buffered QSaveFile loses a short write when flushing and would put a cut file
// in place of the old one).
bool writeWhole(const QString& path, const QByteArray& data);

} // namespace kit
