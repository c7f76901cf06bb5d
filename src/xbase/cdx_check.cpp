// Validation walk used by the repair tool: everything a reader relies on, page by page.

#include "xbase/cdx_impl.h"
#include "xbase/error.h"

#include <functional>
#include <unordered_set>

namespace xbase {

using namespace cdx;

namespace {

// Caps the report: once this many faults are stored, fault() drops the rest, so a badly broken
// tree still gives a list of bounded length.
constexpr size_t kMaxFaults = 100;
// Bounds the recursion of visit, so a long chain of interior pages cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Checks a decoded leaf's header bytes 14 to 23. The three widths at bytes 20 to 22 must fill the
// entry width exactly (e.g. 24 + 4 + 4 = 8 × 4), and the masks must be all-ones of those widths. A
// width of 4 holds counts up to 15, so keyLen may be at most 15. Returns an empty string when all
// hold.
std::string leafHeaderFault(const uint8_t* raw, const Node& n)
{
    const int r = raw[20], bd = raw[21], bt = raw[22], w = raw[23];
    const uint32_t recMask = get32(raw + 14);
    if (bd != bt || r + bd + bt != 8 * w) return "anchos de entrada incoherentes";
    // The r >= 32 branch avoids shifting 1u by 32, which is undefined.
    if (recMask != (r >= 32 ? 0xFFFFFFFFu : (1u << r) - 1) || raw[18] != (1u << bd) - 1 || raw[19] != (1u << bt) - 1)
        return "máscaras de la hoja incorrectas";
    if ((1 << bd) - 1 < n.keyLen) return "contadores demasiado estrechos para la clave";
    if (n.storedFree != n.actualFree)
        return "espacio libre " + std::to_string(n.storedFree) + " en vez de " + std::to_string(n.actualFree);
    return {};
}

} // namespace

// Walks the tree depth-first from its root and reports faults instead of throwing. Leaves are met
// left to right, so the order of keys is checked across page boundaries. When `pages` is given, it
// collects every page reached.
CheckReport CdxFile::Impl::checkTree(const CdxTree& t, const std::string& label, std::vector<uint32_t>* pages)
{
    CheckReport rep;
    auto fault = [&](uint32_t page, const std::string& what) {
        if (rep.faults.size() < kMaxFaults) rep.faults.push_back(label + ", página " + hexOffset(page) + ": " + what);
    };
    struct Link { uint32_t page, left, right; };
    // Pages of each depth in the order the walk reached them; after the walk, each page's left and
    // right links must name its neighbours here.
    std::vector<std::vector<Link>> levels;
    // A page reached twice (a shared child or a cycle) is reported and not walked again.
    std::unordered_set<uint32_t> seen;
    int leafDepth = -1;
    std::string prevKey;
    uint32_t prevRec = 0;
    bool havePrev = false;

    struct Last { std::string key; uint32_t recno = 0; bool ok = false; };
    // Returns the last key and record number of the subtree. ok is false when the page was
    // rejected or is an empty leaf, and the parent then skips its comparison.
    std::function<Last(uint32_t, int)> visit = [&](uint32_t page, int depth) -> Last {
        if (depth > kMaxDepth) {
            fault(page, "árbol demasiado profundo");
            return {};
        }
        // The page must be page-aligned, past the file header and wholly inside fileSize.
        if (page % kPageSize || page < kHeaderSize || uint64_t(page) + kPageSize > fileSize) {
            fault(page, "fuera del archivo");
            return {};
        }
        if (!seen.insert(page).second) {
            fault(page, "enlazada más de una vez");
            return {};
        }
        if (pages) pages->push_back(page);
        uint8_t raw[kPageSize];
        readAt(raw, kPageSize, page);
        Node n;
        n.keyLen = t.keyLen;
        n.pad = t.pad;
        std::string err = decodePage(raw, n);
        if (!err.empty()) {
            fault(page, err);
            return {};
        }
        if (n.root() != (depth == 0)) fault(page, "marca de raíz incorrecta");
        if (levels.size() <= size_t(depth)) levels.resize(size_t(depth) + 1);
        levels[size_t(depth)].push_back({page, n.left, n.right});

        if (n.leaf()) {
            // The first leaf reached fixes the depth that every later leaf must share.
            if (leafDepth < 0) leafDepth = depth;
            else if (leafDepth != depth) fault(page, "hoja a distinta profundidad que las demás");
            std::string hf = leafHeaderFault(raw, n);
            if (!hf.empty()) fault(page, hf);
            // Only a root leaf, that is an empty tag, may hold no entries.
            if (n.count() == 0 && depth > 0) fault(page, "hoja vacía");
            for (int i = 0; i < n.count(); ++i) {
                std::string_view k(reinterpret_cast<const char*>(n.key(i)), size_t(t.keyLen));
                uint32_t rec = n.recnos[size_t(i)];
                if (rec == 0) fault(page, "número de registro 0");
                if (havePrev) {
                    int c = k.compare(prevKey);
                    // Entries order by key bytes, then by record number; an equal key with a
                    // record number that does not rise is out of order.
                    if (c < 0 || (c == 0 && rec <= prevRec)) fault(page, "claves fuera de orden");
                    else if (c == 0 && t.unique) fault(page, "clave repetida en una etiqueta única");
                }
                prevKey.assign(k);
                prevRec = rec;
                havePrev = true;
            }
            rep.keys += uint64_t(n.count());
            // An empty leaf returns ok false, so its parent does not compare its entry against it.
            if (n.count() == 0) return {};
            return {std::string(reinterpret_cast<const char*>(n.lastKey()), size_t(t.keyLen)), n.lastRecno(), true};
        }
        // An interior page at or below the leaves' depth makes the tree uneven.
        if (leafDepth >= 0 && depth >= leafDepth) fault(page, "página interior a la altura de las hojas");
        if (n.count() == 0) {
            fault(page, "página interior vacía");
            return {};
        }
        for (int i = 0; i < n.count(); ++i) {
            Last c = visit(n.children[size_t(i)], depth + 1);
            std::string_view k(reinterpret_cast<const char*>(n.key(i)), size_t(t.keyLen));
            // Each interior entry must carry exactly its child's last key and record number.
            if (c.ok && (c.key != k || c.recno != n.recnos[size_t(i)]))
                fault(page, "la entrada " + std::to_string(i) + " no lleva la última clave de su página hija");
        }
        return {std::string(reinterpret_cast<const char*>(n.lastKey()), size_t(t.keyLen)), n.lastRecno(), true};
    };
    visit(t.root, 0);

    for (auto& level : levels) {
        for (size_t j = 0; j < level.size(); ++j) {
            uint32_t left = j ? level[j - 1].page : kNoPage;
            uint32_t right = j + 1 < level.size() ? level[j + 1].page : kNoPage;
            if (level[j].left != left || level[j].right != right) fault(level[j].page, "enlaces con las páginas vecinas incorrectos");
        }
    }
    return rep;
}

CheckReport CdxFile::check(int tag)
{
    // A read scope: the walk takes the lock for reading and writes nothing.
    CdxScope s(*d_, false);
    CdxTree& t = d_->tree(tag);
    return d_->checkTree(t, "etiqueta " + d_->defs[size_t(tag)].name, nullptr);
}

// Checks the directory and every tag, then the free list. Pages are counted as used across all
// trees, with each tag's header taking two pages.
std::vector<std::string> CdxFile::checkFile()
{
    Impl& d = *d_;
    CdxScope s(d, false);
    std::vector<std::string> faults;
    std::vector<uint32_t> used;
    auto add = [&](const CheckReport& r) { faults.insert(faults.end(), r.faults.begin(), r.faults.end()); };
    add(d.checkTree(d.dir, "directorio", &used));
    for (size_t i = 0; i < d.trees.size(); ++i) {
        used.push_back(d.trees[i].header);
        used.push_back(d.trees[i].header + kPageSize);
        add(d.checkTree(d.trees[i], "etiqueta " + d.defs[i].name, &used));
    }
    std::unordered_set<uint32_t> inUse(used.begin(), used.end());
    // A page found twice in `used` sits in two trees, or twice in one tree.
    if (inUse.size() != used.size()) faults.emplace_back("hay páginas compartidas por dos árboles");
    std::unordered_set<uint32_t> freeSeen;
    // Follows the free list until 0 or kNoPage, stopping at the first fault.
    for (uint32_t p = d.freeHead; p != 0 && p != kNoPage;) {
        if (p % kPageSize || p < kHeaderSize || uint64_t(p) + kPageSize > d.fileSize) {
            faults.push_back("lista de páginas libres: " + hexOffset(p) + " fuera del archivo");
            break;
        }
        if (inUse.count(p)) {
            faults.push_back("lista de páginas libres: " + hexOffset(p) + " está en uso");
            break;
        }
        if (!freeSeen.insert(p).second) {
            faults.push_back("lista de páginas libres en bucle en " + hexOffset(p));
            break;
        }
        uint8_t raw[kPageSize];
        d.readAt(raw, kPageSize, p);
        if (!freePageContent(raw)) {
            faults.push_back("lista de páginas libres: " + hexOffset(p) + " no está vacía");
            break;
        }
        // The next free page's offset is held in the page's first four bytes.
        p = get32(raw);
    }
    return faults;
}

} // namespace xbase
