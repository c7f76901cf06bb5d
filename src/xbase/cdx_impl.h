#pragma once
// The open index file behind CdxFile: page cache, locks, tree operations. Internal.

#include "xbase/cdx.h"
#include "xbase/cdx_page.h"
#include "xbase/fileio.h"
#include "xbase/readbatch.h"

#include <exception>
#include <memory>
#include <unordered_set>
#include <utility>

namespace xbase {

// One B-tree of the file: the tag directory (header at 0) or a tag.
struct CdxTree {
    uint32_t header = 0;
    uint32_t root = 0;
    int keyLen = 10;
    uint8_t pad = ' ';
    bool unique = false;
};

// A leaf entry; leaf == nullptr means past the last key.
struct CdxPos {
    cdx::Node* leaf = nullptr;
    int pos = 0;
};

struct CdxStep {
    cdx::Node* node;
    int idx;
};

struct CdxFile::Impl {
    std::string path;
    int fd = -1;
    IndexOpenMode mode;
    uint64_t fileSize = 0;  // with pages taken at the end and not written yet
    uint64_t diskSize = 0;  // bytes the file surely holds
    io::MappedView view;    // exclusive use: pages are decoded straight from the mapped file
    uint32_t freeHead = 0;
    uint32_t writtenFreeHead = 0;
    uint32_t counter = 0;
    bool synced = false;
    // The file header's bytes 12 to 23 as read, written back unchanged with the counter.
    uint8_t headerFields[12] = {};
    // Where an update of the file stands. The file carries a mark from the first write of an
    // update until the mark is cleared: in shared use at the end of each operation, in exclusive
    // use when the file is closed. A mark found where no update can be under way says the last
    // one was cut short, and the next open rebuilds the index.
    //
    //   Clear, Marked  --a write, or the caller's mark-->  Written
    //   Written        --end: shared use-->  Clear;  exclusive use-->  Marked
    //   Written        --the caller tells a failure-->  Told, which ends as Written does
    //   Marked, Written --the caller keeps the mark for a rebuild-->  Broken (BrokenTold under way)
    //   Written, Told  --given up half-way-->  Broken, BrokenTold  --end-->  Broken
    //   Broken         --the caller tells the failure-->  BrokenTold
    //   Clear          --given up, nothing written-->  Dropped  --end-->  Clear
    //   Marked         --given up, nothing written-->  Written
    //   the end's write fails: Told, BrokenTold -->  Broken;  the others -->  Untold
    //   Untold         --the failure told-->  Broken
    //   Broken         --every later operation-->  refused as half-updated
    //   any            --close-->  Closed
    enum class Update : uint8_t {
        Clear,       // no mark of this object's is on the file
        Marked,      // the mark is set and the operation under way (if any) wrote nothing: exclusive use
                     // keeps the mark from one operation to the next
        Written,     // the operation under way wrote, or its caller marked the file for it: the mark is
                     // set, and the operation's end writes the free-list head (exclusive use) or clears
                     // the mark (shared use)
        Dropped,     // the operation under way gave up its changes before any reached the file: no mark,
                     // and its end writes the header again
        Told,        // as Written, and the caller is telling a failure of this update: a failed write at
                     // its end is that same failure (a full drive), not told again
        Broken,      // an update failed half-way: what is on disk cannot be trusted and the mark stays for
                     // the next open. In shared use the operation under way ends by moving the counter, so
                     // that others drop what they cached and find the mark; every later one is refused
        BrokenTold,  // as Broken, and the caller is telling the failure
        Untold,      // as Broken, after a failed write at the end of an update that nobody told yet
                     // (`failure`): the next operation, the batch's finish or the close tells it
        Closed,
    };
    Update update = Update::Clear;
    std::exception_ptr failure;  // in Untold: the failed write, its kind and file kept

    // The mark is on the file and no failure broke the update.
    bool marked() const { return update == Update::Marked || update == Update::Written || update == Update::Told; }
    // The operation under way has something to write at its end.
    bool written() const
    {
        return update == Update::Written || update == Update::Told || update == Update::Dropped ||
               update == Update::Broken || update == Update::BrokenTold;
    }
    // A write of the update reaches the file (or is about to): sets the mark first.
    void willWrite();
    // The operation under way is over: the state it leaves to the next one.
    void endOperation();

