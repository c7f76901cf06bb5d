/*
 * Tests the shell's helper functions: the text-file readers and writers, field splitting, dated
 * file names, script patching, Spanish upper case, ampersand rich text, menu and toolbar lookups
 * by caption, drive types, the reader pause setting and the check on the utilities library. The
 * InFolder tests read and write files by relative path in the current directory, through the
 * fixture's write and read helpers. Each reader and writer is given raw bytes and judged by the
 * exact bytes or lines that come back. kit::ScriptedMessages captures the messages a call shows,
 * so a test can require none, or exactly the expected ones, in order.
 */
#include "shellwindow_fixture.h"

#include "kit/AppData.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "shell/ShellUtils.h"
#include "shell/TablaMac.h"

#include "../kit/file_size_limit.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace shell;

using InFolder = ShellFolder;

// Files written by Windows tools, by Linux tools and by old DOS tools; the difference between
// the two readers is only the unfinished last line.
TEST_F(InFolder, TextFileReadersAcceptEveryLineEnd)
{
    // mt2lin is what MT2LIN must return and file2array what FILE2ARRAY must return. They differ
    // only on a last line with no end: "uno\r\ndos" gives {"uno"} against {"uno", "dos"}. A bare
    // \r also ends a line, the byte 0x1A stops both readers, and 0xF1 is read as ñ.
    struct Case {
        QByteArray bytes;
        QStringList mt2lin;
        QStringList file2array;
    } cases[] = {
        {"uno\r\ndos\r\n", {"uno", "dos"}, {"uno", "dos"}},
        {"uno\r\ndos", {"uno"}, {"uno", "dos"}},
        {"uno\ndos\n", {"uno", "dos"}, {"uno", "dos"}},
        {"uno\ndos", {"uno"}, {"uno", "dos"}},
        {"uno\rdos\r", {"uno", "dos"}, {"uno", "dos"}},
        {"uno\r\n\r\ntres\r\n", {"uno", "", "tres"}, {"uno", "", "tres"}},
        {"uno\r\n\x1A", {"uno"}, {"uno"}},
        {"uno\r\ndos\x1A", {"uno"}, {"uno", "dos"}},
        {"", {}, {}},
        {"sin fin", {}, {"sin fin"}},
        {"Pe\xf1" "a|1\r\n", {"Peña|1"}, {"Peña|1"}},
    };
    // Created before the loop so that any message shown while reading is recorded and fails the
    // check after the loop.
    kit::ScriptedMessages msgs;
    for (const Case& c : cases) {
        write("lineas.txt", c.bytes);
        EXPECT_EQ(MT2LIN("lineas.txt"), c.mt2lin) << c.bytes.toStdString();
        EXPECT_EQ(FILE2ARRAY("lineas.txt"), c.file2array) << c.bytes.toStdString();
    }
    EXPECT_TRUE(msgs.records().empty());
}

TEST_F(InFolder, TextFileReadersReportAFileTheyCannotOpen)
{
    kit::ScriptedMessages msgs;
    // Each reader reports its own failure, so there are two expected errors, in the order of the
    // calls below.
    msgs.expectError("Error abriendo: NoExiste.txt");
    msgs.expectError("Error abriendo: NoExiste.txt");
    EXPECT_TRUE(MT2LIN("NoExiste.txt").isEmpty());
    EXPECT_TRUE(FILE2ARRAY("NoExiste.txt").isEmpty());
}

TEST(ShellUtils, FieldsOfALine)
{
    struct Case {
        QString line;
        QStringList fields;
    } cases[] = {
        {"", {""}},
        {"abc", {"abc"}},
        {"a|b|c", {"a", "b", "c"}},
        {"a||c|", {"a", "", "c", ""}},
        {"|", {"", ""}},
    };
    // LIN2FIELD splits on '|' and keeps empty fields. An empty line gives one empty field, not an
    // empty list, and a trailing '|' adds an empty last field.
    for (const Case& c : cases)
        EXPECT_EQ(LIN2FIELD(c.line), c.fields) << c.line.toStdString();
}

TEST_F(InFolder, WrittenTextUsesCrLfAndTheWindowsCodePage)
{
    ASSERT_TRUE(writeTextLines("salida.txt", {"Peña", "", "fin"}));
    // Every line, the last included, ends in CRLF, and ñ is written as the single byte 0xF1.
    EXPECT_EQ(read("salida.txt"), QByteArray("Pe\xf1" "a\r\n\r\nfin\r\n"));
    kit::ScriptedMessages msgs;
    EXPECT_EQ(FILE2ARRAY("salida.txt"), QStringList({"Peña", "", "fin"}));
}

