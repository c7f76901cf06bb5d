// Another DBF reader must see in our files exactly what we wrote.
#include "xbase/dbf.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace xbase;

namespace {

// Runs cmd through the shell and returns all it printed on standard output, read in 4096-byte
// chunks. A nonzero pclose status is appended as "\nEXIT <status>", and a failed popen gives an
// empty string, so empty output means the command printed nothing and succeeded.
std::string run(const std::string& cmd)
{
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int rc = ::pclose(p);
    if (rc != 0) out += "\nEXIT " + std::to_string(rc);
    return out;
}

TEST(OtherReaders, DbfreadSeesEveryValue)
{
    const char* python = "/usr/bin/python3";
    // With stderr folded into stdout, any import error or nonzero exit makes the output non-empty,
    // and the test is then skipped.
    if (run(std::string(python) + " -c 'import dbfread' 2>&1") != "")
        GTEST_SKIP() << "python3-dbfread is not installed";

    char tmpl[] = "/tmp/xbase_dbfread_XXXXXX";
    fs::path dir = mkdtemp(tmpl);
    std::string path = (dir / "Notas.dat").string();
    {
        auto t = DbfTable::create(path, {{"Ident", 'C', 10}, {"Texto", 'C', 512}, {"Peso", 'N', 8, 2},
                                         {"Crias", 'N', 1}, {"Fecha", 'D', 8}, {"Vivo", 'L', 1}, {"Nota", 'M', 10}});
        std::string rec = t->blankRecord();
        // Each call blanks and reuses rec, and field numbers follow the order given to create.
        // vivo -1 leaves the logical as the blank record has it, read back as None, and deleted
        // sets the mark the dump shows as a leading '*'.
        auto add = [&](const char* id, std::string texto, double peso, double crias, Date fecha, int vivo,
                       const char* nota, bool deleted) {
            t->blankRecord(rec.data());
            t->putString(rec.data(), 0, id);
            t->putString(rec.data(), 1, texto);
            t->putNumber(rec.data(), 2, peso);
            t->putNumber(rec.data(), 3, crias);
            t->putDate(rec.data(), 4, fecha);
            if (vivo >= 0) t->putLogical(rec.data(), 5, vivo == 1);
            t->putMemo(rec.data(), 6, nota);
            DbfTable::setDeleted(rec.data(), deleted);
            t->appendRecord(rec.data());
        };
        // 511 'x' plus 'y' fill all 512 bytes of Texto, so a reader that cut the field would lose
        // the final 'y'.
        add("ZZAB000120", std::string(511, 'x') + "y", -1234.56, 2, Date::fromYmd(2024, 3, 15), 1, "memo corto", false);
        add("ZZPT01", "Ca\xA4" "ada", 0.5, 0, Date(), 0, "", false);
        add("", "", 0, 9, Date::fromYmd(1999, 12, 31), -1, "l\xA1nea 1\nl\xA1nea 2 con un texto que ocupa varios bloques del fichero", false);
        add("BORRADO", "b", 1, 1, Date::fromYmd(2000, 1, 1), 1, "", true);
    }
    std::string got = run(std::string(python) + " " VELMOR_SOURCE_DIR "/tests/xbase/dbfread_dump.py " + path + " 2>&1");
    std::string expected =
        "FIELDS IDENT:C:10:0 TEXTO:C:512:0 PESO:N:8:2 CRIAS:N:1:0 FECHA:D:8:0 VIVO:L:1:0 NOTA:M:10:0\n"
        "COUNT 4\n"
        "'ZZAB000120'|'" + std::string(511, 'x') + "y'|-1234.56|2|20240315|T|'memo corto'\n"
        "'ZZPT01'|'Ca\\xf1ada'|0.5|0|None|F|None\n"
        "''|''|0.0|9|19991231|None|'l\\xednea 1\\nl\\xednea 2 con un texto que ocupa varios bloques del fichero'\n"
        "*'BORRADO'|'b'|1.0|1|20000101|T|None\n";
    EXPECT_EQ(got, expected);
    // EXPECT_EQ does not return early, so the folder is removed even when the output differs.
    fs::remove_all(dir);
}

} // namespace