    CdxTree dir;
    std::vector<CdxTree> trees;  // parallel to defs
    std::vector<TagDef> defs;

    // Decoded pages by page number: a seek looks up a page per level, so no hashing.
    std::vector<std::unique_ptr<cdx::Node>> cache;
    std::vector<uint32_t> cached;  // slots filled since the last drop
    cdx::Node* cacheFind(uint32_t page) const
    {
        size_t i = page / cdx::kPageSize;
        return i < cache.size() ? cache[i].get() : nullptr;
    }
    cdx::Node& cachePut(std::unique_ptr<cdx::Node> n);
    void cacheErase(uint32_t page)
    {
        size_t i = page / cdx::kPageSize;
        if (i < cache.size() && cache[i]) uncharge(*cache[i]), cache[i].reset();
    }
    void uncharge(cdx::Node& n);
    // Takes a clean page out of the cache (the moves of every cursor on it start again from
    // their key).
    void giveBack(cdx::Node& n);
    std::vector<std::unique_ptr<cdx::Node>> spare;  // given back, kept for reuse
    void spareNode(std::unique_ptr<cdx::Node> n);
    std::unique_ptr<cdx::Node> freshNode();
    void evictPages();
    size_t cacheBytes = 0;
    uint64_t operation = 0;  // public operations begun, the clock of eviction
    std::vector<cdx::Node*> dirty;
    std::vector<uint32_t> toFree;
    std::vector<std::pair<uint32_t, uint32_t>> roots;  // tag header, new root: written by flush
    std::unordered_set<uint32_t> taken;                // off the free list since the last flush
    std::vector<CdxStep> pathScratch;                  // the path of one insert or remove
    std::string seekKey;                               // the key a stored-form seek found
    uint64_t epoch = 1;

    int depth = 0;            // nested scopes of the operation under way
    bool writeScope = false;  // the operation under way may write

    // Shared use: moves of a batch run on the cached pages without the lock (readbatch.h).
    readbatch::Lease lease;
    bool unlocked = false;  // the operation under way holds no lock (yet)
    // Thrown by an operation of a batch that needs a page when the counter has moved: what it
    // read so far is old, so it starts again under the lock (see reading()).
    struct BatchOver {};

    ~Impl();

    // Files and errors
    [[noreturn]] void corrupt(const std::string& detail) const;
    void readAt(void* buf, size_t len, uint64_t offset) const;
    void writeAt(const void* buf, size_t len, uint64_t offset);
    void setMark();
    // Clears the mark and writes the free-list head and `changeCounter` in the same write.
    void clearMark(uint32_t changeCounter);
    [[noreturn]] void halfUpdated() const;
    void refreshSize();
    uint64_t pageCount() const { return fileSize / cdx::kPageSize; }

    // Locks: a scope per public operation; nested scopes take nothing. A read that may run
    // on the batch (a cursor's move) takes no lock while the batch lasts.
    void enter(bool write, bool batch = false);
    void leave() noexcept;
    // A page is needed that is not cached: an operation of a batch takes the lock now.
    void lockForRead();
    // Runs a cursor's move: on the batch when it lasts, again under the lock when the batch
    // found the file changed.
    template <class F> auto reading(F&& move);
    void sync();
    void dropCache();
    void loadDirectory();
    void abortUpdate() noexcept;

    CdxTree& tree(int tag);
    CdxTree& treeByHeader(uint32_t header);
    int indexOfHeader(uint32_t header) const;

    // Shared use: pages read together with a leaf a walk moved to (the next ones in the file in
    // the walk's direction, where a built tree keeps its leaves in order), kept as read until
    // wanted. Read under the lock with the counter the cache belongs to, they are trusted as
    // the cache is, and go with it (dropCache) and with any write of this file object.
    std::vector<uint8_t> ahead;
    uint32_t aheadFirst = 0;  // offset of ahead[0]
    uint32_t aheadPages = 0;
    const uint8_t* aheadPage(uint32_t page) const
    {
        return page >= aheadFirst && page < aheadFirst + aheadPages * cdx::kPageSize ? ahead.data() + (page - aheadFirst) : nullptr;
    }
    const uint8_t* readAhead(uint32_t page, int direction);

