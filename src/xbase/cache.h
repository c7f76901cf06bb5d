#pragma once
// The memory the engine keeps of its files between operations: table blocks read in
// exclusive use and decoded index pages. One limit for all open files together; a cache
// that finds the total over it gives back its own oldest entries.

#include <cstddef>
#include <cstdint>

namespace xbase {

// Bytes of cached blocks and pages kept by all open files (32 MB unless set). A smaller limit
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
