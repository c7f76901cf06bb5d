// Byte layout of index files: what other xBase tools write must read back, and what we write
// must be what they write.

#include "cdx_fixture.h"
#include "xbase/cdx.h"
#include "xbase/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace xbase;
namespace fs = std::filesystem;

namespace {

// Fixture with no members of its own; tests get their per-test paths from ScratchFolder's file().
class TempDir : public cdxtest::ScratchFolder {};
using cdxtest::Bytes;
using cdxtest::readFile;
using cdxtest::tagDef;
using cdxtest::writeFile;

// Formats each byte as two upper-case hex digits followed by a space, so bytes 0x0A and 0xFF give
// "0A FF". The four-byte buffer holds two digits, the space and snprintf's terminator. Empty input
// gives an empty string.
std::string hex(std::string_view s)
{
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    // Drops the trailing space so the result compares equal to the expected strings in the tests.
    if (!out.empty()) out.pop_back();
    return out;
}

// Puts a hex dump line ("00 04 00 ...") at `offset`.
void put(Bytes& image, size_t offset, const char* hexBytes)
{
    // Tokens are split on whitespace and each is parsed in base 16. Bytes::at throws
    // std::out_of_range if a dump runs past the end of the image, so a bad offset fails the test
    // instead of writing outside the buffer.
    std::istringstream in(hexBytes);
    std::string b;
    while (in >> b) image.at(offset++) = uint8_t(std::stoul(b, nullptr, 16));
}

// The 5-record example index: tags Madre (C10) and Fecha (date) over the records
// 1 ZZAB000120 2024-03-15, 2 ZZAB000007 1999-12-31, 3 ZZPT01 (empty date),
// 4 ZZAB000007 2000-01-01, 5 ZZAB000119 2024-01-01.
Bytes exampleImage()
{
    // 4608 bytes is nine 512-byte pages. Every byte not set by a put() below stays zero, and the
    // byte-for-byte test relies on that.
    Bytes img(4608, 0);
    // File header / directory header
    put(img, 0x000, "00 04 00 00 00 00 00 00 00 00 00 00 0A 00 E0 01");
    put(img, 0x010, "00 04 00 02 52 43 48 42 00 00 00 00 00 00 00 00");
    put(img, 0x1F0, "00 00 00 00 00 00 00 00 01 00 01 00 00 00 01 00");
    // Directory leaf
    put(img, 0x400, "03 00 02 00 FF FF FF FF FF FF FF FF D8 01 FF FF");
    put(img, 0x410, "00 00 0F 0F 10 04 04 03 00 0C 50 00 06 50 00 00");
    put(img, 0x5F0, "00 00 00 00 00 00 4D 41 44 52 45 46 45 43 48 41");
    // Tag MADRE
    put(img, 0x600, "00 0A 00 00 00 00 00 00 00 00 00 00 0A 00 60 01");
    put(img, 0x610, "00 04 00 02 00 00 00 00 00 00 00 00 00 00 00 00");
    put(img, 0x7F0, "00 00 00 00 00 00 00 00 06 00 01 00 00 00 06 00");
    put(img, 0x800, "4D 61 64 72 65 00 00 00");
    put(img, 0xA00, "03 00 05 00 FF FF FF FF FF FF FF FF C6 01 FF FF");
    put(img, 0xA10, "00 00 0F 0F 10 04 04 03 02 00 00 04 00 0A 05 00");
    put(img, 0xA20, "07 01 00 08 03 00 42 00 00 00 00 00 00 00 00 00");
    put(img, 0xBE0, "00 00 00 00 00 00 00 00 00 00 00 00 00 50 54 30");
    put(img, 0xBF0, "31 32 30 31 31 39 5A 5A 41 42 30 30 30 30 30 37");
    // Tag FECHA: the same header layout with root 0x1000 and key length 8
    put(img, 0xC00, "00 10 00 00 00 00 00 00 00 00 00 00 08 00 60 01");
    put(img, 0xC10, "00 04 00 02 00 00 00 00 00 00 00 00 00 00 00 00");
    put(img, 0xDF0, "00 00 00 00 00 00 00 00 06 00 01 00 00 00 06 00");
    put(img, 0xE00, "46 65 63 68 61 00 00 00");
    put(img, 0x1000, "03 00 05 00 FF FF FF FF FF FF FF FF CE 01 FF FF");
    put(img, 0x1010, "00 00 0F 0F 10 04 04 03 03 00 70 02 00 40 04 00");
    put(img, 0x1020, "34 05 00 32 01 00 33 00 00 00 00 00 00 00 00 00");
    put(img, 0x11F0, "00 00 00 00 00 70 80 C5 4B 80 80 C1 42 B4 2C 80");
    return img;
}

// The defaulted equality lets whole vectors of entries be compared with EXPECT_EQ.
struct Entry {
    std::string key;
    uint32_t recno;
    bool operator==(const Entry&) const = default;
};

// Collects every key and its record number in cursor order, moving from first() through next()
// until next() reports the end. An empty tag gives an empty vector.
std::vector<Entry> walk(CdxFile& f, int tag)
{
    std::vector<Entry> out;
    auto c = f.cursor(tag, false);
    for (bool ok = c.first(); ok; ok = c.next()) out.push_back({std::string(c.key()), c.recno()});
    return out;
}

// Pads with blanks to ten characters and cuts longer input, so "ZZPT01" becomes "ZZPT01" plus four
// blanks. That matches the ten-byte keys the walk returns for the MADRE tag.
std::string madre(const char* s) { return (std::string(s) + "          ").substr(0, 10); }

} // namespace

