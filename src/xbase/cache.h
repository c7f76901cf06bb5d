#pragma once
// The memory the engine keeps of its files between operations: decoded index pages, in
// exclusive and in shared use. One limit for all open files together; a file that finds the
// total over it gives back its own pages read longest ago. (Exclusive tables are read from a
// mapping of the file: those pages belong to the system's file cache, not to this limit.)

#include <cstddef>
#include <cstdint>

namespace xbase {

// Bytes of decoded index pages kept by all open files (24 MB unless set). A smaller limit
// costs reads, never correctness; 0 keeps only what one operation needs.
void setCacheLimit(size_t bytes);
size_t cacheLimit();
// Bytes held now.
size_t cacheUsed();

namespace cache {
// Caches report what they take (positive) and give back (negative).
void charge(std::ptrdiff_t bytes);
inline bool over() { return cacheUsed() > cacheLimit(); }
} // namespace cache

} // namespace xbase
