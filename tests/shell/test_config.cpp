/*
 * Tests the settings layer against files in a throwaway working folder. The areas covered are the
 * case-insensitive mapping of Windows-style paths to local files, single entries read and written
 * in the ini file named by the cIni slot, and the start values that initAppData puts into the app
 * data. Also covered are table-header layouts saved by name, and MAKEINI building the ini from
 * defaults, from an existing file or from a dBase memory file. The mem* helpers lay out
 * memory-file variables byte by byte so MemFile and MAKEINI get exact inputs. Each fixture test
 * starts with app data and KRN cleared, so nothing carries over between tests.
 */
#include "kit/AppData.h"
#include "../support/file_bytes.h"
#include "kit/IniFile.h"
#include "shell/Config.h"
#include "shell/MemFile.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

using namespace shell;

namespace {

// One variable of a dBase memory file, laid out byte by byte.
QByteArray memVar(const char* name, char type, const QByteArray& value, int length, int decimals = 0,
                  bool highBit = true)
{
    // A zeroed 32-byte header: copying at most 10 name bytes always leaves a NUL at offset 10, and
    // every offset not set below stays zero.
    QByteArray h(32, '\0');
    memcpy(h.data(), name, qMin<size_t>(strlen(name), 10));
    // The type letter sits at offset 11, normally with its high bit set; highBit false writes the
    // bare letter to test that both forms are accepted.
    h[11] = char(highBit ? type | 0x80 : type);
    // Length at offset 16 and decimals at offset 17 are single bytes, so callers must keep each
    // within 0..255.
    h[16] = char(length);
    h[17] = char(decimals);
    return h + value;
}
QByteArray memText(const char* name, const QByteArray& text, bool highBit = true)
{
    const int length = int(text.size()) + 1; // with its NUL; above 255 the decimals byte is the high byte
    // Worked example: 300 characters give length 301, stored as 301 & 0xFF = 45 in the length byte
    // and 301 >> 8 = 1 in the decimals byte, and 1 * 256 + 45 rebuilds 301.
    return memVar(name, 'C', text + '\0', length & 0xFF, length >> 8, highBit);
}
QByteArray memNumber(const char* name, double v)
{
    QByteArray bytes(8, '\0');
    // The value is always eight little-endian bytes of a double, whatever the header's length and
    // decimals claim.
    qToLittleEndian(v, bytes.data());
    return memVar(name, 'N', bytes, 10, 2);
}
// A logical holds one byte, 1 for true and 0 for false, with length 1.
QByteArray memLogical(const char* name, bool v) { return memVar(name, 'L', QByteArray(1, v ? 1 : 0), 1); }

// Each test runs in a fresh working folder with no slots, like a first start.
class InWorkFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a usable temporary folder the fixture must stop, or the tests would write into
        // the real working folder.
        ASSERT_TRUE(dir.isValid());
        oldCwd = QDir::currentPath();
        // The code under test opens files by relative name, so making the temporary folder current
        // is what sends every read and write there.
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        // Clearing app data and KRN gives each test the empty slots of a first start; TearDown
        // does the same so the next test is not affected.
        kit::AppData().clear();
        qunsetenv("KRN");
    }
    void TearDown() override
    {
        // The old folder is restored here, before the member QTemporaryDir is destroyed and
        // removes the folder that was current.
        QDir::setCurrent(oldCwd);
        kit::AppData().clear();
        qunsetenv("KRN");
    }
    // Builds the absolute path the code under test is expected to produce for a name in the
    // working folder.
    static QString here(const QString& name) { return QDir::currentPath() + u'/' + name; }
    static QString ini(const QString& section, const QString& key)
    {
        // Reads from Velmor.ini spelled exactly this way, so tests that create another spelling
        // use IniFile::read with their own path.
        return kit::IniFile::read(here("Velmor.ini"), section, key);
    }

    QTemporaryDir dir;
    QString oldCwd;
};

using LocalPath = InWorkFolder;
using Settings = InWorkFolder;
using MakeIni = InWorkFolder;

} // namespace

