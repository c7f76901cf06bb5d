#pragma once
// Shared use: what a reader found under the index read lock (index pages, with the change
// counter read under the lock) and records read in blocks by a walk are trusted for a short
// while before the files are asked again. Internal to the engine.
//
// A run of moves in quick succession (a walk, a run of seeks) then asks the kernel once per
// batch instead of once per move. A move that needs an index page it does not hold takes the
// lock and checks the counter first, as every move did before; nothing is ever read from an
// index without the lock. The lock is never kept between operations, so writers of other
// programs never wait for a batch. A batch ends after a fixed number of moves, after a
// millisecond, or at once when this process writes the file through any of its handles
// (two work areas of one program see each other's writes as before). Moves a person makes
// are far more than a millisecond apart: each of them asks the files again.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace xbase {

namespace io {
// Writes of this process to a file, through any descriptor of it: the file is known by its
// device and inode from trackFile (at open) until untrackFile (before close). Descriptors not
// tracked share one counter, moved by every write to any of them.
void trackFile(int fd);
void untrackFile(int fd);
uint64_t localChanges(int fd);
} // namespace io

namespace readbatch {

constexpr uint32_t kMoves = 256;
constexpr std::chrono::nanoseconds kTime = std::chrono::milliseconds(1);

// The limits in force: kMoves and kTime, unless a test holds a batch open across another
// program's change.
struct Limits {
    uint32_t moves = kMoves;
    std::chrono::nanoseconds time = kTime;
};
inline Limits limits;

// Locks this process took on tables in order to write them. What a batch found before such a
// lock may be older than another program's last write, which the lock waited for: a writer
// must see the files as they stand once it holds its lock, so every batch started before is
// over.
inline std::atomic<uint64_t> writerLocks{0};
inline void noteWriterLock() { writerLocks.fetch_add(1, std::memory_order_relaxed); }

inline int64_t clock() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

// A batch of moves: started under a lock (or with a read of the files), spent move by move.
class Lease {
public:
    void start(uint64_t changes)
    {
        until_ = clock() + int64_t(std::chrono::duration_cast<std::chrono::steady_clock::duration>(limits.time).count());
        moves_ = limits.moves;
        changes_ = changes;
        locks_ = writerLocks.load(std::memory_order_relaxed);
    }
    // One move more in the batch, or false when it is over (then it stays over until started).
    bool take(uint64_t changes)
    {
        if (moves_ == 0) return false;
        if (changes != changes_ || locks_ != writerLocks.load(std::memory_order_relaxed) || clock() >= until_) {
            moves_ = 0;
            return false;
        }
        --moves_;
        return true;
    }
    void end() { moves_ = 0; }

private:
    int64_t until_ = 0;
    uint32_t moves_ = 0;
    uint64_t changes_ = 0;
    uint64_t locks_ = 0;
};

} // namespace readbatch
} // namespace xbase
