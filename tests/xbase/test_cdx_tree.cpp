// The tag B-tree under inserts, removes, bulk builds and navigation, compared with a plain
// sorted model of the same entries.

#include "xbase/cdx.h"
#include "xbase/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

using namespace xbase;
namespace fs = std::filesystem;

namespace {

TagDef tagDef(const char* name, const char* expr, int keyLength, KeyType type = KeyType::Character)
{
    TagDef d;
    d.name = name;
    d.keyExpr = expr;
    d.keyLength = keyLength;
    d.type = type;
    return d;
}

using Entry = std::pair<std::string, uint32_t>;
using Model = std::set<Entry>;

class CdxTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/cdx_tree_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // Walks the tag both ways and checks it against the model and its own structure check.
    void expectSame(CdxFile& f, int tag, const Model& model)
    {
        std::vector<Entry> fwd, back;
        auto c = f.cursor(tag, false);
        for (bool ok = c.first(); ok; ok = c.next()) fwd.emplace_back(std::string(c.key()), c.recno());
        EXPECT_TRUE(c.eof());
        for (bool ok = c.last(); ok; ok = c.prev()) back.emplace_back(std::string(c.key()), c.recno());
        EXPECT_TRUE(c.bof());
        std::reverse(back.begin(), back.end());
        std::vector<Entry> want(model.begin(), model.end());
        EXPECT_EQ(fwd.size(), want.size());
        EXPECT_TRUE(fwd == want);
        EXPECT_TRUE(back == want);
        CheckReport rep = f.check(tag);
        EXPECT_EQ(rep.keys, want.size());
        for (const auto& fault : rep.faults) ADD_FAILURE() << fault;
        for (const auto& fault : f.checkFile()) ADD_FAILURE() << fault;
        EXPECT_EQ(f.keyCount(tag), want.size());
    }

    fs::path dir_;
};

std::string pad(std::string s, size_t len) { s.resize(len, ' '); return s; }

// Keys drawn from a small set, so that many records share a key and ties span leaves.
std::string randomKey(std::mt19937& rng, int keyLen, int distinct)
{
    int v = int(rng() % unsigned(distinct));
    std::string k = "2024" + std::to_string(1000 + v % 97) + "ZZAB" + std::to_string(100000 + v);
    if (v % 13 == 0) k = std::to_string(v);  // short keys: long trailing blanks
    return pad(k, size_t(keyLen));
}

} // namespace

TEST_F(CdxTree, RandomInsertsAndRemovesKeepOrder)
{
    struct Case { int keyLen; KeyType type; int distinct; bool shared; } cases[] = {
        {24, KeyType::Character, 400, false},
        {10, KeyType::Character, 50, true},
        {8, KeyType::Numeric, 3000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyLen);
        std::mt19937 rng(unsigned(c.keyLen));
        auto f = CdxFile::create(file("r.ind"), {.shared = c.shared});
        int tag = f->addTag(tagDef("K", "k", c.keyLen, c.type), KeyList(c.keyLen));
        auto makeKey = [&]() {
            if (c.type == KeyType::Numeric) return encodeNumericKey(double(int(rng() % unsigned(c.distinct)) - c.distinct / 2) / 4);
            return randomKey(rng, c.keyLen, c.distinct);
        };
        Model model;
        std::vector<Entry> live;
        uint32_t nextRec = 1;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 12000; ++i) {
                Entry e{makeKey(), nextRec++};
                // Record numbers past 65535 widen the entries of some leaves only.
                if (i % 500 == 0) e.second += 70000;
                ASSERT_TRUE(f->insertKey(tag, e.first, e.second));
                model.insert(e);
                live.push_back(e);
            }
            std::shuffle(live.begin(), live.end(), rng);
            for (int i = 0; i < 8000; ++i) {
                ASSERT_TRUE(f->removeKey(tag, live.back().first, live.back().second));
                model.erase(live.back());
                live.pop_back();
            }
            EXPECT_FALSE(f->removeKey(tag, makeKey(), 999999));
            EXPECT_FALSE(f->insertKey(tag, live.front().first, live.front().second));
            expectSame(*f, tag, model);
        }
        // Reopened, the file holds the same.
        f.reset();
        f = CdxFile::open(file("r.ind"), {.shared = c.shared});
        f->setKeyType(0, c.type);
        expectSame(*f, 0, model);
        // Emptied, then filled again: the freed pages are used before the file grows.
        for (const auto& e : model) ASSERT_TRUE(f->removeKey(0, e.first, e.second));
        expectSame(*f, 0, {});
        auto size = fs::file_size(file("r.ind"));
        for (const auto& e : model) ASSERT_TRUE(f->insertKey(0, e.first, e.second));
        EXPECT_LE(fs::file_size(file("r.ind")), size);
        expectSame(*f, 0, model);
    }
}