TEST_F(LocalPath, WindowsPathsFoundRegardlessOfCase)
{
    ASSERT_TRUE(QDir().mkpath("Datos/Tmp"));
    // The files on disk use mixed case, and each Windows path below must resolve to these exact
    // spellings.
    velmortest::writeBytes("Datos/Tmp/Partos.DBF", "");
    velmortest::writeBytes("VELMOR.INI", "");
    // Backslashes become slashes, ".\\" and ".." are folded, and a trailing separator is kept.
    // Where no entry exists on disk, the name is returned as typed.
    const struct { const char* windows; const char* local; } cases[] = {
        {".\\Velmor.ini", "VELMOR.INI"},
        {"DATOS\\TMP\\partos.dbf", "Datos/Tmp/Partos.DBF"},
        {"datos\\tmp\\", "Datos/Tmp/"},
        {"DATOS\\Nuevo\\Tmp\\x.dbf", "Datos/Nuevo/Tmp/x.dbf"}, // missing parts keep their spelling
        {".\\datos\\..\\Xml\\", "Xml/"},
        {"Velmor2.cni", "Velmor2.cni"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::localPath(c.windows), here(c.local)) << c.windows;
}

TEST_F(Settings, ReadAndWriteOneEntryAtATime)
{
    // Reading from a missing ini gives an empty string, not a failure.
    EXPECT_EQ(LOADCNFPRG("Cruce"), ""); // no file yet

    // Booleans are written as 1 or 0, 1e7 is written without an exponent, text is trimmed, and a
    // null QString stores an empty value.
    const struct { QVariant value; const char* text; } cases[] = {
        {true, "1"}, {false, "0"}, {42, "42"}, {2.5, "2.5"}, {1e7, "10000000"}, {0.1, "0.1"},
        {QString("  C:\\Copias\\  "), "C:\\Copias\\"}, {QString(), ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SAVECNFPRG("Unidad", c.value)) << c.text;
        EXPECT_EQ(LOADCNFPRG("Unidad"), c.text);
        EXPECT_EQ(ini("General", "Unidad"), c.text); // the default section
    }
    // The third argument names the section; without it the entry goes to General.
    ASSERT_TRUE(SAVECNFPRG("Zolta", "1", "Insemina"));
    // Both the key and the section are matched regardless of case.
    EXPECT_EQ(LOADCNFPRG("zolta", "INSEMINA"), "1");
    // The same key in another section is not found from General.
    EXPECT_EQ(LOADCNFPRG("Zolta"), "");
}

TEST_F(Settings, FileNamedByTheSlotAndFoundRegardlessOfCase)
{
    // A file copied from Windows with another spelling is the same file: it must not get a twin.
    velmortest::writeBytes("VELMOR.INI", "[General]\r\nDebug=1\r\n");
    // With no cIni slot set, the existing VELMOR.INI is read even though its spelling differs from
    // Velmor.ini.
    EXPECT_EQ(LOADCNFPRG("Debug"), "1");
    ASSERT_TRUE(SAVECNFPRG("Cruce", "1"));
    // Writing went into the existing file, so the folder still holds only that one file.
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{"VELMOR.INI"});

    ASSERT_TRUE(QDir().mkdir("Otra"));
    // The cIni slot redirects the settings file, and its folder part ".\\otra\\" resolves to the
    // existing "Otra".
    kit::AppData().set("cIni", ".\\otra\\Prueba.ini");
    ASSERT_TRUE(SAVECNFPRG("Cruce", "0"));
    EXPECT_EQ(kit::IniFile::read(here("Otra/Prueba.ini"), "General", "Cruce"), "0");
    // The earlier file keeps its old value, so the write went only to the file named by the slot.
    EXPECT_EQ(kit::IniFile::read(here("VELMOR.INI"), "General", "Cruce"), "1");
}

