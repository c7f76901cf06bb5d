// Damaged index files: a free list that leads into a tree, sibling and child links that go
// round or point inside a page. Every operation ends in an error naming the index, never in a
// crash, an endless walk or a write that spreads the damage; the checks see what is wrong and
// a reindex repairs it.

#include "cdx_fixture.h"

#include "xbase/error.h"
#include "xbase/workarea.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace xbase;
using namespace cdxtest;

namespace {

uint32_t get32(const Bytes& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

std::string key(int i)
{
    char k[16];
    std::snprintf(k, sizeof k, "K%-9d", 100000 + i * 7);
    return k;
}

// Two tags of `count` keys each; tag headers at 0x600 and after the first tag's pages.
void makeIndex(const std::string& path, int count)
{
    auto f = CdxFile::create(path, {false, false});
    for (const char* name : {"UNO", "DOS"}) {
        KeyList keys(10);
        for (int i = 0; i < count; ++i) keys.add(key(i), uint32_t(i + 1));
        f->addTag(tagDef(name, name, 10), std::move(keys));
    }
}

// Tag header offsets from the directory's root leaf: the entries' record numbers.
std::vector<uint32_t> tagHeaders(const std::string& path)
{
    auto f = CdxFile::open(path, {false, true});
    std::vector<uint32_t> out;
    Bytes b = readFile(path);
    for (uint32_t at = 0x600; at + 1024 <= b.size(); at += 512) {
        if (b[at + 15] == 0x01 && (b[at + 14] & 0x20) && get32(b, at + 16) == (512u << 16 | 1024u)) out.push_back(at);
        if (out.size() == f->tags().size()) break;
    }
    return out;
}

using CdxDamage = ScratchFolder;

// The free list is the only record of which pages are free: a list that leads into a tree
// would hand out a page in use, and the update that took it would destroy that tree.
TEST_F(CdxDamage, FreeListLeadingIntoATreeIsRefusedAndTheFileLeftAsItWas)
{
    struct Case {
        const char* what;
        int tag;  // whose root the free list is made to point at
        bool shared;
    } cases[] = {
        {"the leaf the insert splits", 0, false},
        {"the leaf the insert splits", 0, true},
        {"a page of the other tag", 1, false},
        {"a page of the other tag", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.shared ? ", shared" : ", exclusive"));
        const std::string path = file("libre.ind");
        makeIndex(path, 20);
        const std::vector<uint32_t> headers = tagHeaders(path);
        ASSERT_EQ(headers.size(), 2u);
        Bytes b = readFile(path);
        const uint32_t live = get32(b, headers[size_t(c.tag)]);
        put32(b, 4, live);
        writeFile(path, b);

        auto f = CdxFile::open(path, {c.shared, false});
        bool refused = false;
        uint64_t inserted = 0;
        for (int i = 0; i < 200 && !refused; ++i) {
            Bytes before = readFile(path);
            try {
                f->insertKey(0, key(1000 + i), uint32_t(1000 + i));
                ++inserted;
            } catch (const CorruptFile& e) {
                refused = true;
                EXPECT_NE(std::string(e.what()).find("libre.ind"), std::string::npos) << e.what();
                Bytes after = readFile(path);
                // Only the change counter may move, so that other programs drop their pages.
                std::memcpy(after.data() + 8, before.data() + 8, 4);
                EXPECT_TRUE(after == before) << "the refused insert wrote to the file";
            }
        }
        EXPECT_TRUE(refused) << "an insert took the page in use";
        // The tree the list leads into is whole.
        CheckReport other = f->check(c.tag);
        EXPECT_TRUE(other.faults.empty()) << other.faults.front();
        EXPECT_EQ(other.keys, c.tag == 0 ? 20 + inserted : 20u);
        EXPECT_FALSE(f->checkFile().empty());
        f.reset();
        std::filesystem::remove(path);
    }
}

// Links read from the file decide every walk: one that leads back to its own page, inside a
// page, or round in a circle must end the walk with an error.
TEST_F(CdxDamage, LoopingAndMisalignedLinksEndInAnError)
{
    const std::string path = file("enlaces.ind");
    makeIndex(path, 400);
    const Bytes good = readFile(path);
    const uint32_t tag = tagHeaders(path)[0];
    const uint32_t root = get32(good, tag);
    const uint32_t firstLeaf = tag + 1024;
    const uint32_t secondLeaf = get32(good, firstLeaf + 8);
    ASSERT_NE(secondLeaf, 0xFFFFFFFFu) << "the fixture needs two leaves";
    ASSERT_EQ(good[root] & 2, 0) << "the fixture needs an interior root";

    struct Case {
        const char* what;
        uint32_t at;  // offset of the 4-byte link to change
        uint32_t value;
        bool bigEndian;
    } cases[] = {
        {"directory leaf right link to itself", 0x400 + 8, 0x400, false},
        {"directory leaf right link inside itself", 0x400 + 8, 0x401, false},
        {"directory leaf left link inside itself", 0x400 + 4, 0x410, false},
        {"leaf right link to itself", firstLeaf + 8, firstLeaf, false},
        {"leaf right link inside itself", firstLeaf + 8, firstLeaf + 1, false},
        {"leaf right link inside the next leaf", firstLeaf + 8, secondLeaf + 8, false},
        {"leaf left link to itself", secondLeaf + 4, secondLeaf, false},
        {"leaf left link inside the previous leaf", secondLeaf + 4, firstLeaf + 100, false},
        {"root's first child inside a leaf", root + 12 + 10 + 4, firstLeaf + 2, true},
        {"root's first child is the root", root + 12 + 10 + 4, root, true},
        {"root inside a page", tag, root + 3, false},
        {"unordered directory leaf right link to itself", 0x400 + 8, 0x400, false},
        {"unordered directory leaf right link inside itself", 0x400 + 8, 0x480, false},
    };
    // A page whose keys are out of order and that links back to itself: without the order
    // the walk has nothing to tell it has been there.
    Bytes unordered = good;
    const uint8_t dos[] = {'D', 'O', 'S'};
    auto name = std::search(unordered.begin() + 0x400, unordered.begin() + 0x600, std::begin(dos), std::end(dos));
    ASSERT_NE(name, unordered.begin() + 0x600);
    *name = 'X';  // the directory now lists XOS before UNO

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = std::string_view(c.what).starts_with("unordered") ? unordered : good;
        if (c.bigEndian) {
            for (int i = 0; i < 4; ++i) b[c.at + size_t(i)] = uint8_t(c.value >> (24 - 8 * i));
        } else {
            put32(b, c.at, c.value);
        }
        writeFile(path, b);
        bool noticed = false;
        try {
            auto f = CdxFile::open(path, {false, false});
            noticed = !f->checkFile().empty();
            auto cur = f->cursor(0);
            size_t n = 0;
            for (bool ok = cur.first(); ok; ok = cur.next()) ++n;
            for (bool ok = cur.last(); ok; ok = cur.prev()) --n;
            cur.seek(key(399));
            f->keyCount(0);
            f->insertKey(0, key(-1), 9999);
            // A link no walk follows (the directory is only walked forward) may stay, but
            // the check must tell.
            EXPECT_TRUE(noticed) << "every operation went through and the check saw nothing";
        } catch (const CorruptFile& e) {
            EXPECT_NE(std::string(e.what()).find("enlaces.ind"), std::string::npos) << e.what();
        }
    }
}