TEST(CdxKeys, NumericAndDateEncodings)
{
    struct Case { double value; const char* hex; } cases[] = {
        {0, "80 00 00 00 00 00 00 00"},      {-0.0, "80 00 00 00 00 00 00 00"},
        {1.5, "BF F8 00 00 00 00 00 00"},    {-1.5, "40 07 FF FF FF FF FF FF"},
        {-2.25, "3F FD FF FF FF FF FF FF"},  {987.66, "C0 8E DD 47 AE 14 7A E1"},
        {-99.99, "3F A7 00 A3 D7 0A 3D 70"},
    };
    // -0.0 is expected to encode to the same bytes as 0, so both are decoded and compared against
    // plain zero.
    for (const auto& c : cases) {
        EXPECT_EQ(hex(encodeNumericKey(c.value)), c.hex) << c.value;
        EXPECT_EQ(decodeNumericKey(encodeNumericKey(c.value)), c.value == 0 ? 0.0 : c.value);
    }
    struct DateCase { int y, m, d; const char* hex; } dates[] = {
        {1999, 12, 31, "C1 42 B4 2C 00 00 00 00"},
        {2000, 1, 1, "C1 42 B4 2C 80 00 00 00"},
        {2024, 1, 1, "C1 42 C5 4B 80 00 00 00"},
    };
    for (const auto& c : dates) EXPECT_EQ(hex(encodeDateKey(Date::fromYmd(c.y, c.m, c.d))), c.hex);
    // An empty date encodes to the same eight bytes as numeric 0 above. The FECHA walk in
    // ReadsTheExampleIndex expects that key first, ahead of every real date.
    EXPECT_EQ(hex(encodeDateKey(Date())), "80 00 00 00 00 00 00 00");
    EXPECT_EQ(encodeLogicalKey(true), "T");
    EXPECT_EQ(encodeLogicalKey(false), "F");

    // Byte order is numeric order, negatives included (-2 before -1).
    std::vector<double> values = {-1e9, -2, -1.5, -1, -0.001, 0, 1e-300, 0.5, 1, 2, 1e9};
    // Keys are compared byte-wise as strings, one adjacent pair at a time. A strict increase
    // across each pair proves the whole list is in order.
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LT(encodeNumericKey(values[i - 1]), encodeNumericKey(values[i])) << values[i - 1] << " " << values[i];
}

