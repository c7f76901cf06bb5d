#pragma once
// Every read, write, lock and size query the engine makes on its files goes through here, so
// that what is done around a write (the test hook below) lives in one place and every system
// call is counted.

#include <cstddef>
#include <cstdint>
#include <string>

namespace xbase::io {

// Bytes actually read: short only at the end of the file (or on a read error).
size_t readUpTo(int fd, void* buf, size_t n, uint64_t offset);
// Throws xbase::Error naming `path` when the bytes cannot all be written.
void writeAll(int fd, const void* buf, size_t n, uint64_t offset, const std::string& path);
// Two pieces at one offset in one system call where possible (records and their end mark).
void writeTwo(int fd, const void* a, size_t na, const void* b, size_t nb, uint64_t offset, const std::string& path);
// A store into a mapped header page of `fd`, counted as a write of the file.
void writeMapped(int fd, unsigned char* map, const void* buf, size_t n, uint64_t offset);
void truncate(int fd, uint64_t size, const std::string& path);
// The file's size from fstat; false (errno set) when it cannot be had.
bool fileSize(int fd, uint64_t& size);
// fcntl byte-range lock commands and flock share modes, retried on EINTR; 0 or -1 as the call.
int lockControl(int fd, int cmd, short type, int64_t start, int64_t length);
int shareLock(int fd, int operation);

// A read-only view of a file that nobody else may change (exclusive use): reads become
// memory copies from the kernel's page cache, with no system call once a page is mapped. The
// view is only ever read inside the size its owner knows the file to have, and must be reset
// when the owner shrinks the file.
class MappedView {
public:
    MappedView() = default;
    ~MappedView() { reset(); }
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;

    // Bytes [offset, offset + n) of `fd`, which the caller knows to hold at least `fileSize`
    // bytes; null when they lie beyond that or the file cannot be mapped.
    const char* at(int fd, uint64_t offset, size_t n, uint64_t fileSize)
    {
        if (offset + n <= mapped_) return base_ + offset;
        return remap(fd, offset, n, fileSize);
    }
    // The bytes when they are mapped already; null otherwise (never maps).
    const char* peek(uint64_t offset, size_t n) const { return offset + n <= mapped_ ? base_ + offset : nullptr; }
    void reset();

private:
    const char* remap(int fd, uint64_t offset, size_t n, uint64_t fileSize);
    char* base_ = nullptr;
    uint64_t mapped_ = 0;  // bytes known to be in the file
    uint64_t length_ = 0;  // bytes of address space reserved
};

// System calls made through this layer since the start (or the last reset), one counter per
// kind. Cheap enough to be always on: a relaxed increment beside a system call.
struct CallCounts {
    uint64_t reads = 0;
    uint64_t writes = 0;
    uint64_t locks = 0;  // fcntl byte ranges and flock share modes
    uint64_t stats = 0;
    uint64_t truncates = 0;
    uint64_t maps = 0;  // mmap and munmap of views
    uint64_t total() const { return reads + writes + locks + stats + truncates + maps; }
};
CallCounts callCounts();
void resetCallCounts();

// Why a system call failed (its errno), in the user's words: a full disk, a read-only disk, a
// missing permission and the like are named in Spanish, anything else as the system says it.
std::string reason(int error);

// Test-only: called before each write (and truncation) with the file, offset and length.
// A crash test stops the process from it at a chosen write; a hook that returns false makes
// that write fail with the errno it set, as a full disk would. Null (the default) costs one
// test of a pointer per write.
using WriteHook = bool (*)(int fd, uint64_t offset, size_t length);
void setWriteHook(WriteHook hook);

} // namespace xbase::io