TEST_F(CdxTree, BulkBuildMatchesSortAndTakesUpdates)
{
    std::mt19937 rng(7);
    Model model;
    KeyList keys(24);
    std::vector<std::string> keyOf(1);
    // Enough keys for a build that sorts on several processors.
    for (uint32_t r = 1; r <= 80000; ++r) {
        keyOf.push_back(randomKey(rng, 24, 5000));
        keys.add(keyOf[r], r);
        model.emplace(keyOf[r], r);
    }
    auto f = CdxFile::create(file("b.ind"), {.shared = false});
    int tag = f->addTag(tagDef("PARTO", "dtos(fechaparto)+madre+numprov", 24), std::move(keys));
    expectSame(*f, tag, model);
    // Packed leaves split on the first insert into them.
    for (uint32_t r = 80001; r <= 83000; ++r) {
        std::string k = randomKey(rng, 24, 5000);
        ASSERT_TRUE(f->insertKey(tag, k, r));
        model.emplace(k, r);
    }
    for (uint32_t r = 1; r <= 80000; r += 3) {
        ASSERT_TRUE(f->removeKey(tag, keyOf[r], r));
        model.erase({keyOf[r], r});
    }
    expectSame(*f, tag, model);

    // Rebuilt from another set, in place: old pages are reused.
    auto size = fs::file_size(file("b.ind"));
    Model other;
    KeyList again(24);
    for (uint32_t r = 1; r <= 50000; ++r) {
        std::string k = randomKey(rng, 24, 100);
        again.add(k, r);
        other.emplace(k, r);
    }
    f->rebuildTag(tag, std::move(again));
    expectSame(*f, tag, other);
    EXPECT_LE(fs::file_size(file("b.ind")), size);
}

TEST_F(CdxTree, EmptyAndTinyTags)
{
    auto f = CdxFile::create(file("e.ind"), {.shared = false});
    int tag = f->addTag(tagDef("E", "e", 4), KeyList(4));
    auto c = f->cursor(tag);
    EXPECT_FALSE(c.first());
    EXPECT_TRUE(c.eof() && c.bof());
    EXPECT_FALSE(c.next());
    EXPECT_FALSE(c.prev());
    EXPECT_FALSE(c.seek("A"));
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.key(), "");
    EXPECT_EQ(f->keyCount(tag), 0u);
    EXPECT_TRUE(f->insertKey(tag, "B", 2));
    EXPECT_TRUE(c.first());
    EXPECT_EQ(c.key(), "B   ");
    EXPECT_TRUE(f->removeKey(tag, "B", 2));
    EXPECT_FALSE(c.next());
    EXPECT_TRUE(f->checkFile().empty());
    // The longest key: two entries to an interior page.
    int big = f->addTag(tagDef("BIG", "b", 240), KeyList(240));
    Model model;
    std::mt19937 rng(3);
    for (uint32_t r = 1; r <= 300; ++r) {
        std::string k(240, char('A' + rng() % 26));
        for (int i = 0; i < 240; i += 7) k[size_t(i)] = char('a' + rng() % 26);
        ASSERT_TRUE(f->insertKey(big, k, r));
        model.emplace(k, r);
    }
    expectSame(*f, big, model);
    for (uint32_t r = 1; r <= 300; r += 2) {
        auto it = std::find_if(model.begin(), model.end(), [&](const Entry& e) { return e.second == r; });
        ASSERT_TRUE(f->removeKey(big, it->first, r));
        model.erase(it);
    }
    expectSame(*f, big, model);
}

