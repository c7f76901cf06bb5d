// Building a tag in one pass: sort the entries, pack the leaves bottom-up, then the interior
// levels, and write the pages in as few writes as possible.

#include "xbase/cdx_impl.h"
#include "xbase/error.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

namespace xbase {

using namespace cdx;

namespace {

struct Item {
    uint64_t prefix;  // 8 key bytes from the current depth, big-endian, so integers compare like keys
    uint32_t idx;
    uint32_t recno;
};

uint64_t prefixAt(const uint8_t* key, int keyLen, int offset)
{
    uint64_t v = 0;
    int n = std::min(8, keyLen - offset);
    for (int i = 0; i < n; ++i) v = v << 8 | key[offset + i];
    return n == 8 ? v : v << (8 * (8 - n));
}

// Stable LSD radix sort on the prefixes, skipping the bytes that are the same in every item
// (the century of a date, the blanks of short names).
void radixByPrefix(Item* a, Item* tmp, size_t n)
{
    std::vector<size_t> counts(8 * 256, 0);
    for (size_t i = 0; i < n; ++i) {
        uint64_t v = a[i].prefix;
        for (int b = 0; b < 8; ++b) ++counts[size_t(b) * 256 + ((v >> (8 * b)) & 0xFF)];
    }
    Item* src = a;
    Item* dst = tmp;
    for (int b = 0; b < 8; ++b) {
        size_t* c = counts.data() + size_t(b) * 256;
        if (c[(src[0].prefix >> (8 * b)) & 0xFF] == n) continue;
        size_t sum = 0;
        for (int k = 0; k < 256; ++k) {
            size_t x = c[k];
            c[k] = sum;
            sum += x;
        }
        for (size_t i = 0; i < n; ++i) dst[c[(src[i].prefix >> (8 * b)) & 0xFF]++] = src[i];
        std::swap(src, dst);
    }
    if (src != a) std::copy(src, src + n, a);
}

void sortGroups(Item* a, Item* tmp, size_t n, const uint8_t* keys, int keyLen, int rest);

// Sorts by the key bytes from `offset` on, then the record number. Each level sorts on the 8
// bytes held in the items, and goes into the keys only for items equal in those.
void sortRange(Item* a, Item* tmp, size_t n, const uint8_t* keys, int keyLen, int offset)
{
    if (n < 2) return;
    auto keyOf = [&](const Item& x) { return keys + size_t(x.idx) * size_t(keyLen); };
    if (offset > 0) {
        // The keys are reached in sorted order, that is at random: ask for them ahead.
        for (size_t i = 0; i < n; ++i) {
            if (i + 16 < n) __builtin_prefetch(keyOf(a[i + 16]) + offset);
            a[i].prefix = prefixAt(keyOf(a[i]), keyLen, offset);
        }
    }
    const int rest = offset + 8;
    if (n <= 2048) {
        std::sort(a, a + n, [&](const Item& x, const Item& y) {
            if (x.prefix != y.prefix) return x.prefix < y.prefix;
            if (rest < keyLen) {
                int c = std::memcmp(keyOf(x) + rest, keyOf(y) + rest, size_t(keyLen - rest));
                if (c) return c < 0;
            }
            return x.recno < y.recno;
        });
        return;
    }
    radixByPrefix(a, tmp, n);
    sortGroups(a, tmp, n, keys, keyLen, rest);
}

// Sorts further each run of items equal in their prefix (the items are in prefix order), by
// the key bytes from `rest` on, then the record number.
void sortGroups(Item* a, Item* tmp, size_t n, const uint8_t* keys, int keyLen, int rest)
{
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && a[j].prefix == a[i].prefix) ++j;
        if (j - i > 1) {
            if (rest < keyLen) {
                sortRange(a + i, tmp + i, j - i, keys, keyLen, rest);
            } else {
                auto byRecno = [](const Item& x, const Item& y) { return x.recno < y.recno; };
                if (!std::is_sorted(a + i, a + j, byRecno)) std::sort(a + i, a + j, byRecno);
            }
        }
        i = j;
    }
}

