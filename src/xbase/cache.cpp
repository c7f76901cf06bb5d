#include "xbase/cache.h"

#include <atomic>

namespace xbase {

namespace {
// Under the 40 MB a server edition may spend on one table with its index in shared use.
std::atomic<size_t> limit{size_t(32) << 20};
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
