/*
 * Tests the dbftool program by running it through a shell inside a fresh temporary folder for each
 * test, with standard input fed from a file and standard output, standard error and exit code
 * captured. Tables are created, appended to with pipe-separated lines, dumped and described, then
 * read back through the xbase engine to check that tool and engine agree. Other tests build an
 * index from a key expression, check it and seek in it, report bad input, and corrupt an index
 * file's free-list start to see the check catch it.
 */
#include "xbase/dbf.h"
#include "xbase/workarea.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DbfTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
        char tmpl[] = "/tmp/dbftool_XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs dbftool with `args`, feeding `input`; returns stdout and sets `rc`.
    std::string tool(const std::string& args, const std::string& input = "")
    {
        std::string in = (dir_ / "input.txt").string();
        std::ofstream(in, std::ios::binary | std::ios::trunc) << input;
        // The cd makes file names in `args` relative to the test folder; DBFTOOL is pasted in as a
        // string literal, and stderr goes to a file so that `err` can be read once the tool ends.
        std::string cmd = "cd " + dir_.string() + " && " DBFTOOL " " + args + " < " + in + " 2>" + (dir_ / "err.txt").string();
        FILE* p = ::popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        // pclose gives a wait status; `rc` is -1 when the tool did not exit normally.
        int status = ::pclose(p);
        rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream e(dir_ / "err.txt");
        err.assign(std::istreambuf_iterator<char>(e), {});
        return out;
    }
    fs::path dir_;
    int rc = 0;
    std::string err;
};

TEST_F(DbfTool, CreateAppendStructAndDump)
{
    tool("create Partos.dat 'Madre C 10, Fecha D, Cant N 5 2, Ok L, Texto M, Largo C 300'");
    ASSERT_EQ(rc, 0) << err;
    // Names come back upper-cased, with D taking 8, L 1 and M 10 bytes, all with 0 decimals.
    EXPECT_EQ(tool("struct partos.dat"), "MADRE C 10 0\nFECHA D 8 0\nCANT N 5 2\nOK L 1 0\nTEXTO M 10 0\nLARGO C 300 0\n");

    const std::string lines = "ZZAB000120|20240315|-3.14|T|dos\\nl\xA1neas \\| y barra \\\\|fin\n"
                              "ZZPT01||||\n"
                              "ZZAB000007|19991231|99.99|F||" + std::string(300, 'L') + "\n";
    tool("append partos.dat", lines);
    ASSERT_EQ(rc, 0) << err;
    const std::string dumped = "1|ZZAB000120|20240315|-3.14|T|dos\\nl\xA1neas \\| y barra \\\\|fin\n"
                               "2|ZZPT01|||||\n"
                               "3|ZZAB000007|19991231|99.99|F||" + std::string(300, 'L') + "\n";
    // The file is found whatever the case of the name given.
    EXPECT_EQ(tool("dump PARTOS.DAT"), dumped);

    // What the tool wrote is what the engine reads.
    auto t = xbase::DbfTable::open((dir_ / "Partos.dat").string(), {true, true});
    std::string rec(t->recordLength(), ' ');
    ASSERT_TRUE(t->readRecord(1, rec.data()));
    // Field indices count from 0: 4 is TEXTO, holding the unescaped text, and 2 is CANT.
    EXPECT_EQ(t->getMemo(rec.data(), 4), "dos\nl\xA1neas | y barra \\");
    EXPECT_EQ(t->getNumber(rec.data(), 2), -3.14);
    t.reset();

    // Deleted records are not shown.
    {
        // Opened for writing; the block closes it before the dump runs.
        auto w = xbase::DbfTable::open((dir_ / "Partos.dat").string(), {false, false});
        w->deleteRecord(2);
    }
    EXPECT_EQ(tool("dump partos.dat"), "1|ZZAB000120|20240315|-3.14|T|dos\\nl\xA1neas \\| y barra \\\\|fin\n"
                                       "3|ZZAB000007|19991231|99.99|F||" + std::string(300, 'L') + "\n");
}

