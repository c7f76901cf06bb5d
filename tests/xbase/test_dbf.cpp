/*
 * Exercises DbfTable from end to end: creating tables, typed puts and gets on raw record buffers,
 * the header bytes and record count, damaged files, shared and exclusive opens, pack and zap,
 * read-ahead and write-behind buffers, and appendFrom. Every test runs in a fresh folder that
 * becomes the working directory, so bare file names land there. readFile, writeFile and
 * headerCount let a test inspect and patch the raw bytes. Tables are often built in an inner scope
 * so that destroying them closes the file before its bytes are read back.
 */
#include "xbase/dbf.h"
#include "xbase/error.h"
#include "xbase/fpt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace xbase;

namespace {

// Makes each test's own mkdtemp folder the process's working directory, then restores the old one
// and deletes the folder in TearDown.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/xbase_dbf_XXXXXX";
        dir_ = mkdtemp(tmpl);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path dir_, old_;
};

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string readFile(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& p, const std::string& bytes)
{
    // Replaces the whole file with these bytes, which is how tests plant damaged or foreign
    // tables.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads the record count the header holds in bytes 4 to 7, copied in host byte order, independent
// of what DbfTable reports.
uint32_t headerCount(const std::string& p)
{
    std::string b = readFile(p);
    uint32_t n;
    std::memcpy(&n, b.data() + 4, 4);
    return n;
}

// One field of every type the tests write; Notas is wider than 255, so it also checks that a
// character width above one byte survives the header.
const std::vector<FieldDef> kAllTypes = {
    {"Codigo", 'C', 10}, {"Notas", 'C', 512}, {"Importe", 'N', 9, 2}, {"Crias", 'N', 1},
    {"Fecha", 'D', 8},   {"Activo", 'L', 1},  {"Texto", 'M', 10},
};

// One row's values, in the same order as the fields of kAllTypes.
struct Row {
    std::string codigo, notas;
    double importe, crias;
    Date fecha;
    bool activo;
    std::string texto;
};

using DbfTypes = TempFolder;

TEST_F(DbfTypes, EveryFieldTypeRoundTrips)
{
    std::string longText(300, 'x');
    for (size_t i = 0; i < longText.size(); ++i) longText[i] = char('a' + i % 26);
    // The rows cover empty strings, an empty date, an empty memo, bytes above 0x7F, a multi-line
    // memo and a 300-byte memo.
    const Row rows[] = {
        {"ZZAB000120", std::string(512, 'n'), 1234.5, 3, Date::fromYmd(2024, 3, 15), true, "Hola"},
        {"ZZPT01", "corta", -0.125, 0, Date(), false, ""},
        {"", "", -99999.99, 9, Date::fromYmd(1999, 12, 31), true, longText},
        {"\x80\xA4 OEM", std::string(255, 'y') + "z", 0.005, 1, Date::fromYmd(2000, 2, 29), false, "dos\nlíneas"},
    };
    {
        // The inner scope closes the table before it is reopened below.
        auto t = DbfTable::create("Tipos.dat", kAllTypes);
        std::string rec = t->blankRecord();
        for (const Row& r : rows) {
            // Blanking the buffer again keeps values from the previous row out of fields the next
            // row leaves empty.
            t->blankRecord(rec.data());
            t->putString(rec.data(), 0, r.codigo);
            t->putString(rec.data(), 1, r.notas);
            t->putNumber(rec.data(), 2, r.importe);
            t->putNumber(rec.data(), 3, r.crias);
            t->putDate(rec.data(), 4, r.fecha);
            t->putLogical(rec.data(), 5, r.activo);
            t->putMemo(rec.data(), 6, r.texto);
            t->appendRecord(rec.data());
        }
    }
    // Opened by an upper-case name, so the test expects the file to be found whatever the case of
    // the name it was created with.
    auto t = DbfTable::open("TIPOS.DAT", {true, true});
    ASSERT_EQ(t->recordCount(), 4u);
    EXPECT_EQ(t->versionByte(), 0xF5);
    EXPECT_EQ(t->field(1).width, 512);
    // One deletion-flag byte plus each field's width: 1 + 10 + 512 + 9 + 1 + 8 + 1 + 10 = 552.
    EXPECT_EQ(t->recordLength(), 1u + 10 + 512 + 9 + 1 + 8 + 1 + 10);
    std::string rec(t->recordLength(), ' ');
    // Importe has two decimals, so -0.125 is stored as -0.13 (a half rounds away from zero) and
    // 0.005 as 0.01.
    const double rounded[] = {1234.5, -0.13, -99999.99, 0.01};
    for (uint32_t i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        ASSERT_TRUE(t->readRecord(i + 1, rec.data()));
        SCOPED_TRACE(i + 1);
        // Character fields read back padded with spaces to their full width.
        EXPECT_EQ(t->getString(rec.data(), 0), std::string(r.codigo).append(10 - r.codigo.size(), ' '));
        EXPECT_EQ(t->getString(rec.data(), 1), std::string(r.notas).append(512 - r.notas.size(), ' '));
        EXPECT_DOUBLE_EQ(t->getNumber(rec.data(), 2), rounded[i]);
        EXPECT_EQ(t->getNumber(rec.data(), 3), r.crias);
        EXPECT_EQ(t->getDate(rec.data(), 4), r.fecha);
        EXPECT_EQ(t->getLogical(rec.data(), 5), r.activo);
        EXPECT_EQ(t->getMemo(rec.data(), 6), r.texto);
    }
    // The stored text of numbers, dates and memo pointers.
    ASSERT_TRUE(t->readRecord(2, rec.data()));
    // Numbers are stored right-aligned in their width, an empty date as eight spaces, and an empty
    // memo as a blank pointer with no block.
    EXPECT_EQ(t->rawField(rec.data(), 2), "    -0.13");
    EXPECT_EQ(t->rawField(rec.data(), 4), "        ");
    EXPECT_EQ(t->rawField(rec.data(), 5), "F");
    EXPECT_EQ(t->rawField(rec.data(), 6), "          ");
    ASSERT_TRUE(t->readRecord(1, rec.data()));
    EXPECT_EQ(t->rawField(rec.data(), 4), "20240315");
    // The first memo written gets block 16, the same block a zapped memo file starts again from in
    // DeleteRecallPackAndZap; the pointer is stored as decimal text right-aligned in the ten
    // bytes.
    EXPECT_EQ(t->rawField(rec.data(), 6), "        16");
    // Record numbers start at 1; 0 and any number past the last record both read as false.
    EXPECT_FALSE(t->readRecord(5, rec.data()));
    EXPECT_FALSE(t->readRecord(0, rec.data()));
}

TEST_F(DbfTypes, ValuesThroughTheValueType)
{
    auto t = DbfTable::create("v.dat", {{"C", 'C', 5}, {"N", 'N', 4, 1}, {"D", 'D', 8}, {"L", 'L', 1}, {"M", 'M', 4}});
    std::string rec = t->blankRecord();
    t->putValue(rec.data(), 0, Value::ofString("abc"));
    t->putValue(rec.data(), 1, Value::ofNumber(-2.25));
    t->putValue(rec.data(), 2, Value::ofDate(Date::fromYmd(2026, 1, 2)));
    t->putValue(rec.data(), 3, Value::ofBool(true));
    t->putValue(rec.data(), 4, Value::ofString("memo de 4"));
    // After the deletion byte come the four fields back to back, 5 + 4 + 8 + 1 = 18 characters;
    // -2.25 in a width-4, one-decimal field becomes "-2.3".
    EXPECT_EQ(rec.substr(1, 18), "abc  -2.320260102T");
    EXPECT_EQ(t->getValue(rec.data(), 0).str, "abc  ");
    EXPECT_EQ(t->getValue(rec.data(), 1).num, -2.3);
    EXPECT_EQ(t->getValue(rec.data(), 2).date, Date::fromYmd(2026, 1, 2));
    EXPECT_TRUE(t->getValue(rec.data(), 3).log);
    EXPECT_EQ(t->getValue(rec.data(), 4).str, "memo de 4");
    // A four-byte memo field is too narrow for the decimal text form, so the test expects the
    // block number to be stored in binary.
    EXPECT_EQ(t->memoBlock(rec.data(), 4), 16u); // binary in an M4 field
    // A value of the wrong type for the field is refused with DataWidth, as a number that does not
    // fit is.
    EXPECT_THROW(t->putValue(rec.data(), 1, Value::ofString("1")), DataWidth);
    EXPECT_THROW(t->putValue(rec.data(), 2, Value::ofNumber(1)), DataWidth);
    // An empty Value blanks the date field.
    t->putValue(rec.data(), 2, Value());
    EXPECT_TRUE(t->getDate(rec.data(), 2).empty());
}

TEST_F(DbfTypes, NumberThatDoesNotFitRaisesAndLeavesTheFieldAlone)
{
    // Each case first fills the field with '#' so that a failed put can be shown to leave it
    // untouched.
    auto t = DbfTable::create("nacimien.dat", {{"NCrias", 'N', 1}, {"Peso", 'N', 5, 2}, {"Total", 'N', 6}});
    std::string rec = t->blankRecord();
    struct Case {
        int field;
        double value;
        // The cases pin down rounding and overflow. N1 takes 2.5 as "3" but has no room for -1 or
        // 10. In N5.2, 99.995 rounds to 100.00, which needs six characters, so it does not fit.
        // -0.001 rounds to zero and is written without a sign.
        const char* stored; // nullptr: does not fit
    } cases[] = {
        {0, 2.5, "3"},  {0, -1, nullptr}, {0, 10, nullptr},   {1, 0.125, " 0.13"}, {1, -0.001, " 0.00"},
        {1, 99.99, "99.99"}, {1, 99.995, nullptr}, {1, -9.99, "-9.99"}, {2, -99999, "-99999"}, {2, 1e6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // "######" is six characters, as wide as the widest field here, so only the width of this
        // field is copied.
        std::memcpy(rec.data() + t->fieldOffset(c.field), "######", size_t(t->field(c.field).width));
        if (c.stored) {
            t->putNumber(rec.data(), c.field, c.value);
            EXPECT_EQ(t->rawField(rec.data(), c.field), c.stored);
            continue;
        }
        try {
            t->putNumber(rec.data(), c.field, c.value);
            ADD_FAILURE() << "no error";
        } catch (const DataWidth& e) {
            std::string msg = e.what();
            // The error message must name both the field and the table file.
            EXPECT_NE(msg.find(t->field(c.field).name), std::string::npos) << msg;
            EXPECT_NE(msg.find("nacimien.dat"), std::string::npos) << msg;
        }
        EXPECT_EQ(t->rawField(rec.data(), c.field), std::string(size_t(t->field(c.field).width), '#'));
    }
}

TEST_F(DbfTypes, FieldsByNameAndPosition)
{
    auto t = DbfTable::create("f.dat", {{"NumProv", 'C', 6}, {"fechaparto", 'D', 8}, {"Puntos", 'N', 1}});
    // Field names are stored in upper case and looked up without regard to case; "Punto" is only a
    // prefix of PUNTOS, so it is not found.
    EXPECT_EQ(t->field(0).name, "NUMPROV");
    EXPECT_EQ(t->fieldIndex("FechaParto"), 1);
    EXPECT_EQ(t->fieldIndex("puntos"), 2);
    EXPECT_EQ(t->fieldIndex("Punto"), -1);
    EXPECT_TRUE(t->hasField("NUMPROV"));
    EXPECT_FALSE(t->hasField("Madre"));
    EXPECT_EQ(t->fieldOffset(0), 1u);
    // Offsets count the deletion byte, so field 2 starts at 1 + 6 + 8 = 15.
    EXPECT_EQ(t->fieldOffset(2), 15u);
    // A 32-byte file header, one 32-byte descriptor per field, then two bytes after the
    // descriptors.
    EXPECT_EQ(t->headerLength(), 32u + 3 * 32 + 2);
}

TEST_F(DbfTypes, BadStructuresAreRefused)
{
    // Refused in turn: no fields, an empty name, a name longer than ten characters, two names that
    // differ only in case, an unknown type, a zero width, N3 with two decimals (no room for a
    // digit before the point), a name starting with a digit, and two 40000-byte fields whose
    // record would exceed the header's 16-bit record length.
    const std::vector<std::vector<FieldDef>> bad = {
        {},
        {{"", 'C', 1}},
        {{"NOMBRELARGO", 'C', 1}},
        {{"A", 'C', 1}, {"a", 'N', 2}},
        {{"A", 'X', 1}},
        {{"A", 'C', 0}},
        {{"A", 'N', 3, 2}},
        {{"1A", 'C', 1}},
        {{"A", 'C', 40000}, {"B", 'C', 40000}},
    };
    // The third argument lets create replace an existing file, so these failures come from the
    // structure alone and not from "bad.dat" already existing.
    for (const auto& s : bad) EXPECT_THROW(DbfTable::create("bad.dat", s, true), Error);
    DbfTable::create("ya.dat", {{"A", 'C', 1}});
    // Without the replace flag, creating a table whose name matches an existing file in any case
    // is refused.
    EXPECT_THROW(DbfTable::create("YA.DAT", {{"A", 'C', 1}}), Error);
    EXPECT_NO_THROW(DbfTable::create("YA.DAT", {{"B", 'C', 2}}, true));
    // The field name B shows that the table was really replaced.
    EXPECT_EQ(DbfTable::open("ya.dat")->field(0).name, "B");
}

// The layout must be the one other DBF programs expect, byte for byte.
TEST_F(DbfTypes, MatchesTheKnownLayoutOfASmallTable)
{
    {
        // The inner scope closes the table so that its final bytes are on disk before the
        // comparison.
        auto t = DbfTable::create("ejemplo.dat", {{"MADRE", 'C', 10}, {"FECHA", 'D', 8}});
        std::string rec = t->blankRecord();
        const std::pair<const char*, Date> rows[] = {
            {"ZZAB000120", Date::fromYmd(2024, 3, 15)}, {"ZZAB000007", Date::fromYmd(1999, 12, 31)},
            {"ZZPT01", Date()}, {"ZZAB000007", Date::fromYmd(2000, 1, 1)}, {"ZZAB000119", Date::fromYmd(2024, 1, 1)},
        };
        for (const auto& [madre, fecha] : rows) {
            t->putString(rec.data(), 0, madre);
            t->putDate(rec.data(), 1, fecha);
            t->appendRecord(rec.data());
        }
    }
    const unsigned char expected[194] = {
        0x03, 0x7e, 0x0c, 0x0e, 0x05, 0x00, 0x00, 0x00, 0x62, 0x00, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x4d, 0x41, 0x44, 0x52, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x43, 0x00, 0x00, 0x00, 0x00,
        0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x46, 0x45, 0x43, 0x48, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00, 0x00, 0x00,
        0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x0d, 0x00, 0x20, 0x5a, 0x5a, 0x41, 0x42, 0x30, 0x30, 0x30, 0x31, 0x32, 0x30, 0x32, 0x30, 0x32,
        0x34, 0x30, 0x33, 0x31, 0x35, 0x20, 0x5a, 0x5a, 0x41, 0x42, 0x30, 0x30, 0x30, 0x30, 0x30, 0x37,
        0x31, 0x39, 0x39, 0x39, 0x31, 0x32, 0x33, 0x31, 0x20, 0x5a, 0x5a, 0x50, 0x54, 0x30, 0x31, 0x20,
        0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x5a, 0x5a, 0x41, 0x42,
        0x30, 0x30, 0x30, 0x30, 0x30, 0x37, 0x32, 0x30, 0x30, 0x30, 0x30, 0x31, 0x30, 0x31, 0x20, 0x5a,
        0x5a, 0x41, 0x42, 0x30, 0x30, 0x30, 0x31, 0x31, 0x39, 0x32, 0x30, 0x32, 0x34, 0x30, 0x31, 0x30,
        0x31, 0x1a,
    };
    std::string got = readFile("ejemplo.dat");
    ASSERT_EQ(got.size(), sizeof expected);
    // Bytes 1 to 3 are stamped when the table is written, so they are checked against today's date
    // instead of the fixed table.
    Date today = Date::today();
    EXPECT_EQ(uint8_t(got[1]), today.year() - 1900);
    EXPECT_EQ(uint8_t(got[2]), today.month());
    EXPECT_EQ(uint8_t(got[3]), today.day());
    for (size_t i = 0; i < sizeof expected; ++i) {
        if (i >= 1 && i <= 3) continue;
        EXPECT_EQ(uint8_t(got[i]), expected[i]) << "byte " << i;
    }
}

// Other programs leave counts that disagree with the size. Records the header does not count
// (a writer stopped before the count) are read, bytes that do not start like a record are
// padding, and a header promising more than the file holds is a table cut short.
TEST_F(DbfTypes, RecordCountFromTheHeaderAndWhatFollows)
{
    {
        auto t = DbfTable::create("c.dat", {{"A", 'C', 3}});
        std::string rec = t->blankRecord();
        for (int i = 0; i < 5; ++i) t->appendRecord(rec.data());
    }
    const std::string good = readFile("c.dat");
    // Each record is 4 bytes (flag plus A3): 32 + 32 + 2 header bytes, five records, and one
    // end-mark byte.
    ASSERT_EQ(good.size(), 32u + 32 + 2 + 5 * 4 + 1);
    const std::string records = good.substr(0, good.size() - 1);  // without the end mark
    // Marks the cases where the open must be refused as cut short, rather than give a count.
    const uint32_t kCut = ~0u;
    struct Case {
        const char* what;
        uint32_t headerCount;
        std::string tail;  // after the five records
        uint32_t expected; // kCut: refused as cut short
    } cases[] = {
        {"whole", 5, "\x1a", 5},
        {"no end mark", 5, "", 5},
        {"stray bytes", 5, "abc", 5},
        {"count not written", 3, "\x1a", 5},
        {"records after the count", 4, " xyz*xyz", 7},
        {"zeros after the records", 5, std::string(8, '\0'), 5},
        {"an end mark then zeros", 5, "\x1a" + std::string(11, '\0'), 5},
        {"zeros after uncounted records", 3, std::string(12, '\0'), 5},
        {"records after padding", 5, std::string(4, '\0') + " xyz", 5},
        {"one record short", 6, "\x1a", kCut},
        {"half the records", 10, "", kCut},
        {"cut inside a record", 6, " xy", kCut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = records + c.tail;
        std::memcpy(b.data() + 4, &c.headerCount, 4);
        writeFile("c.dat", b);
        // OpenMode is {shared, readOnly}; every case is tried in all four combinations.
        for (const OpenMode mode : {OpenMode{true, true}, OpenMode{false, true}, OpenMode{true, false}, OpenMode{false, false}}) {
            SCOPED_TRACE(std::string(mode.shared ? "shared" : "exclusive") + (mode.readOnly ? " read-only" : ""));
            if (c.expected == kCut) {
                try {
                    DbfTable::open("c.dat", mode);
                    ADD_FAILURE() << "opened";
                } catch (const CorruptFile& e) {
                    EXPECT_EQ(e.file(), "c.dat");
                    // The exact Spanish message is checked, not only the exception type.
                    EXPECT_STREQ(e.what(), "El fichero c.dat está incompleto");
                }
                EXPECT_EQ(readFile("c.dat"), b) << "a refused table is left as it was";
                continue;
            }
            EXPECT_EQ(DbfTable::open("c.dat", mode)->recordCount(), c.expected);
            // Read-only and shared opens leave the header alone; an exclusive writer puts it right.
            EXPECT_EQ(headerCount("c.dat"), mode.shared || mode.readOnly ? c.headerCount : c.expected);
            // Restores the planted bytes, because the exclusive read-write open has just rewritten
            // the count.
            writeFile("c.dat", b);
        }
    }
}

// Shared use: records others append are seen as they arrive, padding after them is not, and an
// append over the padding counts.
TEST_F(DbfTypes, SharedCountFollowsAppendsNotPadding)
{
    {
        auto t = DbfTable::create("s.dat", {{"A", 'C', 3}});
        std::string rec = t->blankRecord();
        for (int i = 0; i < 2; ++i) t->appendRecord(rec.data());
    }
    std::string b = readFile("s.dat");
    // Drops the end mark and adds eight zero bytes, two records' worth of padding that must not
    // count as records.
    b.pop_back();
    writeFile("s.dat", b + std::string(8, '\0'));
    auto reader = DbfTable::open("s.dat", {true, true});
    EXPECT_EQ(reader->recordCount(), 2u);
    {
        auto writer = DbfTable::open("s.dat", {true, false});
        std::string rec = writer->blankRecord();
        writer->putString(rec.data(), 0, "NUE");
        // The append goes over the padding as record 3, and the reader sees it on its next count
        // without reopening.
        EXPECT_EQ(writer->appendRecord(rec.data()), 3u);
    }
    EXPECT_EQ(reader->recordCount(), 3u);
    std::string rec = reader->blankRecord();
    ASSERT_TRUE(reader->readRecord(3, rec.data()));
    EXPECT_EQ(reader->getString(rec.data(), 0), "NUE");
}

// Another xBase program may write the new count before its record. A shared open that finds
// the header ahead while that append holds the append lock waits for it, and does not take
// the table for one cut short.
TEST_F(DbfTypes, AnAppendUnderWayIsNotACutTable)
{
    {
        auto t = DbfTable::create("p.dat", {{"A", 'C', 3}});
        std::string rec = t->blankRecord();
        t->appendRecord(rec.data());
    }
    const std::string before = readFile("p.dat");
    const int fd = ::open("p.dat", O_RDWR);
    ASSERT_GE(fd, 0);
    // An open-file-description lock (F_OFD_SETLK) belongs to this descriptor, so it also conflicts
    // with the table's own descriptor opened by the thread in this same process, which a classic
    // per-process POSIX lock would not.
    struct flock appendLock{};
    appendLock.l_type = F_WRLCK;
    appendLock.l_whence = SEEK_SET;
    appendLock.l_start = 0x40000000;
    appendLock.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &appendLock), 0);
    const uint32_t two = 2;
    // The header now claims two records while the file holds one, which without the lock would be
    // a table cut short.
    ASSERT_EQ(::pwrite(fd, &two, 4, 4), 4);

    std::promise<uint32_t> opened;
    std::thread other([&] {
        try {
            opened.set_value(DbfTable::open("p.dat", {true, true})->recordCount());
        } catch (...) {
            opened.set_exception(std::current_exception());
        }
    });
    std::future<uint32_t> count = opened.get_future();
    // Still pending after 200 ms, which shows the open is waiting on the append lock and has not
    // failed.
    EXPECT_EQ(count.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "it did not wait";
    const std::string record = " NUE\x1a";
    // Writes the second record and a new end mark over the old end mark, completing the append
    // before the lock is released.
    ASSERT_EQ(::pwrite(fd, record.data(), record.size(), off_t(before.size() - 1)), ssize_t(record.size()));
    appendLock.l_type = F_UNLCK;
    // Releasing the lock lets the waiting open go on and find the header and the file in
    // agreement.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &appendLock), 0);
    other.join();
    ::close(fd);
    EXPECT_EQ(count.get(), 2u);
}

// Other DBF writers lay the header out in their own valid ways: dBase ends the descriptors
// with 0x0D alone and writes the year modulo 100, Visual FoxPro keeps a 263-byte area after
// the descriptors and the field offsets inside them, and either may leave a code page mark.
// Their tables must read as written and take appends where their records are, leaving every
// byte of theirs alone.
TEST_F(DbfTypes, TablesOfOtherWritersReadAndTakeAppends)
{
    struct Case {
        const char* what;
        uint8_t version;
        size_t afterTerminator; // bytes between 0x0D and the first record
        bool fieldOffsets;
    } cases[] = {{"dBase III", 0x03, 0, false}, {"FoxPro 2", 0x03, 1, false}, {"Visual FoxPro", 0x30, 263, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 32-byte header, two descriptors and the 0x0D terminator, plus whatever that writer
        // keeps after it: 97, 98 and 360 bytes here.
        const unsigned headerLength = unsigned(32 + 2 * 32 + 1 + c.afterTerminator);
        std::string h(headerLength, '\0');
        h[0] = char(c.version);
        h[1] = 26; // 2026 as year modulo 100
        h[2] = 12;
        h[3] = 14;
        // The stale count of 1 must be corrected by reading on to the second record the file
        // really holds.
        h[4] = 1; // a stale count: the file holds two records
        // The header length is stored little-endian in bytes 8 and 9, and the record length (1 + 4
        // + 8 = 13) in byte 10.
        h[8] = char(headerLength & 0xFF);
        h[9] = char(headerLength >> 8);
        h[10] = 1 + 4 + 8;
        h[29] = 0x02; // code page 850
        std::memcpy(h.data() + 32, "MADRE", 5);
        // In each descriptor the type sits at byte 11 and the width at byte 16; Visual FoxPro also
        // stores the field's offset at byte 12.
        h[32 + 11] = 'C';
        h[32 + 16] = 4;
        std::memcpy(h.data() + 64, "FECHA", 5);
        h[64 + 11] = 'D';
        h[64 + 16] = 8;
        if (c.fieldOffsets) {
            h[32 + 12] = 1;
            h[64 + 12] = 5;
        }
        h[96] = 0x0D;
        // Two 13-byte records: a live one with a date, and one marked deleted with '*' and a blank
        // date.
        const std::string records = " ZZA120240315*ZZB         ";
        writeFile("o.dat", h + records);

        for (bool shared : {true, false}) {
            SCOPED_TRACE(shared ? "shared" : "exclusive");
            {
                auto t = DbfTable::open("o.dat", {shared, false});
                ASSERT_EQ(t->headerLength(), headerLength);
                ASSERT_EQ(t->recordCount(), 2u);
                std::string rec = t->blankRecord();
                ASSERT_TRUE(t->readRecord(1, rec.data()));
                EXPECT_EQ(t->getString(rec.data(), 0), "ZZA1");
                EXPECT_EQ(t->getDate(rec.data(), 1).dtos(), "20240315");
                ASSERT_TRUE(t->readRecord(2, rec.data()));
                EXPECT_TRUE(DbfTable::isDeleted(rec.data()));
                EXPECT_TRUE(t->getDate(rec.data(), 1).empty());
                t->blankRecord(rec.data());
                t->putString(rec.data(), 0, shared ? "ZZC3" : "ZZD4");
                EXPECT_EQ(t->appendRecord(rec.data()), 3u);
                // Releases the locks the shared append took before the file is read back.
                t->unlockAll();
            }
            const std::string b = readFile("o.dat");
            ASSERT_GE(b.size(), headerLength + 3u * 13);
            // Their header bytes, descriptors and records stay; only the count (and date) move.
            EXPECT_EQ(b[0], char(c.version));
            EXPECT_EQ(b[29], 0x02);
            // Bytes 8 to 31 (record and header lengths, the reserved area and the code page mark)
            // must stay exactly as that writer left them.
            EXPECT_EQ(b.substr(8, 24), h.substr(8, 24));
            EXPECT_EQ(b.substr(32, headerLength - 32), h.substr(32));
            EXPECT_EQ(b.substr(headerLength, records.size()), records);
            // The new record starts after the two original 13-byte records, with a blank date.
            EXPECT_EQ(b.substr(headerLength + 26, 13), std::string(shared ? " ZZC3" : " ZZD4") + "        ");
            EXPECT_EQ(headerCount("o.dat"), 3u);
            // Restores the original file so that the exclusive pass starts from the same bytes.
            writeFile("o.dat", h + records);
        }
    }
}

TEST_F(DbfTypes, DeleteRecallPackAndZap)
{
    auto t = DbfTable::create("p.dat", {{"N", 'N', 3}, {"M", 'M', 10}});
    std::string rec = t->blankRecord();
    for (int i = 1; i <= 6; ++i) {
        t->putNumber(rec.data(), 0, i);
        t->putMemo(rec.data(), 1, "memo " + std::to_string(i));
        t->appendRecord(rec.data());
    }
    // After the recall, records 1, 4 and 6 stay deleted, so 2, 3 and 5 survive.
    for (uint32_t r : {1u, 2u, 4u, 6u}) t->deleteRecord(r);
    t->recallRecord(2);
    ASSERT_TRUE(t->readRecord(1, rec.data()));
    EXPECT_TRUE(DbfTable::isDeleted(rec.data()));
    ASSERT_TRUE(t->readRecord(2, rec.data()));
    EXPECT_FALSE(DbfTable::isDeleted(rec.data()));

    std::vector<uint32_t> map;
    EXPECT_EQ(t->pack(&map), 3u);
    // The map gives each old record, by position, its new number, or 0 when the pack dropped it.
    EXPECT_EQ(map, (std::vector<uint32_t>{0, 1, 2, 0, 3, 0}));
    EXPECT_EQ(t->recordCount(), 3u);
    const int kept[] = {2, 3, 5};
    for (uint32_t r = 1; r <= 3; ++r) {
        ASSERT_TRUE(t->readRecord(r, rec.data()));
        EXPECT_EQ(t->getNumber(rec.data(), 0), kept[r - 1]);
        // Each memo moves with its record.
        EXPECT_EQ(t->getMemo(rec.data(), 1), "memo " + std::to_string(kept[r - 1]));
    }
    EXPECT_FALSE(t->readRecord(4, rec.data()));
    t.reset();
    // Each record is 14 bytes (flag, N3 and a ten-byte memo pointer): three records plus the end
    // mark.
    EXPECT_EQ(readFile("p.dat").size(), 32u + 64 + 2 + 3 * 14 + 1);
    EXPECT_EQ(headerCount("p.dat"), 3u);

    t = DbfTable::open("p.dat", {false, false});
    t->zap();
    EXPECT_EQ(t->recordCount(), 0u);
    // Zap also empties the memo file, so the next memo starts again at block 16.
    EXPECT_EQ(t->memoFile()->nextFreeBlock(), 16u);
    t.reset();
    EXPECT_EQ(readFile("p.dat").size(), 32u + 64 + 2 + 1);
    EXPECT_EQ(headerCount("p.dat"), 0u);

    auto s = DbfTable::open("p.dat", {true, false});
    // Pack and zap rewrite the whole file, and a shared open refuses both.
    EXPECT_THROW(s->zap(), Error);
    EXPECT_THROW(s->pack(), Error);
}

// A pack over more records than fit in one read buffer keeps every live record in order.
TEST_F(DbfTypes, PackOfALargeTable)
{
    auto t = DbfTable::create("big.dat", {{"N", 'N', 7}, {"PAD", 'C', 200}});
    std::string rec = t->blankRecord();
    // 20000 records of 208 bytes each, far more than one read buffer holds; every third record is
    // deleted, so 13334 remain.
    const uint32_t n = 20000;
    for (uint32_t i = 1; i <= n; ++i) {
        t->putNumber(rec.data(), 0, i);
        DbfTable::setDeleted(rec.data(), i % 3 == 0);
        t->appendRecord(rec.data());
    }
    ASSERT_EQ(t->pack(), n - n / 3);
    uint32_t expect = 1, r = 1;
    for (; t->readRecord(r, rec.data()); ++r, ++expect) {
        // The survivors are 1, 2, 4, 5, 7 and so on, so each multiple of 3 is skipped.
        if (expect % 3 == 0) ++expect;
        ASSERT_EQ(t->getNumber(rec.data(), 0), expect) << r;
    }
    EXPECT_EQ(r - 1, n - n / 3);
}

TEST_F(DbfTypes, ReadAheadFollowsWritesAndWalksBothWays)
{
    auto t = DbfTable::create("ra.dat", {{"N", 'N', 6}});
    std::string rec = t->blankRecord();
    const uint32_t n = 5000;
    for (uint32_t i = 1; i <= n; ++i) {
        t->putNumber(rec.data(), 0, i);
        t->appendRecord(rec.data());
    }
    // Asks for reads of 100 records at a time; the write to record 10 and the delete of 11 fall
    // inside the block just read, so later reads must still see both changes.
    t->setReadAhead(100);
    ASSERT_TRUE(t->readRecord(10, rec.data()));
    t->putNumber(rec.data(), 0, -10);
    t->writeRecord(10, rec.data());
    t->deleteRecord(11);
    for (uint32_t r = 1; r <= n; ++r) {
        ASSERT_TRUE(t->readRecord(r, rec.data()));
        ASSERT_EQ(t->getNumber(rec.data(), 0), r == 10 ? -10.0 : double(r));
        ASSERT_EQ(DbfTable::isDeleted(rec.data()), r == 11);
    }
    // Walking backwards across the read-ahead blocks must give the same values.
    for (uint32_t r = n; r >= 1; --r) {
        ASSERT_TRUE(t->readRecord(r, rec.data()));
        ASSERT_EQ(t->getNumber(rec.data(), 0), r == 10 ? -10.0 : double(r));
    }
    std::vector<char> run(50 * t->recordLength());
    // Asks for 50 records starting 10 from the end and gets only the 10 that exist; the last one
    // read is record n.
    EXPECT_EQ(t->readRecords(n - 9, 50, run.data()), 10u);
    EXPECT_EQ(t->getNumber(run.data() + 9 * t->recordLength(), 0), double(n));
}

TEST_F(DbfTypes, WriteBehindKeepsTheFileConsistent)
{
    auto t = DbfTable::create("wb.dat", {{"N", 'N', 6}});
    // Holds up to 64 appended records in memory before writing them.
    t->setWriteBehind(64);
    std::string rec = t->blankRecord();
    for (uint32_t i = 1; i <= 100; ++i) {
        t->putNumber(rec.data(), 0, i);
        ASSERT_EQ(t->appendRecord(rec.data()), i);
    }
    // 64 written when the buffer filled; the other 36 still held.
    EXPECT_EQ(headerCount("wb.dat"), 64u);
    // The file holds the 64 flushed records and an end mark, and nothing of the 36 still buffered.
    EXPECT_EQ(readFile("wb.dat").size(), 32u + 32 + 2 + 64 * 7 + 1);
    // The count includes buffered records, which is why the reads below must flush first.
    EXPECT_EQ(t->recordCount(), 100u);
    ASSERT_TRUE(t->readRecord(100, rec.data())); // a read writes them first
    EXPECT_EQ(t->getNumber(rec.data(), 0), 100);
    EXPECT_EQ(headerCount("wb.dat"), 100u);
    t->appendRecord(rec.data());
    t->close();
    // Close writes the remaining buffered record and the final count.
    EXPECT_EQ(headerCount("wb.dat"), 101u);
    EXPECT_EQ(readFile("wb.dat").size(), 32u + 32 + 2 + 101 * 7 + 1);
}

TEST_F(DbfTypes, AppendFromConvertsByFieldName)
{
    auto src = DbfTable::create("origen.dat", {{"Peso", 'N', 7, 3}, {"Codigo", 'C', 12}, {"Fecha", 'D', 8},
                                               {"Texto", 'C', 8}, {"Cuenta", 'N', 4}, {"Nota", 'M', 10},
                                               {"Ok", 'L', 1}, {"FechaTxt", 'C', 8}, {"Sobra", 'C', 3}});
    std::string rec = src->blankRecord();
    auto fill = [&](double peso, const char* codigo, Date fecha, const char* texto, double cuenta, const char* nota,
                    bool deleted) {
        src->blankRecord(rec.data());
        src->putNumber(rec.data(), 0, peso);
        src->putString(rec.data(), 1, codigo);
        src->putDate(rec.data(), 2, fecha);
        src->putString(rec.data(), 3, texto);
        src->putNumber(rec.data(), 4, cuenta);
        src->putMemo(rec.data(), 5, nota);
        src->putLogical(rec.data(), 6, true);
        src->putString(rec.data(), 7, "20250607");
        DbfTable::setDeleted(rec.data(), deleted);
        src->appendRecord(rec.data());
    };
    fill(1.255, "ZZAB00012099", Date::fromYmd(2024, 3, 15), " 12.5", 42, "nota uno", false);
    // The second source row is deleted, so a default appendFrom skips it and copies 2 rows.
    fill(-3, "BORRADO", Date(), "x", 1, "", true);
    fill(0, "ZZPT01", Date(), "", 7, "", false);

    auto dst = DbfTable::create("destino.dat", {{"CODIGO", 'C', 10}, {"PESO", 'N', 5, 1}, {"TEXTO", 'N', 6, 2},
                                                {"FECHA", 'C', 8}, {"CUENTA", 'C', 4}, {"NOTA", 'M', 10},
                                                {"OK", 'C', 1}, {"FECHATXT", 'D', 8}, {"NUEVO", 'C', 2}});
    // Fields are matched by name without regard to case. SOBRA has no match and is dropped, and
    // NUEVO gets no source value.
    EXPECT_EQ(dst->appendFrom(*src), 2u);
    ASSERT_EQ(dst->recordCount(), 2u);
    std::string d = dst->blankRecord();
    ASSERT_TRUE(dst->readRecord(1, d.data()));
    // The 12-character code is cut to CODIGO's width of 10.
    EXPECT_EQ(dst->getString(d.data(), 0), "ZZAB000120");
    // 1.255 into N5.1 is "  1.3"; the character " 12.5" is parsed into N6.2 as " 12.50".
    EXPECT_EQ(dst->rawField(d.data(), 1), "  1.3");
    EXPECT_EQ(dst->rawField(d.data(), 2), " 12.50");
    EXPECT_EQ(dst->rawField(d.data(), 3), "20240315");
    // A date copied into a character field takes its eight-digit text, and the number 42 becomes
    // left-aligned text in C4.
    EXPECT_EQ(dst->rawField(d.data(), 4), "42  ");
    EXPECT_EQ(dst->getMemo(d.data(), 5), "nota uno");
    // A logical copied into C1 is "T", and the text "20250607" in the source is parsed into the
    // date field.
    EXPECT_EQ(dst->rawField(d.data(), 6), "T");
    EXPECT_EQ(dst->getDate(d.data(), 7), Date::fromYmd(2025, 6, 7));
    EXPECT_EQ(dst->rawField(d.data(), 8), "  ");
    ASSERT_TRUE(dst->readRecord(2, d.data()));
    EXPECT_EQ(dst->rawField(d.data(), 2), "      "); // blank text stays blank, not 0
    EXPECT_EQ(dst->rawField(d.data(), 3), "        ");

    // With the flag set, deleted rows are copied too, keeping their mark: all three are appended,
    // and the deleted one becomes record 4.
    EXPECT_EQ(dst->appendFrom(*src, true), 3u);
    ASSERT_TRUE(dst->readRecord(4, d.data()));
    EXPECT_TRUE(DbfTable::isDeleted(d.data()));

    // CUENTA is only one digit wide here, so the source's 42 does not fit; the error names the
    // field and the destination table.
    auto narrow = DbfTable::create("estrecho.dat", {{"CUENTA", 'N', 1}});
    try {
        narrow->appendFrom(*src);
        ADD_FAILURE() << "no error";
    } catch (const DataWidth& e) {
        EXPECT_NE(std::string(e.what()).find("CUENTA"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("estrecho.dat"), std::string::npos) << e.what();
    }
}

// Damaged headers must give a clear error that names the file, never a crash.
TEST_F(DbfTypes, DamagedTablesGiveCorruptFile)
{
    {
        // Each record is 1 + 300 + 5 + 10 = 316 bytes, and the header is 130 bytes.
        auto t = DbfTable::create("sano.dat", {{"A", 'C', 300}, {"B", 'N', 5, 2}, {"C", 'M', 10}});
        std::string rec = t->blankRecord();
        for (int i = 0; i < 3; ++i) {
            t->putMemo(rec.data(), 2, "texto");
            t->appendRecord(rec.data());
        }
    }
    const std::string good = readFile("sano.dat");
    const std::string goodMemo = readFile("sano.fpt");
    const unsigned headerLength = 32 + 3 * 32 + 2;
    // Writes the damaged bytes and requires a CorruptFile naming the file; any other exception
    // escapes and fails the test.
    auto expectCorrupt = [&](const std::string& bytes, const std::string& what, const char* name = "sano.dat") {
        SCOPED_TRACE(what);
        writeFile("sano.dat", bytes);
        try {
            DbfTable::open("sano.dat", {true, true});
            ADD_FAILURE() << "opened";
        } catch (const CorruptFile& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    };
    // Truncations from nothing up to one byte short of a full header.
    for (size_t len : {size_t(0), size_t(1), size_t(31), size_t(32), size_t(64), size_t(headerLength - 1)})
        expectCorrupt(good.substr(0, len), "truncated to " + std::to_string(len));
    // Returns a copy of the good table with consecutive bytes overwritten starting at `at`.
    auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string b = good;
        for (uint8_t v : bytes) b[at++] = char(v);
        return b;
    };
    expectCorrupt(patched(0, {0x42}), "version");
    // A header length of 16 leaves no room for the descriptors; 0xFFFF points past the end of the
    // file.
    expectCorrupt(patched(8, {0x10, 0x00}), "header length too small");
    expectCorrupt(patched(8, {0xFF, 0xFF}), "header length past the end");
    expectCorrupt(patched(10, {0x00, 0x00}), "record length 0");
    // 0x0140 is 320, not the 316 that the field widths add up to.
    expectCorrupt(patched(10, {0x40, 0x01}), "record length not the sum");
    expectCorrupt(patched(32 + 11, {0x00}), "field type");
    expectCorrupt(patched(32 + 32 + 16, {0x00}), "width 0");
    expectCorrupt(patched(32 + 64 + 16, {0x05}), "memo width");
    // The byte two before the first record is where the descriptor terminator belongs; a space
    // there leaves the descriptors unterminated.
    expectCorrupt(patched(headerLength - 2, {0x20}), "no terminator");

    // Two whole records and 100 bytes of the third, while the header still counts three.
    expectCorrupt(good.substr(0, headerLength + 2 * 316 + 100), "cut inside its records");

    // Random damage: any outcome but a crash or another kind of error.
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        std::string b = good;
        int hits = 1 + int(rng() % 6);
        // Only header bytes are hit; every third round also cuts the file at a random length.
        for (int k = 0; k < hits; ++k) b[rng() % headerLength] = char(rng());
        if (round % 3 == 0) b.resize(rng() % b.size());
        writeFile("sano.dat", b);
        try {
            auto t = DbfTable::open("sano.dat", {true, true});
            std::string rec(t->recordLength(), ' ');
            // Reading each field of each record checks that whatever header was accepted can also
            // be read without fault.
            for (uint32_t r = 1; t->readRecord(r, rec.data()); ++r)
                for (int f = 0; f < t->fieldCount(); ++f) (void)t->getValue(rec.data(), f);
        } catch (const CorruptFile& e) {
            // The message must name either the table or its memo file.
            EXPECT_NE(std::string(e.what()).find("sano."), std::string::npos) << e.what();
        }
    }

    writeFile("sano.dat", good);
    fs::remove("sano.fpt");
    expectCorrupt(good, "memo file missing", "sano.fpt");
    writeFile("sano.fpt", goodMemo.substr(0, 5));
    expectCorrupt(good, "memo header cut", "sano.fpt");
    std::string zeroBlock = goodMemo;
    // Zeroes bytes 6 and 7 of the memo header, where the test places the block size.
    zeroBlock[6] = zeroBlock[7] = 0;
    writeFile("sano.fpt", zeroBlock);
    expectCorrupt(good, "memo block size 0", "sano.fpt");
    // The next memo would be written over the header.
    for (uint8_t next : {0, 1, 7}) {
        // The next free block is stored big-endian in bytes 0 to 3, so setting byte 3 alone puts
        // it at 0, 1 or 7.
        std::string inHeader = goodMemo;
        inHeader[0] = inHeader[1] = inHeader[2] = 0;
        inHeader[3] = char(next);
        writeFile("sano.fpt", inHeader);
        expectCorrupt(good, "next free block " + std::to_string(next) + " inside the header", "sano.fpt");
    }

    // A memo cut short fails when read, naming the memo file.
    writeFile("sano.fpt", goodMemo.substr(0, 1024 + 64 + 10));
    auto t = DbfTable::open("sano.dat", {true, true});
    std::string rec(t->recordLength(), ' ');
    ASSERT_TRUE(t->readRecord(1, rec.data()));
    // Opening still succeeds, and a memo inside the file still reads.
    EXPECT_EQ(t->getMemo(rec.data(), 2), "texto");
    ASSERT_TRUE(t->readRecord(3, rec.data()));
    try {
        t->getMemo(rec.data(), 2);
        ADD_FAILURE() << "read";
    } catch (const CorruptFile& e) {
        EXPECT_NE(std::string(e.what()).find("sano.fpt"), std::string::npos) << e.what();
    }
}

// Every typed writer writes as many bytes as its type takes (a date always 8), so a header
// whose widths break a type's rules would have writes run into the next field or past the
// record: the table is refused at open, naming the file and the field.
TEST_F(DbfTypes, HeaderWidthRulesAreCheckedAtOpen)
{
    // D and L are given no width and take 8 and 1, as the widths table below repeats.
    DbfTable::create("anchos.dat", {{"CODIGO", 'C', 4}, {"FECHA", 'D'}, {"ACTIVO", 'L'}, {"PESO", 'N', 6, 2}});
    const std::string good = readFile("anchos.dat");
    // Each case breaks one rule: a date of 3 or 9 bytes, a two-byte logical, N6 with 6 decimals, a
    // 30-digit number, and a zero-width character field.
    struct Case {
        int field;      // 0-based
        int width, decimals;
        const char* name;
    } cases[] = {
        {1, 3, 0, "FECHA"}, {1, 9, 0, "FECHA"}, {2, 2, 0, "ACTIVO"},
        {3, 6, 6, "PESO"},  {3, 30, 2, "PESO"}, {0, 0, 0, "CODIGO"},
    };
    const int widths[] = {4, 8, 1, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.width) + "." + std::to_string(c.decimals));
        std::string b = good;
        // Width and decimals sit at bytes 16 and 17 of the field's descriptor.
        b[size_t(32 + 32 * c.field + 16)] = char(c.width);
        b[size_t(32 + 32 * c.field + 17)] = char(c.decimals);
        // The record length follows, so that only the width rule is broken.
        const unsigned length = 1 + 4 + 8 + 1 + 6 - unsigned(widths[c.field]) + unsigned(c.width);
        b[10] = char(length & 0xFF);
        b[11] = char(length >> 8);
        writeFile("anchos.dat", b);
        try {
            DbfTable::open("anchos.dat", {false, false});
            ADD_FAILURE() << "opened";
        } catch (const CorruptFile& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("anchos.dat"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.name), std::string::npos) << msg;
        }
    }
}

TEST_F(DbfTypes, ReadOnlyTablesRefuseWrites)
{
    {
        auto t = DbfTable::create("ro.dat", {{"A", 'C', 2}, {"M", 'M', 10}});
        std::string rec = t->blankRecord();
        t->appendRecord(rec.data());
    }
    // Exclusive but read-only, so every write below must be refused, including one that only adds
    // a memo.
    auto t = DbfTable::open("ro.dat", {false, true});
    std::string rec = t->blankRecord();
    EXPECT_THROW(t->appendRecord(rec.data()), Error);
    EXPECT_THROW(t->writeRecord(1, rec.data()), Error);
    EXPECT_THROW(t->putMemo(rec.data(), 1, "x"), Error);
    EXPECT_THROW(t->deleteRecord(1), Error);
    // Opening a file that does not exist raises an Error.
    EXPECT_THROW(DbfTable::open("no_existe.dat"), Error);
}

} // namespace
