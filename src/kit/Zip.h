#pragma once
// ZIP archives over minizip: reading members (workbooks, backups, packages) and writing
// archives that any unzip tool opens (deflate, no password, names in the DOS code page).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kit {

class FileBeside;

class ZipReader {
public:
    explicit ZipReader(const QString& fileName);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool ok() const { return uf_ != nullptr; }
    // Member names as stored (folders separated by "/" or "\"), in archive order.
    QStringList names();
    // The member's bytes; nothing when it is missing or damaged. Names compare exactly, or in
    // any case with caseSensitive false.
    std::optional<QByteArray> read(const QString& name, bool caseSensitive = true);
    // The member's stored date and time (local time, to the even second DOS dates keep);
    // invalid when the member is missing.
    QDateTime modified(const QString& name, bool caseSensitive = true);

private:
    bool locate(const QString& name, bool caseSensitive);
    void* uf_ = nullptr;
};

class ZipWriter {
public:
    // Makes the archive beside its name: it replaces a previous one at close(), and only when
    // whole; level 0-9 of deflate.
    explicit ZipWriter(const QString& fileName, int level = 8);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool ok() const { return zf_ != nullptr && ok_; }
    // Adds a file's contents under the member name, with the file's date; false when the
    // file cannot be read or written into the archive.
    bool addFile(const QString& sourceFile, const QString& memberName);
    // Writes the central directory and puts the archive in place; false, and the previous one
    // left as it was, when anything went wrong since the archive was made.
    bool close();

private:
    std::unique_ptr<FileBeside> beside_;
    void* zf_ = nullptr;
    int level_;
    bool ok_ = true;
};

} // namespace kit
