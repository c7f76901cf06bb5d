/*
 * Checks that resolvePath turns a path written with either slash, in any letter case, into the
 * spelling found on disk, one component at a time. Components that do not exist are kept as given.
 * Each test runs inside a fresh temporary folder that is made the current directory, so relative
 * paths resolve there. Small helpers for extensions, base names and case-blind comparison are
 * checked alongside.
 */
#include "xbase/filename.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
        char tmpl[] = "/tmp/xbase_fn_XXXXXX";
        dir_ = mkdtemp(tmpl);
        old_ = fs::current_path();
        fs::current_path(dir_);
        fs::create_directories("DATOS/Tmp");
        touch("DATOS/Tmp/Nacimien.dat");
        touch("Genealo.DAT");
        // These two names differ only in case, so this needs a case-sensitive filesystem.
        touch("dup.dat");
        touch("DUP.DAT");
    }
    void TearDown() override
    {
        // The old directory is restored before the folder is removed, so the process never stays
        // inside a deleted directory.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void touch(const std::string& p) { std::ofstream(p) << "x"; }
    fs::path dir_, old_;
};

TEST_F(FileNames, ResolvesEachComponentWhateverItsCase)
{
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {
        {"genealo.dat", "Genealo.DAT"},
        {"GENEALO.dat", "Genealo.DAT"},
        {"datos\\tmp\\NACIMIEN.DAT", "DATOS/Tmp/Nacimien.dat"},
        {"./Datos/TMP/nacimien.dat", "./DATOS/Tmp/Nacimien.dat"},
        // Not there: existing folders resolved, the rest spelt as given.
        {"datos/tmp/Nuevo.dat", "DATOS/Tmp/Nuevo.dat"},
        {"datos\\Otra\\x.dat", "DATOS/Otra/x.dat"},
        // Two spellings on disk: the exact one wins, else a stable choice.
        {"DUP.DAT", "DUP.DAT"},
        {"dup.dat", "dup.dat"},
        {"Dup.dat", "DUP.DAT"},
    };
    // Backslashes come back as '/', and a leading "./" is kept. "Dup.dat" matches neither file
    // exactly, so it resolves to the fixed choice "DUP.DAT".
    for (const Case& c : cases) EXPECT_EQ(xbase::resolvePath(c.given), c.expected) << c.given;

    std::string abs = (dir_ / "datos/TMP/nacimien.DAT").string();
    // In an absolute path, only the components under the temporary folder differ in case from the
    // disk.
    EXPECT_EQ(xbase::resolvePath(abs), (dir_ / "DATOS/Tmp/Nacimien.dat").string());
    EXPECT_TRUE(xbase::pathExists("DATOS\\TMP\\nacimien.dat"));
    // A name one letter short finds nothing, so matching ignores case only and does no fuzzy
    // matching.
    EXPECT_FALSE(xbase::pathExists("DATOS/TMP/nacimie.dat"));
}

TEST(FileNameParts, ExtensionAndBaseName)
{
    EXPECT_EQ(xbase::replaceExtension("DATOS/Notas.dat", ".fpt"), "DATOS/Notas.fpt");
    // A dot in a folder name is not an extension, so the new one is appended.
    EXPECT_EQ(xbase::replaceExtension("a.b/Notas", ".fpt"), "a.b/Notas.fpt");
    // Only the last extension is replaced.
    EXPECT_EQ(xbase::replaceExtension("x.tar.dat", ".ind"), "x.tar.ind");
    EXPECT_EQ(xbase::baseName("DATOS\\TMP\\x.dat"), "x.dat");
    EXPECT_EQ(xbase::baseName("x.dat"), "x.dat");
    EXPECT_TRUE(xbase::equalsNoCase("FechaParto", "FECHAPARTO"));
    EXPECT_FALSE(xbase::equalsNoCase("Fecha", "FechaP"));
}

} // namespace
