#include "xbase/lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace xbase {

bool tryShareLock(int fd, bool exclusive)
{
    int r;
    do {
        r = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

void releaseShareLock(int fd) { ::flock(fd, LOCK_UN); }

static int rangeLock(int fd, int cmd, short type, off_t start, off_t length)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0; // required for OFD locks
    int r;
    do {
        r = ::fcntl(fd, cmd, &fl);
    } while (r != 0 && errno == EINTR);
    return r;
}

bool tryRangeLock(int fd, off_t start, off_t length, LockKind kind)
{
    return rangeLock(fd, F_OFD_SETLK, kind == LockKind::Read ? F_RDLCK : F_WRLCK, start, length) == 0;
}

void waitRangeLock(int fd, off_t start, off_t length, LockKind kind)
{
    rangeLock(fd, F_OFD_SETLKW, kind == LockKind::Read ? F_RDLCK : F_WRLCK, start, length);
}

void rangeUnlock(int fd, off_t start, off_t length) { rangeLock(fd, F_OFD_SETLK, F_UNLCK, start, length); }

} // namespace xbase
