#include "xbase/fileio.h"

#include "xbase/error.h"
#include "xbase/readbatch.h"
#include "xbase/readring.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <mutex>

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
    throw FileRefused("Error escribiendo el fichero " + path + ": " + reason(errno), path);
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

// The submission ring of one thread (see readring.h), set up at its first use. A child process
// made by fork() shares its parent's ring memory: it never uses what it inherited, and sets
// up its own.
std::atomic<bool> ringAllowed{true};
std::atomic<uint64_t> forkGeneration{1};
std::once_flag forkHandler;

class Ring {
public:
    ~Ring() { close(); }

    // The ring, or null where the system has none (tried once per thread and process).
    Ring* get()
    {
        if (!ringAllowed.load(std::memory_order_relaxed)) return nullptr;
        const uint64_t generation = forkGeneration.load(std::memory_order_relaxed);
        if (generation_ != generation) {
            close();
            generation_ = generation;
            failed_ = !open();
            if (failed_) close();
        }
        return failed_ ? nullptr : this;
    }

    // Reads pieces[0, n), n at most entries(); false when the ring failed (the pieces not
    // completed are then read by the caller, one by one).
    bool read(int fd, ReadPiece* pieces, unsigned n, bool* done)
    {
        const unsigned tail = *sqTail_;
        for (unsigned k = 0; k < n; ++k) {
            const unsigned at = (tail + k) & *sqMask_;
            io_uring_sqe& e = sqes_[at];
            std::memset(&e, 0, sizeof e);
            e.opcode = IORING_OP_READ;
            e.fd = fd;
            e.addr = reinterpret_cast<uint64_t>(pieces[k].buf);
            e.len = pieces[k].length;
            e.off = pieces[k].offset;
            e.user_data = k;
            sqArray_[at] = at;
            done[k] = false;
        }
        __atomic_store_n(sqTail_, tail + n, __ATOMIC_RELEASE);
        unsigned completed = 0;
        while (completed < n) {
            const unsigned unsubmitted = tail + n - __atomic_load_n(sqHead_, __ATOMIC_ACQUIRE);
            count(reads);
            const long r = ::syscall(__NR_io_uring_enter, fd_, unsubmitted, n - completed, IORING_ENTER_GETEVENTS,
                                     nullptr, 0);
            if (r < 0 && errno != EINTR && errno != EAGAIN && errno != EBUSY) {
                // Only a fault of ours gets here (a bad descriptor or address): the ring is
                // given up and the caller reads what is left itself.
                failed_ = true;
                close();
                return false;
            }
            unsigned head = *cqHead_;
            const unsigned end = __atomic_load_n(cqTail_, __ATOMIC_ACQUIRE);
            for (; head != end; ++head) {
                const io_uring_cqe& c = cqes_[head & *cqMask_];
                const auto k = unsigned(c.user_data);
                if (k < n && !done[k]) {
                    done[k] = true;
                    ++completed;
                    // A read the kernel could not make this way (interrupted, not supported)
                    // is left for the caller's pread; one cut short goes on from where it stopped.
                    if (c.res >= 0) {
                        pieces[k].got = uint32_t(c.res);
                        if (c.res > 0 && uint32_t(c.res) < pieces[k].length)
                            pieces[k].got += uint32_t(readUpTo(fd, pieces[k].buf + c.res, pieces[k].length - uint32_t(c.res),
                                                               pieces[k].offset + uint64_t(c.res)));
                    } else {
                        done[k] = false;
                        if (c.res == -EINVAL || c.res == -EOPNOTSUPP) unsupported_ = true;
                    }
                }
            }
            __atomic_store_n(cqHead_, head, __ATOMIC_RELEASE);
        }
        if (unsupported_) {
            failed_ = true;
            close();
        }
        return true;
    }

