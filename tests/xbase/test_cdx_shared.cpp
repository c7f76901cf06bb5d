// Several users of one index file, and files that are not sound indexes.

#include "cdx_fixture.h"
#include "xbase/cdx.h"
#include "xbase/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace xbase;
namespace fs = std::filesystem;

namespace {

class CdxShared : public cdxtest::ScratchFolder {};
using cdxtest::Bytes;
using cdxtest::readFile;
using cdxtest::tagDef;
using cdxtest::writeFile;

uint32_t counterOf(const std::string& path)
{
    Bytes b = readFile(path);
    return uint32_t(b[8]) << 24 | uint32_t(b[9]) << 16 | uint32_t(b[10]) << 8 | b[11];
}

std::string keyFor(uint32_t writer, uint32_t i)
{
    // Both writers' keys interleave, so they split the same pages.
    std::string k = std::to_string(100000 + (i * 7919) % 5000) + char('A' + writer);
    k.resize(10, ' ');
    return k;
}

} // namespace

TEST_F(CdxShared, TwoProcessesInsertIntoOneFile)
{
    const std::string path = file("comun.ind");
    {
        auto f = CdxFile::create(path, {});
        f->addTag(tagDef("MADRE", "madre", 10), KeyList(10));
    }
    const uint32_t perWriter = 3000;
    std::vector<pid_t> pids;
    for (uint32_t w = 0; w < 2; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                auto f = CdxFile::open(path, {});
                for (uint32_t i = 0; i < perWriter; ++i)
                    if (!f->insertKey(0, keyFor(w, i), w * perWriter + i + 1)) code = 3;
                // Reads between the other's writes see a sound tree.
                auto c = f->cursor(0);
                std::string prev;
                for (bool ok = c.first(); ok; ok = c.next()) {
                    if (std::string(c.key()) < prev) code = 4;
                    prev = c.key();
                }
            } catch (...) {
                code = 2;
            }
            ::_exit(code);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    auto f = CdxFile::open(path, {});
    EXPECT_EQ(f->keyCount(0), 2 * perWriter);
    auto c = f->cursor(0);
    for (uint32_t w = 0; w < 2; ++w)
        for (uint32_t i = 0; i < perWriter; ++i)
            ASSERT_TRUE(c.seekExact(keyFor(w, i), w * perWriter + i + 1)) << w << " " << i;
    for (const auto& fault : f->checkFile()) ADD_FAILURE() << fault;
    // One change counter step per update, none for reads.
    EXPECT_EQ(counterOf(path), 2 * perWriter + 1);  // the tag itself was the first update
}

// Two work areas of one process, each with its own open file: a cursor of one follows the
// changes the other makes.
TEST_F(CdxShared, TwoHandlesInOneProcess)
{
    const std::string path = file("dos.ind");
    KeyList keys(6);
    for (uint32_t r = 1; r <= 3000; ++r) keys.add(std::to_string(100000 + r * 2), r);
    CdxFile::create(path, {})->addTag(tagDef("N", "n", 6), std::move(keys));

    auto a = CdxFile::open(path, {});
    auto b = CdxFile::open(path, {});
    auto c = a->cursor(0);
    ASSERT_TRUE(c.seek("101000"));
    EXPECT_EQ(c.recno(), 500u);
    ASSERT_TRUE(b->insertKey(0, "101001", 9001));
    ASSERT_TRUE(b->removeKey(0, "101002", 501));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.key(), "101001");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.key(), "101004");
    EXPECT_EQ(a->keyCount(0), 3000u);
    // A tag added through one handle shows up in the other.
    b->addTag(tagDef("OTRA", "o", 4), KeyList(4));
    EXPECT_EQ(a->keyCount(0), 3000u);
    EXPECT_EQ(a->tagIndex("OTRA"), 1);

    // Held open shared, the file cannot be opened or created exclusively.
    EXPECT_THROW(CdxFile::open(path, {.shared = false}), FileInUse);
    EXPECT_THROW(CdxFile::create(path, {}), FileInUse);
    a.reset();
    b.reset();
    auto x = CdxFile::open(path, {.shared = false});
    EXPECT_THROW(CdxFile::open(path, {}), FileInUse);
}

TEST_F(CdxShared, ChangeCounterOnlyInSharedMode)
{
    const std::string path = file("cnt.ind");
    CdxFile::create(path, {.shared = false})->addTag(tagDef("T", "t", 4), KeyList(4));
    EXPECT_EQ(counterOf(path), 0u);
    {
        auto f = CdxFile::open(path, {.shared = false});
        for (uint32_t r = 1; r <= 50; ++r) f->insertKey(0, "K", r);
    }
    EXPECT_EQ(counterOf(path), 0u);
    {
        auto f = CdxFile::open(path, {});
        for (uint32_t r = 51; r <= 60; ++r) f->insertKey(0, "K", r);
        EXPECT_FALSE(f->insertKey(0, "K", 60));  // nothing changed, nothing counted
        f->keyCount(0);
        CdxFile::UpdateBatch batch(*f);  // several updates, one step
        f->insertKey(0, "L", 1);
        f->removeKey(0, "K", 1);
    }
    EXPECT_EQ(counterOf(path), 11u);
}

