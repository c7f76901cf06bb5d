#include "kit/FileBeside.h"

#include "kit/ShownPath.h"

#include "xbase/error.h"
#include "xbase/fileio.h"
#include "xbase/lock.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

// The process's file creation mask, read where that does not change it for the other threads.
mode_t creationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return mode_t(mask);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Has what a folder lists (a name just renamed in) reach the disk: a removable disk pulled
// out right after the export still holds the new file. Its failure is not the write's: the
// file is in place by then.
void syncFolder(const QString& file)
{
    const int fd = ::open(nativeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

RenameHook renameHook = nullptr;

// Whether a rename may replace a file at `to`; one that may not fails there with EEXIST.
enum class Replace { Yes, No };

bool renameInto(const QString& from, const QString& to, Replace replace = Replace::Yes)
{
    if (renameHook && !renameHook(from, to)) return false;
    const QByteArray source = nativeName(from);
    const QByteArray target = nativeName(to);
    if (replace == Replace::No) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system that cannot refuse the name itself: looked at first.
        if (QFileInfo::exists(to)) {
            errno = EEXIST;
            return false;
        }
    }
    return std::rename(source.constData(), target.constData()) == 0;
}

// A second name for the file, in its folder, while a delivery puts the new files in place;
// empty when none could be made (a hard link where the file system has them, else a copy).
QString keepAside(const QString& file)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString kept = file + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate() % 0x1000000, 6, 16, QLatin1Char('0'));
        if (::link(nativeName(file).constData(), nativeName(kept).constData()) == 0) return kept;
        if (errno == EEXIST) continue;
        if (QFileInfo::exists(kept)) continue;
        return QFile::copy(file, kept) ? kept : QString();
    }
    return QString();
}

} // namespace

QString wholeTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        // A link to a file not made yet: the file it names.
        return canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    if (info.exists()) return path;
    const QDir folder = info.absoluteDir();
    QStringList same;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) same << name;
    // Two files of names that differ only in case: neither is the one meant.
    return same.size() == 1 ? wholeTarget(folder.filePath(same.first())) : path;
}

FileBeside::FileBeside(const QString& target) : target_(wholeTarget(target))
{
    temp_.setFileTemplate(target_ + QStringLiteral(".XXXXXX"));
    ok_ = temp_.open();
    if (!ok_)
        return;
    temp_.close();
    // The new file keeps the rights of the one it replaces, or takes those the user gives a
    // new file.
    struct stat previous {};
    mode_ = ::stat(nativeName(target_).constData(), &previous) == 0 ? (previous.st_mode & 07777)
                                                                    : (0666 & ~creationMask());
}

