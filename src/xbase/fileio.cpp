#include "xbase/fileio.h"

#include "xbase/error.h"
#include "xbase/readbatch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace xbase::io {

namespace {

WriteHook writeHook = nullptr;

std::atomic<uint64_t> reads{0}, writes{0}, locks{0}, stats{0}, truncates{0}, maps{0};

inline void count(std::atomic<uint64_t>& c) { c.fetch_add(1, std::memory_order_relaxed); }

// Writes of this process by file (see readbatch.h): a counter per slot, files put in slots by
// their device and inode. Two files in one slot only end each other's batches early.
constexpr size_t kSlots = 1024;
constexpr size_t kTrackedDescriptors = 65536;
std::atomic<uint64_t> changesBySlot[kSlots];
std::atomic<uint16_t> slotOfDescriptor[kTrackedDescriptors];

inline std::atomic<uint64_t>& changesOf(int fd)
{
    const size_t slot = fd >= 0 && size_t(fd) < kTrackedDescriptors ? slotOfDescriptor[fd].load(std::memory_order_relaxed) : 0;
    return changesBySlot[slot];
}

inline void changed(int fd) { changesOf(fd).fetch_add(1, std::memory_order_relaxed); }

[[noreturn]] void writeFailed(const std::string& path)
{
    throw Error("Error escribiendo el fichero " + path + ": " + reason(errno));
}

inline void beforeWrite(int fd, uint64_t offset, size_t length, const std::string& path)
{
    changed(fd);
    if (writeHook) [[unlikely]]
        if (!writeHook(fd, offset, length)) writeFailed(path);
}

// Long writes go in pieces of at most this many bytes, each inside one aligned block of the
// file. The kernel keeps written pages in blocks as large as the write that made them, and an
// in-place write of a few hundred bytes (a record, an index page) into such a block later
// costs it time in proportion to the block's size: an index written in one piece made each
// later shared append nearly three times as slow. 64 KB keeps that small at a few extra calls
// per megabyte.
constexpr size_t kWritePiece = size_t(64) << 10;

void writeRest(int fd, const char* p, size_t n, uint64_t offset, const std::string& path)
{
    while (n > 0) {
        count(writes);
        const size_t piece = std::min(n, kWritePiece - size_t(offset % kWritePiece));
        ssize_t r = ::pwrite(fd, p, piece, off_t(offset));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (r == 0) errno = EIO;
            writeFailed(path);
        }
        p += r;
        n -= size_t(r);
        offset += uint64_t(r);
    }
}

} // namespace

void setWriteHook(WriteHook hook) { writeHook = hook; }

std::string reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "no queda espacio libre en el disco";
    case EFBIG:
        return "el fichero ha alcanzado el tamaño máximo";
    case EROFS:
        return "el disco sólo admite lectura";
    case EACCES:
    case EPERM:
        return "no tiene permiso de acceso";
    case EIO:
        return "error de lectura o escritura en el disco";
    case ENOENT:
        return "no existe";
    case EISDIR:
        return "es una carpeta";
    case EMFILE:
    case ENFILE:
        return "hay demasiados ficheros abiertos";
    default:
        return std::strerror(error);
    }
}

