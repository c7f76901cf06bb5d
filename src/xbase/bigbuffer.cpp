#include "xbase/bigbuffer.h"

#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace xbase {

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kHuge = size_t(2) << 20;
constexpr size_t kHugeFrom = size_t(8) << 20;

} // namespace

BigBuffer::~BigBuffer() { release(); }

BigBuffer::BigBuffer(BigBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
      map_(std::exchange(other.map_, nullptr)), mapLength_(std::exchange(other.mapLength_, 0))
{
}

BigBuffer& BigBuffer::operator=(BigBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        map_ = std::exchange(other.map_, nullptr);
        mapLength_ = std::exchange(other.mapLength_, 0);
    }
    return *this;
}

void BigBuffer::release()
{
    if (map_) ::munmap(map_, mapLength_);
    map_ = nullptr;
    data_ = nullptr;
    capacity_ = mapLength_ = 0;
}

void BigBuffer::reserve(size_t bytes)
{
    if (bytes <= capacity_) return;
    // Small room in ordinary pages (a huge page is zeroed whole at its first touch). Large
    // room in whole huge pages, the mapping one huge page longer so that the room can start
    // on a huge page's boundary (the system maps huge pages only there).
    const bool huge = bytes >= kHugeFrom;
    const size_t unit = huge ? kHuge : kPage;
    const size_t room = (bytes + unit - 1) / unit * unit;
    const size_t length = huge ? room + kHuge : room;
    void* map = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::bad_alloc();
    auto* start = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(map) + unit - 1) & ~uintptr_t(unit - 1));
#ifdef MADV_HUGEPAGE
    if (huge) ::madvise(start, room, MADV_HUGEPAGE);  // a hint: refused, the memory is ordinary pages
#endif
    if (capacity_) std::memcpy(start, data_, capacity_);
    release();
    map_ = map;
    mapLength_ = length;
    data_ = start;
    capacity_ = room;
}

} // namespace xbase