TEST_F(TempDir, ReadsTheExampleIndex)
{
    writeFile(file("ejemplo.ind"), exampleImage());
    auto f = CdxFile::open(file("ejemplo.ind"), {});
    ASSERT_EQ(f->tags().size(), 2u);
    const TagDef& m = f->tags()[0];
    const TagDef& d = f->tags()[1];
    EXPECT_EQ(m.name, "MADRE");
    EXPECT_EQ(m.keyExpr, "Madre");
    EXPECT_EQ(m.forExpr, "");
    EXPECT_EQ(m.keyLength, 10);
    EXPECT_FALSE(m.descending || m.unique);
    EXPECT_EQ(d.name, "FECHA");
    EXPECT_EQ(d.keyExpr, "Fecha");
    EXPECT_EQ(d.keyLength, 8);
    EXPECT_EQ(f->tagIndex("fecha"), 1);
    // Tag 1 is marked as holding dates before it is walked. Its keys are compared against
    // encodeDateKey output below.
    f->setKeyType(1, KeyType::Date);

    // Equal keys are ordered by record number. The two ZZAB000007 records, 2 and 4, come out in
    // that order even though record 4 was stored after record 3.
    std::vector<Entry> madres = {{madre("ZZAB000007"), 2}, {madre("ZZAB000007"), 4}, {madre("ZZAB000119"), 5},
                                 {madre("ZZAB000120"), 1}, {madre("ZZPT01"), 3}};
    EXPECT_EQ(walk(*f, 0), madres);
    std::vector<Entry> fechas = {{encodeDateKey(Date()), 3},
                                 {encodeDateKey(Date::fromYmd(1999, 12, 31)), 2},
                                 {encodeDateKey(Date::fromYmd(2000, 1, 1)), 4},
                                 {encodeDateKey(Date::fromYmd(2024, 1, 1)), 5},
                                 {encodeDateKey(Date::fromYmd(2024, 3, 15)), 1}};
    EXPECT_EQ(walk(*f, 1), fechas);
    // The tag check must count all five entries, and the whole-file check must find no fault in
    // the hand-built image.
    EXPECT_EQ(f->check(0).keys, 5u);
    EXPECT_TRUE(f->checkFile().empty());
}

TEST_F(TempDir, WritesTheExampleIndexByteForByte)
{
    const char* madres[] = {"ZZAB000120", "ZZAB000007", "ZZPT01", "ZZAB000007", "ZZAB000119"};
    Date fechas[] = {Date::fromYmd(2024, 3, 15), Date::fromYmd(1999, 12, 31), Date(), Date::fromYmd(2000, 1, 1),
                     Date::fromYmd(2024, 1, 1)};
    {
        auto f = CdxFile::create(file("ejemplo.ind"), {.shared = false});
        // The date keys are padded with zero bytes, as the second argument asks, while the MADRE
        // list keeps KeyList's own padding.
        KeyList m(10), d(8, '\0');
        for (uint32_t r = 1; r <= 5; ++r) {
            m.add(madres[r - 1], r);
            d.add(encodeDateKey(fechas[r - 1]), r);
        }
        // addTag returns the new tag's position, 0 then 1 in the order of the calls. The
        // mixed-case names are stored as the upper-case names read back in ReadsTheExampleIndex.
        EXPECT_EQ(f->addTag(tagDef("Madre", "Madre", 10), std::move(m)), 0);
        EXPECT_EQ(f->addTag(tagDef("Fecha", "Fecha", 0, KeyType::Date), std::move(d)), 1);
    }
    Bytes written = readFile(file("ejemplo.ind"));
    Bytes expected = exampleImage();
    ASSERT_EQ(written.size(), expected.size());
    // ASSERT stops at the first differing byte and reports its offset, so one mismatch does not
    // flood the output.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(int(written[i]), int(expected[i])) << "first difference at offset " << i;
}