// The shell's text files on a full disk: each writer says it failed and the file keeps what it
// held, with nothing left beside it.
TEST_F(InFolder, TextFilesAreWrittenWholeOrNotAtAll)
{
    const QByteArray old = "ANTES\r\n";
    // The text is 400 lines of 10 characters plus CRLF, 4800 bytes, far past the 64-byte limit, so
    // the writer must fail part way through.
    const QStringList many(400, QStringLiteral("ABAB000123"));
    const struct {
        const char* file;
        std::function<bool()> write;
    } writers[] = {
        {"lineas.txt", [&] { return writeTextLines(QStringLiteral("lineas.txt"), many); }},
        {"tablamac.txt", [&] { return writeTablaMac(many, QDir::current().filePath(QStringLiteral("tablamac.txt"))); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.file);
        write(w.file, old);
        {
            FileSizeLimit limit(64);
            EXPECT_FALSE(w.write());
        }
        // After the failure the old content must remain, and the listing must show no temporary or
        // partial file named after it.
        EXPECT_EQ(read(w.file), old);
        EXPECT_EQ(QDir::current().entryList({QString::fromLatin1(w.file) + '*'}, QDir::Files),
                  QStringList{QString::fromLatin1(w.file)});
        // The limit ends with the inner block, so the same write must now succeed and produce a
        // full file.
        EXPECT_TRUE(w.write()) << "once there is room";
        EXPECT_GT(read(w.file).size(), 64);
    }
}

TEST_F(InFolder, DatedNamesNeverRepeat)
{
    // The extension is accepted with or without its dot. Two calls within the same second must
    // still give different names.
    const QString first = NEWNAMEFILE("Log/Err", "txt");
    const QString second = NEWNAMEFILE("Log/Err", ".txt");
    EXPECT_TRUE(QRegularExpression("^Log/Err\\d{8}-\\d{6}\\.txt$").match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, second);

    // A name taken by a file, or by its ".SEG" copy, is passed over.
    QDir().mkpath("Log");
    const QString stem = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    // The .SEG file takes the name for the current second, so the txt name for that second must be
    // passed over.
    write("Log/Seg" + stem + ".SEG", "x");
    EXPECT_NE(NEWNAMEFILE("Log/Seg", "txt"), "Log/Seg" + stem + ".txt");

    const QString day = QDate::currentDate().toString("yyMMdd");
    // The name is the prefix, yyMMdd and a two-digit counter starting at 00. With 00 and 01
    // already taken, the next name is 02.
    EXPECT_EQ(SETFNAMEDATE("Dia", "TXT"), "Dia" + day + "00.TXT");
    write("Dia" + day + "00.TXT", "x");
    write("Dia" + day + "01.TXT", "x");
    EXPECT_EQ(SETFNAMEDATE("Dia", ".TXT"), "Dia" + day + "02.TXT");
}

TEST_F(InFolder, PatchingATextFileKeepsTheOldOne)
{
    struct Case {
        QByteArray before;
        QString marker;
        QString text;
        bool ok;
        QByteArray after;
    } cases[] = {
        {"[Setup]\r\nAppVerName=Velmor 6.0.0\r\nOtro=1\r\n", "AppVerName=Velmor ", "6.1.2", true,
         "[Setup]\r\nAppVerName=Velmor 6.1.2\r\nOtro=1\r\n"},
        // Only the first occurrence, only as many characters as the new text.
        {"A=1111 A=2222", "A=", "99", true, "A=9911 A=2222"},
        // A script saved by a Linux editor comes back with Windows line ends.
        {"x=1\ny=2\n", "y=", "7", true, "x=1\r\ny=7\r\n"},
        {"sin marcador\r\n", "AppVerName=", "6", false, "sin marcador\r\n"},
        // A zero byte is kept with all that follows it.
        {QByteArray("A=1\0B=2\r\n", 9), "A=", "9", true, QByteArray("A=9\0B=2\r\n", 9)},
    };
    for (const Case& c : cases) {
        // Removed so that each case checks the copy made by its own call, not one left by an
        // earlier case.
        QFile::remove("script.seg");
        write("script.iss", c.before);
        // CHANGENUMVER overwrites the characters after the first occurrence of the marker, as many
        // as the new text has. "A=1111" with "99" becomes "A=9911". Without the marker it returns
        // false and leaves the file as it was.
        EXPECT_EQ(CHANGENUMVER("script.iss", c.marker, c.text), c.ok) << c.before.toStdString();
        EXPECT_EQ(read("script.iss"), c.after);
        if (c.ok) {
            // On success the previous bytes are kept in the .seg file.
            EXPECT_EQ(read("script.seg"), c.before);
        }
    }
    EXPECT_FALSE(CHANGENUMVER("falta.iss", "A=", "1"));

    // On a full disk the script and the copy kept of an earlier change both stay as they were.
    const QByteArray script = "[Setup]\r\nAppVerName=Velmor 6.0.0\r\n" + QByteArray(100, ';') + "\r\n";
    write("script.iss", script);
    write("script.seg", "copia anterior");
    {
        FileSizeLimit full(64);
        EXPECT_FALSE(CHANGENUMVER("script.iss", "AppVerName=Velmor ", "6.1.2"));
    }
    EXPECT_EQ(read("script.iss"), script);
    EXPECT_EQ(read("script.seg"), "copia anterior");
    EXPECT_EQ(QDir().entryList({"script*"}, QDir::Files), (QStringList{"script.iss", "script.seg"}));
}

TEST(ShellUtils, SpanishUpperCase)
{
    struct Case {
        QString in, out;
    } cases[] = {
        {"canción", "CANCION"}, {"pingüino", "PINGUINO"}, {"año", "AÑO"}, {"áéíóú", "AEIOU"}, {"ABC 12", "ABC 12"},
        {"", ""},
    };
    // Accents and the diaeresis are dropped, but Ñ stays.
    for (const Case& c : cases)
        EXPECT_EQ(ESPUPPER(c.in), c.out) << c.in.toStdString();
}

TEST(ShellUtils, RichTextOfAmpersands)
{
    struct Case {
        QString in, out;
    } cases[] = {
        {"el fichero &Datos& y", "el fichero <B><#0044FF>Datos</B><#000000> y"},
        {"&a& &b&", "<B><#0044FF>a</B><#000000> <B><#0044FF>b</B><#000000>"},
        {"abierto &sin cerrar", "abierto <B><#0044FF>sin cerrar"},
        {"A && B", "A & B"},
        {"sin marcas", "sin marcas"},
    };
    // An opening '&' starts bold blue text and the closing one ends the bold and returns to black.
    // An unclosed '&' leaves the tags open, and "&&" gives a literal '&'.
    for (const Case& c : cases)
        EXPECT_EQ(SETTEXTEXT(c.in), c.out) << c.in.toStdString();
}

TEST(ShellUtils, MenuEntriesByCaption)
{
    QMenuBar bar;
    QMenu* varios = bar.addMenu("&Varios");
    QMenu* importar = varios->addMenu("&Importar datos");
    importar->addAction("Datos de &Zolta");
    QAction* inet = importar->addAction("Datos de &Internet");
    varios->addAction("&Copia seguridad");
    varios->addAction("Recu&perar copia");
    varios->addAction("Recuperar especial");

    // Captions keep their "&" when deleting, and lose them in a path.
    EXPECT_FALSE(DELETEITEMMENU(varios, "Recuperar c"));
    EXPECT_TRUE(DELETEITEMMENU(varios, "Recu&perar"));
    // The Importar submenu, "Copia seguridad" and "Recuperar especial" remain.
    EXPECT_EQ(varios->actions().size(), 3);
    EXPECT_EQ(varios->actions().at(2)->text(), "Recuperar especial");

    // Path parts are split on a doubled backslash, spaces around parts are trimmed, and '&' is
    // ignored. Each part must match a whole caption with the same case, which is why the two calls
    // below fail.
    EXPECT_TRUE(SETICONOMENU(&bar, "Varios\\\\ Importar datos \\\\Datos de Internet", 2));
    EXPECT_EQ(inet->property("picture").toInt(), 2);
    EXPECT_FALSE(inet->icon().isNull());
    EXPECT_FALSE(SETICONOMENU(&bar, "Varios\\\\Importar\\\\Datos de Internet", 2));
    EXPECT_FALSE(SETICONOMENU(&bar, "Varios\\\\Importar datos\\\\Datos de internet", 2));

    DISABLEMENU(varios);
    EXPECT_FALSE(varios->actions().at(0)->isEnabled());
    EXPECT_FALSE(varios->actions().at(1)->isEnabled());
    EXPECT_TRUE(varios->actions().at(2)->isEnabled());
    // ENABLEITEMMENU matches by the start of the caption, '&' included, and enables the "Copia
    // seguridad" entry again.
    EXPECT_TRUE(ENABLEITEMMENU(varios, "&Copia"));
    EXPECT_TRUE(varios->actions().at(1)->isEnabled());

    QToolBar tb;
    tb.addAction("C")->setToolTip("Cubriciones");
    tb.addSeparator();
    tb.addAction("N")->setToolTip("Nacimientos");
    tb.addAction("S")->setToolTip("Salir");
    // Index 1 is the separator. The toolbar's actions are then found by the start of their
    // tooltip, as "Naci" finds "Nacimientos".
    DISABLETOOLBAR(&tb);
    EXPECT_FALSE(tb.actions().at(0)->isEnabled());
    EXPECT_FALSE(tb.actions().at(2)->isEnabled());
    EXPECT_TRUE(tb.actions().at(3)->isEnabled());
    EXPECT_TRUE(ENABLEITEMTOOLBAR(&tb, "Naci"));
    EXPECT_TRUE(tb.actions().at(2)->isEnabled());
}

// Drive types from a mount table, without depending on the machine's own disks.
TEST_F(InFolder, DriveTypeFromTheMountTable)
{
    QDir here;
    for (const char* d : {"red", "ram", "cd", "usb", "disco", "sys/block/sdb", "sys/block/sda"})
        ASSERT_TRUE(here.mkpath(d));
    // Stands in for the kernel's block-device folder, where sdb is removable and sda is not.
    write("sys/block/sdb/removable", "1\n");
    write("sys/block/sda/removable", "0\n");
    const QString base = QDir::currentPath();
    const QByteArray mounts = "/dev/sda1 / ext4 rw 0 0\n"
                              "server:/x " + (base + "/red").toUtf8() + " nfs4 rw 0 0\n"
                              "tmpfs " + (base + "/ram").toUtf8() + " tmpfs rw 0 0\n"
                              "/dev/sr0 " + (base + "/cd").toUtf8() + " iso9660 ro 0 0\n"
                              "/dev/sdb1 " + (base + "/usb").toUtf8() + " vfat rw 0 0\n";
    struct Case {
        const char* path;
        int type;
    } cases[] = {
        {"red", DriveRemote}, {"ram", DriveRamDisk}, {"cd", DriveCdRom}, {"usb", DriveRemovable},
        {"disco", DriveFixed}, {"falta", DriveNoRoot},
    };
    // The nfs4, tmpfs and iso9660 lines give remote, RAM disk and CD-ROM. The vfat line is on
    // sdb1, whose disk is marked removable. "disco" has no line of its own, so only the root line
    // on sda1 covers it, and its flag of 0 makes it fixed. A missing path has no root.
    for (const Case& c : cases)
        EXPECT_EQ(driveTypeFromMounts(base + "/" + c.path, mounts, base + "/sys/block"), c.type) << c.path;
    // With an empty mount table even an existing folder is unknown.
    EXPECT_EQ(driveTypeFromMounts(base + "/disco", "", base + "/sys/block"), DriveUnknown);
    // A Windows drive letter has no root here.
    EXPECT_EQ(GETDRIVETYPE("Z:"), DriveNoRoot);
}

TEST_F(InFolder, ReaderToolPause)
{
    struct Case {
        const char* setting;
        int ms;
    } cases[] = {{"", 3000}, {"0", 0}, {"250", 250}};
    // An empty setting gives the 3000 ms default, while "0" gives no pause at all rather than the
    // default.
    for (const Case& c : cases) {
        ASSERT_TRUE(SAVECNFPRG("LectorDemora", QString(c.setting)));
        EXPECT_EQ(lectorDemoraMs(), c.ms) << c.setting;
    }
}

// The developer library runs code in the program: only the user's own, unwritable by others.
TEST_F(InFolder, UtilitiesLibraryIsLoadedOnlyWhenTrusted)
{
    const QString lib = QDir::current().filePath("DllUtilsVelmor.so");
    // A library that does not exist is never trusted.
    EXPECT_FALSE(trustedUtilitiesLibrary(lib));
    write(lib, "x");
    struct Case {
        QFile::Permissions permissions;
        bool trusted;
    } cases[] = {
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, true},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup, false},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther, false},
    };
    for (const Case& c : cases) {
        // Write permission for group or others is enough to refuse the library, even when the
        // owner's bits are the same.
        ASSERT_TRUE(QFile::setPermissions(lib, c.permissions));
        EXPECT_EQ(trustedUtilitiesLibrary(lib), c.trusted);
    }
    QFile::remove(lib);
    write("otra.so", "x");
    // A symbolic link is refused, although it leads to a plain file in the same folder. The
    // expected path is the file named in the current folder.
    ASSERT_TRUE(QFile::link(QDir::current().filePath("otra.so"), lib));
    EXPECT_FALSE(trustedUtilitiesLibrary(lib));
    EXPECT_EQ(utilitiesLibraryPath(), lib);
}