size_t readUpTo(int fd, void* buf, size_t n, uint64_t offset)
{
    auto* p = static_cast<char*>(buf);
    size_t done = 0;
    while (done < n) {
        count(reads);
        ssize_t r = ::pread(fd, p + done, n - done, off_t(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += size_t(r);
    }
    return done;
}

void writeAll(int fd, const void* buf, size_t n, uint64_t offset, const std::string& path)
{
    beforeWrite(fd, offset, n, path);
    writeRest(fd, static_cast<const char*>(buf), n, offset, path);
}

void writeTwo(int fd, const void* a, size_t na, const void* b, size_t nb, uint64_t offset, const std::string& path)
{
    beforeWrite(fd, offset, na + nb, path);
    if (offset / kWritePiece != (offset + na + nb - 1) / kWritePiece) {
        writeRest(fd, static_cast<const char*>(a), na, offset, path);
        writeRest(fd, static_cast<const char*>(b), nb, offset + na, path);
        return;
    }
    iovec iov[2] = {{const_cast<void*>(a), na}, {const_cast<void*>(b), nb}};
    ssize_t r;
    do {
        count(writes);
        r = ::pwritev(fd, iov, 2, off_t(offset));
    } while (r < 0 && errno == EINTR);
    if (r < 0) writeFailed(path);
    size_t done = size_t(r);
    if (done < na) writeRest(fd, static_cast<const char*>(a) + done, na - done, offset + done, path);
    size_t fromB = done > na ? done - na : 0;
    if (fromB < nb) writeRest(fd, static_cast<const char*>(b) + fromB, nb - fromB, offset + na + fromB, path);
}

void writeMapped(int fd, unsigned char* map, const void* buf, size_t n, uint64_t offset)
{
    // The header page is in the file already: a store into it cannot fail as a write can.
    changed(fd);
    if (writeHook) [[unlikely]]
        (void)writeHook(fd, offset, n);
    std::memcpy(map + offset, buf, n);
}

void truncate(int fd, uint64_t size, const std::string& path)
{
    beforeWrite(fd, size, 0, path);
    count(truncates);
    if (::ftruncate(fd, off_t(size)) != 0) writeFailed(path);
}

bool fileSize(int fd, uint64_t& size)
{
    count(stats);
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    size = uint64_t(st.st_size);
    return true;
}

int lockControl(int fd, int cmd, short type, int64_t start, int64_t length)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    fl.l_pid = 0; // required for OFD locks
    int r;
    do {
        count(locks);
        r = ::fcntl(fd, cmd, &fl);
    } while (r != 0 && errno == EINTR);
    return r;
}

int shareLock(int fd, int operation)
{
    int r;
    do {
        count(locks);
        r = ::flock(fd, operation);
    } while (r != 0 && errno == EINTR);
    return r;
}

void MappedView::reset()
{
    if (base_) {
        count(maps);
        ::munmap(base_, size_t(length_));
    }
    base_ = nullptr;
    mapped_ = length_ = 0;
}

const char* MappedView::remap(int fd, uint64_t offset, size_t n, uint64_t fileSize)
{
    if (offset + n > fileSize) return nullptr;
    if (fileSize > length_) {
        // Room to grow, so that a table being appended to is not mapped again at every read;
        // nothing past fileSize is ever touched.
        uint64_t length = fileSize + fileSize / 4 + (uint64_t(16) << 20);
        reset();
        count(maps);
        void* p = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) return nullptr;
        base_ = static_cast<char*>(p);
        length_ = length;
    }
    mapped_ = fileSize;
    return base_ + offset;
}

void trackFile(int fd)
{
    if (fd < 0 || size_t(fd) >= kTrackedDescriptors) return;
    count(stats);
    struct stat st;
    uint16_t slot = 0;
    if (::fstat(fd, &st) == 0) {
        const uint64_t id = uint64_t(st.st_dev) * 0x9E3779B97F4A7C15ull ^ uint64_t(st.st_ino) * 0xC2B2AE3D27D4EB4Full;
        slot = uint16_t(1 + (id >> 32) % (kSlots - 1));
    }
    slotOfDescriptor[fd].store(slot, std::memory_order_relaxed);
}

void untrackFile(int fd)
{
    if (fd >= 0 && size_t(fd) < kTrackedDescriptors) slotOfDescriptor[fd].store(0, std::memory_order_relaxed);
}

uint64_t localChanges(int fd) { return changesOf(fd).load(std::memory_order_relaxed); }

CallCounts callCounts()
{
    CallCounts c;
    c.reads = reads.load(std::memory_order_relaxed);
    c.writes = writes.load(std::memory_order_relaxed);
    c.locks = locks.load(std::memory_order_relaxed);
    c.stats = stats.load(std::memory_order_relaxed);
    c.truncates = truncates.load(std::memory_order_relaxed);
    c.maps = maps.load(std::memory_order_relaxed);
    return c;
}

void resetCallCounts()
{
    for (auto* c : {&reads, &writes, &locks, &stats, &truncates, &maps}) c->store(0, std::memory_order_relaxed);
}

} // namespace xbase::io
