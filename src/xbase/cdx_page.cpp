#include "xbase/cdx_page.h"

#include <algorithm>
#include <stdexcept>

namespace xbase::cdx {

int countBits(int keyLen)
{
    int b = 0;
    while (keyLen >> b) ++b;
    return b;
}

int entryWidth(uint32_t maxRecno, int bits)
{
    int w = 3;
    while (w < 8) {
        int r = 8 * w - 2 * bits;
        if (r >= 32 || (uint64_t(maxRecno) >> r) == 0) break;
        ++w;
    }
    return w;
}

int trailingPad(const uint8_t* key, int len, uint8_t pad)
{
    int t = 0;
    while (t < len && key[len - 1 - t] == pad) ++t;
    return t;
}

void Node::insert(int i, const uint8_t* k, uint32_t recno, uint32_t child)
{
    keys.insert(keys.begin() + std::ptrdiff_t(i) * keyLen, k, k + keyLen);
    recnos.insert(recnos.begin() + i, recno);
    if (!leaf()) children.insert(children.begin() + i, child);
}

void Node::erase(int i)
{
    keys.erase(keys.begin() + std::ptrdiff_t(i) * keyLen, keys.begin() + std::ptrdiff_t(i + 1) * keyLen);
    recnos.erase(recnos.begin() + i);
    if (!leaf()) children.erase(children.begin() + i);
}

void Node::moveTail(int from, Node& to)
{
    to.keys.assign(keys.begin() + std::ptrdiff_t(from) * keyLen, keys.end());
    to.recnos.assign(recnos.begin() + from, recnos.end());
    keys.resize(size_t(from) * size_t(keyLen));
    recnos.resize(size_t(from));
    if (!leaf()) {
        to.children.assign(children.begin() + from, children.end());
        children.resize(size_t(from));
    }
}

void Node::append(const Node& other)
{
    keys.insert(keys.end(), other.keys.begin(), other.keys.end());
    recnos.insert(recnos.end(), other.recnos.begin(), other.recnos.end());
    children.insert(children.end(), other.children.begin(), other.children.end());
}

void Node::clear()
{
    keys.clear();
    recnos.clear();
    children.clear();
}

// Key pieces are a few bytes long: a call to memcpy, or the string instruction the compiler
// inlines for it, costs more than the copy. Words of 8 bytes, then what is left.
static inline void copyShort(uint8_t* to, const uint8_t* from, int n)
{
    for (; n >= 8; n -= 8, to += 8, from += 8) std::memcpy(to, from, 8);
    if (n >= 4) {
        std::memcpy(to, from, 4);
        to += 4, from += 4, n -= 4;
    }
    if (n >= 2) {
        std::memcpy(to, from, 2);
        to += 2, from += 2, n -= 2;
    }
    if (n) *to = *from;
}

namespace {

// A leaf's entries read in order, each giving its record number and the bytes of its key it
// takes from the previous key, stores, and leaves to the pad. The checks keep every read
// inside the page.
class LeafEntries {
public:
    LeafEntries(const uint8_t* raw, int keyLen)
        : raw_(raw), kl_(keyLen), count_(get16(raw + 2)), r_(raw[20]), bd_(raw[21]), bt_(raw[22]), w_(raw[23])
    {
        recMask_ = r_ >= 32 ? 0xFFFFFFFFull : (1ull << r_) - 1;
        dupMask_ = (1ull << (bd_ & 63)) - 1;
        trailMask_ = (1ull << (bt_ & 63)) - 1;
        entryMask_ = w_ >= 8 ? ~0ull : (1ull << (8 * w_)) - 1;
        entriesEnd_ = kLeafHeader + count_ * w_;
        e_ = raw + kLeafHeader;
    }
    // Null, or what is wrong with the header.
    const char* check() const
    {
        if (w_ < 1 || w_ > 8 || r_ > 32 || bd_ > 8 || bt_ > 8 || r_ + bd_ + bt_ > 8 * w_) return "cabecera de hoja no válida";
        if (entriesEnd_ > int(kPageSize)) return "número de claves imposible";
        return nullptr;
    }
    int count() const { return count_; }
    // The next entry (the first one first): writes its key into `key`, the first `dup` bytes
    // from `prev` (null: `key` holds the previous key already).
    [[gnu::always_inline]] const char* next(const uint8_t* prev, uint8_t* key, uint8_t pad, uint32_t& recno, int& dup)
    {
        uint64_t v = 0;
        if (e_ <= raw_ + kPageSize - 8) {
            std::memcpy(&v, e_, 8);  // entries are little-endian, as is every machine we build for
            v &= entryMask_;
        } else {
            for (int b = w_ - 1; b >= 0; --b) v = v << 8 | e_[b];
        }
        dup = e_ == raw_ + kLeafHeader ? 0 : int((v >> r_) & dupMask_);
        e_ += w_;
        const int t = int((v >> (r_ + bd_)) & trailMask_);
        const int fresh = kl_ - dup - t;
        if (fresh < 0) return "contadores de clave imposibles";
        pos_ -= fresh;
        if (pos_ < entriesEnd_) return "claves solapadas con las entradas";
        if (prev && dup) copyShort(key, prev, dup);
        copyShort(key + dup, raw_ + pos_, fresh);
        for (int j = kl_ - t; j < kl_; ++j) key[j] = pad;
        recno = uint32_t(v & recMask_);
        return nullptr;
    }
    // The gap the entries read so far leave between themselves and their keys.
    int gap() const { return pos_ - entriesEnd_; }

private:
    const uint8_t* raw_;
    int kl_, count_;
    int r_, bd_, bt_, w_;
    uint64_t recMask_, dupMask_, trailMask_, entryMask_;
    int entriesEnd_;
    const uint8_t* e_;
    int pos_ = int(kPageSize);
};

} // namespace

static std::string decodeLeaf(const uint8_t* raw, Node& n)
{
    const int kl = n.keyLen;
    LeafEntries entries(raw, kl);
    if (const char* err = entries.check()) return err;
    const int count = entries.count();
    n.keys.resize(size_t(count) * size_t(kl));
    n.recnos.resize(size_t(count));
    n.storedFree = get16(raw + 12);
    uint8_t* prev = nullptr;
    uint32_t* recnos = n.recnos.data();
    for (int i = 0; i < count; ++i) {
        uint8_t* k = n.keys.data() + size_t(i) * size_t(kl);
        int d = 0;
        if (const char* err = entries.next(prev, k, n.pad, recnos[i], d)) return err;
        // Walks rely on the order: with it, following sibling links can never come back to
        // a page already passed. The first d bytes are the previous key's own.
        if (prev) {
            int j = d;
            while (j < kl && prev[j] == k[j]) ++j;
            if (j < kl ? prev[j] > k[j] : recnos[i - 1] > recnos[i]) return "claves fuera de orden";
        }
        prev = k;
    }
    n.actualFree = entries.gap();
    return {};
}

const char* searchLeaf(const uint8_t* raw, int keyLen, uint8_t pad, const uint8_t* value, int len, uint8_t* key,
                       int& at, uint32_t& recno)
{
    LeafEntries entries(raw, keyLen);
    if (const char* err = entries.check()) return err;
    // `match`: leading bytes the key in `key` shares with the value. A key that keeps more of
    // the previous one than that is below the value as well, with nothing to compare.
    int match = 0;
    for (int i = 0; i < entries.count(); ++i) {
        uint32_t r = 0;
        int d = 0;
        if (const char* err = entries.next(nullptr, key, pad, r, d)) return err;
        if (i > 0 && d > match) continue;
        int j = std::min(d, match);
        while (j < len && key[j] == value[j]) ++j;
        if (j == len || key[j] > value[j]) {
            at = i;
            recno = r;
            return nullptr;
        }
        match = j;
    }
    at = entries.count();
    return nullptr;
}

std::string decodePage(const uint8_t* raw, Node& n)
{
    n.attr = get16(raw);
    n.left = get32(raw + 4);
    n.right = get32(raw + 8);
    n.clear();
    if (n.attr > 3) return "atributos de página no válidos";
    if (n.leaf()) return decodeLeaf(raw, n);
    const int kl = n.keyLen;
    const int count = get16(raw + 2);
    if (count > maxInteriorEntries(kl)) return "número de claves imposible";
    n.keys.resize(size_t(count) * size_t(kl));
    n.recnos.resize(size_t(count));
    n.children.resize(size_t(count));
    const uint8_t* e = raw + kInteriorHeader;
    for (int i = 0; i < count; ++i, e += kl + 8) {
        std::memcpy(n.keys.data() + size_t(i) * size_t(kl), e, size_t(kl));
        n.recnos[size_t(i)] = get32be(e + kl);
        n.children[size_t(i)] = get32be(e + kl + 4);
    }
    return {};
}

int leafBytes(const Node& n, int from, int to)
{
    const int kl = n.keyLen;
    uint32_t maxRec = 0;
    int bytes = 0, prevTrail = 0;
    for (int i = from; i < to; ++i) {
        const uint8_t* k = n.key(i);
        int t = trailingPad(k, kl, n.pad);
        int d = i == from ? 0 : dupCount(n.key(i - 1), prevTrail, k, t, kl);
        bytes += kl - d - t;
        prevTrail = t;
        maxRec = std::max(maxRec, n.recnos[size_t(i)]);
    }
    return kLeafHeader + (to - from) * entryWidth(maxRec, countBits(kl)) + bytes;
}

void encodeLeaf(uint8_t* raw, int keyLen, uint16_t attr, uint32_t left, uint32_t right,
                const LeafEntry* entries, int count)
{
    std::memset(raw, 0, kPageSize);
    uint32_t maxRec = 0;
    for (int i = 0; i < count; ++i) maxRec = std::max(maxRec, entries[i].recno);
    const int b = countBits(keyLen);
    const int w = entryWidth(maxRec, b);
    const int r = 8 * w - 2 * b;
    put16(raw, attr);
    put16(raw + 2, uint32_t(count));
    put32(raw + 4, left);
    put32(raw + 8, right);
    int pos = int(kPageSize);
    uint8_t* e = raw + kLeafHeader;
    for (int i = 0; i < count; ++i, e += w) {
        const LeafEntry& en = entries[i];
        int fresh = keyLen - en.dup - en.trail;
        pos -= fresh;
        std::memcpy(raw + pos, en.key + en.dup, size_t(fresh));
        uint64_t v = uint64_t(en.recno) | uint64_t(en.dup) << r | uint64_t(en.trail) << (r + b);
        for (int k = 0; k < w; ++k) e[k] = uint8_t(v >> (8 * k));
    }
    put16(raw + 12, uint32_t(pos - (kLeafHeader + count * w)));
    put32(raw + 14, r >= 32 ? 0xFFFFFFFFu : (1u << r) - 1);
    raw[18] = raw[19] = uint8_t((1u << b) - 1);
    raw[20] = uint8_t(r);
    raw[21] = raw[22] = uint8_t(b);
    raw[23] = uint8_t(w);
}

void encodePage(const Node& n, uint8_t* raw)
{
    const int kl = n.keyLen;
    if (n.leaf()) {
        // At most one entry per byte of the page: no allocation for each page written.
        if (n.count() > int(kPageSize)) throw std::logic_error("index leaf overflow");
        LeafEntry es[kPageSize];
        int prevTrail = 0;
        for (int i = 0; i < n.count(); ++i) {
            const uint8_t* k = n.key(i);
            int t = trailingPad(k, kl, n.pad);
            int d = i == 0 ? 0 : dupCount(n.key(i - 1), prevTrail, k, t, kl);
            es[size_t(i)] = {k, n.recnos[size_t(i)], uint8_t(d), uint8_t(t)};
            prevTrail = t;
        }
        encodeLeaf(raw, kl, n.attr, n.left, n.right, es, n.count());
        return;
    }
    std::memset(raw, 0, kPageSize);
    put16(raw, n.attr);
    put16(raw + 2, uint32_t(n.count()));
    put32(raw + 4, n.left);
    put32(raw + 8, n.right);
    uint8_t* e = raw + kInteriorHeader;
    for (int i = 0; i < n.count(); ++i, e += kl + 8) {
        std::memcpy(e, n.key(i), size_t(kl));
        put32be(e + kl, n.recnos[size_t(i)]);
        put32be(e + kl + 4, n.children[size_t(i)]);
    }
}

} // namespace xbase::cdx