bool FileBeside::sync()
{
    // The rights are given here, not when the temporary file is made: a writer may have made
    // the file anew under its name (the engine creating a table).
    const int fd = ::open(nativeName(temp_.fileName()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fchmod(fd, mode_t(mode_)) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

bool FileBeside::commit() { return commitTogether({this}); }

QString FileBeside::told(const QString& message) const
{
    // The temporary file may be named by its whole path or as the user is shown paths.
    const QString shown = shownPath(target_);
    return QString(message).replace(temp_.fileName(), shown).replace(shownPath(temp_.fileName()), shown);
}

void setRenameHook(RenameHook hook) { renameHook = hook; }

bool commitTogether(const std::vector<FileBeside*>& files, QString* kept)
{
    if (kept) kept->clear();
    // Every file whole on the disk before any is put in place.
    for (FileBeside* f : files)
        if (!f->ok_ || !f->sync()) return false;
    if (files.size() == 1) {
        if (!renameInto(files[0]->path(), files[0]->target_)) return false;
        syncFolder(files[0]->target_);
        return true;
    }
    // The previous files stay reachable until every new one is in place.
    std::vector<QString> aside(files.size());
    const auto dropAside = [&] {
        for (const QString& k : aside)
            if (!k.isEmpty()) QFile::remove(k);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        if (!QFileInfo::exists(files[i]->target_)) continue;
        aside[i] = keepAside(files[i]->target_);
        if (aside[i].isEmpty()) {
            dropAside();
            return false;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (renameInto(files[i]->path(), files[i]->target_)) continue;
        QStringList notBack;
        for (size_t back = 0; back < i; ++back) {
            if (aside[back].isEmpty()) {
                if (!QFile::remove(files[back]->target_))
                    notBack << QStringLiteral("El fichero %1 tiene ya los datos nuevos: no se ha podido quitar.")
                                   .arg(shownPath(files[back]->target_));
            } else if (renameInto(aside[back], files[back]->target_)) {
                aside[back].clear();
            } else {
                // The previous file could not be put back: its second name is all that is
                // left of it, and stays.
                syncFolder(aside[back]);
                notBack << QStringLiteral("El fichero %1 tiene ya los datos nuevos y el anterior no se ha podido "
                                          "volver a poner en su sitio: queda guardado como %2.")
                               .arg(shownPath(files[back]->target_), shownPath(aside[back]));
                aside[back].clear();
            }
        }
        dropAside();
        if (kept) *kept = notBack.join(QLatin1Char('\n'));
        return false;
    }
    dropAside();
    for (FileBeside* f : files) syncFolder(f->target_);
    return true;
}

bool moveWhole(const QString& from, const QString& to, QString* why)
{
    const auto refused = [why](int error) {
        if (why) *why = QString::fromStdString(xbase::io::reason(error));
        return false;
    };
    const QString target = wholeTarget(to);
    if (renameInto(from, target, Replace::No)) {
        syncFolder(target);
        if (QFileInfo(from).absolutePath() != QFileInfo(target).absolutePath()) syncFolder(from);
        return true;
    }
    if (errno != EXDEV) return refused(errno);
    FileBeside copy(target);
    if (!copy.ok()) return refused(errno);
    if (!copyInto(copy, from, why)) return false;
    if (!copy.sync() || !renameInto(copy.path(), copy.target_, Replace::No)) return refused(errno);
    syncFolder(copy.target_);
    if (::unlink(nativeName(from).constData()) == 0) {
        syncFolder(from);
        return true;
    }
    // The file cannot leave its disk (one that only reads): it was not moved, and its copy goes.
    const int error = errno;
    ::unlink(nativeName(copy.target_).constData());
    syncFolder(copy.target_);
    return refused(error);
}

PieceWriter::PieceWriter(const FileBeside& beside) : beside_(beside)
{
    if (!beside.ok()) return;
    fd_ = ::open(nativeName(beside.path()).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    whole_ = fd_ >= 0;
    if (!whole_) why_ = QString::fromStdString(xbase::io::reason(errno));
}

PieceWriter::~PieceWriter() { close(); }

bool PieceWriter::write(const char* data, qint64 size)
{
    if (!whole_) return false;
    // Every piece goes through the engine's writes, so a short or refused one is seen (and a
    // test can refuse any of them).
    try {
        xbase::io::writeAll(fd_, data, size_t(size), at_, beside_.path().toStdString());
        at_ += quint64(size);
    } catch (const xbase::Error& e) {
        whole_ = false;
        why_ = beside_.told(QString::fromStdString(e.what()));
    }
    return whole_;
}

bool PieceWriter::close()
{
    if (fd_ < 0) return whole_;
    // Some file systems only say at the close that the data did not fit.
    if (::close(fd_) != 0 && whole_) {
        whole_ = false;
        why_ = QString::fromStdString(xbase::io::reason(errno));
    }
    fd_ = -1;
    return whole_;
}

namespace {

// Writes what `in` reads, to its end, where the writer writes; `why` (when given) says what went
// wrong.
bool writeInto(const FileBeside& beside, QIODevice& in, QString* why)
{
    // Pieces the size the engine writes its own files in.
    constexpr qint64 kPiece = qint64(64) << 10;
    PieceWriter out(beside);
    QByteArray piece;
    do {
        piece = in.read(kPiece);
    } while (!piece.isEmpty() && out.write(piece.constData(), piece.size()));
    if (!out.close()) {
        if (why) *why = out.why();
        return false;
    }
    if (in.atEnd()) return true;
    if (why) *why = in.errorString();
    return false;
}

} // namespace

namespace {

// The byte the lock of a file kept whole takes: far beyond any such file's data.
constexpr off_t kWholeLockOffset = 0x7FFFFFF0;

bool sameFile(int fd, const QString& path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(nativeName(path).constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

WholeFileLock::WholeFileLock(const QString& path)
{
    for (;;) {
        const QString target = wholeTarget(path);
        fd_ = ::open(nativeName(target).constData(), O_RDWR | O_CLOEXEC);
        if (fd_ >= 0) {
            xbase::waitRangeLock(fd_, kWholeLockOffset, 1, xbase::LockKind::Write);
            // Another copy may have put a new file in its place while this one waited.
            if (sameFile(fd_, target)) return;
        } else {
            if (errno != ENOENT) return; // a file this user cannot write: its write will fail
            fd_ = ::open(nativeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd_ < 0) return;
            folder_ = true;
            xbase::io::shareLock(fd_, LOCK_EX);
            if (!QFileInfo::exists(target)) return;
        }
        ::close(fd_);
        fd_ = -1;
        folder_ = false;
    }
}

WholeFileLock::~WholeFileLock()
{
    if (fd_ < 0) return;
    if (folder_) xbase::io::shareLock(fd_, LOCK_UN);
    ::close(fd_);
}

bool copyInto(const FileBeside& beside, const QString& from, QString* why)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (why) *why = in.errorString();
        return false;
    }
    return writeInto(beside, in, why);
}

bool writeWhole(const QString& path, const QByteArray& data) { return writeWhole({{path, data}}); }

bool writeWhole(const std::vector<WholeFile>& files, QString* failed, QString* kept)
{
    if (kept) kept->clear();
    std::vector<std::unique_ptr<FileBeside>> made;
    std::vector<FileBeside*> all;
    for (const WholeFile& f : files) {
        made.push_back(std::make_unique<FileBeside>(f.path));
        all.push_back(made.back().get());
        QBuffer in;
        in.setData(f.data);
        if (made.back()->ok() && in.open(QIODevice::ReadOnly) && writeInto(*made.back(), in, nullptr)) continue;
        if (failed) *failed = f.path;
        return false;
    }
    if (commitTogether(all, kept)) return true;
    // The delivery as a whole could not be put in place: the first file names it.
    if (failed && !files.empty()) *failed = files.front().path;
    return false;
}

} // namespace kit