    static constexpr unsigned kEntries = 256;

private:
    bool open()
    {
        std::call_once(forkHandler, [] {
            ::pthread_atfork(nullptr, nullptr, [] { forkGeneration.fetch_add(1, std::memory_order_relaxed); });
        });
        io_uring_params p{};
        count(maps);
        const long fd = ::syscall(__NR_io_uring_setup, kEntries, &p);
        if (fd < 0) return false;
        fd_ = int(fd);
        if (p.sq_entries < kEntries) return false;
        sqSize_ = p.sq_off.array + p.sq_entries * sizeof(unsigned);
        cqSize_ = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
        const bool single = p.features & IORING_FEAT_SINGLE_MMAP;
        if (single) sqSize_ = cqSize_ = std::max(sqSize_, cqSize_);
        count(maps);
        void* sq = ::mmap(nullptr, sqSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_, IORING_OFF_SQ_RING);
        if (sq == MAP_FAILED) return false;
        sqMap_ = static_cast<char*>(sq);
        if (single) {
            cqMap_ = sqMap_;
        } else {
            count(maps);
            void* cq = ::mmap(nullptr, cqSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_, IORING_OFF_CQ_RING);
            if (cq == MAP_FAILED) return false;
            cqMap_ = static_cast<char*>(cq);
        }
        sqesSize_ = p.sq_entries * sizeof(io_uring_sqe);
        count(maps);
        void* sqes = ::mmap(nullptr, sqesSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_, IORING_OFF_SQES);
        if (sqes == MAP_FAILED) return false;
        sqes_ = static_cast<io_uring_sqe*>(sqes);
        sqHead_ = reinterpret_cast<unsigned*>(sqMap_ + p.sq_off.head);
        sqTail_ = reinterpret_cast<unsigned*>(sqMap_ + p.sq_off.tail);
        sqMask_ = reinterpret_cast<unsigned*>(sqMap_ + p.sq_off.ring_mask);
        sqArray_ = reinterpret_cast<unsigned*>(sqMap_ + p.sq_off.array);
        cqHead_ = reinterpret_cast<unsigned*>(cqMap_ + p.cq_off.head);
        cqTail_ = reinterpret_cast<unsigned*>(cqMap_ + p.cq_off.tail);
        cqMask_ = reinterpret_cast<unsigned*>(cqMap_ + p.cq_off.ring_mask);
        cqes_ = reinterpret_cast<io_uring_cqe*>(cqMap_ + p.cq_off.cqes);
        unsupported_ = false;
        return true;
    }

    void close()
    {
        if (sqes_) ::munmap(sqes_, sqesSize_);
        if (cqMap_ && cqMap_ != sqMap_) ::munmap(cqMap_, cqSize_);
        if (sqMap_) ::munmap(sqMap_, sqSize_);
        if (fd_ >= 0) ::close(fd_);
        sqes_ = nullptr;
        sqMap_ = cqMap_ = nullptr;
        fd_ = -1;
    }

    uint64_t generation_ = 0;
    bool failed_ = true;
    bool unsupported_ = false;
    int fd_ = -1;
    char* sqMap_ = nullptr;
    char* cqMap_ = nullptr;
    size_t sqSize_ = 0, cqSize_ = 0, sqesSize_ = 0;
    io_uring_sqe* sqes_ = nullptr;
    unsigned *sqHead_ = nullptr, *sqTail_ = nullptr, *sqMask_ = nullptr, *sqArray_ = nullptr;
    unsigned *cqHead_ = nullptr, *cqTail_ = nullptr, *cqMask_ = nullptr;
    io_uring_cqe* cqes_ = nullptr;
};

thread_local Ring ring;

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

bool ringReads() { return ring.get() != nullptr; }

void allowRingReads(bool on) { ringAllowed.store(on, std::memory_order_relaxed); }

void readPieces(int fd, ReadPiece* pieces, size_t count)
{
    bool done[Ring::kEntries];
    for (size_t first = 0; first < count;) {
        const auto n = unsigned(std::min<size_t>(count - first, Ring::kEntries));
        Ring* r = n > 1 ? ring.get() : nullptr;
        if (!r || !r->read(fd, pieces + first, n, done))
            for (unsigned k = 0; k < n; ++k) done[k] = false;
        for (unsigned k = 0; k < n; ++k)
            if (!done[k]) pieces[first + k].got = uint32_t(readUpTo(fd, pieces[first + k].buf, pieces[first + k].length, pieces[first + k].offset));
        first += n;
    }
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
