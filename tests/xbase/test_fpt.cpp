/*
 * Checks the memo file on its own and through memo fields of DbfTable. A new file has a 1024-byte
 * header, which is 16 blocks of 64 bytes, and stores its next free block and block size as
 * big-endian values. Each memo starts at a block boundary with an 8-byte type and length prefix,
 * followed by its text. Blocks are only ever appended, and two handles on one table share the next
 * free block. The tests also cover reading files with other header and block sizes, and that
 * damaged block numbers raise CorruptFile naming the file.
 */
#include "xbase/dbf.h"
#include "xbase/error.h"
#include "xbase/fpt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace xbase;

namespace {

class Memo : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/xbase_fpt_XXXXXX";
        dir_ = mkdtemp(tmpl);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static std::string bytes(const char* p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Casting to uint8_t first stops signed chars from sign-extending into the high bits.
    static uint32_t be32(const std::string& b, size_t at)
    {
        auto u = [&](size_t i) { return uint32_t(uint8_t(b[at + i])); };
        return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
    }
    fs::path dir_, old_;
};

TEST_F(Memo, BlocksAreLaidOutAndNeverReused)
{
    auto f = FptFile::create("notas.fpt");
    EXPECT_EQ(f->nextFreeBlock(), 16u);
    // A memo takes ceil((8 + length) / 64) blocks. 1000 bytes need 1008 / 64 = 15.75, which rounds
    // up to 16 blocks (20 to 35), leaving 36 as the next free block.
    struct Case {
        std::string text;
        uint32_t block, blocksTaken;
    } cases[] = {
        {"Hello memo", 16, 1},
        {std::string(56, 'a'), 17, 1}, // 8 + 56 fills the block exactly
        {std::string(57, 'b'), 18, 2},
        {std::string(1000, 'c'), 20, 16},
    };
    for (const Case& c : cases) EXPECT_EQ(f->write(c.text), c.block);
    // An empty memo takes no block and is returned as block 0, which reads back as "".
    EXPECT_EQ(f->write(""), 0u);
    EXPECT_EQ(f->nextFreeBlock(), 36u);
    for (const Case& c : cases) EXPECT_EQ(f->read(c.block), c.text);
    EXPECT_EQ(f->read(0), "");
    f.reset();

    std::string b = bytes("notas.fpt");
    ASSERT_EQ(b.size(), 36u * 64);
    EXPECT_EQ(be32(b, 0), 36u);
    EXPECT_EQ(be32(b, 4), 64u);
    EXPECT_EQ(be32(b, 1024), 1u);
    // Block 16 holds type 1 and length 10, then the text. The rest of the block is zero-filled,
    // except its last byte, which gets the 0xAF mark.
    EXPECT_EQ(be32(b, 1028), 10u);
    EXPECT_EQ(b.substr(1032, 10), "Hello memo");
    EXPECT_EQ(b.substr(1042, 21), std::string(21, '\0'));
    EXPECT_EQ(uint8_t(b[1024 + 63]), 0xAF);
    EXPECT_EQ(b[17 * 64 + 63], 'a');                   // exactly full: no filler mark
    // This is the last byte of block 19, where the two-block, 57-byte memo ends.
    EXPECT_EQ(uint8_t(b[20 * 64 - 1]), 0xAF);

    // Changing a record's memo writes a new memo; the old block stays as it was.
    auto t = DbfTable::create("notas.dat", {{"ID", 'C', 2}, {"TEXTO", 'M', 10}}, true);
    std::string rec = t->blankRecord();
    t->putMemo(rec.data(), 1, "primero");
    t->appendRecord(rec.data());
    uint32_t first = t->memoBlock(rec.data(), 1);
    t->putMemo(rec.data(), 1, "otro");
    t->writeRecord(1, rec.data());
    // "primero" used one block, so the new memo lands on the next one while the old text stays
    // readable.
    EXPECT_EQ(t->memoBlock(rec.data(), 1), first + 1);
    EXPECT_EQ(t->memoFile()->read(first), "primero");
    t->putMemo(rec.data(), 1, "");
    // Clearing a memo blanks the whole 10-character field instead of writing block 0.
    EXPECT_EQ(t->rawField(rec.data(), 1), std::string(10, ' '));
}

TEST_F(Memo, SharedWritersShareTheNextFreeBlock)
{
    {
        auto t = DbfTable::create("m.dat", {{"TEXTO", 'M', 10}});
    }
    auto a = DbfTable::open("m.dat");
    auto b = DbfTable::open("m.dat");
    std::string ra = a->blankRecord(), rb = b->blankRecord();
    a->putMemo(ra.data(), 0, std::string(100, 'a'));
    b->putMemo(rb.data(), 0, "b");
    a->putMemo(ra.data(), 0, "a2");
    // The 108 bytes for a take blocks 16 and 17. b then gets 18, which shows it saw a's
    // allocation, and a's second memo gets 19.
    EXPECT_EQ(a->memoBlock(ra.data(), 0), 19u);
    EXPECT_EQ(b->memoBlock(rb.data(), 0), 18u);
    // Each handle reads the other's memo, since both read the same file.
    EXPECT_EQ(a->getMemo(rb.data(), 0), "b");
    EXPECT_EQ(b->getMemo(ra.data(), 0), "a2");
}

TEST_F(Memo, ReadsFilesWithOtherHeaderAndBlockSizes)
{
    // A 512-byte header with 32-byte blocks, as other programs write them, and an M4 field.
    std::string fpt(512 + 64, '\0');
    fpt[3] = char(18); // next free block
    fpt[7] = 32;       // block size
    fpt[512 + 3] = 1;
    fpt[512 + 7] = 30;
    std::string text = "texto de treinta bytes, justo.";
    fpt.replace(512 + 8, 30, text);
    {
        auto t = DbfTable::create("vfp.dat", {{"M", 'M', 4}});
        std::string rec = t->blankRecord();
        // Byte 0 of a record is the delete flag, so the M4 field starts at byte 1. It holds the
        // block number in binary with its low byte first, here 16.
        rec[1] = 16;
        t->appendRecord(rec.data());
    }
    // This replaces the memo file that create made. Its one memo, 8 + 30 = 38 bytes, covers
    // 32-byte blocks 16 and 17, which matches next free 18.
    std::ofstream("vfp.fpt", std::ios::binary | std::ios::trunc) << fpt;
    auto t = DbfTable::open("vfp.dat");
    EXPECT_EQ(t->memoFile()->blockSize(), 32u);
    std::string rec = t->blankRecord();
    ASSERT_TRUE(t->readRecord(1, rec.data()));
    EXPECT_EQ(t->getMemo(rec.data(), 0), text);
    ASSERT_TRUE(t->lockRecord(1));
    t->putMemo(rec.data(), 0, "nuevo");
    // A 13-byte memo fits one 32-byte block, so it takes block 18 and moves next free to 19.
    EXPECT_EQ(t->memoBlock(rec.data(), 0), 18u);
    EXPECT_EQ(t->getMemo(rec.data(), 0), "nuevo");
    EXPECT_EQ(t->memoFile()->nextFreeBlock(), 19u);
}

TEST_F(Memo, DamagedBlocksNameTheMemoFile)
{
    auto f = FptFile::create("d.fpt");
    uint32_t block = f->write(std::string(100, 'x'));
    // Block 17 is the second block of the 100-byte memo. Its 'x' bytes, read as a length, run past
    // the end of the file.
    for (uint32_t bad : {1u, 5000u, block + 1}) {
        SCOPED_TRACE(bad);
        try {
            // Block 1 lies in the header, 5000 past the end, block + 1 is inside a memo whose
            // bytes do not give a length that fits.
            std::string s = f->read(bad);
            // For that block, the message reports how much was read, to show how far the read
            // went.
            if (bad == block + 1) {
                ADD_FAILURE() << "read " << s.size() << " bytes";
            } else {
                ADD_FAILURE() << "read";
            }
        } catch (const CorruptFile& e) {
            EXPECT_NE(std::string(e.what()).find("d.fpt"), std::string::npos) << e.what();
        }
    }
}

} // namespace
