// The line reader over the files of the readers and the association.

#include "common/FileLineas.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the bytes to a temporary file and reads them back with TFileLineas. A write or open
// failure returns a single marker line, so the expectation fails with a readable value.
QStringList readAll(const QByteArray& bytes, const QString& name = "datos.txt")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {"<no file>"};
    f.write(bytes);
    f.close();
    // The reader is used in this order: Abre, then LeeLinea until Eof, then Cierra.
    TFileLineas reader;
    if (!reader.Abre(path)) return {"<not opened>"};
    QStringList lines;
    // A reader that never reaches its end would loop: a fixture has far fewer lines than this.
    for (int guard = 0; !reader.Eof() && guard < 100; ++guard) lines << reader.LeeLinea();
    reader.Cierra();
    return lines;
}

// CR, LF and CR LF each end a line. An empty line between two ends is kept, while a final 0x1a
// byte or a last line with no end adds no extra line. Square brackets around a line are dropped,
// and a single non-ASCII byte reads as one character.
TEST(FileLineas, LinesOfEveryEnding)
{
    const QString longLine(3000, 'x');
    const QString blockEdge(1023, 'y'); // its CR ends the first block, the LF starts the second
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR only", "a\rb\r", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"empty lines kept", "a\r\n\r\nb\n\nc", {"a", "", "b", "", "c"}},
        {"end byte at the end", "a\r\nb\r\n\x1a", {"a", "b"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"3 KB line", longLine.toLatin1() + "\r\nz\r\n", {longLine, "z"}},
        {"CR LF across two blocks", blockEdge.toLatin1() + "\r\nb\r\n", {blockEdge, "b"}},
        {"bracketed records", "[P|001|A]\r\n[|Q|2]\r\n", {"P|001|A", "Q|2"}},
        {"Windows code page", "Pe\xf1" "a\r\n", {"Peña"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(c.bytes), c.lines) << c.what;
}

// LeeLineaArray splits on "|" by default and on the separator given. It drops the brackets and
// keeps an empty field between two separators.
TEST(FileLineas, FieldsOfALineAndAFileThatCannotBeOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lector.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[P|001||A]\r\n1;2\r\n");
    f.close();
    TFileLineas reader;
    ASSERT_TRUE(reader.Abre(path));
    EXPECT_EQ(reader.LeeLineaArray(), (QStringList{"P", "001", "", "A"}));
    EXPECT_EQ(reader.LeeLineaArray(";"), (QStringList{"1", "2"}));
    EXPECT_TRUE(reader.Eof());

    const QString missing = dir.filePath("falta.txt");
    // A failed Abre puts the path into cError and leaves the reader at Eof, so a read loop over it
    // ends at once.
    EXPECT_FALSE(reader.Abre(missing));
    EXPECT_EQ(reader.cError, "Error al abrir el fichero " + missing);
    EXPECT_TRUE(reader.Eof());
}

} // namespace