TEST_F(CdxTree, SeekFullPartialAndExact)
{
    auto f = CdxFile::create(file("s.ind"), {.shared = false});
    KeyList keys(6);
    const char* values[] = {"000100", "000124", "000124", "000124", "000200", "000300"};
    for (uint32_t r = 0; r < 6; ++r) keys.add(values[r], 10 + r);
    int tag = f->addTag(tagDef("NUMERO", "numero", 6), std::move(keys));

    struct Case { const char* value; bool reverse; bool found; const char* key; uint32_t recno; } cases[] = {
        {"000124", false, true, "000124", 11},  // first of equal keys
        {"0001", false, true, "000100", 10},    // partial key
        {"00012", false, true, "000124", 11},
        {"00015", false, false, "000200", 14},  // soft: the next key
        {"0003", false, true, "000300", 15},
        {"0004", false, false, nullptr, 0},     // past the end
        {"", false, true, "000100", 10},
        {"000124", true, true, "000124", 13},   // reverse: highest record of the key
        {"0001", true, true, "000124", 13},
        {"00015", true, false, "000124", 13},
        {"00009", true, false, nullptr, 0},
        {"9", true, false, "000300", 15},
    };
    for (const auto& c : cases) {
        auto cur = f->cursor(tag, c.reverse);
        EXPECT_EQ(cur.seek(c.value), c.found) << c.value << " " << c.reverse;
        if (c.key) {
            EXPECT_EQ(cur.key(), c.key) << c.value;
            EXPECT_EQ(cur.recno(), c.recno) << c.value;
        } else {
            EXPECT_TRUE(cur.eof()) << c.value;
        }
    }
    auto cur = f->cursor(tag);
    EXPECT_TRUE(cur.seekExact("000124", 12));
    EXPECT_EQ(cur.recno(), 12u);
    EXPECT_TRUE(cur.next());
    EXPECT_EQ(cur.recno(), 13u);
    EXPECT_FALSE(cur.seekExact("000124", 5));
    EXPECT_EQ(cur.recno(), 11u);
    EXPECT_FALSE(cur.seekExact("000124", 99));
    EXPECT_EQ(cur.key(), "000200");
    auto rev = f->cursor(tag, true);
    EXPECT_FALSE(rev.seekExact("000124", 99));
    EXPECT_EQ(rev.recno(), 13u);
    EXPECT_TRUE(rev.next());
    EXPECT_EQ(rev.recno(), 12u);
}

TEST_F(CdxTree, DescendingUniqueAndCursorReverse)
{
    auto f = CdxFile::create(file("d.ind"), {.shared = false});
    KeyList keys(3);
    const char* values[] = {"BBB", "AAA", "CCC", "BBB", "AAA"};
    for (uint32_t r = 1; r <= 5; ++r) keys.add(values[r - 1], r);
    KeyList same = keys;
    TagDef descDef = tagDef("DESC", "x", 3), uniqDef = tagDef("UNIQ", "x", 3);
    descDef.descending = true;
    uniqDef.unique = true;
    int desc = f->addTag(descDef, std::move(keys));
    int uniq = f->addTag(uniqDef, std::move(same));

    auto order = [&](CdxFile::Cursor c) {
        std::string s;
        for (bool ok = c.first(); ok; ok = c.next()) s += std::string(c.key()) + std::to_string(c.recno()) + " ";
        return s;
    };
    EXPECT_TRUE(f->cursor(desc).reverse());
    EXPECT_EQ(order(f->cursor(desc)), "CCC3 BBB4 BBB1 AAA5 AAA2 ");
    EXPECT_EQ(order(f->cursor(desc, false)), "AAA2 AAA5 BBB1 BBB4 CCC3 ");
    // Stored ascending like any other tag.
    EXPECT_EQ(order(f->cursor(uniq)), "AAA2 BBB1 CCC3 ");
    EXPECT_FALSE(f->insertKey(uniq, "BBB", 0));
    EXPECT_TRUE(f->insertKey(uniq, "DDD", 9));
    EXPECT_TRUE(f->removeKey(uniq, "BBB", 1));
    EXPECT_EQ(order(f->cursor(uniq)), "AAA2 CCC3 DDD9 ");

    auto c = f->cursor(desc);
    EXPECT_TRUE(c.last());
    EXPECT_EQ(c.recno(), 2u);
    EXPECT_FALSE(c.next());
    EXPECT_TRUE(c.eof());
    EXPECT_TRUE(c.prev());  // from eof to the last
    EXPECT_EQ(c.recno(), 2u);
    EXPECT_TRUE(c.first());
    EXPECT_FALSE(c.prev());
    EXPECT_TRUE(c.bof());
    EXPECT_TRUE(c.next());  // from bof to the first
    EXPECT_EQ(c.recno(), 3u);
}

