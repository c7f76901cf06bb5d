/*
 * Hands fuzzer bytes to the xbase engine as files in a scratch folder, or as expression text, then
 * opens, walks, seeks, updates and appends, and rereads what it wrote. Each file target writes its
 * input with put() into scratch(), opens it through the engine, and lets any xbase::Error end the
 * run quietly. A rule that fails on a sound file goes to broken(), which aborts so the fuzzer
 * records a crash. The expr target compiles its text against a fixed six-field Record.
 */
#include "targets.h"

#include "xbase/cdx.h"
#include "xbase/dbf.h"
#include "xbase/error.h"
#include "xbase/expr.h"
#include "xbase/fpt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzztargets {

namespace {

namespace fs = std::filesystem;

// One scratch folder per process, removed at exit.
const fs::path& scratch()
{
    // A function-local static is built once, on first call, so every target of the process shares
    // one folder; mkdtemp fills in the XXXXXX in place.
    static const fs::path dir = [] {
        char tmpl[] = "/tmp/velmor_fuzz_XXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        std::atexit([] {
            std::error_code ec;
            // By exit the static is already built, so this call returns the same folder rather
            // than making a new one.
            fs::remove_all(scratch(), ec);
        });
        return fs::path(tmpl);
    }();
    return dir;
}

std::string put(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = (scratch() / name).string();
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the engine opens it; trunc drops a longer earlier input's bytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "broken rule: %s\n", what);
    std::abort();
}

} // namespace

void dbf(const uint8_t* data, size_t size)
{
    if (size < 2) return;
    // The first two bytes are a little-endian length, capped by what follows: bytes 05 01 give
    // 261, but with 100 bytes in all the table takes 98 and there is no memo.
    const size_t tableSize = std::min(size - 2, size_t(data[0] | data[1] << 8));
    const std::string path = put("t.dat", data + 2, tableSize);
    // A memo file left by an earlier input must not sit beside a table whose input carries none.
    fs::remove(scratch() / "t.fpt");
    if (size - 2 > tableSize) put("t.fpt", data + 2 + tableSize, size - 2 - tableSize);
    try {
        auto t = xbase::DbfTable::open(path, {false, false});
        std::string rec(t->recordLength(), ' ');
        const uint32_t count = t->recordCount();
        // Records are numbered from 1; the walk stops at 64 or at the first record that cannot be
        // read.
        for (uint32_t r = 1; r <= std::min(count, 64u) && t->readRecord(r, rec.data()); ++r) {
            for (int f = 0; f < t->fieldCount(); ++f) {
                try {
                    (void)t->getValue(rec.data(), f);
                } catch (const xbase::CorruptFile&) {
                    // A damaged memo: the other fields still read.
                }
            }
        }
        // A record with a value of each field's type, appended and read back as written.
        std::string added = t->blankRecord();
        // A field too narrow for its value throws DataWidth and is left blank, which is still what
        // is compared on read-back.
        for (int f = 0; f < t->fieldCount(); ++f) {
            try {
                switch (t->field(f).type) {
                case 'N': case 'F': t->putNumber(added.data(), f, 1.5); break;
                case 'D': t->putDate(added.data(), f, xbase::Date::fromYmd(2024, 3, 15)); break;
                case 'L': t->putLogical(added.data(), f, true); break;
                case 'M': t->putMemo(added.data(), f, "nota de prueba"); break;
                default: t->putString(added.data(), f, "ZZAB000120");
                }
            } catch (const xbase::DataWidth&) {
            }
        }
        const uint32_t recno = t->appendRecord(added.data());
        // The new record must take the next number and grow the count by exactly one.
        if (recno != count + 1 || t->recordCount() != count + 1) broken("append numbered the record wrongly");
        std::string back(t->recordLength(), ' ');
        if (!t->readRecord(recno, back.data()) || back != added) broken("the appended record reads back different");
    } catch (const xbase::Error&) {
    }
}