    // Pages. `direction` (1 right, -1 left): the page is a sibling a walk moves to, and in
    // shared use the pages beyond it come in the same read.
    cdx::Node& node(const CdxTree& t, uint32_t page, int direction = 0);
    // A page for a hint (a walk's records read ahead): cached, or decoded from what is at hand
    // without a read or a lock (the mapped file, the pages read ahead); null otherwise.
    cdx::Node* peek(const CdxTree& t, uint32_t page);
    cdx::Node& newNode(const CdxTree& t, uint32_t page, uint16_t attr);
    void markDirty(cdx::Node& n);
    void checkPage(uint32_t page, uint32_t size);
    uint32_t allocPage();
    void release(cdx::Node& n);
    void freePageNow(uint32_t page);
    void writeFreeHead();
    void writeEmpty(uint32_t changeCounter);
    void flush();
    void writeRoot(const CdxTree& t);

    // Navigation
    template <class Before> CdxPos descend(const CdxTree& t, Before before, std::vector<CdxStep>* path);
    CdxPos lowerExact(const CdxTree& t, const uint8_t* key, uint32_t recno);
    CdxPos lowerPrefix(const CdxTree& t, std::string_view value);
    // lowerPrefix for a seek that reads one entry: in exclusive use, with no update under
    // way, the leaf is searched where the file is mapped. False when it cannot be (shared
    // use, a page not mapped, no entry at or above the value in the leaf reached): the
    // caller then takes lowerPrefix.
    bool seekStored(const CdxTree& t, std::string_view value, std::string& key, uint32_t& recno);
    CdxPos upperPrefix(const CdxTree& t, std::string_view value);
    CdxPos firstPos(const CdxTree& t);
    CdxPos lastPos(const CdxTree& t);
    CdxPos nextPos(const CdxTree& t, CdxPos p);
    CdxPos prevPos(const CdxTree& t, CdxPos p);
    cdx::Node* walkRight(const CdxTree& t, cdx::Node* from);
    cdx::Node* walkLeft(const CdxTree& t, cdx::Node* from);

    // Updates
    std::string fitKey(const CdxTree& t, std::string_view key) const;
    bool insert(CdxTree& t, const uint8_t* key, uint32_t recno);
    bool remove(CdxTree& t, const uint8_t* key, uint32_t recno);
    void fixUp(CdxTree& t, std::vector<CdxStep>& path, int level, bool appendHint);
    void shrink(CdxTree& t, std::vector<CdxStep>& path, int level);
    cdx::Node& split(CdxTree& t, cdx::Node& n, bool appendHint);
    bool tryMerge(CdxTree& t, cdx::Node& parent, int i);
    void collapseRoot(CdxTree& t);
    bool overflows(const cdx::Node& n) const;
    bool underfull(const cdx::Node& n) const;
    std::vector<uint32_t> treePages(const CdxTree& t);

    // Bulk build (cdx_build.cpp): writes the tree of the sorted entries, taking pages from
    // `reuse` first, and returns the root.
    uint32_t build(const CdxTree& t, KeyList& entries, std::vector<uint32_t>& reuse);
    std::vector<uint32_t> allocPages(size_t count, std::vector<uint32_t>& reuse);

    // Checks (cdx_check.cpp)
    CheckReport checkTree(const CdxTree& t, const std::string& label, std::vector<uint32_t>* pages);
};

// Holds the lock of one public operation.
class CdxScope {
public:
    CdxScope(CdxFile::Impl& d, bool write, bool batch = false) : d_(d) { d_.enter(write, batch); }
    ~CdxScope() { d_.leave(); }
    CdxScope(const CdxScope&) = delete;
    CdxScope& operator=(const CdxScope&) = delete;

private:
    CdxFile::Impl& d_;
};

template <class F> auto CdxFile::Impl::reading(F&& move)
{
    try {
        CdxScope s(*this, false, true);
        return move();
    } catch (const BatchOver&) {
    }
    CdxScope s(*this, false);
    return move();
}

std::string hexOffset(uint32_t offset);

} // namespace xbase
