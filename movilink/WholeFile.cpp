#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rights the new file takes: those of the file it replaces, or those the user gives a new one.
mode_t rightsFor(const QByteArray& target)
{
    struct stat previous {};
    if (::stat(target.constData(), &previous) == 0)
        return previous.st_mode & 07777;
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// Every byte written: a short write is carried on, a refused one (a full disk) is a failure.
bool writeAll(int fd, const QByteArray& data)
{
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

} // namespace

bool writeFileWhole(const QString& path, const QByteArray& data)
{
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.symLinkTarget() : path;
    const QByteArray target = QFile::encodeName(resolved);
    QByteArray beside = target + ".XXXXXX";
    const int fd = ::mkstemp(beside.data());
    if (fd < 0)
        return false;
    bool whole = writeAll(fd, data) && ::fchmod(fd, rightsFor(target)) == 0 && ::fsync(fd) == 0;
    // Some file systems only say at the close that the data did not fit.
    whole = ::close(fd) == 0 && whole;
    if (!whole || std::rename(beside.constData(), target.constData()) != 0) {
        ::unlink(beside.constData());
        return false;
    }
    // The new name on the disk too: a settings file must not come back old after a power cut.
    const int folder = ::open(QFile::encodeName(QFileInfo(resolved).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
