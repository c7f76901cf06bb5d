#include "kit/FileBeside.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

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

bool writeWhole(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kit
