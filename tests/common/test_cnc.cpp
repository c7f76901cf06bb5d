// Connection files and the scrambling of accounts.

#include "common/Cnc.h"
#include "support_recording_ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::RecordingUi;

// The result is an empty array when the file cannot be opened, so later size checks fail visibly
// instead of indexing into missing data.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every byte value, as the texts of the file hold them.
QString allBytes()
{
    // Byte i holds value i for 0 to 255, so every possible byte value goes through the same
    // cncFromWindows1252 conversion the entries use.
    QByteArray b(256, '\0');
    for (int i = 0; i < 256; ++i)
        b[i] = char(i);
    return cncFromWindows1252(b);
}

// Each test gets a fresh temporary directory and a RecordingUi. The RecordingUi installs itself as
// the UI on construction and removes itself on destruction, so errors reported during the test
// land in ui_.errors.
class CncTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
    RecordingUi ui_;
};

TEST_F(CncTest, EveryByteValueSurvivesTheRoundTripInOddAndEvenLengths)
{
    const QString bytes = allBytes();
    QStringList entries;
    // Eleven text entries come first. Five more are then appended, so the list also spans the flag
    // positions and some entries beyond them.
    for (int i = 0; i < 11; ++i)
        entries << QString();
    entries[0] = bytes;                     // 256: even
    entries[1] = bytes.left(255);           // odd
    entries[2] = bytes.mid(1, 1);           // one character
    entries[3] = bytes.right(128).left(127);
    entries[4] = QStringLiteral("Ñandú ‰ €");
    entries << QStringLiteral("1") << QStringLiteral("1") << QString() << bytes.mid(17, 100) << bytes.mid(3, 99);

    // The same entries are written and read back under the default setting and two explicit
    // settings, so odd and even lengths are checked at several offsets.
    for (const ZtCncCnf cnf : {ZtCncCnf{}, ZtCncCnf{0, 1}, ZtCncCnf{255, 127}}) {
        SCOPED_TRACE(cnf.nOffset);
        ASSERT_TRUE(CNCGRABA(path("Velmor.cni"), entries, cnf));
        const QVariantList read = CNCLEE(path("Velmor.cni"), cnf);
        ASSERT_EQ(read.size(), entries.size());
        for (int i = 0; i < int(entries.size()); ++i) {
            // Entries from kCncSmtpAuth to kCncHtml are read back as booleans, so their texts
            // cannot be compared. Entries after them are texts again and are still compared.
            if (i >= kCncSmtpAuth && i <= kCncHtml)
                continue;
            EXPECT_EQ(read[i].toString(), entries[i]) << "entry " << i + 1;
        }
    }
    EXPECT_TRUE(ui_.errors.isEmpty());
}

TEST_F(CncTest, TheFileLayoutIsMagicFillerCountAndEntriesAsBytePairs)
{
    const ZtCncCnf cnf{61, 3};
    ASSERT_TRUE(CNCGRABA(path("a.cni"), {QStringLiteral("ftp.asociacion"), QStringLiteral("Ñu")}, cnf));
    const QByteArray data = fileBytes(path("a.cni"));
    ASSERT_GE(data.size(), 13);
    // The file opens with five fixed bytes before any encoded data.
    EXPECT_EQ(data.left(5), QByteArray("CNC\x1a\x01", 5));

    // Decoded here from the rule, not with the reader: each pair adds up to code + offset.
    const auto decode = [&](qsizetype at, int chars) {
        QByteArray out;
        for (int i = 0; i < chars; ++i)
            out += char(uchar(data[at + 2 * i]) + uchar(data[at + 2 * i + 1]) - cnf.nOffset);
        return out;
    };
    // The header holds a four-character, right-justified number giving the count of filler bytes.
    // The test only bounds it to between 10 and 265.
    const QByteArray fillerText = decode(5, 4);
    const int filler = fillerText.trimmed().toInt();
    EXPECT_EQ(fillerText, QByteArray::number(filler).rightJustified(4, ' '));
    EXPECT_GE(filler, 10);
    EXPECT_LE(filler, 265);
    // The offset skips the 5 magic bytes, the 8 bytes of the four-character filler count and the
    // filler itself. What follows is the entry count, "   2", again as four pairs.
    qsizetype at = 5 + 8 + filler;
    EXPECT_EQ(decode(at, 4), QByteArray("   2"));
    at += 8;
    // Each entry is a five-character length (10 bytes) followed by its characters as pairs. The 14
    // characters of the first entry take 28 bytes, so the next entry starts 10 + 28 bytes further
    // on.
    EXPECT_EQ(decode(at, 5), QByteArray("   14"));
    EXPECT_EQ(decode(at + 10, 14), QByteArray("ftp.asociacion"));
    at += 10 + 28;
    EXPECT_EQ(decode(at, 5), QByteArray("    2"));
    // The length is 2 because Ñ becomes a single Windows-1252 byte.
    EXPECT_EQ(decode(at + 10, 2), QByteArray("\xd1u"));   // Windows-1252
    // The last entry's 10 + 4 bytes end the file exactly, with nothing trailing.
    EXPECT_EQ(data.size(), at + 10 + 4);
    // Nothing readable is left in the file.
    EXPECT_FALSE(data.contains("asociacion"));
}