// Inserting the same keys one by one must give the same leaves as the one-pass build.
TEST_F(TempDir, InsertedKeysGiveTheSameLeaves)
{
    // The tag starts empty, and each key goes in through the update path instead of the one-pass
    // build.
    auto f = CdxFile::create(file("uno.ind"), {.shared = false});
    f->addTag(tagDef("Madre", "Madre", 10), KeyList(10));
    const char* madres[] = {"ZZAB000120", "ZZAB000007", "ZZPT01", "ZZAB000007", "ZZAB000119"};
    for (uint32_t r = 1; r <= 5; ++r) EXPECT_TRUE(f->insertKey(0, madres[r - 1], r));
    f.reset();
    Bytes written = readFile(file("uno.ind"));
    Bytes expected = exampleImage();
    ASSERT_GE(written.size(), 0xC00u);
    // Only the MADRE leaf page, from 0xA00 up to 0xC00, is compared: that page is what this test
    // is about.
    EXPECT_TRUE(std::equal(expected.begin() + 0xA00, expected.begin() + 0xC00, written.begin() + 0xA00));
}

// Leaves written by other tools: the duplicate count may reach into the previous key's
// trailing blanks, and whatever the first entry stores as its duplicate count means nothing.
TEST_F(TempDir, DecodesLeavesOfOtherWriters)
{
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, const char*>> patch;
        std::vector<Entry> keys;
    } cases[] = {
        {"count into trailing blanks",
         {{0xA00, "03 00 02 00 FF FF FF FF FF FF FF FF E0 01 FF FF"},
          {0xA10, "00 00 0F 0F 10 04 04 03 01 00 A0 02 00 08 00 00"},
          {0xA20, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
          {0xBE0, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
          {0xBF0, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 41 42"}},
         {{madre(""), 1}, {madre("        AB"), 2}}},
        {"first entry with a duplicate count",
         {{0xA18, "02 00 03"}},
         {{madre("ZZAB000007"), 2}, {madre("ZZAB000007"), 4}, {madre("ZZAB000119"), 5},
          {madre("ZZAB000120"), 1}, {madre("ZZPT01"), 3}}},
    };
    // Each case starts from a fresh example image, so patches never build on one another, even
    // though every case writes to the same file name.
    for (const auto& c : cases) {
        Bytes img = exampleImage();
        for (auto& [offset, bytes] : c.patch) put(img, offset, bytes);
        writeFile(file("otro.ind"), img);
        auto f = CdxFile::open(file("otro.ind"), {});
        EXPECT_EQ(walk(*f, 0), c.keys) << c.what;
        EXPECT_TRUE(f->check(0).faults.empty()) << c.what;
    }
}

// Entry widths follow the largest record number of each leaf and the key length.
TEST_F(TempDir, LeafEntryWidths)
{
    // Each pair of rows moves the largest record number just past a boundary. For key length 10,
    // record 65535 gives entry width 3 and field r 16, while 65536 gives width 4 and r 24.
    struct Case { int keyLen; uint32_t recno; int r, b, w; const char* mask; } cases[] = {
        {10, 65535, 16, 4, 3, "FF FF 00 00"},  {10, 65536, 24, 4, 4, "FF FF FF 00"},
        {24, 16383, 14, 5, 3, "FF 3F 00 00"},  {24, 16384, 22, 5, 4, "FF FF 3F 00"},
        {6, 262143, 18, 3, 3, "FF FF 03 00"},  {8, 1000000, 24, 4, 4, "FF FF FF 00"},
        {240, 255, 8, 8, 3, "FF 00 00 00"},    {240, 256, 16, 8, 4, "FF FF 00 00"},
    };
    for (const auto& c : cases) {
        std::string path = file("w.ind");
        {
            auto f = CdxFile::create(path, {.shared = false});
            KeyList keys(c.keyLen);
            keys.add("A", c.recno);
            keys.add("B", 1);
            f->addTag(tagDef("T", "x", c.keyLen), std::move(keys));
        }
        Bytes img = readFile(path);
        // The root offset is read little-endian from the first two bytes of the only tag header,
        // at 0x600. Two bytes are enough for a file this small.
        size_t root = img[0x600] | img[0x601] << 8;
        const uint8_t* leaf = img.data() + root;
        std::string header(reinterpret_cast<const char*>(leaf + 14), 10);
        EXPECT_EQ(hex(header.substr(0, 4)), c.mask) << c.keyLen << " " << c.recno;
        // The byte at leaf+18 must be a mask of c.b low bits: for b = 4 that is 15.
        EXPECT_EQ(leaf[18], (1 << c.b) - 1);
        EXPECT_EQ(leaf[20], c.r);
        EXPECT_EQ(leaf[21], c.b);
        EXPECT_EQ(leaf[22], c.b);
        EXPECT_EQ(leaf[23], c.w);
        int freeBytes = leaf[12] | leaf[13] << 8;
        // For width 3 the expected free space works out as 512 - 24 - 6 - 2 = 480 bytes.
        EXPECT_EQ(freeBytes, 512 - 24 - 2 * c.w - 2);  // "A" and "B", blanks not stored
        auto f = CdxFile::open(path, {});
        // Keys come back padded with blanks to the tag's key length, so "A" at length 10 reads as
        // "A" plus nine blanks.
        EXPECT_EQ(walk(*f, 0), (std::vector<Entry>{{"A" + std::string(size_t(c.keyLen) - 1, ' '), c.recno},
                                                   {"B" + std::string(size_t(c.keyLen) - 1, ' '), 1}}));
    }
}

TEST_F(TempDir, TagHeaderFlagsAndNames)
{
    std::string path = file("flags.ind");
    {
        auto f = CdxFile::create(path, {.shared = false});
        TagDef def = tagDef("Parto_Madre", "NAME", 6);
        def.forExpr = "G > 0";
        def.descending = true;
        def.unique = true;
        f->addTag(def, KeyList(6));
        f->addTag(tagDef("vivo", "Vivo", 0, KeyType::Logical), KeyList(1));
        // "VIVO" collides with the tag "vivo" added above, so names clash regardless of case. The
        // numeric tag with key length 4 and the key length of 241 are refused too. None of the
        // three attempts may leave a tag behind: the reopened file holds two.
        EXPECT_THROW(f->addTag(tagDef("VIVO", "x", 3), KeyList(3)), Error);
        EXPECT_THROW(f->addTag(tagDef("N", "x", 4, KeyType::Numeric), KeyList(4)), Error);
        EXPECT_THROW(f->addTag(tagDef("C", "x", 241), KeyList(240)), Error);
    }
    Bytes img = readFile(path);
    const uint8_t* h = img.data() + 0x600;
    EXPECT_EQ(h[14], 0x69);
    EXPECT_EQ(h[502], 1);
    EXPECT_EQ(h[504], 5);  // FOR just after "NAME" and its 0x00
    EXPECT_EQ(h[506], 6);
    EXPECT_EQ(h[510], 5);
    // The key and FOR expressions sit one after the other from byte 512 of the tag header, each
    // followed by a zero byte. That makes 5 + 6 = 11 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 512), 11), std::string("NAME\0G > 0\0", 11));
    const uint8_t* dirLeaf = img.data() + 0x400;
    // The stored name is cut to ten characters and upper-cased, and it ends exactly at the end of
    // the directory leaf.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dirLeaf + 512 - 10), 10), "PARTO_MADR");

    auto f = CdxFile::open(path, {.shared = true, .readOnly = true});
    ASSERT_EQ(f->tags().size(), 2u);
    const TagDef& t = f->tags()[0];
    EXPECT_EQ(t.name, "PARTO_MADR");
    EXPECT_EQ(t.forExpr, "G > 0");
    EXPECT_TRUE(t.descending);
    EXPECT_TRUE(t.unique);
    EXPECT_EQ(f->tags()[1].name, "VIVO");
    EXPECT_FALSE(f->tags()[1].descending || f->tags()[1].unique || !f->tags()[1].forExpr.empty());
    // tagIndex ignores case and compares only the first ten characters. So the full name and a
    // longer one both resolve to tag 0, while the prefix "parto" gives -1.
    for (const char* name : {"parto_madre", "Parto_Madr", "PARTO_MADRE_X"}) EXPECT_EQ(f->tagIndex(name), 0) << name;
    EXPECT_EQ(f->tagIndex("parto"), -1);
    // The file was opened read-only, so both the key insert and the change of key type must throw.
    EXPECT_THROW(f->insertKey(1, "T", 1), Error);  // read-only
    EXPECT_THROW(f->setKeyType(1, KeyType::Date), Error);
}