TEST_F(Settings, StartValuesOfTheSlots)
{
    velmortest::writeBytes("Velmor.ini", "[General]\r\nCruce=1\r\nShowCodigoSaneamiento=10\r\nLeeBtnXp=0\r\n");
    // initAppData fills the slots from Velmor.ini in the working folder; the key names and the
    // slot names differ.
    initAppData();
    const auto& app = kit::AppData();
    EXPECT_TRUE(app.lCruce());
    EXPECT_TRUE(app.lShowCrotal()); // begins with "1"
    EXPECT_FALSE(app.lLeeBtnXp());
    EXPECT_EQ(app.cIni(), ".\\Velmor.ini");
    EXPECT_EQ(app.cCnc(), ".\\Velmor.cni");
    EXPECT_EQ(app.cCnc2(), ".\\Velmor2.cni");
    // Text slots start as blanks of a fixed width rather than as empty strings.
    EXPECT_EQ(app.cSigla(), "  ");
    EXPECT_EQ(app.cTipoServer(), " ");
    EXPECT_EQ(app.cTipoInsemina(), " ");
    EXPECT_TRUE(app.lLeeToolBar());
    // has() and flag() are checked apart, so a slot set to false is told from a slot that is
    // missing.
    for (const char* off : {"lOjo", "lExcel", "lCarne", "lDebug", "lUpdate"}) {
        EXPECT_TRUE(app.has(off)) << off;
        EXPECT_FALSE(app.flag(off)) << off;
    }
    // These slots must exist even when they are empty.
    EXPECT_TRUE(app.has("cEmpresa") && app.cEmpresa().isEmpty());
    EXPECT_TRUE(app.has("cCEA") && app.cCEA().isEmpty());
    EXPECT_TRUE(app.has("aCeas") && app.aCeas().isEmpty());
    EXPECT_TRUE(app.has("aHstGen") && app.aHstGen().isEmpty());
}

TEST_F(Settings, BrowseLayoutsSavedByName)
{
    QStandardItemModel model(2, 4);
    QTableView saved;
    saved.setModel(&model);
    // Two changes to the header, a width and a column order, so the restore step can be checked
    // for both.
    saved.horizontalHeader()->resizeSection(1, 123);
    saved.horizontalHeader()->moveSection(3, 0);
    ASSERT_TRUE(SAVECNFBROWSE("Producciones", &saved));
    // The layout is stored in the Browses section under the name given.
    EXPECT_FALSE(ini("Browses", "Producciones").isEmpty());

    QTableView restored;
    restored.setModel(&model);
    // A name never saved returns false and leaves the header as it was, which the next line
    // checks.
    EXPECT_FALSE(LOADCNFBROWSE("Controles", &restored));
    EXPECT_NE(restored.horizontalHeader()->sectionSize(1), 123);
    ASSERT_TRUE(LOADCNFBROWSE("Producciones", &restored));
    EXPECT_EQ(restored.horizontalHeader()->sectionSize(1), 123);
    // Visual position 0 shows logical column 3 again, so the column order was restored along with
    // the width.
    EXPECT_EQ(restored.horizontalHeader()->logicalIndex(0), 3);
}

TEST_F(MakeIni, EveryDefaultInAnEmptyFolder)
{
    // With no ini in the folder, MAKEINI writes the whole default set.
    ASSERT_TRUE(MAKEINI());
    const struct { const char* section; const char* key; const char* value; } defaults[] = {
        {"General", "BrowseLeeCnfUsuario", "0"}, {"General", "CodBolo", "096400"},
        {"General", "CodSana", ""},              {"General", "Cruce", "0"},
        {"General", "DelProd", "0"},             {"General", "DirIgp1", "Consejo Regulador de la I.G.P."},
        {"General", "DirIgp2", ""},              {"General", "DirIgp3", ""},
        {"General", "Email", "datos@zolta.es"},  {"General", "ErrParteCub", "1"},
        {"General", "MoviDef", "2"},             {"General", "NumProv", "2"},
        {"General", "SoloIgp", "1"},             {"General", "Unidad", "A:"},
        {"Insemina", "Zolta", "0"},              {"Insemina", "Insemina", ""},
        {"Insemina", "PathZolta", ""},           {"Insemina", "PathInsemina", ""},
        {"Insemina", "PathPartos", ""},
    };
    kit::IniFile file(here("Velmor.ini"));
    ASSERT_TRUE(file.load());
    for (const auto& d : defaults) {
        EXPECT_TRUE(file.contains(d.section, d.key)) << d.key;
        EXPECT_EQ(file.value(d.section, d.key), d.value) << d.key;
    }
    // The key count of both sections equals the table's 19 rows, so MAKEINI writes no keys beyond
    // these.
    EXPECT_EQ(size_t(file.keys("General").size() + file.keys("Insemina").size()), std::size(defaults));
    // Sections come out in this order and no others are created.
    EXPECT_EQ(file.sections(), QStringList({"General", "Insemina"}));
}

