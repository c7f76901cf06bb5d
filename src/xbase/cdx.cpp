#include "xbase/cdx.h"

#include "xbase/cache.h"
#include "xbase/cdx_impl.h"
#include "xbase/error.h"
#include "xbase/fileio.h"
#include "xbase/firstfailure.h"
#include "xbase/lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unordered_set>
#include <unistd.h>

namespace xbase {

using namespace cdx;

namespace {

// Deep enough for any tree a 4 GB file can hold, small enough to stop a loop of child links.
constexpr int kMaxDepth = 64;

uint64_t roundToPage(uint64_t size) { return (size + kPageSize - 1) / kPageSize * kPageSize; }

uint8_t padOf(KeyType type) { return type == KeyType::Character ? ' ' : 0; }

std::string upperName(std::string_view name)
{
    std::string s(name.substr(0, 10));
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The header's bytes from offset 4 on, as read with the free-list head and the counter.
bool markedIn(const uint8_t* fromOffset4)
{
    return std::memcmp(fromOffset4 + kBusyMarkOffset - 4, kBusyMark, sizeof kBusyMark) == 0;
}

bool setEntry(Node& parent, int i, const Node& child)
{
    if (compareEntry(parent, i, child.lastKey(), child.lastRecno()) == 0) return false;
    std::memcpy(parent.keys.data() + size_t(i) * size_t(parent.keyLen), child.lastKey(), size_t(parent.keyLen));
    parent.recnos[size_t(i)] = child.lastRecno();
    return true;
}

} // namespace

std::string hexOffset(uint32_t offset)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", offset);
    return buf;
}

// ---------------------------------------------------------------------------------------
// Keys

std::string encodeNumericKey(double value)
{
    if (value == 0) value = 0.0;  // -0 sorts with +0
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    bits = value >= 0 ? bits ^ 0x8000000000000000ull : ~bits;
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i) out[size_t(i)] = char(bits >> (56 - 8 * i));
    return out;
}

double decodeNumericKey(std::string_view key)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i) bits = bits << 8 | (i < key.size() ? uint8_t(key[i]) : 0);
    bits = (bits & 0x8000000000000000ull) ? bits ^ 0x8000000000000000ull : ~bits;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

std::string encodeDateKey(Date date) { return encodeNumericKey(double(date.julian())); }

std::string encodeLogicalKey(bool value) { return value ? "T" : "F"; }

KeyList::KeyList(int keyLength, char pad) : keyLength_(keyLength), pad_(pad)
{
    if (keyLength < 1 || keyLength > kMaxKeyLength) throw Error("Longitud de clave no válida.");
}

void KeyList::reserve(size_t count)
{
    keys_.reserve(count * size_t(keyLength_));
    recnos_.reserve(count);
}

void KeyList::add(std::string_view key, uint32_t recno)
{
    const size_t at = keys_.size(), length = size_t(keyLength_);
    keys_.resize(at + length);
    uint8_t* to = keys_.data() + at;
    size_t n = std::min(key.size(), length);
    std::memcpy(to, key.data(), n);
    if (n < length) std::memset(to + n, pad_, length - n);
    recnos_.push_back(recno);
}

// ---------------------------------------------------------------------------------------
// File, locks, cache

CdxFile::Impl::~Impl()
{
    cache::charge(-std::ptrdiff_t(cacheBytes));
    if (fd >= 0) {
        io::untrackFile(fd);
        ::close(fd);
    }
}

void CdxFile::Impl::corrupt(const std::string& detail) const
{
    throw CorruptFile("El índice " + path + " está dañado: " + detail + ".", path);
}

void CdxFile::Impl::readAt(void* buf, size_t len, uint64_t offset) const
{
    errno = 0;
    if (io::readUpTo(fd, buf, len, offset) == len) return;
    if (errno) throw FileRefused("No se puede leer el índice " + path + ": " + io::reason(errno), path);
    corrupt("lectura más allá del final del archivo");
}

void CdxFile::Impl::writeAt(const void* buf, size_t len, uint64_t offset)
{
    willWrite();
    aheadPages = 0;
    io::writeAll(fd, buf, len, offset, path);
    diskSize = std::max(diskSize, offset + len);
}

void CdxFile::Impl::setMark() { io::writeAll(fd, kBusyMark, sizeof kBusyMark, kBusyMarkOffset, path); }

void CdxFile::Impl::willWrite()
{
    switch (update) {
    case Update::Clear:
    case Update::Dropped:
        setMark();
        update = Update::Written;
        break;
    case Update::Marked:
        update = Update::Written;
        break;
    default:  // written already, or broken: the mark is there, or was given up for a rebuild
        break;
    }
}

void CdxFile::Impl::endOperation()
{
    switch (update) {
    case Update::Written:
    case Update::Told:
        update = Update::Marked;
        break;
    case Update::Dropped:
        update = Update::Clear;
        break;
    case Update::BrokenTold:
        update = Update::Broken;
        break;
    default:
        break;
    }
}

void CdxFile::Impl::clearMark(uint32_t changeCounter)
{
    uint8_t b[kBusyMarkOffset + sizeof kBusyMark - 4] = {};
    put32(b, freeHead);
    put32be(b + 4, changeCounter);
    std::memcpy(b + 8, headerFields, sizeof headerFields);
    io::writeAll(fd, b, sizeof b, 4, path);
    writtenFreeHead = freeHead;
}

void CdxFile::Impl::halfUpdated() const
{
    throw CorruptFile("El índice " + path + " quedó a medio actualizar y hay que reconstruirlo.", path);
}

void CdxFile::Impl::refreshSize()
{
    if (!io::fileSize(fd, fileSize)) throw FileRefused("No se puede leer el índice " + path + ": " + io::reason(errno), path);
    diskSize = fileSize;
}

void CdxFile::Impl::enter(bool write, bool batch)
{
    if (write && mode.readOnly) throw Error("El índice " + path + " está abierto sólo para lectura.", path);
    if (depth == 0) {
        switch (update) {
        case Update::Closed:
            throw std::logic_error("index used after close");
        case Update::Untold:
            update = Update::Broken;
            std::rethrow_exception(std::exchange(failure, nullptr));
        case Update::Broken:
        case Update::BrokenTold:
            halfUpdated();
        default:
            break;
        }
    }
    if (depth > 0) {
        if (write && !writeScope) throw std::logic_error("index update inside a read operation");
        ++depth;
        return;
    }
    ++operation;
    if (cache::over()) evictPages();
    if (mode.shared) {
        if (batch && synced && lease.take(io::localChanges(fd))) {
            unlocked = true;
        } else {
            unlocked = false;
            waitRangeLock(fd, kIndexLockOffset, 1, write ? LockKind::Write : LockKind::Read);
            try {
                sync();
            } catch (...) {
                rangeUnlock(fd, kIndexLockOffset, 1);
                throw;
            }
            // What is cached now is what the file holds: a batch of moves may trust it.
            if (write) lease.end();
            else lease.start(io::localChanges(fd));
        }
    }
    depth = 1;
    writeScope = write;
    endOperation();  // what a write outside any operation (the file's creation) left
}

void CdxFile::Impl::leave() noexcept
{
    if (--depth > 0) return;
    if (writeScope && written()) {
        try {
            if (!mode.shared) {
                writeFreeHead();
            } else if (update == Update::Broken || update == Update::BrokenTold) {
                // Others must drop what they cached and find the mark, which stays.
                uint8_t b[8];
                put32(b, freeHead);
                put32be(b + 4, counter + 1);
                io::writeAll(fd, b, 8, 4, path);
                ++counter;
            } else {
                clearMark(counter + 1);
                ++counter;
                update = Update::Clear;
            }
        } catch (...) {
            // Told by the next operation or the close: a destructor cannot. The mark stays and
            // the next open rebuilds the index, which loses nothing.
            if (update == Update::Told || update == Update::BrokenTold) {
                update = Update::Broken;
            } else {
                update = Update::Untold;
                failure = std::current_exception();
            }
        }
    }
    endOperation();
    if (mode.shared && !unlocked) rangeUnlock(fd, kIndexLockOffset, 1);
    unlocked = false;
    writeScope = false;
}