// The whole sort of a build. A large one sorts the first 8 bytes in one pass, then the runs
// of equal first bytes on several processors, each its own share of runs (the runs are apart
// in memory, and the work on them is most of a sort's).
void sortAll(Item* a, Item* tmp, size_t n, const uint8_t* keys, int keyLen)
{
    const unsigned cores = std::min(4u, std::thread::hardware_concurrency());
    if (n < (size_t(1) << 16) || cores < 2) {
        sortRange(a, tmp, n, keys, keyLen, 0);
        return;
    }
    radixByPrefix(a, tmp, n);
    std::vector<size_t> cuts{0};
    for (unsigned c = 1; c < cores; ++c) {
        size_t at = std::max(cuts.back(), n * c / cores);
        while (at < n && at > 0 && a[at].prefix == a[at - 1].prefix) ++at;
        cuts.push_back(at);
    }
    cuts.push_back(n);
    std::vector<std::thread> helpers;
    for (size_t c = 1; c + 1 < cuts.size(); ++c) {
        if (cuts[c + 1] == cuts[c]) continue;
        Item* from = a + cuts[c];
        Item* spare = tmp + cuts[c];
        const size_t count = cuts[c + 1] - cuts[c];
        try {
            helpers.emplace_back(sortGroups, from, spare, count, keys, keyLen, 8);
        } catch (const std::system_error&) {
            sortGroups(from, spare, count, keys, keyLen, 8);  // no thread to be had: here, then
        }
    }
    sortGroups(a, tmp, cuts[1], keys, keyLen, 8);
    for (std::thread& t : helpers) t.join();
}

struct Upper {
    const uint8_t* key;
    uint32_t recno;
    uint32_t page;  // page number within the build until the real offsets are known
};

} // namespace

std::vector<uint32_t> CdxFile::Impl::allocPages(size_t count, std::vector<uint32_t>& reuse)
{
    std::vector<uint32_t> out;
    out.reserve(count);
    size_t r = std::min(count, reuse.size());
    out.assign(reuse.begin(), reuse.begin() + std::ptrdiff_t(r));
    reuse.erase(reuse.begin(), reuse.begin() + std::ptrdiff_t(r));
    while (out.size() < count && freeHead != 0 && freeHead != kNoPage) out.push_back(allocPage());
    if (out.size() < count) {
        uint64_t base = (fileSize + kPageSize - 1) / kPageSize * kPageSize;
        uint64_t rest = count - out.size();
        if (base + rest * kPageSize > 0xFFFFFE00ull) throw Error("El índice " + path + " ha alcanzado el tamaño máximo.", path);
        for (uint64_t i = 0; i < rest; ++i) out.push_back(uint32_t(base + i * kPageSize));
        fileSize = base + rest * kPageSize;
    }
    return out;
}