TEST_F(MakeIni, ExistingFileKeepsWhatMakeIniDoesNotWrite)
{
    velmortest::writeBytes("Velmor.ini", "; puesto a mano\r\n[General]\r\nDebug=1\r\nCruce=1\r\nPathPrnXml=D:\\Xml\\\r\n"
                             "[Browses]\r\nProducciones=AAAA\r\n[Insemina]\r\nPathAgenda=\\\\srv\\agenda\r\n");
    ASSERT_TRUE(MAKEINI());
    const QByteArray after = velmortest::readBytes("Velmor.ini");
    // The hand-written comment, the key order and the CRLF line ends stay as they were. Debug and
    // PathPrnXml are kept, while Cruce is overwritten in place with the default 0.
    EXPECT_TRUE(after.startsWith("; puesto a mano\r\n[General]\r\nDebug=1\r\nCruce=0\r\nPathPrnXml=D:\\Xml\\\r\n"));
    EXPECT_EQ(ini("Browses", "Producciones"), "AAAA");
    EXPECT_EQ(ini("Insemina", "PathAgenda"), "\\\\srv\\agenda");
    // Keys missing from the existing file are added with their defaults.
    EXPECT_EQ(ini("Insemina", "Zolta"), "0");
    EXPECT_EQ(ini("General", "Unidad"), "A:");
}

