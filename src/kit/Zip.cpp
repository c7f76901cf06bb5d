/*
 * Reads members out of a zip archive and writes a new archive through minizip. ZipReader opens an
 * archive once and, for each lookup, walks its members from the first, decoding names as UTF-8 or
 * DOS code page by flag bit 11. ZipWriter packs files into an archive made beside its target
 * (FileBeside), through its own file callbacks so that a short or refused write marks the archive
 * failed. Any failed step clears a flag, and close() puts the file in place only when that flag
 * still holds and the archive closed cleanly.
 */
#include "kit/Zip.h"

#include "kit/Cp1252.h"
#include "kit/FileBeside.h"

#include "xbase/error.h"
#include "xbase/fileio.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace kit {

namespace {

// Bit 11 of the general-purpose flags: the name is UTF-8; otherwise it is in the DOS code page.
constexpr unsigned long kUtf8Name = 1u << 11;

QString memberName(const char* raw, unsigned long flags)
{
    return (flags & kUtf8Name) ? QString::fromUtf8(raw) : fromOem(raw);
}

// The archive being written, through the engine's writes as every file the program hands
// over: a short or refused write is seen (and a test can refuse any of them).
struct ArchiveFile {
    // `at` is the position the engine reads and writes at; `size` is the furthest byte written,
    // used for seeks from the end; `failed` is set by any refused write.
    int fd = -1;
    std::string name;
    uint64_t at = 0;
    uint64_t size = 0;
    bool failed = false;
};

ArchiveFile& archive(voidpf stream) { return *static_cast<ArchiveFile*>(stream); }

voidpf ZCALLBACK openArchive(voidpf, const void* filename, int)
{
    // The writer only ever makes an archive anew.
    const char* name = static_cast<const char*>(filename);
    // O_TRUNC drops whatever a file of that name held, and 0600 keeps a new file private to its
    // owner.
    const int fd = ::open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    return new ArchiveFile{fd, name};
}

uLong ZCALLBACK readArchive(voidpf, voidpf stream, void* buf, uLong size)
{
    ArchiveFile& f = archive(stream);
    // Reads at the tracked position rather than the descriptor's own, so seeks cost no system
    // call; near the end fewer bytes come back.
    const size_t got = xbase::io::readUpTo(f.fd, buf, size, f.at);
    f.at += got;
    return uLong(got);
}

// Returning 0 makes minizip see a short write, and `failed` reports it again through archiveError
// and closeArchive. Example: after 100 bytes, a seek to 10 and 5 more bytes, `at` is 15 but `size`
// stays 100.
uLong ZCALLBACK writeArchive(voidpf, voidpf stream, const void* buf, uLong size)
{
    ArchiveFile& f = archive(stream);
    try {
        xbase::io::writeAll(f.fd, buf, size, f.at, f.name);
    } catch (const xbase::Error&) {
        f.failed = true;
        return 0;
    }
    f.at += size;
    f.size = std::max(f.size, f.at);
    return size;
}

ZPOS64_T ZCALLBACK tellArchive(voidpf, voidpf stream) { return archive(stream).at; }

// Only moves the tracked position; the file itself is not touched until the next read or write.
long ZCALLBACK seekArchive(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    ArchiveFile& f = archive(stream);
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: f.at = offset; return 0;
    case ZLIB_FILEFUNC_SEEK_CUR: f.at += offset; return 0;
    case ZLIB_FILEFUNC_SEEK_END: f.at = f.size + offset; return 0;
    default: return -1;
    }
}

int ZCALLBACK closeArchive(voidpf, voidpf stream)
{
    ArchiveFile* f = &archive(stream);
    // Some file systems only say at the close that the data did not fit.
    const bool closed = ::close(f->fd) == 0;
    const bool whole = closed && !f->failed;
    delete f;
    return whole ? 0 : -1;
}

int ZCALLBACK archiveError(voidpf, voidpf stream) { return archive(stream).failed ? 1 : 0; }

} // namespace

// uf_ stays null when the archive cannot be opened; names, read and modified then return empty
// results.
ZipReader::ZipReader(const QString& fileName) { uf_ = unzOpen64(QFile::encodeName(fileName).constData()); }

ZipReader::~ZipReader()
{
    if (uf_) unzClose(static_cast<unzFile>(uf_));
}

QStringList ZipReader::names()
{
    QStringList out;
    if (!uf_) return out;
    auto uf = static_cast<unzFile>(uf_);
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        out << memberName(name, info.flag);
    }
    return out;
}

