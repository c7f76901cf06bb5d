#pragma once
// Page layouts of the index file, shared by the tree code, the bulk build and the checker.
// Internal to the engine.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace xbase::cdx {

constexpr uint32_t kPageSize = 512;
constexpr uint32_t kHeaderSize = 1024;
constexpr uint32_t kNoPage = 0xFFFFFFFF;
// Reserved bytes of the file header (zeros for other programs, which ignore them) where our
// updates mark the file while they are under way.
constexpr uint32_t kBusyMarkOffset = 24;
constexpr uint8_t kBusyMark[4] = {'U', 'P', 'D', '!'};
constexpr int kLeafHeader = 24;
constexpr int kInteriorHeader = 12;
constexpr int kMaxKeyLength = 240;

enum : uint16_t { kAttrRoot = 1, kAttrLeaf = 2 };

inline uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline uint32_t get32be(const uint8_t* p) { return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24; }
inline void put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }
inline void put32be(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[3 - i] = uint8_t(v >> (8 * i)); }

inline int maxInteriorEntries(int keyLen) { return int(kPageSize - kInteriorHeader) / (keyLen + 8); }
// Bits of the duplicate and trailing counts: enough to hold the key length.
int countBits(int keyLen);
// Bytes per leaf entry for record numbers up to maxRecno.
int entryWidth(uint32_t maxRecno, int bits);
int trailingPad(const uint8_t* key, int len, uint8_t pad);

inline int sharedPrefix(const uint8_t* a, const uint8_t* b, int len)
{
    int i = 0;
    for (; i + 8 <= len; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return i + __builtin_ctzll(x ^ y) / 8;  // little-endian: first differing byte
    }
    while (i < len && a[i] == b[i]) ++i;
    return i;
}

// Leading bytes a leaf entry takes from the previous key. Limited by both trailing counts,
// which every reader accepts.
inline int dupCount(const uint8_t* prev, int prevTrail, const uint8_t* key, int trail, int len)
{
    int limit = len - (prevTrail > trail ? prevTrail : trail);
    return sharedPrefix(prev, key, limit);
}

// One page decoded: full keys (with their pad bytes), record numbers and, in interior pages,
// child pages.
struct Node {
    uint32_t page = 0;
    uint16_t attr = 0;
    uint32_t left = kNoPage;
    uint32_t right = kNoPage;
    int keyLen = 0;
    uint8_t pad = ' ';
    std::vector<uint8_t> keys;
    std::vector<uint32_t> recnos;
    std::vector<uint32_t> children;
    int storedFree = 0;    // leaves read from disk: the header's free-space field
    int actualFree = 0;    // and the gap the entries really leave
    bool dirty = false;
    bool freed = false;
    uint32_t charged = 0;  // bytes counted against the engine's cache limit
    uint64_t used = 0;     // operation that last read it, for eviction

    bool leaf() const { return attr & kAttrLeaf; }
    bool root() const { return attr & kAttrRoot; }
    int count() const { return int(recnos.size()); }
    const uint8_t* key(int i) const { return keys.data() + size_t(i) * size_t(keyLen); }
    const uint8_t* lastKey() const { return key(count() - 1); }
    uint32_t lastRecno() const { return recnos.back(); }

    void insert(int i, const uint8_t* k, uint32_t recno, uint32_t child);
    void erase(int i);
    void moveTail(int from, Node& to);
    void append(const Node& other);
    void clear();
};

// memcmp for keys of a few bytes, inline: a binary search makes a handful of these per page,
// where a library call costs more than the comparison.
inline int compareKeys(const uint8_t* a, const uint8_t* b, size_t len)
{
    for (; len >= 8; len -= 8, a += 8, b += 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;  // little-endian loads
    }
    for (; len > 0; --len, ++a, ++b)
        if (*a != *b) return *a < *b ? -1 : 1;
    return 0;
}

// Compares entry i of n with (key, recno): the key bytes, then the record number.
inline int compareEntry(const Node& n, int i, const uint8_t* key, uint32_t recno)
{
    int c = compareKeys(n.key(i), key, size_t(n.keyLen));
    if (c) return c;
    uint32_t r = n.recnos[size_t(i)];
    return r < recno ? -1 : r > recno ? 1 : 0;
}

// A page on the free list holds the link to the next one and zeros; a tree page never does
// (its sibling links alone are not zero).
inline bool freePageContent(const uint8_t* raw)
{
    for (uint32_t i = 4; i < kPageSize; ++i)
        if (raw[i]) return false;
    return true;
}

// Fills `node` (whose keyLen and pad are set) from a raw page; returns what is wrong with
// the page, or an empty string.
std::string decodePage(const uint8_t* raw, Node& node);
// Searches a leaf in its stored form, without decoding it, for the first entry whose leading
// `len` bytes are not below `value`: its position (count when every entry is below), and at
// that position its full key (keyLen bytes, into `key`) and record number. Returns what is
// wrong with the page (the checks that keep the search inside the page), or null.
const char* searchLeaf(const uint8_t* raw, int keyLen, uint8_t pad, const uint8_t* value, int len, uint8_t* key,
                       int& pos, uint32_t& recno);
// Bytes a leaf holding entries [from, to) of n needs.
int leafBytes(const Node& n, int from, int to);
// The leaf or interior page; a leaf must fit.
void encodePage(const Node& n, uint8_t* raw);

struct LeafEntry {
    const uint8_t* key;
    uint32_t recno;
    uint8_t dup;
    uint8_t trail;
};
// Leaf page from entries whose counts are computed (dup 0 for the first).
void encodeLeaf(uint8_t* raw, int keyLen, uint16_t attr, uint32_t left, uint32_t right,
                const LeafEntry* entries, int count);

} // namespace xbase::cdx