TEST_F(MakeIni, TakesThePreviousGenerationsSettings)
{
    // C_ZOLTAWIN feeds MoviDef, C_PATH feeds all three Insemina paths, and text values are trimmed
    // on both sides.
    const QByteArray mem = memLogical("C_CRUCE", true) + memLogical("C_DELPROD", true)
        + memLogical("C_SOLOIGP", false) + memNumber("C_ZOLTAWIN", 3)
        + memText("C_EMAIL", "ganadero@correo.es   ")
        + memText("C_IGP1", "  Consejo Regulador  ")
        + memText("C_IGP2", "Direcci\xA2n 1") // OEM: the previous generation ran under DOS
        + memText("C_IGP3", "Tel. 983 000 111", false) // type letter without the high bit
        + memNumber("C_NUMPROV", 1) + memText("C_UNIDAD", "B:")
        + memText("C_CODBOLO", "096401") + memText("C_CODSANA", "ES0")
        + memLogical("C_ZOLTA", true) + memText("C_INSEMINA", "IC")
        + memText("C_PATH", "F:\\ZOLTA\\") + '\x1A';
    // With KRN set to KRN07, velmor07.cnf is the memory file expected to be read.
    qputenv("KRN", "KRN07");
    velmortest::writeBytes("velmor07.cnf", mem);
    // This decoy holds C_ZOLTA false; the expected Zolta value of 1 shows it was not read.
    velmortest::writeBytes("Velmor.CNF", memLogical("C_ZOLTA", false) + '\x1A'); // not the one KRN names

    ASSERT_TRUE(MAKEINI());
    const struct { const char* section; const char* key; const char* value; } expected[] = {
        {"General", "Cruce", "1"},     {"General", "DelProd", "1"},   {"General", "SoloIgp", "0"},
        {"General", "MoviDef", "3"},   {"General", "Email", "ganadero@correo.es"},
        {"General", "DirIgp1", "Consejo Regulador"}, {"General", "DirIgp2", "Direcci\xF3n 1"},
        {"General", "DirIgp3", "Tel. 983 000 111"},  {"General", "NumProv", "1"},
        {"General", "Unidad", "B:"},   {"General", "CodBolo", "096401"}, {"General", "CodSana", "ES0"},
        {"Insemina", "Zolta", "1"},    {"Insemina", "Insemina", "IC"},
        {"Insemina", "PathZolta", "F:\\ZOLTA\\"}, {"Insemina", "PathInsemina", "F:\\ZOLTA\\"},
        {"Insemina", "PathPartos", "F:\\ZOLTA\\"},
        {"General", "ErrParteCub", "1"}, {"General", "BrowseLeeCnfUsuario", "0"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(ini(e.section, e.key), QString::fromLatin1(e.value)) << e.key;
    // MAKEINI only reads the memory file and never rewrites it.
    EXPECT_EQ(velmortest::readBytes("velmor07.cnf"), mem); // left as it was
}

TEST_F(MakeIni, VariablesOfTheWrongTypeOrRangeAreMissing)
{
    // Each variable has a type other than the one its key takes, except C_NUMPROV, whose value 12
    // is rejected as out of range. Every key therefore keeps its default.
    const QByteArray mem = memText("C_CRUCE", "1") + memNumber("C_SOLOIGP", 0) + memText("C_ZOLTAWIN", "3")
        + memNumber("C_NUMPROV", 12) + memLogical("C_EMAIL", true) + memNumber("C_CODBOLO", 96401)
        + memText("C_ZOLTA", ".T.") + memLogical("C_PATH", true) + '\x1A';
    // With KRN unset, the memory file is found under any spelling of Velmor.CNF.
    velmortest::writeBytes("VELMOR.CNF", mem); // no KRN: "Velmor.CNF", whatever its spelling on disk
    ASSERT_TRUE(MAKEINI());
    const struct { const char* section; const char* key; const char* value; } expected[] = {
        {"General", "Cruce", "0"},   {"General", "SoloIgp", "1"}, {"General", "MoviDef", "2"},
        {"General", "NumProv", "2"}, {"General", "Email", "datos@zolta.es"},
        {"General", "CodBolo", "096400"}, {"Insemina", "Zolta", "0"}, {"Insemina", "PathZolta", ""},
    };
    for (const auto& e : expected)
        EXPECT_EQ(ini(e.section, e.key), e.value) << e.key;
}

TEST(MemFile, LayoutOfEachType)
{
    const QByteArray longText(300, 'x');
    MemFile mem;
    // Names are given in mixed case and looked up in another case. The 301-byte text needs the
    // decimals byte as the high byte of its length, and C_TRAS comes after the 0x1A end mark.
    ASSERT_TRUE(mem.parse(memText("c_Path", "C:\\Z\\") + memText("C_LARGO", longText)
                          + memNumber("c_numprov", -2.25) + memLogical("C_SI", true)
                          + memLogical("C_NO", false) + memVar("C_FECHA", 'D', QByteArray(8, '\0'), 8)
                          + '\x1A' + memLogical("C_TRAS", true)));
    // Six variables come before the end mark, the date among them; C_TRAS after the mark is not
    // counted.
    EXPECT_EQ(mem.size(), 6);
    EXPECT_EQ(mem.text("C_PATH"), QByteArray("C:\\Z\\"));
    EXPECT_EQ(mem.text("c_largo"), longText);
    EXPECT_EQ(mem.number("C_NUMPROV"), -2.25);
    EXPECT_EQ(mem.logical("c_si"), true);
    EXPECT_EQ(mem.logical("c_no"), false);
    EXPECT_FALSE(mem.logical("C_TRAS")); // after the end mark
    // Each typed lookup gives no value for a variable of another type or for an unknown name.
    EXPECT_FALSE(mem.number("C_FECHA")); // a date is not a number
    EXPECT_FALSE(mem.text("C_NUMPROV"));
    EXPECT_FALSE(mem.logical("C_NADA"));
}

TEST(MemFile, DamagedFileKeepsTheVariablesBeforeTheDamage)
{
    const QByteArray good = memText("C_UNIDAD", "B:") + memLogical("C_CRUCE", true);
    // Each case is damaged after the same two good variables. In the unknown-type case, the valid
    // C_ZOLTA after the damage is dropped too.
    const QByteArray cases[] = {
        good + memText("C_EMAIL", "a@b.es").chopped(3),           // value cut short
        good + QByteArray(20, '\0'),                              // header cut short
        good + memVar("C_RARO", 'X', "??", 2) + memLogical("C_ZOLTA", true), // unknown type
    };
    for (const QByteArray& data : cases) {
        MemFile mem;
        // Parsing damaged data still succeeds and keeps the variables read before the damage.
        ASSERT_TRUE(mem.parse(data));
        EXPECT_EQ(mem.size(), 2);
        EXPECT_EQ(mem.text("C_UNIDAD"), QByteArray("B:"));
        EXPECT_EQ(mem.logical("C_CRUCE"), true);
    }
    MemFile missing;
    // A file that cannot be opened makes load fail, unlike damaged contents.
    EXPECT_FALSE(missing.load("/nonexistent/Velmor.CNF"));
}