// A cursor keeps its place across updates of the same file object: its entry removed, keys
// added on both sides, pages split and merged under it.
TEST_F(CdxTree, CursorSurvivesUpdates)
{
    auto f = CdxFile::create(file("c.ind"), {.shared = false});
    Model model;
    KeyList keys(8);
    for (uint32_t r = 1; r <= 4000; ++r) {
        std::string k = pad(std::to_string(100000 + r * 10), 8);
        keys.add(k, r);
        model.emplace(k, r);
    }
    int tag = f->addTag(tagDef("T", "t", 8), std::move(keys));
    auto c = f->cursor(tag);
    ASSERT_TRUE(c.seek("102000"));
    ASSERT_EQ(c.recno(), 200u);
    // Remove the current entry and its neighbours; next() goes on from where it was.
    for (uint32_t r : {199u, 200u, 201u}) ASSERT_TRUE(f->removeKey(tag, pad(std::to_string(100000 + r * 10), 8), r));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 202u);
    ASSERT_TRUE(c.prev());
    EXPECT_EQ(c.recno(), 198u);
    // Walk on replacing each entry by one of the same key and a higher record number (which
    // therefore comes next) and adding a key far behind.
    std::vector<uint32_t> seen;
    uint32_t extra = 10000;
    while (seen.size() < 1000 && c.next()) {
        uint32_t r = c.recno();
        seen.push_back(r);
        if (r >= 10000) continue;
        std::string k(c.key());
        ASSERT_TRUE(f->insertKey(tag, k, extra++));
        ASSERT_TRUE(f->removeKey(tag, k, r));
        ASSERT_TRUE(f->insertKey(tag, "0", extra++));
    }
    ASSERT_EQ(seen.size(), 1000u);
    for (size_t i = 0; i < seen.size(); i += 2) {
        EXPECT_EQ(seen[i], 202u + i / 2);
        EXPECT_GE(seen[i + 1], 10000u);
    }
    for (const auto& fault : f->checkFile()) ADD_FAILURE() << fault;
}

// The read-ahead hint names the record a walk reaches that many moves on, across pages in
// both directions, and nothing once the index changed under the cursor.
TEST_F(CdxTree, RecordsAheadOfACursor)
{
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        auto f = CdxFile::create(file(shared ? "s.ind" : "x.ind"), {.shared = shared});
        KeyList keys(8);
        std::mt19937 rng(3);
        std::vector<uint32_t> order;  // records in key order
        for (uint32_t r = 1; r <= 3000; ++r) order.push_back(r);
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t i = 0; i < order.size(); ++i) keys.add(pad(std::to_string(100000 + i), 8), order[i]);
        int tag = f->addTag(tagDef("T", "t", 8), std::move(keys));
        for (bool reverse : {false, true}) {
            std::vector<uint32_t> walk = order;
            if (reverse) std::reverse(walk.begin(), walk.end());
            auto c = f->cursor(tag, reverse);
            size_t at = 0, hinted = 0;
            for (bool ok = c.first(); ok; ok = c.next(), ++at) {
                ASSERT_EQ(c.recno(), walk[at]);
                for (int ahead : {1, 8, 40}) {
                    uint32_t r = c.recnoAhead(ahead);
                    if (at + size_t(ahead) >= walk.size()) {
                        EXPECT_EQ(r, 0u);
                    } else if (r != 0) {
                        EXPECT_EQ(r, walk[at + size_t(ahead)]) << "at " << at << ", " << ahead << " ahead";
                        ++hinted;
                    }
                }
            }
            // Exclusive: every hint within a page's reach is given.
            if (!shared) {
                EXPECT_GT(hinted, walk.size() * 2);
            }
        }
        auto c = f->cursor(tag);
        ASSERT_TRUE(c.first());
        ASSERT_NE(c.recnoAhead(1), 0u);
        ASSERT_TRUE(f->removeKey(tag, pad("100001", 8), order[1]));
        EXPECT_EQ(c.recnoAhead(1), 0u);
        ASSERT_TRUE(c.next());
        EXPECT_EQ(c.recno(), order[2]);
    }
}

