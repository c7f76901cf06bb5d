#pragma once
// A disk that refuses some of the renames the whole-file writer makes to put files in place or
// to put previous files back.

#include "kit/FileBeside.h"

#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <set>

// The writer's renames into the files named (any case; every file when none is named),
// numbered from 1 in the order tried; those listed fail as on a failing disk, and those listed
// as on another disk fail as a rename from one disk to another does.
class RefusedRenames {
public:
    explicit RefusedRenames(std::set<int> refused, QStringList into = {}, std::set<int> otherDisk = {})
    {
        refused_ = std::move(refused);
        into_ = std::move(into);
        otherDisk_ = std::move(otherDisk);
        tried_ = 0;
        kit::setRenameHook(&hook);
    }
    ~RefusedRenames() { kit::setRenameHook(nullptr); }
    RefusedRenames(const RefusedRenames&) = delete;
    RefusedRenames& operator=(const RefusedRenames&) = delete;

    // Renames tried since.
    static int tried() { return tried_; }

private:
    static bool hook(const QString&, const QString& to)
    {
        if (!into_.isEmpty() && !into_.contains(QFileInfo(to).fileName(), Qt::CaseInsensitive)) return true;
        ++tried_;
        if (otherDisk_.count(tried_)) {
            errno = EXDEV;
            return false;
        }
        if (!refused_.count(tried_)) return true;
        errno = EIO;
        return false;
    }
    static inline std::set<int> refused_;
    static inline std::set<int> otherDisk_;
    static inline QStringList into_;
    static inline int tried_ = 0;
};
