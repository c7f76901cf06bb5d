#pragma once
// File locks for several programs sharing one folder.
//
// Share modes of a whole file use flock(); record, file, append, index and memo locks
// are open-file-description byte-range locks (F_OFD_SETLK), so that two work areas of
// one process behave like two users and closing one never drops the other's locks.

#include <sys/types.h>

namespace xbase {

enum class LockKind { Read, Write };

// Whole-file share mode, never waiting. Exclusive fails while anyone else has the file
// open shared or exclusive; shared fails while someone holds it exclusively.
bool tryShareLock(int fd, bool exclusive);
void releaseShareLock(int fd);

// Byte-range locks far beyond the data (nothing is written there).
bool tryRangeLock(int fd, off_t start, off_t length, LockKind kind);
void waitRangeLock(int fd, off_t start, off_t length, LockKind kind);
void rangeUnlock(int fd, off_t start, off_t length);

// Holds a one-byte write lock, waiting for it, for as long as it lives (nothing when inactive).
class WriteLockGuard {
public:
    WriteLockGuard(int fd, off_t offset, bool active = true) : fd_(fd), offset_(offset), active_(active)
    {
        if (active_) waitRangeLock(fd_, offset_, 1, LockKind::Write);
    }
    ~WriteLockGuard()
    {
        if (active_) rangeUnlock(fd_, offset_, 1);
    }
    WriteLockGuard(const WriteLockGuard&) = delete;
    WriteLockGuard& operator=(const WriteLockGuard&) = delete;

private:
    int fd_;
    off_t offset_;
    bool active_;
};

// Offsets of a table's locks (header flag bit 0 clear, which is the case of our .dat files;
// tables with a structural index use the other scheme).
struct TableLockScheme {
    bool structuralIndex = false;
    off_t appendOffset() const { return structuralIndex ? 0x7FFFFFFE : 0x40000000; }
    off_t recordOffset(unsigned headerLength, unsigned recordLength, unsigned recno) const
    {
        return structuralIndex ? off_t(0x7FFFFFFE) - recno
                               : off_t(0x40000000) + headerLength + off_t(recno - 1) * recordLength;
    }
    off_t fileLockStart() const { return structuralIndex ? 0x77FFFFFF : 0x40000001; }
    off_t fileLockLength() const { return structuralIndex ? 0x07FFFFFF : 0x3FFFFFFD; }
};

// Index files: one byte at this offset, read-locked around reads, write-locked around updates.
constexpr off_t kIndexLockOffset = 0x7FFFFFFE;
// Memo files: one byte at offset 0 while blocks are allocated and written.
constexpr off_t kMemoLockOffset = 0;

} // namespace xbase