void CdxFile::Impl::lockForRead()
{
    waitRangeLock(fd, kIndexLockOffset, 1, LockKind::Read);
    unlocked = false;  // from here the operation ends as a locked one
    uint8_t b[kBusyMarkOffset + sizeof kBusyMark - 4];
    readAt(b, sizeof b, 4);
    if (markedIn(b)) {
        lease.end();
        synced = false;
        halfUpdated();
    }
    uint32_t f = get32(b), c = get32be(b + 4);
    if (f == kNoPage) f = 0;
    if (f == freeHead && c == counter) {
        lease.start(io::localChanges(fd));
        return;
    }
    lease.end();
    throw BatchOver{};
}

// Another program's change shows in the free-list pointer or the change counter; then
// nothing cached can be trusted, not even the list of tags or their roots.
void CdxFile::Impl::sync()
{
    // Read under the lock, where no update of another program can be under way: a mark says
    // one was cut short.
    uint8_t b[kBusyMarkOffset + sizeof kBusyMark - 4];
    readAt(b, sizeof b, 4);
    if (markedIn(b)) {
        synced = false;
        halfUpdated();
    }
    uint32_t f = get32(b), c = get32be(b + 4);
    if (f == kNoPage) f = 0;
    if (synced && f == freeHead && c == counter) return;
    dropCache();
    refreshSize();
    freeHead = writtenFreeHead = f;
    counter = c;
    loadDirectory();
    synced = true;
}

void CdxFile::Impl::dropCache()
{
    aheadPages = 0;
    for (uint32_t i : cached) spareNode(std::move(cache[i]));
    cached.clear();
    cache::charge(-std::ptrdiff_t(cacheBytes));
    cacheBytes = 0;
    dirty.clear();
    ++epoch;
}

void CdxFile::Impl::giveBack(Node& n)
{
    size_t i = n.page / kPageSize;
    uncharge(n);
    spareNode(std::move(cache[i]));
    ++epoch;
}

void CdxFile::Impl::uncharge(Node& n)
{
    cacheBytes -= n.charged;
    cache::charge(-std::ptrdiff_t(n.charged));
    n.charged = 0;
}

// Between operations (nothing dirty, no page held by a move in progress): gives back the
// quarter of this file's pages read longest ago, leaves before interior pages. Every seek and
// every insert goes through the interior pages, and there are few of them (one for every 15
// to 50 leaves), so keeping them leaves one page to read per tag when the leaves do not all
// fit. Cursors find their place again by their key.
void CdxFile::Impl::evictPages()
{
    constexpr uint64_t kInteriorBonus = uint64_t(1) << 62;  // older than any leaf only when no leaf is left
    std::vector<std::pair<uint64_t, uint32_t>> byAge;
    byAge.reserve(cached.size());
    std::sort(cached.begin(), cached.end());
    cached.erase(std::unique(cached.begin(), cached.end()), cached.end());
    for (uint32_t i : cached)
        if (cache[i] && !cache[i]->dirty)
            byAge.emplace_back(cache[i]->used + (cache[i]->leaf() ? 0 : kInteriorBonus), i);
    if (byAge.size() < 2) return;
    const size_t drop = std::max<size_t>(1, byAge.size() / 4);
    std::nth_element(byAge.begin(), byAge.begin() + std::ptrdiff_t(drop), byAge.end());
    for (size_t k = 0; k < drop; ++k) {
        uint32_t i = byAge[k].second;
        uncharge(*cache[i]);
        spareNode(std::move(cache[i]));
    }
    cached.erase(std::remove_if(cached.begin(), cached.end(), [&](uint32_t i) { return !cache[i]; }), cached.end());
    ++epoch;
}

void CdxFile::Impl::abortUpdate() noexcept
{
    // A write of the update got to the file: the tree on disk may be half changed. Otherwise the
    // operation's end still writes the header, as after a write.
    switch (update) {
    case Update::Clear:
        update = Update::Dropped;
        break;
    case Update::Marked:
        update = Update::Written;
        break;
    case Update::Told:
        update = Update::BrokenTold;
        break;
    case Update::Written:
    case Update::Dropped:
        update = Update::Broken;
        break;
    default:
        break;
    }
    dirty.clear();
    toFree.clear();
    roots.clear();
    taken.clear();
    dropCache();
    // Pages taken from the free list since the last flush were never written: the list on
    // disk still has them.
    freeHead = writtenFreeHead;
    try {
        refreshSize();
        loadDirectory();
    } catch (...) {
    }
}

void CdxFile::Impl::checkPage(uint32_t page, uint32_t size)
{
    if (page % kPageSize == 0 && page >= kHeaderSize && uint64_t(page) + size <= fileSize) return;
    refreshSize();
    if (page % kPageSize == 0 && page >= kHeaderSize && uint64_t(page) + size <= fileSize) return;
    corrupt("la página " + hexOffset(page) + " está fuera del archivo");
}

Node& CdxFile::Impl::node(const CdxTree& t, uint32_t page, int direction)
{
    // The cache is indexed by page number: an offset inside a page would find that page.
    if (page % kPageSize || page < kHeaderSize) corrupt("el enlace a " + hexOffset(page) + " no lleva al principio de una página");
    if (Node* c = cacheFind(page)) {
        if (c->keyLen != t.keyLen || c->pad != t.pad) corrupt("la página " + hexOffset(page) + " pertenece a dos árboles");
        c->used = operation;
        return *c;
    }
    uint8_t buf[kPageSize];
    const uint8_t* raw = aheadPage(page);
    if (!raw) {
        if (unlocked) lockForRead();
        checkPage(page, kPageSize);
        if (!mode.shared) {
            raw = reinterpret_cast<const uint8_t*>(view.at(fd, page, kPageSize, diskSize));
        } else if (direction != 0) {
            raw = readAhead(page, direction);
        }
    }
    if (!raw) {
        readAt(buf, kPageSize, page);
        raw = buf;
    }
    auto n = freshNode();
    n->page = page;
    n->keyLen = t.keyLen;
    n->pad = t.pad;
    std::string err = decodePage(raw, *n);
    if (!err.empty()) corrupt(err + " en la página " + hexOffset(page));
    return cachePut(std::move(n));
}

// A walk in shared use reads the leaves it reaches a run at a time: a tag built in one pass
// lies in the file in key order, so the next leaves of a walk are the next pages, and one read
// brings a run of them where one read for each would cost as much again. The run stops at the
// end of the file; a page of it that is not the next leaf costs nothing but its bytes.
const uint8_t* CdxFile::Impl::readAhead(uint32_t page, int direction)
{
    constexpr uint32_t kRun = 16;
    uint32_t first = page;
    if (direction < 0) {
        const uint32_t back = std::min<uint32_t>(kRun - 1, (page - kHeaderSize) / kPageSize);
        first = page - back * kPageSize;
    }
    const uint64_t end = std::min<uint64_t>(uint64_t(first) + uint64_t(kRun) * kPageSize, fileSize / kPageSize * kPageSize);
    if (end < uint64_t(page) + kPageSize) return nullptr;
    ahead.resize(size_t(kRun) * kPageSize);
    aheadPages = 0;
    const size_t got = io::readUpTo(fd, ahead.data(), size_t(end - first), first);
    if (got < uint64_t(page) + kPageSize - first) return nullptr;
    aheadFirst = first;
    aheadPages = uint32_t(got / kPageSize);
    return aheadPage(page);
}

Node* CdxFile::Impl::peek(const CdxTree& t, uint32_t page)
{
    if (Node* c = cacheFind(page)) return c->keyLen == t.keyLen && c->pad == t.pad ? c : nullptr;
    if (mode.shared && !aheadPage(page)) return nullptr;
    try {
        return &node(t, page);
    } catch (const std::exception&) {
        // Left for the move that gets there to report.
        return nullptr;
    }
}

