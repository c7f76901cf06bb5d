#include "kit/FileBeside.h"

#include "xbase/error.h"
#include "xbase/fileio.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace kit {

FileBeside::FileBeside(const QString& target) : temp_(target + QStringLiteral(".XXXXXX")), target_(target)
{
    ok_ = temp_.open();
    if (!ok_)
        return;
    temp_.close();
    // The new file keeps the rights of the one it replaces, or takes those of a new file.
    const QFileInfo previous(target);
    temp_.setPermissions(previous.exists() ? previous.permissions()
                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                 | QFileDevice::WriteUser | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther);
}

bool FileBeside::commit()
{
    return ok_ && std::rename(QFile::encodeName(temp_.fileName()).constData(), QFile::encodeName(target_).constData()) == 0;
}

QString FileBeside::told(const QString& message) const
{
    return QString(message).replace(temp_.fileName(), target_);
}

bool writeWhole(const QString& path, const QByteArray& data)
{
    // Pieces the size the engine writes its own files in; every one goes through the engine's
    // writes, so a short or refused one is seen (and a test can refuse any of them).
    constexpr qsizetype kPiece = qsizetype(64) << 10;
    FileBeside beside(path);
    if (!beside.ok()) return false;
    const int fd = ::open(QFile::encodeName(beside.path()).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    bool whole = true;
    try {
        const std::string name = beside.path().toStdString();
        for (qsizetype at = 0; at < data.size(); at += kPiece)
            xbase::io::writeAll(fd, data.constData() + at, size_t(std::min(kPiece, data.size() - at)), uint64_t(at), name);
    } catch (const xbase::Error&) {
        whole = false;
    }
    // Some file systems only say at the close that the data did not fit.
    if (::close(fd) != 0) whole = false;
    return whole && beside.commit();
}

} // namespace kit
