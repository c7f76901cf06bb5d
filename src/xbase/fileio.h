#pragma once
// Every read and write the engine makes to its files goes through here, so that what is
// done around a write (the test hook below today) lives in one place.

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

// Test-only: called before each write (and truncation) with the file, offset and length.
// A crash test stops the process from it at a chosen write; null (the default) costs one
// test of a pointer per write.
using WriteHook = void (*)(int fd, uint64_t offset, size_t length);
void setWriteHook(WriteHook hook);

} // namespace xbase::io