// Pages given back are kept, up to a few hundred, for the next pages read: a seek or an
// insert that reads a page then allocates nothing. Their memory is small beside the limit.
void CdxFile::Impl::spareNode(std::unique_ptr<Node> n)
{
    constexpr size_t kSpareNodes = 256;
    if (!n || spare.size() >= kSpareNodes) return;
    std::vector<uint8_t> keys = std::move(n->keys);
    std::vector<uint32_t> recnos = std::move(n->recnos), children = std::move(n->children);
    *n = Node();
    keys.clear();
    recnos.clear();
    children.clear();
    n->keys = std::move(keys);
    n->recnos = std::move(recnos);
    n->children = std::move(children);
    spare.push_back(std::move(n));
}

std::unique_ptr<Node> CdxFile::Impl::freshNode()
{
    if (spare.empty()) return std::make_unique<Node>();
    std::unique_ptr<Node> n = std::move(spare.back());
    spare.pop_back();
    return n;
}

Node& CdxFile::Impl::newNode(const CdxTree& t, uint32_t page, uint16_t attr)
{
    auto n = freshNode();
    n->page = page;
    n->attr = attr;
    n->keyLen = t.keyLen;
    n->pad = t.pad;
    return cachePut(std::move(n));
}

Node& CdxFile::Impl::cachePut(std::unique_ptr<Node> n)
{
    size_t i = n->page / kPageSize;
    if (i >= cache.size()) cache.resize(std::max(i + 1, size_t(fileSize / kPageSize) + 64));
    if (!cache[i]) cached.push_back(uint32_t(i));
    else uncharge(*cache[i]);
    // A new page is charged as a page read from disk is, though it grows afterwards.
    const size_t held = n->keys.capacity() + (n->recnos.capacity() + n->children.capacity()) * 4;
    n->charged = uint32_t(sizeof(Node) + 3 * 16 + std::max<size_t>(held, 2 * kPageSize));
    n->used = operation;
    cacheBytes += n->charged;
    cache::charge(std::ptrdiff_t(n->charged));
    cache[i] = std::move(n);
    return *cache[i];
}

void CdxFile::Impl::markDirty(Node& n)
{
    if (!n.dirty) {
        n.dirty = true;
        dirty.push_back(&n);
    }
}

// A page comes off the free list only when it is proved free: a list that leads into a tree
// would otherwise hand out a page still in use, and the update would destroy that tree.
uint32_t CdxFile::Impl::allocPage()
{
    if (freeHead != 0 && freeHead != kNoPage) {
        const uint32_t p = freeHead;
        auto refuse = [&](const char* why) {
            corrupt("la lista de páginas libres lleva a la página " + hexOffset(p) + ", que " + why);
        };
        if (p % kPageSize || p < kHeaderSize) refuse("no es una página");
        if (uint64_t(p) + kPageSize > fileSize) refreshSize();
        if (uint64_t(p) + kPageSize > fileSize) refuse("está fuera del archivo");
        if (cacheFind(p) || !taken.insert(p).second) refuse("está en uso");
        uint8_t raw[kPageSize];
        readAt(raw, kPageSize, p);
        if (!freePageContent(raw)) {
            taken.erase(p);
            refuse("no está libre");
        }
        freeHead = get32(raw);
        return p;
    }
    uint64_t p = roundToPage(fileSize);
    if (p + kPageSize > 0xFFFFFE00ull) throw Error("El índice " + path + " ha alcanzado el tamaño máximo.", path);
    fileSize = p + kPageSize;
    return uint32_t(p);
}

void CdxFile::Impl::release(Node& n)
{
    n.freed = true;
    toFree.push_back(n.page);
}

void CdxFile::Impl::freePageNow(uint32_t page)
{
    uint8_t raw[kPageSize] = {};
    put32(raw, freeHead);
    writeAt(raw, kPageSize, page);
    freeHead = page;
}

void CdxFile::Impl::writeFreeHead()
{
    if (freeHead == writtenFreeHead) return;
    uint8_t b[4];
    put32(b, freeHead);
    writeAt(b, 4, 4);
    writtenFreeHead = freeHead;
}

// The order of the writes is what a kill between any two of them may leave behind:
// - pages taken from the free list leave it on disk before they are written as tree pages,
//   so a page is never both free and in use (at worst it is lost to both);
// - new and changed pages go before the tag headers that point at a new root;
// - pages that left a tree join the free list only once nothing written points at them.
// A tree may still be half updated, which the check reports and a reindex repairs.
void CdxFile::Impl::flush()
{
    if (dirty.empty() && toFree.empty() && roots.empty()) return;
    writeFreeHead();
    uint8_t raw[kPageSize];
    for (Node* n : dirty) {
        if (!n->freed) {
            if (n->leaf() && leafBytes(*n, 0, n->count()) > int(kPageSize))
                throw std::logic_error("index leaf overflow");
            encodePage(*n, raw);
            writeAt(raw, kPageSize, n->page);
        }
        n->dirty = false;
    }
    dirty.clear();
    for (auto [header, root] : roots) {
        uint8_t b[4];
        put32(b, root);
        writeAt(b, 4, header);
    }
    roots.clear();
    for (uint32_t p : toFree) {
        cacheErase(p);
        freePageNow(p);
    }
    toFree.clear();
    writeFreeHead();
    taken.clear();
    ++epoch;
}

void CdxFile::Impl::writeRoot(const CdxTree& t)
{
    for (auto& r : roots) {
        if (r.first == t.header) {
            r.second = t.root;
            return;
        }
    }
    roots.emplace_back(t.header, t.root);
}

CdxTree& CdxFile::Impl::tree(int tag)
{
    if (tag < 0 || size_t(tag) >= trees.size()) throw Error("El índice " + path + " no tiene la etiqueta pedida.", path);
    return trees[size_t(tag)];
}

int CdxFile::Impl::indexOfHeader(uint32_t header) const
{
    for (size_t i = 0; i < trees.size(); ++i)
        if (trees[i].header == header) return int(i);
    return -1;
}

CdxTree& CdxFile::Impl::treeByHeader(uint32_t header)
{
    int i = indexOfHeader(header);
    if (i < 0) throw Error("La etiqueta ya no existe en el índice " + path + ".", path);
    return trees[size_t(i)];
}

std::string CdxFile::Impl::fitKey(const CdxTree& t, std::string_view key) const
{
    std::string k(key.substr(0, size_t(t.keyLen)));
    k.resize(size_t(t.keyLen), char(t.pad));
    return k;
}

// ---------------------------------------------------------------------------------------
// Directory and tag headers