// On a match the current member is left at that entry, which read and modified then open or
// inspect.
bool ZipReader::locate(const QString& name, bool caseSensitive)
{
    auto uf = static_cast<unzFile>(uf_);
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        unz_file_info64 info;
        char raw[1024];
        if (unzGetCurrentFileInfo64(uf, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        if (memberName(raw, info.flag).compare(name, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<QByteArray> ZipReader::read(const QString& name, bool caseSensitive)
{
    if (!uf_ || !locate(name, caseSensitive)) return std::nullopt;
    auto uf = static_cast<unzFile>(uf_);
    if (unzOpenCurrentFile(uf) != UNZ_OK) return std::nullopt;
    QByteArray out;
    char buf[65536];
    int n;
    while ((n = unzReadCurrentFile(uf, buf, sizeof buf)) > 0) out.append(buf, n);
    // A bad CRC shows here.
    const int closed = unzCloseCurrentFile(uf);
    if (n < 0 || closed != UNZ_OK) return std::nullopt;
    return out;
}

QDateTime ZipReader::modified(const QString& name, bool caseSensitive)
{
    if (!uf_ || !locate(name, caseSensitive)) return {};
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(static_cast<unzFile>(uf_), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return {};
    const tm_unz& t = info.tmu_date;
    // minizip's month is 0-based, hence +1; the year is taken as a full year, as addFile stores
    // it.
    return QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                     QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
}

ZipWriter::ZipWriter(const QString& fileName, int level) : beside_(std::make_unique<FileBeside>(fileName)), level_(level)
{
    // With no file beside the target, zf_ stays null and every addFile and close returns false.
    if (!beside_->ok()) return;
    zlib_filefunc64_def files{};
    files.zopen64_file = openArchive;
    files.zread_file = readArchive;
    files.zwrite_file = writeArchive;
    files.ztell64_file = tellArchive;
    files.zseek64_file = seekArchive;
    files.zclose_file = closeArchive;
    files.zerror_file = archiveError;
    zf_ = zipOpen2_64(QFile::encodeName(beside_->path()).constData(), APPEND_STATUS_CREATE, nullptr, &files);
}

ZipWriter::~ZipWriter()
{
    // Closing here does not commit, so an archive dropped unclosed is never put in place.
    if (zf_) zipClose(static_cast<zipFile>(zf_), nullptr);
}

bool ZipWriter::addFile(const QString& sourceFile, const QString& member)
{
    if (!zf_) return false;
    QFile in(sourceFile);
    if (!in.open(QIODevice::ReadOnly)) {
        ok_ = false;
        return false;
    }
    zip_fileinfo zi;
    std::memset(&zi, 0, sizeof zi);
    const QDateTime when = QFileInfo(in).lastModified();
    zi.tmz_date.tm_sec = uInt(when.time().second());
    zi.tmz_date.tm_min = uInt(when.time().minute());
    zi.tmz_date.tm_hour = uInt(when.time().hour());
    zi.tmz_date.tm_mday = uInt(when.date().day());
    // Months go in 0-based, matching the +1 in ZipReader::modified.
    zi.tmz_date.tm_mon = uInt(when.date().month() - 1);
    zi.tmz_date.tm_year = uInt(when.date().year());
    // Names are stored in the DOS code page without the UTF-8 flag, and memberName reads them back
    // the same way.
    const std::string name = toOem(member);
    // Zip64 entries are used only for sources of 4 GiB minus one byte or more.
    const int zip64 = in.size() >= 0xffffffffLL ? 1 : 0;
    auto zf = static_cast<zipFile>(zf_);
    if (zipOpenNewFileInZip64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level_, zip64) !=
        ZIP_OK) {
        ok_ = false;
        return false;
    }
    bool good = true;
    char buf[65536];
    qint64 n;
    while ((n = in.read(buf, sizeof buf)) > 0)
        if (zipWriteInFileInZip(zf, buf, unsigned(n)) != ZIP_OK) {
            good = false;
            break;
        }
    // A read error also spoils the member, but the member is still closed so the archive stays
    // consistent.
    if (n < 0) good = false;
    if (zipCloseFileInZip(zf) != ZIP_OK) good = false;
    // ok_ never turns true again, so any failed member makes close() refuse to commit.
    if (!good) ok_ = false;
    return good;
}

bool ZipWriter::close()
{
    if (!zf_) return false;
    const int rc = zipClose(static_cast<zipFile>(zf_), nullptr);
    // Cleared so that the destructor does not close the archive a second time.
    zf_ = nullptr;
    if (rc != ZIP_OK) ok_ = false;
    return ok_ && beside_->commit();
}

} // namespace kit
