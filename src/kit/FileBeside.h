#pragma once
// A file written beside its target and put in the target's place only when whole, so that a
// full disk or a failed writer leaves the previous file as it was.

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

private:
    QTemporaryFile temp_;
    QString target_;
    bool ok_ = false;
};

} // namespace kit