TEST_F(DbfTool, TheNotesStoreIndexIsBuiltAndCheckedWithItsKeyFunction)
{
    // Key numbers 256 and 1 of two notes (four bytes, big-endian), the first in two chunks,
    // and a free chunk.
    const std::string path = (dir_ / "Notas.dat").string();
    xbase::WorkArea::create(path, {{"DBT_INDICE", 'C', 4, 0}, {"DBT_ORDEN", 'C', 1, 0}, {"DBT_MEMO", 'C', 512, 0}});
    {
        auto area = xbase::WorkArea::open(path, {false, false, ""});
        const std::pair<std::string, std::string> chunks[] = {
            {std::string("\0\0\1\0", 4), "1"}, {"    ", " "}, {std::string("\0\0\0\1", 4), "1"},
            {std::string("\0\0\1\0", 4), "2"}};
        for (const auto& [key, order] : chunks) {
            ASSERT_TRUE(area->append());
            area->putString("DBT_INDICE", key);
            area->putString("DBT_ORDEN", order);
            area->commit();
        }
        area->close();
    }
    // Each key is DbtIndice applied to the four key bytes followed by the order byte.
    tool("index Notas.dat Notas.ind 'Indice=DbtIndice(dbt_indice+dbt_orden)'");
    ASSERT_EQ(rc, 0) << err;
    EXPECT_EQ(tool("check Notas.dat Notas.ind"), "correcto: 1 etiquetas\n") << err;
    EXPECT_EQ(rc, 0);
    // As the three seeks show, the key 256 is written right-aligned in six places and the blank
    // key as six asterisks, each followed by the order: record 4 holds key 256 with order 2.
    EXPECT_EQ(tool("seek Notas.dat Notas.ind Indice '   2562'"), "4\n") << err;
    EXPECT_EQ(tool("seek Notas.dat Notas.ind Indice '     11'"), "3\n") << err;
    EXPECT_EQ(tool("seek Notas.dat Notas.ind Indice '****** '"), "2\n") << err;
}

TEST_F(DbfTool, BadInputIsReported)
{
    tool("create t.dat 'A C 2, B N 3'");
    ASSERT_EQ(rc, 0) << err;
    struct Case {
        const char* args;
        const char* input;
        const char* inError;
    } cases[] = {
        {"append t.dat", "ab|1000\n", "no cabe en el campo B"},
        {"append t.dat", "ab|x\n", "no válido para el campo B"},
        {"append t.dat", "ab|1|2\n", "línea 1"},
        {"create u.dat 'A'", "", "campo mal escrito"},
        {"create u.dat 'A Q 3'", "", "tipo de campo"},
        {"create t.dat 'A C 1'", "", "ya existe"},
        {"dump nada.dat", "", "No existe el fichero nada.dat"},
        {"struct", "", "uso:"},
        {"nada", "", "orden desconocida"},
    };
    // Each bad input must end with a nonzero code and a message containing the expected words.
    for (const Case& c : cases) {
        tool(c.args, c.input);
        EXPECT_NE(rc, 0) << c.args;
        EXPECT_NE(err.find(c.inError), std::string::npos) << c.args << ": " << err;
    }
    // None of the failed appends left a record in t.dat, and the refused create left it as it was.
    EXPECT_EQ(tool("dump t.dat"), "");
}

// The check runs over the whole index file too: a page both on the free list and in a tag
// reads well in every tag, yet the next append destroys two tags.
TEST_F(DbfTool, CheckReportsAPageBothFreeAndInUse)
{
    tool("create t.dat 'MADRE C 10, HOJA N 5'");
    ASSERT_EQ(rc, 0) << err;
    std::string lines;
    // Three hundred distinct mothers, with HOJA cycling from 0 to 40.
    for (int i = 0; i < 300; ++i) lines += "ZZ" + std::to_string(10000000 + i * 37) + "|" + std::to_string(i % 41) + "\n";
    tool("append t.dat", lines);
    tool("index t.dat t.ind MADRE=MADRE 'HOJA=STR(HOJA,5)+MADRE'");
    ASSERT_EQ(rc, 0) << err;
    EXPECT_EQ(tool("check t.dat t.ind"), "correcto: 2 etiquetas\n");
    EXPECT_EQ(rc, 0) << err;

    // The free list made to start at the first page of the first tag (after its header).
    const std::string path = (dir_ / "t.ind").string();
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // 0x600 + 0x400 = 0xA00, the offset the expected message names as 0x0A00.
    const uint32_t page = 0x600 + 0x400;
    // The offset is stored little-endian in bytes 4 to 7: 00 0A 00 00.
    for (int i = 0; i < 4; ++i) bytes[size_t(4 + i)] = char(page >> (8 * i));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    const std::string out = tool("check t.dat t.ind");
    // A fault found by the check ends with code 1, and the report goes to standard output.
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("lista de páginas libres: 0x0A00 está en uso"), std::string::npos) << out;
}

} // namespace
