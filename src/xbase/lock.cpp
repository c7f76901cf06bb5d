/*
 * Carries out the lock calls as flock share modes and open-file-description byte-range locks,
 * through the io layer's counted calls that are retried on EINTR.
 */
#include "xbase/lock.h"

#include "xbase/fileio.h"

#include <fcntl.h>
#include <sys/file.h>

namespace xbase {

bool tryShareLock(int fd, bool exclusive) { return io::shareLock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0; }

void releaseShareLock(int fd) { io::shareLock(fd, LOCK_UN); }

bool tryRangeLock(int fd, off_t start, off_t length, LockKind kind)
{
    return io::lockControl(fd, F_OFD_SETLK, kind == LockKind::Read ? F_RDLCK : F_WRLCK, start, length) == 0;
}

void waitRangeLock(int fd, off_t start, off_t length, LockKind kind)
{
    // Only the try forms report a refusal; this call and rangeUnlock ignore the result.
    io::lockControl(fd, F_OFD_SETLKW, kind == LockKind::Read ? F_RDLCK : F_WRLCK, start, length);
}

void rangeUnlock(int fd, off_t start, off_t length) { io::lockControl(fd, F_OFD_SETLK, F_UNLCK, start, length); }

} // namespace xbase
