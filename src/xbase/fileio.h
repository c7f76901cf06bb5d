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

// System calls made through this layer since the start (or the last reset), one counter per
// kind. Cheap enough to be always on: a relaxed increment beside a system call.
struct CallCounts {
    uint64_t reads = 0;
    uint64_t writes = 0;
    uint64_t locks = 0;  // fcntl byte ranges and flock share modes
    uint64_t stats = 0;
    uint64_t truncates = 0;
    uint64_t total() const { return reads + writes + locks + stats + truncates; }
};
CallCounts callCounts();
void resetCallCounts();

// Test-only: called before each write (and truncation) with the file, offset and length.
// A crash test stops the process from it at a chosen write; null (the default) costs one
// test of a pointer per write.
using WriteHook = void (*)(int fd, uint64_t offset, size_t length);
void setWriteHook(WriteHook hook);

} // namespace xbase::io