uint32_t CdxFile::Impl::build(const CdxTree& t, KeyList& list, std::vector<uint32_t>& reuse)
{
    const int kl = t.keyLen;
    const size_t n = list.size();
    const uint8_t* keys = n ? reinterpret_cast<const uint8_t*>(list.key(0).data()) : nullptr;

    BigArray<Item> items(n);
    for (size_t i = 0; i < n; ++i) items[i] = {prefixAt(keys + i * size_t(kl), kl, 0), uint32_t(i), list.recno(i)};
    {
        BigArray<Item> tmp(n);
        sortAll(items.data(), tmp.data(), n, keys, kl);
    }

    // Room for the worst case, so that the buffer is never copied; untouched room costs nothing,
    // and the pages come zeroed.
    BigArray<uint8_t> buf;
    buf.reserve((n * size_t(kl + 8) / (kPageSize - kLeafHeader) + 2) * kPageSize * 2);
    uint32_t pages = 0;
    auto newPage = [&]() {
        buf.resize(size_t(pages + 1) * kPageSize);
        return buf.data() + size_t(pages++) * kPageSize;
    };

    // Leaves, each filled as far as it goes; sibling links hold build page numbers for now.
    std::vector<Upper> ups;
    std::vector<LeafEntry> pend;
    pend.reserve(kPageSize);
    const int bits = countBits(kl);
    int bytes = 0;
    uint32_t maxRec = 0;
    const uint8_t* kept = nullptr;
    auto emitLeaf = [&]() {
        uint32_t v = pages;
        encodeLeaf(newPage(), kl, kAttrLeaf, v ? v - 1 : kNoPage, v + 1, pend.data(), int(pend.size()));
        if (!pend.empty()) ups.push_back({pend.back().key, pend.back().recno, v});
        pend.clear();
        bytes = 0;
        maxRec = 0;
    };
    for (size_t i = 0; i < n; ++i) {
        const Item& it = items[i];
        if (i + 16 < n) __builtin_prefetch(keys + size_t(items[i + 16].idx) * size_t(kl));
        const uint8_t* k = keys + size_t(it.idx) * size_t(kl);
        if (t.unique && kept && std::memcmp(kept, k, size_t(kl)) == 0) continue;
        kept = k;
        int trail = trailingPad(k, kl, t.pad);
        int dup = pend.empty() ? 0 : dupCount(pend.back().key, pend.back().trail, k, trail, kl);
        uint32_t mr = std::max(maxRec, it.recno);
        if (!pend.empty() &&
            kLeafHeader + int(pend.size() + 1) * entryWidth(mr, bits) + bytes + (kl - dup - trail) > int(kPageSize)) {
            emitLeaf();
            dup = 0;
            mr = it.recno;
        }
        pend.push_back({k, it.recno, uint8_t(dup), uint8_t(trail)});
        bytes += kl - dup - trail;
        maxRec = mr;
    }
    if (!pend.empty() || pages == 0) emitLeaf();
    const uint32_t leaves = pages;
    put32(buf.data() + size_t(leaves - 1) * kPageSize + 8, kNoPage);
    if (leaves == 1) put16(buf.data(), kAttrRoot | kAttrLeaf);
    uint32_t root = 0;

    // Interior levels, entries spread evenly over as few pages as hold them.
    const size_t maxI = size_t(maxInteriorEntries(kl));
    while (ups.size() > 1) {
        const size_t m = (ups.size() + maxI - 1) / maxI;
        std::vector<Upper> next;
        next.reserve(m);
        for (size_t j = 0; j < m; ++j) {
            size_t from = ups.size() * j / m, to = ups.size() * (j + 1) / m;
            uint32_t v = pages;
            uint8_t* raw = newPage();
            put16(raw, m == 1 ? kAttrRoot : 0);
            put16(raw + 2, uint32_t(to - from));
            put32(raw + 4, j ? v - 1 : kNoPage);
            put32(raw + 8, j + 1 < m ? v + 1 : kNoPage);
            uint8_t* e = raw + kInteriorHeader;
            for (size_t i = from; i < to; ++i, e += kl + 8) {
                std::memcpy(e, ups[i].key, size_t(kl));
                put32be(e + kl, ups[i].recno);
                put32be(e + kl + 4, ups[i].page);
            }
            next.push_back({ups[to - 1].key, ups[to - 1].recno, v});
        }
        ups.swap(next);
    }
    root = ups.empty() ? 0 : ups.front().page;

    std::vector<uint32_t> real = allocPages(pages, reuse);
    // Off the free list on disk before they are written as tree pages.
    writeFreeHead();
    for (uint32_t v = 0; v < pages; ++v) {
        uint8_t* raw = buf.data() + size_t(v) * kPageSize;
        for (int at : {4, 8}) {
            uint32_t s = get32(raw + at);
            if (s != kNoPage) put32(raw + at, real[s]);
        }
        if (!(get16(raw) & kAttrLeaf)) {
            int count = get16(raw + 2);
            uint8_t* e = raw + kInteriorHeader + kl + 4;
            for (int i = 0; i < count; ++i, e += kl + 8) put32be(e, real[get32be(e)]);
        }
    }
    for (uint32_t v = 0; v < pages;) {
        uint32_t w = v + 1;
        while (w < pages && real[w] == real[w - 1] + kPageSize) ++w;
        writeAt(buf.data() + size_t(v) * kPageSize, size_t(w - v) * kPageSize, real[v]);
        v = w;
    }
    return real[root];
}

} // namespace xbase