TEST_F(CncTest, AShortListIsPaddedAndTheLastThreeAreFlags)
{
    // Only three entries are written. The reader still returns 14, padding the missing texts and
    // supplying defaults for the three flags.
    ASSERT_TRUE(CNCGRABA(path("corto.cni"), {"servidor", "servidor2", CODIFICA("usuario")}));
    const QVariantList read = CNCLEE(path("corto.cni"));
    ASSERT_EQ(read.size(), 14);
    EXPECT_EQ(read[0].toString(), QStringLiteral("servidor"));
    EXPECT_EQ(read[1].toString(), QStringLiteral("servidor2"));
    EXPECT_EQ(DECODIFICA(read[2].toString()), QStringLiteral("usuario"));
    for (int i = 3; i < 11; ++i)
        EXPECT_EQ(read[i], QVariant(QString())) << "entry " << i + 1;
    // Missing flag entries are read as empty, which makes SMTP auth true and the other two flags
    // false, following the rules of the next test.
    EXPECT_EQ(read[kCncSmtpAuth], QVariant(true));
    EXPECT_EQ(read[kCncSmtpSsl], QVariant(false));
    EXPECT_EQ(read[kCncHtml], QVariant(false));
}

TEST_F(CncTest, FlagEntriesReadAsTheirRules)
{
    struct Case {
        const char* text;
        bool auth;       // empty counts as yes
        bool sslOrHtml;  // only "1" counts
    };
    const Case cases[] = {{"1", true, true}, {"", true, false}, {"0", false, false}, {"S", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Eleven empty texts put the three case texts exactly where kCncSmtpAuth, kCncSmtpSsl and
        // kCncHtml read them.
        QStringList entries(11);
        entries << c.text << c.text << c.text;
        ASSERT_TRUE(CNCGRABA(path("f.cni"), entries));
        const QVariantList read = CNCLEE(path("f.cni"));
        ASSERT_EQ(read.size(), 14);
        EXPECT_EQ(read[kCncSmtpAuth].toBool(), c.auth);
        EXPECT_EQ(read[kCncSmtpSsl].toBool(), c.sslOrHtml);
        EXPECT_EQ(read[kCncHtml].toBool(), c.sslOrHtml);
    }
}

TEST_F(CncTest, UnreadableOrForeignFilesGiveAnEmptyListAndTheirMessage)
{
    ASSERT_TRUE(CNCGRABA(path("bueno.cni"), {"a", "b", "c"}));
    const QByteArray good = fileBytes(path("bueno.cni"));
    QByteArray badMagic = good;
    // Index 3 is inside the five-byte header, so only the magic is wrong and the rest of the file
    // is a valid encoding.
    badMagic[3] = '\x1b';

    struct Case {
        const char* name;
        QByteArray content;     // null: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"falta.cni", QByteArray(), "Error de lectura de "},
        {"magia.cni", badMagic, "Error de formato de "},
        {"texto.cni", "[Internet]\r\nServidor=x\r\n", "Error de formato de "},
        {"vacio.cni", QByteArray(""), "Error de formato de "},
        {"cortado.cni", good.left(good.size() - 1), "Error de formato de "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors are cleared for each case, so each case expects exactly one message: the prefix
        // followed by the full path.
        ui_.errors.clear();
        const QString file = path(c.name);
        // A null QByteArray skips creating the file, which gives the read error. QByteArray("") is
        // empty but not null, so that case writes a zero-length file.
        if (!c.content.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        EXPECT_TRUE(CNCLEE(file).isEmpty());
        EXPECT_EQ(ui_.errors, QStringList{QString::fromUtf8(c.message) + file});
    }
}

TEST_F(CncTest, ReadingWithAnotherOffsetDoesNotGiveTheTexts)
{
    ASSERT_TRUE(CNCGRABA(path("o.cni"), {"servidor"}, ZtCncCnf{40, 3}));
    const QVariantList read = CNCLEE(path("o.cni"), ZtCncCnf{41, 3});
    // Either outcome is accepted. Read with the wrong offset, the file may be rejected or decoded
    // into other texts, but it must not yield the original entry.
    EXPECT_TRUE(read.isEmpty() || read[0].toString() != QStringLiteral("servidor"));
}

TEST_F(CncTest, AFileThatCannotBeCreatedIsReported)
{
    const QString file = path("no/existe/Velmor.cni");
    // The parent folders do not exist, so the file cannot be created. CNCGRABA returns false and
    // reports a creation error that names the path.
    EXPECT_FALSE(CNCGRABA(file, {"a"}));
    EXPECT_EQ(ui_.errors, QStringList{QStringLiteral("Error de creación de ") + file});
}

TEST(Codifica, ReversesAndShiftsUpThenDown)
{
    const ZtCncCnf cnf{77, 3};
    EXPECT_EQ(CODIFICA(QStringLiteral("abc"), cnf), QStringLiteral("f_d"));
    EXPECT_EQ(CODIFICA(QStringLiteral("abcd"), cnf), QStringLiteral("g`e^"));
    // An empty text encodes to an empty text.
    EXPECT_EQ(CODIFICA(QString(), cnf), QString());
}

TEST(Codifica, DecodificaUndoesItForEveryByteAndLength)
{
    const QString bytes = allBytes();
    // The lengths include odd and even sizes up to all 256 byte values. EXPECT_NE requires that
    // encoding changes every one of these texts.
    for (const ZtCncCnf cnf : {ZtCncCnf{}, ZtCncCnf{0, 1}, ZtCncCnf{0, 127}}) {
        for (const qsizetype length : {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(8), qsizetype(255),
                                       qsizetype(256)}) {
            const QString text = bytes.left(length);
            const QString hidden = CODIFICA(text, cnf);
            EXPECT_EQ(hidden.size(), text.size());
            EXPECT_NE(hidden, text);
            EXPECT_EQ(DECODIFICA(hidden, cnf), text) << "length " << length << " step " << cnf.nStep;
        }
    }
}

} // namespace
