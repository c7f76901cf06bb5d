/*
 * Tests for kit::IniFile, a settings file kept as Windows-1252 text. They cover loading, editing
 * entries in place, saving, looking up names without regard to case, converting text to and from
 * the code page, and the static read and write helpers. Each test puts raw bytes into its own
 * temporary directory with the velmortest helpers and, after a save, compares the file byte for
 * byte. That pins down the layout a save produces: every line ends in CRLF, a new key follows its
 * section's last line, and a new section goes at the end after a blank line.
 */
#include "kit/IniFile.h"
#include "../support/file_bytes.h"
#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::IniFile;

namespace {

// Each test gets a fresh temporary directory, so files never carry over from one test to the next.
class IniFileTest : public ::testing::Test {
protected:
    // If the directory could not be made, path() would point nowhere, so the test stops here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath("Velmor.ini"); }
    QTemporaryDir dir;
};


} // namespace

TEST_F(IniFileTest, WritingOneEntryKeepsEverythingElse)
{
    // LF-only input, as a file edited on another system would come.
    velmortest::writeBytes(path(), "; Velmor settings\n"
                       "\n"
                       "[General]\n"
                       "CodBolo = 096400\n"
                       "unidad=C:\\COPIAS\\  \n"
                       "Propio=algo\n"
                       "\n"
                       "[Browses]\n"
                       "Producciones=AAAA/w==\n"
                       "; tail comment\n"
                       "\n"
                       "[otra seccion]\n"
                       "X=1");
    IniFile ini(path());
    ASSERT_TRUE(ini.load());
    // "GENERAL" and "Unidad" find [General] and unidad. The saved line keeps the file's spelling
    // "unidad" and loses the old value's trailing blanks.
    EXPECT_TRUE(ini.setValue("GENERAL", "Unidad", "D:\\Datos\\"));
    // A new key goes after the section's last entry, ahead of the blank line that ends the
    // section.
    EXPECT_TRUE(ini.setValue("general", "Cruce", "1"));
    // Here the section's last line is the comment "; tail comment", so Controles goes after it.
    EXPECT_TRUE(ini.setValue("Browses", "Controles", "BBBB"));
    // A section not in the file is added at the end, after a blank line.
    EXPECT_TRUE(ini.setValue("Insemina", "Zolta", "0"));
    // A false return means nothing changed: the text is the same and codbolo matches CodBolo.
    EXPECT_FALSE(ini.setValue("General", "codbolo", "096400")); // same text: nothing to do
    ASSERT_TRUE(ini.save());

    // "X=1" had no line end in the input; the save gives it a CRLF like every other line.
    EXPECT_EQ(velmortest::readBytes(path()), QByteArray("; Velmor settings\r\n"
                                            "\r\n"
                                            "[General]\r\n"
                                            "CodBolo = 096400\r\n"
                                            "unidad=D:\\Datos\\\r\n"
                                            "Propio=algo\r\n"
                                            "Cruce=1\r\n"
                                            "\r\n"
                                            "[Browses]\r\n"
                                            "Producciones=AAAA/w==\r\n"
                                            "; tail comment\r\n"
                                            "Controles=BBBB\r\n"
                                            "\r\n"
                                            "[otra seccion]\r\n"
                                            "X=1\r\n"
                                            "\r\n"
                                            "[Insemina]\r\n"
                                            "Zolta=0\r\n"));
}