void cdx(const uint8_t* data, size_t size)
{
    const std::string path = put("t.ind", data, size);
    try {
        auto f = xbase::CdxFile::open(path, {false, false});
        // Only a file with no faults before the updates is held to the update rules below.
        const bool sound = f->checkFile().empty();
        const int tags = std::min(int(f->tags().size()), 4);
        for (int i = 0; i < tags; ++i) {
            (void)f->check(i);
            auto c = f->cursor(i, false);
            // Seeks before any page is cached search the leaves as they are stored.
            for (const char* value : {"M", "A", "\xff"}) {
                if (c.seek(value)) c.next();
            }
            int steps = 0;
            // One step counter bounds both walks: at most 5000 forward, then backward until 10000
            // in all.
            for (bool ok = c.first(); ok && steps < 5000; ok = c.next()) ++steps;
            for (bool ok = c.last(); ok && steps < 10000; ok = c.prev()) ++steps;
            c.seek("A");
            c.seek(std::string(1, '\0'));
            // Updates: on a sound file every key goes in and comes out, and the file stays sound.
            const int len = f->tags()[size_t(i)].keyLength;
            std::vector<std::string> keys;
            for (int k = 0; k < 40; ++k) {
                std::string key(size_t(len), ' ');
                // Up to eight letters, then spaces; k=1 gives "HK..." ('A'+7, 'A'+10). Since 7*26
                // is a multiple of 26, key k+26 equals key k, so a unique tag may refuse it.
                for (int b = 0; b < len && b < 8; ++b) key[size_t(b)] = char('A' + (k * 7 + b * 3) % 26);
                keys.push_back(key);
                bool added = f->insertKey(i, key, uint32_t(900000 + k));
                if (sound && !f->tags()[size_t(i)].unique && !added) broken("a new key did not go in");
            }
            for (int k = 0; k < 40; k += 2) {
                // Every other key is removed with the record number it went in with.
                bool removed = f->removeKey(i, keys[size_t(k)], uint32_t(900000 + k));
                if (sound && !f->tags()[size_t(i)].unique && !removed) broken("a key put in was not found");
            }
            if (sound && !f->check(i).faults.empty()) broken("updates damaged a sound tag");
        }
        if (sound && !f->checkFile().empty()) broken("updates damaged a sound file");
    } catch (const xbase::Error&) {
    }
}

void fpt(const uint8_t* data, size_t size)
{
    const std::string path = put("t.fpt", data, size);
    uint32_t block;
    try {
        auto f = xbase::FptFile::open(path, false, false);
        for (uint32_t b = 0; b < 24; ++b) {
            try {
                (void)f->read(b);
            } catch (const xbase::CorruptFile&) {
            }
        }
        // block is set only here; any error before it returns, so the check below never reads it
        // unset.
        block = f->write("nota de prueba");
    } catch (const xbase::Error&) {
        return;
    }
    // A memo file that took a memo gives it back.
    try {
        // The first handle is gone by the end of its block; a new one must find the memo in the
        // file.
        auto f = xbase::FptFile::open(path, true, true);
        if (f->read(block) != "nota de prueba") broken("a memo written reads back different");
    } catch (const xbase::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        broken("a memo written cannot be read back");
    }
}

namespace {

class Record : public xbase::ExprContext {
public:
    Record()
    {
        fields_ = {{"MADRE", 'C', 10, 0}, {"HOJA", 'N', 4, 0}, {"PESO", 'N', 7, 2},
                   {"FECHA", 'D', 8, 0},  {"PARIDA", 'L', 1, 0}, {"NOTA", 'M', 10, 0}};
        // Each raw text fills its field's width: "  12" is 4 wide, "  34.50" is 7.
        raw_ = {"ZZAB000120", "  12", "  34.50", "20240315", "T", "        16"};
    }
    // Stored names are upper case and each given character is upper-cased before comparing, so
    // "madre" finds 0 and an unknown name gives -1.
    int fieldIndex(std::string_view name) const override
    {
        for (size_t i = 0; i < fields_.size(); ++i) {
            const std::string& f = fields_[i].name;
            if (f.size() == name.size() &&
                std::equal(f.begin(), f.end(), name.begin(), [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); }))
                return int(i);
        }
        return -1;
    }
    const xbase::FieldInfo& fieldInfo(int index) const override { return fields_[size_t(index)]; }
    std::string_view rawField(int index) const override { return raw_[size_t(index)]; }
    uint32_t recNo() const override { return 7; }
    bool deleted() const override { return false; }
    std::string memo(int) const override { return "texto del memo"; }

private:
    std::vector<xbase::FieldInfo> fields_;
    std::vector<std::string> raw_;
};

} // namespace

void expr(const uint8_t* data, size_t size)
{
    static const Record record;
    // Text past 16384 bytes is dropped to keep each run short.
    const std::string text(reinterpret_cast<const char*>(data), std::min(size, size_t(16384)));
    try {
        xbase::Expression e = xbase::Expression::compile(text, record);
        (void)e.eval(record);
        if (e.type() == xbase::ValueType::Char) {
            std::string key;
            e.evalKey(record, key);
            // A character key must come out exactly as long as the compiled expression reports.
            if (int(key.size()) != e.length()) broken("a key is not as long as the expression says");
        }
    } catch (const xbase::Error&) {
    }
}

} // namespace fuzztargets