void CdxFile::Impl::loadDirectory()
{
    if (fileSize < kHeaderSize + kPageSize) corrupt("el archivo es demasiado corto");
    uint8_t h[kPageSize];
    readAt(h, kPageSize, 0);
    if (get16(h + 12) != 10 || h[15] != 0x01 || !(h[14] & 0x20)) corrupt("la cabecera no es de un índice compuesto");
    std::memcpy(headerFields, h + 12, sizeof headerFields);
    dir.header = 0;
    dir.root = get32(h);
    dir.keyLen = 10;
    dir.pad = ' ';
    dir.unique = false;

    std::vector<std::pair<std::string, uint32_t>> entries;
    for (CdxPos p = firstPos(dir); p.leaf; p = nextPos(dir, p)) {
        std::string name(reinterpret_cast<const char*>(p.leaf->key(p.pos)), 10);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        entries.emplace_back(name, p.leaf->recnos[size_t(p.pos)]);
    }
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.second < b.second; });

    std::vector<CdxTree> newTrees;
    std::vector<TagDef> newDefs;
    uint8_t th[kHeaderSize];
    for (auto& [name, header] : entries) {
        checkPage(header, kHeaderSize);
        readAt(th, kHeaderSize, header);
        TagDef def;
        def.name = name;
        CdxTree t;
        t.header = header;
        t.root = get32(th);
        t.keyLen = get16(th + 12);
        const uint8_t opts = th[14];
        const int hdrLen = get16(th + 16), pageLen = get16(th + 18);
        if (t.keyLen < 1 || t.keyLen > kMaxKeyLength) corrupt("la etiqueta " + name + " tiene una longitud de clave imposible");
        if (th[15] != 0x01 || !(opts & 0x20) || (hdrLen && hdrLen != int(kHeaderSize)) || (pageLen && pageLen != int(kPageSize)))
            corrupt("la etiqueta " + name + " no tiene el formato compacto");
        auto text = [&](int pos) {
            if (pos < 0 || pos >= int(kPageSize)) return std::string();
            const char* s = reinterpret_cast<const char*>(th + kPageSize + pos);
            return std::string(s, strnlen(s, kPageSize - size_t(pos)));
        };
        const int keyPos = get16(th + 508);
        def.keyExpr = text(keyPos);
        int forPos = get16(th + 504);
        if (forPos == 0) forPos = keyPos + int(def.keyExpr.size()) + 1;
        if (opts & 0x08) def.forExpr = text(forPos);
        def.unique = opts & 0x01;
        def.descending = get16(th + 502) != 0;
        def.keyLength = t.keyLen;
        t.unique = def.unique;
        // The type is not in the file: keep what the caller said about this tag.
        int old = indexOfHeader(header);
        if (old >= 0 && defs[size_t(old)].name == name) def.type = defs[size_t(old)].type;
        t.pad = padOf(def.type);
        checkPage(t.root, kPageSize);
        newTrees.push_back(t);
        newDefs.push_back(std::move(def));
    }
    trees = std::move(newTrees);
    defs = std::move(newDefs);
}

// The file header and an empty directory: an index with no tag and no free page.
void CdxFile::Impl::writeEmpty(uint32_t changeCounter)
{
    uint8_t buf[kHeaderSize + kPageSize] = {};
    put32(buf, kHeaderSize);
    put32be(buf + 8, changeCounter);
    put16(buf + 12, 10);
    buf[14] = 0xE0;
    buf[15] = 0x01;
    put16(buf + 16, kHeaderSize);
    put16(buf + 18, kPageSize);
    std::memcpy(buf + 20, "RCHB", 4);
    put16(buf + 504, 1);
    put16(buf + 506, 1);
    put16(buf + 508, 0);
    put16(buf + 510, 1);
    encodeLeaf(buf + kHeaderSize, 10, kAttrRoot | kAttrLeaf, kNoPage, kNoPage, nullptr, 0);
    view.reset();
    // Written as part of an update, like any other write: the mark stays until it ends.
    std::memcpy(buf + kBusyMarkOffset, kBusyMark, sizeof kBusyMark);
    writeAt(buf, sizeof buf, 0);
    io::truncate(fd, sizeof buf, path);
    fileSize = diskSize = sizeof buf;
    freeHead = writtenFreeHead = 0;
}

static void writeTagHeader(CdxFile::Impl& d, uint32_t header, uint32_t root, const TagDef& def)
{
    uint8_t h[kHeaderSize] = {};
    put32(h, root);
    put16(h + 12, uint32_t(def.keyLength));
    h[14] = uint8_t(0x60 | (def.forExpr.empty() ? 0 : 0x08) | (def.unique ? 0x01 : 0));
    h[15] = 0x01;
    put16(h + 16, kHeaderSize);
    put16(h + 18, kPageSize);
    put16(h + 502, def.descending ? 1 : 0);
    put16(h + 504, uint32_t(def.keyExpr.size() + 1));
    put16(h + 506, uint32_t(def.forExpr.size() + 1));
    put16(h + 508, 0);
    put16(h + 510, uint32_t(def.keyExpr.size() + 1));
    std::memcpy(h + kPageSize, def.keyExpr.data(), def.keyExpr.size());
    std::memcpy(h + kPageSize + def.keyExpr.size() + 1, def.forExpr.data(), def.forExpr.size());
    d.writeAt(h, kHeaderSize, header);
}

// ---------------------------------------------------------------------------------------
// Navigation