// Broken files give CorruptFile naming the file, never a crash or an endless walk.
TEST_F(CdxShared, CorruptFilesAreReported)
{
    const std::string good = file("bueno.ind");
    {
        auto f = CdxFile::create(good, {.shared = false});
        KeyList keys(10);
        for (uint32_t r = 1; r <= 3000; ++r) keys.add(std::to_string(1000000 + r), r);
        f->addTag(tagDef("T", "t", 10), std::move(keys));
    }
    const Bytes img = readFile(good);
    const size_t tagHeader = 0x600, firstLeaf = 0xA00;
    const size_t root = img[tagHeader] | img[tagHeader + 1] << 8 | img[tagHeader + 2] << 16;
    ASSERT_EQ(img[root] & 2, 0) << "the test needs an interior root";
    ASSERT_EQ(img[firstLeaf] & 2, 2);
    auto le32 = [](Bytes& b, size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i)); };

    struct Case { const char* what; std::function<void(Bytes&)> damage; bool atOpen; } cases[] = {
        {"truncated to 1000 bytes", [](Bytes& b) { b.resize(1000); }, true},
        {"truncated inside the tree", [](Bytes& b) { b.resize(b.size() - 700); }, false},
        {"bad signature", [](Bytes& b) { b[15] = 0x21; }, true},
        {"directory root outside", [&](Bytes& b) { le32(b, 0, 0x7FFFFE00); }, true},
        {"tag root outside", [&](Bytes& b) { le32(b, tagHeader, uint32_t(b.size() + 512)); }, true},
        {"tag key length 0", [&](Bytes& b) { b[tagHeader + 12] = 0; b[tagHeader + 13] = 0; }, true},
        {"leaf count impossible", [&](Bytes& b) { b[firstLeaf + 2] = 0xFF; b[firstLeaf + 3] = 0x7F; }, false},
        {"leaf counts overlap", [&](Bytes& b) { b[firstLeaf + 23] = 8; }, false},
        {"interior count impossible", [&](Bytes& b) { b[root + 2] = 200; }, false},
        {"leaf links to itself", [&](Bytes& b) { le32(b, firstLeaf + 8, uint32_t(firstLeaf)); }, false},
        {"child is the root", [&](Bytes& b) { b[root + 12 + 10 + 4] = 0; b[root + 12 + 10 + 5] = 0;
                                               b[root + 12 + 10 + 6] = uint8_t(root >> 8); b[root + 12 + 10 + 7] = uint8_t(root); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = img;
        c.damage(bad);
        const std::string path = file("roto.ind");
        writeFile(path, bad);
        try {
            auto f = CdxFile::open(path, {});
            ASSERT_FALSE(c.atOpen) << "opened";
            // Whichever of these meets the damage first must report it.
            auto cur = f->cursor(0);
            for (bool ok = cur.first(); ok; ok = cur.next()) {}
            for (bool ok = cur.last(); ok; ok = cur.prev()) {}
            cur.seek("1002999");
            f->insertKey(0, "1002999", 5000);
            ADD_FAILURE() << "no error";
        } catch (const CorruptFile& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // The checker reports what navigation may never touch.
    Bytes bad = img;
    bad[firstLeaf + 12] ^= 1;                   // free-space field
    le32(bad, firstLeaf + 512 + 4, 0xFFFFFFFF);  // left link of the second leaf
    writeFile(file("roto.ind"), bad);
    auto f = CdxFile::open(file("roto.ind"), {});
    CheckReport rep = f->check(0);
    EXPECT_EQ(rep.keys, 3000u);
    ASSERT_EQ(rep.faults.size(), 2u);
    EXPECT_NE(rep.faults[0].find("espacio libre"), std::string::npos) << rep.faults[0];
    EXPECT_NE(rep.faults[1].find("enlaces"), std::string::npos) << rep.faults[1];
}

// FoxPro documents -1 for an empty free list and other writers leave out the RCHB block with
// its header and page sizes; such a file is sound and takes keys, freed pages included, in
// shared and exclusive use alike.
TEST_F(CdxShared, FilesWithTheOtherEmptyFreeListAndNoSizeBlockTakeUpdates)
{
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        const std::string path = file(shared ? "s.ind" : "e.ind");
        KeyList keys(6);
        for (uint32_t r = 1; r <= 500; ++r) keys.add(std::to_string(100000 + r * 2), r);
        CdxFile::create(path, {})->addTag(tagDef("N", "n", 6), std::move(keys));
        Bytes b = readFile(path);
        for (int i = 4; i < 8; ++i) b[size_t(i)] = 0xFF;
        for (int i = 16; i < 24; ++i) b[size_t(i)] = 0;
        writeFile(path, b);

        auto f = CdxFile::open(path, {.shared = shared});
        EXPECT_EQ(f->checkFile(), std::vector<std::string>{});
        for (uint32_t r = 1; r <= 400; ++r) ASSERT_TRUE(f->removeKey(0, std::to_string(100000 + r * 2), r));
        for (uint32_t r = 501; r <= 1500; ++r) ASSERT_TRUE(f->insertKey(0, std::to_string(100000 + r * 2), r));
        EXPECT_EQ(f->checkFile(), std::vector<std::string>{});
        auto c = f->cursor(0);
        uint32_t count = 0, expect = 401;
        for (bool ok = c.first(); ok && !c.eof(); ok = c.next(), ++expect, ++count) ASSERT_EQ(c.recno(), expect);
        EXPECT_EQ(count, 1100u);
    }
}