TEST_F(IniFileTest, ReadsAnyLineEndsAndMatchesNamesRegardlessOfCase)
{
    // A lone CR also ends a line, so a file from any of the three conventions reads the same way.
    const std::pair<const char*, const char*> endings[] = {{"\r\n", "CRLF"}, {"\n", "LF"}, {"\r", "CR"}};
    for (const auto& [eol, e] : endings) {
        const QByteArray lines[] = {"[General]", "  CodBolo  =  096401  ", "PathPrnXml=C:\\Velmor\\Xml\\",
                                    ";Debug=1", "sin igual", "Debug=", "Email=primero@a.es",
                                    "[ Insemina ]", "Zolta=1", "[general]", "Email=segundo@a.es"};
        QByteArray data;
        for (const QByteArray& l : lines)
            data += l + eol;
        velmortest::writeBytes(path(), data);

        IniFile ini(path());
        ASSERT_TRUE(ini.load());
        EXPECT_EQ(ini.value("general", "CODBOLO"), "096401") << e;
        EXPECT_EQ(ini.value("General", "pathprnxml"), "C:\\Velmor\\Xml\\") << e;
        EXPECT_TRUE(ini.contains("General", "Debug")) << e;
        EXPECT_EQ(ini.value("General", "Debug"), "") << e;
        EXPECT_EQ(ini.value("General", "Email"), "primero@a.es") << e; // first of a name wins
        EXPECT_EQ(ini.value("insemina", "zolta"), "1") << e;
        EXPECT_FALSE(ini.contains("General", "Zolta")) << e;
        EXPECT_FALSE(ini.contains("General", ";Debug")) << e;
        EXPECT_FALSE(ini.contains("Nada", "Zolta")) << e;
        // Blanks inside "[ Insemina ]" are trimmed. The later "[general]" continues General, so
        // the first spelling is the one listed.
        EXPECT_EQ(ini.sections(), QStringList({"General", "Insemina"})) << e;
        // The lines ";Debug=1" and "sin igual" add no key. Email appears twice but is listed once,
        // in order of first appearance.
        EXPECT_EQ(ini.keys("GENERAL"), QStringList({"CodBolo", "PathPrnXml", "Debug", "Email"})) << e;
    }
}

TEST_F(IniFileTest, TextIsWindows1252)
{
    const QString text = QString::fromUtf8("Dirección Ñ 5€ “x” ž");
    const QByteArray ansi = "Direcci\xF3n \xD1 5\x80 \x93x\x94 \x9E";
    EXPECT_EQ(IniFile::toAnsi(text), ansi);
    EXPECT_EQ(IniFile::fromAnsi(ansi), text);
    // Unassigned bytes survive a round trip; characters outside the code page cannot.
    EXPECT_EQ(IniFile::toAnsi(IniFile::fromAnsi("\x81\x8D\x8F\x90\x9D")), QByteArray("\x81\x8D\x8F\x90\x9D"));
    // Each character outside the code page becomes one '?'.
    EXPECT_EQ(IniFile::toAnsi(QString::fromUtf8("ŁΩ")), QByteArray("??"));

    ASSERT_TRUE(IniFile::write(path(), "General", "DirIgp2", text));
    // A static write to a missing file creates it with just the section header and the entry.
    EXPECT_EQ(velmortest::readBytes(path()), "[General]\r\nDirIgp2=" + ansi + "\r\n");
    EXPECT_EQ(IniFile::read(path(), "General", "DirIgp2"), text);
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedByAWrite)
{
    IniFile ini(path());
    EXPECT_FALSE(ini.load());
    EXPECT_EQ(ini.value("General", "Cruce"), "");
    EXPECT_EQ(IniFile::read(path(), "General", "Cruce"), "");

    // A line break in a value must not turn its tail into an entry of its own.
    ASSERT_TRUE(IniFile::write(path(), "General", "Email", "a@b.es\r\nDebug=1"));
    // CR and LF each become a space, so "\r\n" becomes two spaces and "Debug=1" stays inside the
    // value.
    EXPECT_EQ(velmortest::readBytes(path()), QByteArray("[General]\r\nEmail=a@b.es  Debug=1\r\n"));
    IniFile written(path());
    ASSERT_TRUE(written.load());
    EXPECT_FALSE(written.contains("General", "Debug"));
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFile)
{
    const QByteArray old = "[General]\r\nCodBolo=096400\r\n";
    velmortest::writeBytes(path(), old);
    {
        // The limit allows only 4 bytes beyond the old content, far short of the new Email line,
        // so the write must fail.
        FileSizeLimit limit(old.size() + 4);
        EXPECT_FALSE(IniFile::write(path(), "General", "Email", "una.direccion.larga@zolta.es"));
    }
    // The old file is left byte for byte as it was.
    EXPECT_EQ(velmortest::readBytes(path()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Velmor.ini"}); // no temporary left behind

    // Once the disk has room again the same write goes through.
    EXPECT_TRUE(IniFile::write(path(), "General", "Email", "una.direccion.larga@zolta.es"));
    EXPECT_EQ(IniFile::read(path(), "General", "Email"), "una.direccion.larga@zolta.es");
}