template <class Before>
CdxPos CdxFile::Impl::descend(const CdxTree& t, Before before, std::vector<CdxStep>* path)
{
    uint32_t page = t.root;
    for (int level = 0;; ++level) {
        if (level > kMaxDepth) corrupt("las páginas del árbol forman un bucle");
        Node& n = node(t, page);
        int lo = 0, hi = n.count();
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (before(n, mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (n.leaf()) {
            if (path) path->push_back({&n, lo});
            if (!path && lo >= n.count()) {
                Node* r = walkRight(t, &n);
                return r ? CdxPos{r, 0} : CdxPos{};
            }
            return {&n, lo};
        }
        if (n.count() == 0) corrupt("la página interior " + hexOffset(page) + " está vacía");
        if (lo == n.count()) {
            if (!path) return {};
            lo = n.count() - 1;  // past every key: the insert goes at the end of the last leaf
        }
        if (path) path->push_back({&n, lo});
        page = n.children[size_t(lo)];
    }
}

CdxPos CdxFile::Impl::lowerExact(const CdxTree& t, const uint8_t* key, uint32_t recno)
{
    return descend(t, [&](const Node& n, int i) { return compareEntry(n, i, key, recno) < 0; }, nullptr);
}

CdxPos CdxFile::Impl::lowerPrefix(const CdxTree& t, std::string_view value)
{
    size_t len = std::min(value.size(), size_t(t.keyLen));
    auto v = reinterpret_cast<const uint8_t*>(value.data());
    return descend(t, [&](const Node& n, int i) { return compareKeys(n.key(i), v, len) < 0; }, nullptr);
}

bool CdxFile::Impl::seekStored(const CdxTree& t, std::string_view value, std::string& key, uint32_t& recno)
{
    if (mode.shared || !dirty.empty()) return false;
    const size_t len = std::min(value.size(), size_t(t.keyLen));
    auto v = reinterpret_cast<const uint8_t*>(value.data());
    uint32_t page = t.root;
    for (int level = 0; level <= kMaxDepth; ++level) {
        Node* n = cacheFind(page);
        if (!n) {
            if (page % kPageSize || page < kHeaderSize) return false;
            auto raw = reinterpret_cast<const uint8_t*>(view.at(fd, page, kPageSize, diskSize));
            if (!raw) return false;
            // A leaf's entries are read from the front of the page and their keys from the
            // back: ask for both ends at once rather than meeting the second miss later.
            __builtin_prefetch(raw + kPageSize - 64);
            __builtin_prefetch(raw + kPageSize - 128);
            if (get16(raw) & kAttrLeaf) {
                // Decoding the leaf would cost more than this search, and a seek at random
                // rarely comes back to it before the cache limit gives it back.
                key.resize(size_t(t.keyLen));
                int pos = 0;
                if (const char* err = searchLeaf(raw, t.keyLen, t.pad, v, int(len), reinterpret_cast<uint8_t*>(key.data()), pos, recno))
                    corrupt(std::string(err) + " en la página " + hexOffset(page));
                return pos < get16(raw + 2);
            }
            n = &node(t, page);
        } else {
            if (n->keyLen != t.keyLen || n->pad != t.pad) return false;
            n->used = operation;
        }
        int lo = 0, hi = n->count();
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (compareKeys(n->key(mid), v, len) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == n->count()) return false;
        if (n->leaf()) {
            key.assign(reinterpret_cast<const char*>(n->key(lo)), size_t(t.keyLen));
            recno = n->recnos[size_t(lo)];
            return true;
        }
        page = n->children[size_t(lo)];
    }
    return false;
}

CdxPos CdxFile::Impl::upperPrefix(const CdxTree& t, std::string_view value)
{
    size_t len = std::min(value.size(), size_t(t.keyLen));
    auto v = reinterpret_cast<const uint8_t*>(value.data());
    return descend(t, [&](const Node& n, int i) { return compareKeys(n.key(i), v, len) <= 0; }, nullptr);
}

CdxPos CdxFile::Impl::firstPos(const CdxTree& t)
{
    uint32_t page = t.root;
    for (int level = 0; level <= kMaxDepth; ++level) {
        Node& n = node(t, page);
        if (n.leaf()) {
            if (n.count()) return {&n, 0};
            Node* r = walkRight(t, &n);
            return r ? CdxPos{r, 0} : CdxPos{};
        }
        if (n.count() == 0) corrupt("la página interior " + hexOffset(page) + " está vacía");
        page = n.children.front();
    }
    corrupt("las páginas del árbol forman un bucle");
}

CdxPos CdxFile::Impl::lastPos(const CdxTree& t)
{
    uint32_t page = t.root;
    for (int level = 0; level <= kMaxDepth; ++level) {
        Node& n = node(t, page);
        if (n.leaf()) {
            if (n.count()) return {&n, n.count() - 1};
            Node* l = walkLeft(t, &n);
            return l ? CdxPos{l, l->count() - 1} : CdxPos{};
        }
        if (n.count() == 0) corrupt("la página interior " + hexOffset(page) + " está vacía");
        page = n.children.back();
    }
    corrupt("las páginas del árbol forman un bucle");
}

CdxPos CdxFile::Impl::nextPos(const CdxTree& t, CdxPos p)
{
    if (p.pos + 1 < p.leaf->count()) return {p.leaf, p.pos + 1};
    Node* r = walkRight(t, p.leaf);
    return r ? CdxPos{r, 0} : CdxPos{};
}

CdxPos CdxFile::Impl::prevPos(const CdxTree& t, CdxPos p)
{
    if (p.pos > 0) return {p.leaf, p.pos - 1};
    Node* l = walkLeft(t, p.leaf);
    return l ? CdxPos{l, l->count() - 1} : CdxPos{};
}

// Sibling links come from the file: a link that goes back or round in a circle must end in
// an error, not in an endless walk.
Node* CdxFile::Impl::walkRight(const CdxTree& t, Node* from)
{
    const Node* ref = from->count() ? from : nullptr;
    std::unordered_set<uint32_t> passed;  // empty leaves walked past; a second visit is a loop
    for (uint32_t p = from->right; p != kNoPage;) {
        if (p == from->page) corrupt("la hoja " + hexOffset(p) + " enlaza consigo misma");
        Node& n = node(t, p, 1);
        if (!n.leaf()) corrupt("la hoja " + hexOffset(from->page) + " enlaza con una página interior");
        if (n.count()) {
            if (ref && compareEntry(n, 0, ref->lastKey(), ref->lastRecno()) <= 0)
                corrupt("claves fuera de orden en la página " + hexOffset(p));
            return &n;
        }
        if (!passed.insert(p).second) corrupt("los enlaces entre hojas forman un bucle");
        p = n.right;
    }
    return nullptr;
}

Node* CdxFile::Impl::walkLeft(const CdxTree& t, Node* from)
{
    const Node* ref = from->count() ? from : nullptr;
    std::unordered_set<uint32_t> passed;  // empty leaves walked past; a second visit is a loop
    for (uint32_t p = from->left; p != kNoPage;) {
        if (p == from->page) corrupt("la hoja " + hexOffset(p) + " enlaza consigo misma");
        Node& n = node(t, p, -1);
        if (!n.leaf()) corrupt("la hoja " + hexOffset(from->page) + " enlaza con una página interior");
        if (n.count()) {
            if (ref && compareEntry(n, n.count() - 1, ref->key(0), ref->recnos[0]) >= 0)
                corrupt("claves fuera de orden en la página " + hexOffset(p));
            return &n;
        }
        if (!passed.insert(p).second) corrupt("los enlaces entre hojas forman un bucle");
        p = n.left;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Updates

bool CdxFile::Impl::overflows(const Node& n) const
{
    return n.leaf() ? leafBytes(n, 0, n.count()) > int(kPageSize) : n.count() > maxInteriorEntries(n.keyLen);
}

bool CdxFile::Impl::underfull(const Node& n) const
{
    if (n.leaf()) return leafBytes(n, 0, n.count()) < int(kPageSize) / 3;
    int max = maxInteriorEntries(n.keyLen);
    return n.count() == 1 || n.count() <= max / 3;
}

bool CdxFile::Impl::insert(CdxTree& t, const uint8_t* key, uint32_t recno)
{
    if (t.unique) {
        CdxPos p = lowerPrefix(t, {reinterpret_cast<const char*>(key), size_t(t.keyLen)});
        if (p.leaf && std::memcmp(p.leaf->key(p.pos), key, size_t(t.keyLen)) == 0) return false;
    }
    std::vector<CdxStep>& path = pathScratch;
    path.clear();
    descend(t, [&](const Node& n, int i) { return compareEntry(n, i, key, recno) < 0; }, &path);
    Node& leaf = *path.back().node;
    int pos = path.back().idx;
    if (pos < leaf.count() && compareEntry(leaf, pos, key, recno) == 0) return false;
    leaf.insert(pos, key, recno, 0);
    markDirty(leaf);
    fixUp(t, path, int(path.size()) - 1, pos == leaf.count() - 1 && leaf.right == kNoPage);
    return true;
}

// After a page of the path grew: split it if it no longer fits, and carry its new last key
// and any new sibling into the parent, as far up as something changes.
void CdxFile::Impl::fixUp(CdxTree& t, std::vector<CdxStep>& path, int level, bool appendHint)
{
    Node& n = *path[size_t(level)].node;
    Node* right = overflows(n) ? &split(t, n, appendHint) : nullptr;
    if (level == 0) {
        if (right) {
            uint32_t p = allocPage();
            Node& root = newNode(t, p, kAttrRoot);
            root.insert(0, n.lastKey(), n.lastRecno(), n.page);
            root.insert(1, right->lastKey(), right->lastRecno(), right->page);
            markDirty(root);
            t.root = p;
            writeRoot(t);
        }
        return;
    }
    Node& parent = *path[size_t(level) - 1].node;
    int i = path[size_t(level) - 1].idx;
    bool changed = setEntry(parent, i, n);
    if (right) {
        parent.insert(i + 1, right->lastKey(), right->lastRecno(), right->page);
        changed = true;
    }
    if (!changed) return;
    markDirty(parent);
    fixUp(t, path, level - 1, right && i + 1 == parent.count() - 1 && parent.right == kNoPage);
}

// Keys appended in order (new records) land at the end of the last page; splitting that page
// in half would leave every page half empty, so then only the new entry moves.
Node& CdxFile::Impl::split(CdxTree& t, Node& n, bool appendHint)
{
    const int cnt = n.count();
    int k = -1;
    if (n.leaf()) {
        auto fits = [&](int a, int b) { return leafBytes(n, a, b) <= int(kPageSize); };
        if (appendHint && cnt >= 2 && fits(0, cnt - 1)) k = cnt - 1;
        for (int off = 0; k < 0 && off < cnt; ++off) {
            for (int c : {cnt / 2 - off, cnt / 2 + off + 1}) {
                if (c >= 1 && c < cnt && fits(0, c) && fits(c, cnt)) {
                    k = c;
                    break;
                }
            }
        }
        if (k < 0) throw std::logic_error("index leaf cannot be split");
    } else {
        k = appendHint ? cnt - 1 : cnt / 2;
    }
    uint32_t p = allocPage();
    uint16_t attr = uint16_t(n.attr & ~kAttrRoot);
    Node& r = newNode(t, p, attr);
    n.attr = attr;
    n.moveTail(k, r);
    r.left = n.page;
    r.right = n.right;
    if (n.right != kNoPage) {
        Node& rr = node(t, n.right);
        rr.left = p;
        markDirty(rr);
    }
    n.right = p;
    markDirty(n);
    markDirty(r);
    return r;
}

bool CdxFile::Impl::remove(CdxTree& t, const uint8_t* key, uint32_t recno)
{
    std::vector<CdxStep>& path = pathScratch;
    path.clear();
    descend(t, [&](const Node& n, int i) { return compareEntry(n, i, key, recno) < 0; }, &path);
    Node& leaf = *path.back().node;
    int pos = path.back().idx;
    if (pos >= leaf.count() || compareEntry(leaf, pos, key, recno) != 0) return false;
    leaf.erase(pos);
    markDirty(leaf);
    shrink(t, path, int(path.size()) - 1);
    return true;
}

// After a page of the path lost an entry: free it when empty, merge it into a neighbour when
// both fit in one page, and carry the changes up.
void CdxFile::Impl::shrink(CdxTree& t, std::vector<CdxStep>& path, int level)
{
    Node& n = *path[size_t(level)].node;
    if (level == 0) {
        collapseRoot(t);
        return;
    }
    Node& parent = *path[size_t(level) - 1].node;
    int i = path[size_t(level) - 1].idx;
    bool changed;
    if (n.count() == 0) {
        if (n.left != kNoPage) {
            Node& l = node(t, n.left);
            l.right = n.right;
            markDirty(l);
        }
        if (n.right != kNoPage) {
            Node& r = node(t, n.right);
            r.left = n.left;
            markDirty(r);
        }
        release(n);
        parent.erase(i);
        changed = true;
    } else {
        changed = setEntry(parent, i, n);
        if (underfull(n)) changed = tryMerge(t, parent, i) || changed;
    }
    if (!changed) return;
    markDirty(parent);
    shrink(t, path, level - 1);
}

bool CdxFile::Impl::tryMerge(CdxTree& t, Node& parent, int i)
{
    int a = i + 1 < parent.count() ? i : i - 1;
    if (a < 0) return false;
    Node& l = node(t, parent.children[size_t(a)]);
    Node& r = node(t, parent.children[size_t(a) + 1]);
    if (l.right != r.page || r.left != l.page || l.leaf() != r.leaf() || l.freed || r.freed) return false;
    if (l.leaf()) {
        Node both;
        both.attr = l.attr;
        both.keyLen = l.keyLen;
        both.pad = l.pad;
        both.keys = l.keys;
        both.recnos = l.recnos;
        both.append(r);
        if (leafBytes(both, 0, both.count()) > int(kPageSize)) return false;
    } else if (l.count() + r.count() > maxInteriorEntries(l.keyLen)) {
        return false;
    }
    l.append(r);
    l.right = r.right;
    if (r.right != kNoPage) {
        Node& rr = node(t, r.right);
        rr.left = l.page;
        markDirty(rr);
    }
    release(r);
    markDirty(l);
    parent.children[size_t(a) + 1] = l.page;
    parent.erase(a);
    return true;
}

void CdxFile::Impl::collapseRoot(CdxTree& t)
{
    for (int guard = 0; guard <= kMaxDepth; ++guard) {
        Node& r = node(t, t.root);
        if (r.leaf() || r.count() > 1) return;
        if (r.count() == 0) {
            r.attr = kAttrRoot | kAttrLeaf;
            r.clear();
            r.left = r.right = kNoPage;
            markDirty(r);
            return;
        }
        Node& c = node(t, r.children[0]);
        c.attr |= kAttrRoot;
        c.left = c.right = kNoPage;
        markDirty(c);
        release(r);
        t.root = c.page;
        writeRoot(t);
    }
}

// Every page of a tree, read without decoding the leaves: all leaves sit on the level below
// the last interior one.
std::vector<uint32_t> CdxFile::Impl::treePages(const CdxTree& t)
{
    std::vector<uint32_t> out, level{t.root}, next;
    uint8_t raw[kPageSize];
    for (int depth = 0; !level.empty(); ++depth) {
        if (depth > kMaxDepth) corrupt("las páginas del árbol forman un bucle");
        checkPage(level.front(), kPageSize);
        readAt(raw, kPageSize, level.front());
        bool leaves = get16(raw) & kAttrLeaf;
        next.clear();
        for (uint32_t p : level) {
            out.push_back(p);
            if (leaves) continue;
            checkPage(p, kPageSize);
            readAt(raw, kPageSize, p);
            Node n;
            n.keyLen = t.keyLen;
            n.pad = t.pad;
            std::string err = decodePage(raw, n);
            if (!err.empty()) corrupt(err + " en la página " + hexOffset(p));
            if (n.leaf()) corrupt("hojas a distinta profundidad");
            next.insert(next.end(), n.children.begin(), n.children.end());
        }
        level.swap(next);
        if (out.size() > pageCount()) corrupt("las páginas del árbol forman un bucle");
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// CdxFile

CdxFile::CdxFile(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

CdxFile::~CdxFile()
{
    try {
        close();
    } catch (...) {
        // The mark stays: the next open rebuilds an index that was sound, and loses nothing.
    }
}

void CdxFile::close()
{
    Impl& d = *d_;
    if (d.update == Impl::Update::Closed || d.fd < 0) return;
    const bool marked = d.marked();
    d.update = Impl::Update::Closed;
    d.view.reset();
    FirstFailure failure;
    failure.keep(std::exchange(d.failure, nullptr));
    if (marked && !d.mode.readOnly) failure.run([&d] { d.clearMark(d.counter); });
    io::untrackFile(d.fd);
    ::close(d.fd);
    d.fd = -1;
    failure.rethrow();
}

bool CdxFile::needsRebuild(const std::string& path)
{
    try {
        // Under the read lock, where no update of a program sharing the file can be under way.
        open(path, IndexOpenMode{true, true});
    } catch (const CorruptFile&) {
        return true;
    } catch (const FileInUse&) {
        // Someone has it to himself: it is being written, not left half written.
    }
    return false;
}

std::unique_ptr<CdxFile> CdxFile::create(const std::string& path, IndexOpenMode mode)
{
    if (mode.readOnly) throw FileRefused("No se puede crear el índice " + path + " en modo de sólo lectura.", path);
    auto d = std::make_unique<Impl>();
    d->path = path;
    d->mode = mode;
    d->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (d->fd < 0) throw FileRefused("No se puede crear el índice " + path + ": " + io::reason(errno), path);
    if (mode.shared) io::trackFile(d->fd);
    if (!tryShareLock(d->fd, true)) throw FileInUse("El índice " + path + " está en uso por otro usuario.", path);
    d->writeEmpty(0);
    if (mode.shared) tryShareLock(d->fd, false);
    d->loadDirectory();
    if (mode.shared) {
        d->clearMark(0);
        d->update = Impl::Update::Clear;
    }
    d->synced = true;
    return std::unique_ptr<CdxFile>(new CdxFile(std::move(d)));
}

std::unique_ptr<CdxFile> CdxFile::open(const std::string& path, IndexOpenMode mode)
{
    auto d = std::make_unique<Impl>();
    d->path = path;
    d->mode = mode;
    d->fd = ::open(path.c_str(), (mode.readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (d->fd < 0) throw FileRefused("No se puede abrir el índice " + path + ": " + io::reason(errno), path);
    if (mode.shared) io::trackFile(d->fd);
    if (!tryShareLock(d->fd, !mode.shared)) throw FileInUse("El índice " + path + " está en uso por otro usuario.", path);
    d->refreshSize();
    {
        CdxScope s(*d, false);
        if (!d->synced) d->sync();
    }
    return std::unique_ptr<CdxFile>(new CdxFile(std::move(d)));
}

const std::string& CdxFile::path() const { return d_->path; }
bool CdxFile::shared() const { return d_->mode.shared; }
const std::vector<TagDef>& CdxFile::tags() const { return d_->defs; }

int CdxFile::tagIndex(std::string_view name) const
{
    std::string n = upperName(name);
    for (size_t i = 0; i < d_->defs.size(); ++i)
        if (upperName(d_->defs[i].name) == n) return int(i);
    return -1;
}

void CdxFile::setKeyType(int tag, KeyType type)
{
    CdxTree& t = d_->tree(tag);
    TagDef& def = d_->defs[size_t(tag)];
    int need = type == KeyType::Character ? 0 : type == KeyType::Logical ? 1 : 8;
    if (need && t.keyLen != need)
        throw Error("La etiqueta " + def.name + " del índice " + d_->path + " no corresponde al tipo de su clave.", d_->path);
    def.type = type;
    if (t.pad != padOf(type)) {
        t.pad = padOf(type);
        if (d_->depth == 0) d_->dropCache();
        else throw std::logic_error("key type changed during an update");
    }
}

static TagDef normalizedDef(const TagDef& def, const std::string& path)
{
    TagDef d = def;
    d.name = upperName(def.name);
    if (d.keyLength == 0) d.keyLength = d.type == KeyType::Logical ? 1 : d.type == KeyType::Character ? 0 : 8;
    int need = d.type == KeyType::Character ? 0 : d.type == KeyType::Logical ? 1 : 8;
    if (d.name.empty()) throw Error("Falta el nombre de la etiqueta en el índice " + path + ".", path);
    if (d.keyExpr.empty()) throw Error("Falta la expresión de la etiqueta " + d.name + " en el índice " + path + ".", path);
    if (d.keyLength < 1 || d.keyLength > kMaxKeyLength || (need && d.keyLength != need))
        throw Error("Longitud de clave no válida en la etiqueta " + d.name + " del índice " + path + ".", path);
    if (d.keyExpr.size() + d.forExpr.size() + 2 > kPageSize)
        throw Error("Expresiones demasiado largas en la etiqueta " + d.name + " del índice " + path + ".", path);
    return d;
}

int CdxFile::addTag(const TagDef& def, KeyList entries)
{
    TagDef nd = normalizedDef(def, d_->path);
    if (entries.keyLength() != nd.keyLength) throw std::invalid_argument("key list of another length");
    Impl& d = *d_;
    CdxScope s(d, true);
    if (tagIndex(nd.name) >= 0) throw Error("Ya existe la etiqueta " + nd.name + " en el índice " + d.path + ".", d.path);
    try {
        CdxTree t;
        t.header = uint32_t(roundToPage(d.fileSize));
        d.fileSize = t.header + kHeaderSize;
        t.keyLen = nd.keyLength;
        t.pad = padOf(nd.type);
        t.unique = nd.unique;
        std::vector<uint32_t> none;
        t.root = d.build(t, entries, none);
        writeTagHeader(d, t.header, t.root, nd);
        std::string name = nd.name;
        name.resize(10, ' ');
        d.insert(d.dir, reinterpret_cast<const uint8_t*>(name.data()), t.header);
        d.flush();
        d.loadDirectory();
        int i = d.indexOfHeader(t.header);
        d.defs[size_t(i)].type = nd.type;
        d.trees[size_t(i)].pad = t.pad;
        return i;
    } catch (...) {
        d.abortUpdate();
        throw;
    }
}

void CdxFile::rebuildTag(int tag, KeyList entries)
{
    Impl& d = *d_;
    CdxScope s(d, true);
    CdxTree& t = d.tree(tag);
    if (entries.keyLength() != t.keyLen) throw std::invalid_argument("key list of another length");
    try {
        std::vector<uint32_t> old = d.treePages(t);
        std::sort(old.begin(), old.end());
        d.dropCache();
        t.root = d.build(t, entries, old);
        d.writeRoot(t);
        d.toFree.insert(d.toFree.end(), old.begin(), old.end());
        d.flush();
    } catch (...) {
        d.abortUpdate();
        throw;
    }
}

void CdxFile::removeTag(int tag)
{
    Impl& d = *d_;
    CdxScope s(d, true);
    CdxTree t = d.tree(tag);
    std::string name = d.defs[size_t(tag)].name;
    try {
        std::vector<uint32_t> pages = d.treePages(t);
        d.dropCache();
        name.resize(10, ' ');
        if (!d.remove(d.dir, reinterpret_cast<const uint8_t*>(name.data()), t.header))
            d.corrupt("la etiqueta " + name + " no está en el directorio");
        d.toFree.insert(d.toFree.end(), pages.begin(), pages.end());
        d.toFree.push_back(t.header + kPageSize);
        d.toFree.push_back(t.header);
        d.flush();
        d.loadDirectory();
    } catch (...) {
        d.abortUpdate();
        throw;
    }
}

void CdxFile::reset()
{
    Impl& d = *d_;
    CdxScope s(d, true);
    d.dirty.clear();
    d.toFree.clear();
    d.roots.clear();
    d.taken.clear();
    d.dropCache();
    d.writeEmpty(d.counter);
    d.loadDirectory();
}

void CdxFile::markUpdate()
{
    Impl& d = *d_;
    CdxScope s(d, true);
    d.willWrite();
}

void CdxFile::keepMark() noexcept
{
    // An update already ended (finished) has nothing left to fail: in exclusive use its mark
    // stays until the close, and is kept from then on.
    Impl& d = *d_;
    const bool during = d.depth > 0;
    using U = Impl::Update;
    switch (d.update) {
    case U::Marked:
    case U::Written:
    case U::Broken:
        d.update = during ? U::BrokenTold : U::Broken;
        break;
    case U::Told:
        d.update = U::BrokenTold;
        break;
    default:
        break;
    }
}

void CdxFile::failureTold() noexcept
{
    // A write that fails at the end of this update is the same failure: told once, by the caller.
    // An update already ended (finished) has nothing left to fail.
    if (d_->depth == 0) return;
    if (d_->update == Impl::Update::Written) d_->update = Impl::Update::Told;
    else if (d_->update == Impl::Update::Broken) d_->update = Impl::Update::BrokenTold;
}

bool CdxFile::insertKey(int tag, std::string_view key, uint32_t recno)
{
    Impl& d = *d_;
    CdxScope s(d, true);
    CdxTree& t = d.tree(tag);
    std::string k = d.fitKey(t, key);
    try {
        bool added = d.insert(t, reinterpret_cast<const uint8_t*>(k.data()), recno);
        d.flush();
        return added;
    } catch (...) {
        d.abortUpdate();
        throw;
    }
}

bool CdxFile::removeKey(int tag, std::string_view key, uint32_t recno)
{
    Impl& d = *d_;
    CdxScope s(d, true);
    CdxTree& t = d.tree(tag);
    std::string k = d.fitKey(t, key);
    try {
        bool removed = d.remove(t, reinterpret_cast<const uint8_t*>(k.data()), recno);
        d.flush();
        return removed;
    } catch (...) {
        d.abortUpdate();
        throw;
    }
}

uint64_t CdxFile::keyCount(int tag)
{
    Impl& d = *d_;
    CdxScope s(d, false);
    CdxTree& t = d.tree(tag);
    uint64_t n = 0;
    for (Node* l = d.firstPos(t).leaf; l; l = d.walkRight(t, l)) n += uint64_t(l->count());
    return n;
}

CdxFile::Cursor CdxFile::cursor(int tag)
{
    d_->tree(tag);  // throws for a tag that is not there
    return cursor(tag, d_->defs[size_t(tag)].descending);
}

CdxFile::Cursor CdxFile::cursor(int tag, bool reverse) { return Cursor(d_.get(), d_->tree(tag).header, reverse); }

CdxFile::UpdateBatch::UpdateBatch(CdxFile& file) : d_(*file.d_) { d_.enter(true); }
CdxFile::UpdateBatch::~UpdateBatch()
{
    if (!finished_) d_.leave();
}

void CdxFile::UpdateBatch::finish()
{
    if (std::exchange(finished_, true)) return;
    d_.leave();
    if (d_.depth == 0 && d_.update == Impl::Update::Untold) {
        d_.update = Impl::Update::Broken;
        std::rethrow_exception(std::exchange(d_.failure, nullptr));
    }
}

CdxFile::ReadBatch::ReadBatch(CdxFile& file) : d_(*file.d_) { d_.enter(false); }
CdxFile::ReadBatch::~ReadBatch() { d_.leave(); }

// ---------------------------------------------------------------------------------------
// Cursor: moves are made on the stored (ascending) order; a reverse cursor swaps directions.

CdxFile::Cursor::Cursor(CdxFile::Impl* file, uint32_t tagHeader, bool reverse)
    : d_(file), tagHeader_(tagHeader), reverse_(reverse)
{
}

bool CdxFile::Cursor::land(const CdxPos& p, bool forward)
{
    if (!p.leaf) {
        leaf_ = nullptr;
        key_.clear();
        recno_ = 0;
        eof_ = forward;
        bof_ = !forward;
        return false;
    }
    leaf_ = p.leaf;
    pos_ = p.pos;
    key_.assign(reinterpret_cast<const char*>(p.leaf->key(p.pos)), size_t(p.leaf->keyLen));
    recno_ = p.leaf->recnos[size_t(p.pos)];
    eof_ = bof_ = false;
    epoch_ = d_->epoch;
    return true;
}

// A move changes the cursor only once its new place is found: a move of a batch that starts
// again under the lock (Impl::reading) finds it anew.
bool CdxFile::Cursor::first()
{
    return d_->reading([&] {
        CdxTree& t = d_->treeByHeader(tagHeader_);
        if (land(reverse_ ? d_->lastPos(t) : d_->firstPos(t), true)) return true;
        bof_ = true;
        return false;
    });
}

bool CdxFile::Cursor::last()
{
    return d_->reading([&] {
        CdxTree& t = d_->treeByHeader(tagHeader_);
        if (land(reverse_ ? d_->firstPos(t) : d_->lastPos(t), false)) return true;
        eof_ = true;
        return false;
    });
}

uint32_t CdxFile::Cursor::recnoAhead(int ahead)
{
    if (!valid() || !leaf_ || epoch_ != d_->epoch) return 0;
    int i = reverse_ ? pos_ - ahead : pos_ + ahead;
    if (i >= 0 && i < leaf_->count()) return leaf_->recnos[size_t(i)];
    // Beyond this page: in exclusive use the next one is decoded now, from memory, as the walk
    // would do a few moves later; in shared use only when it is decoded already, since a hint
    // takes no lock. A page that cannot be decoded is left for the move to report.
    const uint32_t next = i < 0 ? leaf_->left : leaf_->right;
    if (next == kNoPage) return 0;
    const cdx::Node* n = d_->cacheFind(next);
    if (!n && !d_->mode.shared) {
        try {
            n = &d_->node(d_->treeByHeader(tagHeader_), next);
        } catch (const std::exception&) {
            return 0;
        }
    }
    if (!n || !n->leaf()) return 0;
    i = i < 0 ? i + n->count() : i - leaf_->count();
    return i >= 0 && i < n->count() ? n->recnos[size_t(i)] : 0;
}

int CdxFile::Cursor::recnosAhead(bool forward, uint32_t* out, int max)
{
    if (!valid() || !leaf_ || epoch_ != d_->epoch || max <= 0) return 0;
    const bool up = forward != reverse_;
    const cdx::Node* leaf = leaf_;
    int i = up ? pos_ + 1 : pos_ - 1;
    int n = 0;
    const CdxTree* t = nullptr;
    for (int pages = 0;;) {
        if (up)
            for (; i < leaf->count() && n < max; ++i) out[n++] = leaf->recnos[size_t(i)];
        else
            for (; i >= 0 && n < max; --i) out[n++] = leaf->recnos[size_t(i)];
        const uint32_t next = up ? leaf->right : leaf->left;
        if (n >= max || next == kNoPage || ++pages > 64) break;
        if (!t) {
            const int tag = d_->indexOfHeader(tagHeader_);
            if (tag < 0) break;
            t = &d_->trees[size_t(tag)];
        }
        const cdx::Node* sibling = d_->peek(*t, next);
        if (!sibling || !sibling->leaf() || epoch_ != d_->epoch) break;
        leaf = sibling;
        i = up ? 0 : leaf->count() - 1;
    }
    return n;
}

bool CdxFile::Cursor::next() { return step(true); }
bool CdxFile::Cursor::prev() { return step(false); }

bool CdxFile::Cursor::step(bool forward)
{
    if (forward ? eof_ : bof_) return false;
    if (forward ? bof_ : eof_) return forward ? first() : last();
    return d_->reading([&] { return moveFrom(forward); });
}

bool CdxFile::Cursor::moveFrom(bool forward)
{
    CdxTree& t = d_->treeByHeader(tagHeader_);
    const bool up = forward != reverse_;
    CdxPos p;
    if (epoch_ == d_->epoch) {
        CdxPos cur{leaf_, pos_};
        p = up ? d_->nextPos(t, cur) : d_->prevPos(t, cur);
    } else {
        // The index changed since the last move: find our entry, or where it was, again.
        auto key = reinterpret_cast<const uint8_t*>(key_.data());
        CdxPos at = d_->lowerExact(t, key, recno_);
        bool exact = at.leaf && compareEntry(*at.leaf, at.pos, key, recno_) == 0;
        if (up)
            p = exact ? d_->nextPos(t, at) : at;
        else
            p = at.leaf ? d_->prevPos(t, at) : d_->lastPos(t);
    }
    // A leaf a walk has left is given back at once: in exclusive use decoding it again from the
    // mapped file costs less than keeping every leaf of a long walk, which would push out the
    // interior pages and the leaves seeks come back to, and sort the cache to do it; in shared
    // use a walk does not come back to it either, and its page object serves the next leaf
    // instead of being freed by an eviction. Other cursors on it find their place again by
    // their key.
    if (leaf_ && p.leaf != leaf_ && epoch_ == d_->epoch && !leaf_->dirty &&
        d_->cacheFind(leaf_->page) == leaf_) {
        d_->giveBack(*leaf_);
        leaf_ = nullptr;
    }
    return land(p, forward);
}

bool CdxFile::Cursor::seek(std::string_view value)
{
    return d_->reading([&] { return seekIn(value); });
}

bool CdxFile::Cursor::seekIn(std::string_view value)
{
    CdxTree& t = d_->treeByHeader(tagHeader_);
    value = value.substr(0, size_t(t.keyLen));
    uint32_t recno = 0;
    if (!reverse_ && d_->seekStored(t, value, d_->seekKey, recno)) {
        // No page is held: the next move finds this entry again by its key.
        key_.assign(d_->seekKey);
        recno_ = recno;
        leaf_ = nullptr;
        pos_ = 0;
        epoch_ = 0;
        eof_ = bof_ = false;
        return std::memcmp(key_.data(), value.data(), value.size()) == 0;
    }
    CdxPos p;
    if (!reverse_) {
        p = d_->lowerPrefix(t, value);
    } else {
        CdxPos above = d_->upperPrefix(t, value);
        p = above.leaf ? d_->prevPos(t, above) : d_->lastPos(t);
    }
    if (!land(p, true)) return false;
    return std::memcmp(key_.data(), value.data(), value.size()) == 0;
}

bool CdxFile::Cursor::seekExact(std::string_view key, uint32_t recno)
{
    return d_->reading([&] { return seekExactIn(key, recno); });
}

bool CdxFile::Cursor::seekExactIn(std::string_view key, uint32_t recno)
{
    CdxTree& t = d_->treeByHeader(tagHeader_);
    std::string k = d_->fitKey(t, key);
    auto kb = reinterpret_cast<const uint8_t*>(k.data());
    CdxPos at = d_->lowerExact(t, kb, recno);
    bool exact = at.leaf && compareEntry(*at.leaf, at.pos, kb, recno) == 0;
    CdxPos p = at;
    if (!exact && reverse_) p = at.leaf ? d_->prevPos(t, at) : d_->lastPos(t);
    land(p, true);
    return exact;
}

} // namespace xbase