class TableWithIndex : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        WorkArea::create(table(), {{"MADRE", 'C', 10}, {"HOJA", 'N', 5}});
        auto a = WorkArea::open(table(), {false, false, ""});
        for (int i = 0; i < 300; ++i) {
            a->append();
            a->putString("MADRE", key(i));
            a->putNumber("HOJA", i % 37);
            a->commit();
        }
        a->createIndex(index(), {{"MADRE", "MADRE", "", false, false}, {"HOJA", "HOJA", "", false, false}});
    }
    std::string table() const { return file("partos.dat"); }
    std::string index() const { return file("partos.ind"); }
};

// A page both free and in a tree reads well in every tag, so a check of the tags alone passed
// it; the next append then destroyed two tags. The check sees it, and a reindex, which cannot
// trust any page of such a file, builds it again.
TEST_F(TableWithIndex, CheckSeesAPageBothFreeAndInUseAndReindexRepairsIt)
{
    const uint32_t leaf = tagHeaders(index())[1] + 1024;
    Bytes b = readFile(index());
    put32(b, 4, leaf);
    writeFile(index(), b);

    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        auto a = WorkArea::open(table(), {shared, true, ""});
        a->openIndex(index());
        std::vector<std::string> faults = a->verifyIndexes();
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().find("libres"), std::string::npos) << faults.front();
    }

    auto a = WorkArea::open(table(), {false, false, ""});
    a->openIndex(index());
    a->reindex();
    for (const auto& f : a->verifyIndexes()) ADD_FAILURE() << f;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(a->append());
        a->putString("MADRE", key(1000 + i));
        a->putNumber("HOJA", i);
        a->commit();
    }
    for (const auto& f : a->verifyIndexes()) ADD_FAILURE() << f;
    ASSERT_TRUE(a->setOrder("HOJA"));
    EXPECT_TRUE(a->seek(Value::ofNumber(199)));
    EXPECT_EQ(a->getString("MADRE"), key(1199));
}

} // namespace
