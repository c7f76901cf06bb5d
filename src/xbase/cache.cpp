#include "xbase/cache.h"

#include <atomic>

namespace xbase {

namespace {
// A server edition appending to a table of a million records with two tags, shared, stays
// near 30 MB with it; every page more it keeps saves a read of 512 bytes, no more.
std::atomic<size_t> limit{size_t(24) << 20};
std::atomic<std::ptrdiff_t> used{0};
} // namespace

void setCacheLimit(size_t bytes) { limit.store(bytes, std::memory_order_relaxed); }
size_t cacheLimit() { return limit.load(std::memory_order_relaxed); }

size_t cacheUsed()
{
    std::ptrdiff_t u = used.load(std::memory_order_relaxed);
    return u > 0 ? size_t(u) : 0;
}

void cache::charge(std::ptrdiff_t bytes) { used.fetch_add(bytes, std::memory_order_relaxed); }

} // namespace xbase