TEST_F(CdxTree, RemoveAndAddTags)
{
    auto f = CdxFile::create(file("t.ind"), {.shared = false});
    std::mt19937 rng(11);
    auto keysOf = [&](int n) {
        KeyList k(10);
        for (int r = 1; r <= n; ++r) k.add(randomKey(rng, 10, 300), uint32_t(r));
        return k;
    };
    f->addTag(tagDef("UNO", "a", 10), keysOf(20000));
    f->addTag(tagDef("DOS", "b", 10), keysOf(20000));
    f->addTag(tagDef("TRES", "c", 10), keysOf(100));
    auto size = fs::file_size(file("t.ind"));
    f->removeTag(f->tagIndex("dos"));
    ASSERT_EQ(f->tags().size(), 2u);
    EXPECT_EQ(f->tags()[0].name, "UNO");
    EXPECT_EQ(f->tags()[1].name, "TRES");
    EXPECT_EQ(f->tagIndex("DOS"), -1);
    EXPECT_TRUE(f->checkFile().empty());
    int again = f->addTag(tagDef("DOS", "b2", 10), keysOf(19000));
    EXPECT_EQ(f->tags()[size_t(again)].keyExpr, "b2");
    // Its pages come from the free list, only its header from the end of the file.
    EXPECT_LE(fs::file_size(file("t.ind")), size + 1024);
    EXPECT_EQ(f->keyCount(again), 19000u);
    for (const auto& fault : f->checkFile()) ADD_FAILURE() << fault;
    // The later headers lie past 65535, so the directory leaf has widened its entries.
    f.reset();
    {
        std::ifstream in(file("t.ind"), std::ios::binary);
        std::vector<char> img((std::istreambuf_iterator<char>(in)), {});
        size_t dirRoot = uint8_t(img[0]) | uint8_t(img[1]) << 8 | uint8_t(img[2]) << 16;
        EXPECT_EQ(img.at(dirRoot + 23), 4);
    }
    f = CdxFile::open(file("t.ind"), {});
    EXPECT_EQ(f->tags().size(), 3u);
    EXPECT_EQ(f->keyCount(f->tagIndex("uno")), 20000u);
    EXPECT_TRUE(f->checkFile().empty());
}

// In exclusive use a seek searches the leaf it reaches where the file is mapped, without
// decoding it; what it lands on, and the moves after it, must match the sorted entries
// exactly, before and after updates, with leaves cached and without.
TEST_F(CdxTree, SeeksOverManyLeavesMatchTheSortedEntries)
{
    const int keyLen = 20;
    std::mt19937 rng(7);
    Model model;
    KeyList keys(keyLen);
    for (uint32_t r = 1; r <= 6000; ++r) {
        std::string k = randomKey(rng, keyLen, 2500);
        keys.add(k, r);
        model.emplace(k, r);
    }
    auto f = CdxFile::create(file("m.ind"), {.shared = false});
    int tag = f->addTag(tagDef("MADRE", "madre", keyLen), std::move(keys));

    auto expectSeeks = [&](const char* when) {
        std::mt19937 probe(11);
        for (int i = 0; i < 400; ++i) {
            std::string value = randomKey(probe, keyLen, 2600);
            // Full keys, prefixes of them, and values that fall between keys.
            if (i % 3 == 1) value.resize(size_t(4 + i % 9));
            if (i % 3 == 2) value.back() = '~';
            auto want = std::find_if(model.begin(), model.end(),
                                     [&](const Entry& e) { return e.first.compare(0, value.size(), value) >= 0; });
            auto cur = f->cursor(tag);
            const bool found = cur.seek(value);
            if (want == model.end()) {
                EXPECT_TRUE(cur.eof()) << when << " " << value;
                continue;
            }
            EXPECT_EQ(found, want->first.compare(0, value.size(), value) == 0) << when << " " << value;
            ASSERT_EQ(std::string(cur.key()), want->first) << when << " " << value;
            ASSERT_EQ(cur.recno(), want->second) << when << " " << value;
            auto after = std::next(want);
            if (cur.next()) {
                ASSERT_NE(after, model.end());
                EXPECT_EQ(cur.recno(), after->second) << when << " " << value;
            } else {
                EXPECT_EQ(after, model.end());
            }
            EXPECT_TRUE(cur.seek(want->first));
            if (cur.prev()) {
                ASSERT_NE(want, model.begin());
                EXPECT_EQ(cur.recno(), std::prev(want)->second) << when << " " << value;
            } else {
                EXPECT_EQ(want, model.begin());
            }
        }
    };
    expectSeeks("built");
    expectSeeks("walked");  // the moves above decoded and cached some leaves
    for (uint32_t r = 6001; r <= 6600; ++r) {
        std::string k = randomKey(rng, keyLen, 2500);
        ASSERT_TRUE(f->insertKey(tag, k, r));
        model.emplace(k, r);
    }
    for (int i = 0; i < 300; ++i) {
        auto it = std::next(model.begin(), std::ptrdiff_t(rng() % model.size()));
        ASSERT_TRUE(f->removeKey(tag, it->first, it->second));
        model.erase(it);
    }
    expectSeeks("updated");
    expectSame(*f, tag, model);
}
