/*
 * Checks the shared helpers: Spanish number and date text, text and code-page helpers, array
 * serialization, series codes, report header lines, the province table, temporary file names, the
 * DBF header year, and environment values. Most tests are tables of cases run in a loop, with the
 * case's inputs streamed into each failure message. The TempNames fixture points TMPDIR at a fresh
 * folder for each test. OtherCopy forks a child process that runs a lambda and talks to the parent
 * through two pipes, so two running copies of the program can race for temporary names.
 */
#include "common/Helpers.h"
#include "common/TextoCampo.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "xbase/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {

xbase::Date d(int y, int m, int day) { return xbase::Date::fromYmd(y, m, day); }

// One row of the number table; width is used only by NUM, NUM0, DEC and DEC0, and decimals only by
// NTRIM, NTRIM0, DEC, DEC0 and NUMERO.
struct NumberCase {
    const char* function;
    double value;
    int width;
    int decimals;
    const char* expected;
};

// Dispatches on the function name. NUMERO gets decimals as a flag, so any nonzero value means
// true, and an unknown name yields "?" so that a misspelt case fails its comparison.
QString format(const NumberCase& c)
{
    const std::string f = c.function;
    if (f == "NTRIM") return NTRIM(c.value, c.decimals);
    if (f == "NTRIM0") return NTRIM0(c.value, c.decimals);
    if (f == "NUM") return NUM(c.value, c.width);
    if (f == "NUM0") return NUM0(c.value, c.width);
    if (f == "DEC") return DEC(c.value, c.width, c.decimals);
    if (f == "DEC0") return DEC0(c.value, c.width, c.decimals);
    if (f == "NUMERO") return NUMERO(c.value, c.decimals != 0);
    if (f == "PORC") return PORC(c.value);
    return QStringLiteral("?");
}

TEST(NumberText, SpanishSeparatorsWidthsAndOverflow)
{
    // Widths decide how much grouping survives: 12345678 fills "12.345.678" at width 10, keeps one
    // dot at 9, has no dots at 8 and is all asterisks at 7. NUM, DEC and NTRIM0 leave zero blank
    // (0.4 rounds to zero too), while NUM0, DEC0 and NTRIM print it. DEC 0.5 with 2 decimals needs
    // four characters for "0,50", so width 3 overflows.
    const NumberCase cases[] = {
        {"NTRIM", 1234567.5, 0, 2, "1.234.567,50"},
        {"NTRIM", 0, 0, 0, "0"},
        {"NTRIM", -1234.5, 0, 0, "-1.235"},      // rounds half away from zero
        {"NTRIM", 2.675, 0, 2, "2,68"},           // on the decimal form, not the binary one
        {"NTRIM", 999, 0, 0, "999"},
        {"NTRIM0", 0, 0, 2, ""},
        {"NTRIM0", 3, 0, 1, "3,0"},
        // whole numbers: groups of three up to the 13 places of the picture, then asterisks
        {"NTRIM", 1000, 0, 0, "1.000"},
        {"NTRIM", -1000000, 0, 0, "-1.000.000"},
        {"NTRIM", 999999999999, 0, 0, "999.999.999.999"},
        {"NTRIM", 1e12, 0, 0, "1.000.000.000.000"},
        {"NTRIM", -1234567890123, 0, 0, "*****************"},
        {"NTRIM", 12, 0, 11, "12"},                // decimals out of range: none
        {"NTRIM0", -7, 0, 0, "-7"},
        {"NUM", 12345678, 10, 0, "12.345.678"},
        {"NUM", 12345678, 9, 0, "12.345678"},
        {"NUM", 12345678, 8, 0, "12345678"},
        {"NUM", 12345678, 7, 0, "*******"},
        {"NUM", 0, 5, 0, "     "},
        {"NUM", 0.4, 3, 0, "   "},
        {"NUM", 1234.5, 6, 0, " 1.235"},
        {"NUM", -56, 4, 0, " -56"},
        {"NUM0", 0, 4, 0, "   0"},
        {"DEC", 0, 8, 2, "        "},
        {"DEC", 1234567.891, 8, 2, "********"},
        {"DEC", 1234.5, 8, 2, "1.234,50"},
        {"DEC", 1234.5, 7, 2, "1234,50"},
        {"DEC", 3.14159, 6, 3, " 3,142"},
        {"DEC", 12.5, 5, 0, "   13"},
        {"DEC", 0.5, 3, 2, "***"},
        {"DEC0", 0, 6, 2, "  0,00"},
        {"DEC0", 0, 3, 0, "  0"},
        {"DEC0", 0, 3, 3, "***"},
        {"NUMERO", 1234567, 0, 0, "  1.234.567"},
        {"NUMERO", 0, 0, 1, "           "},
        {"NUMERO", 0, 0, 0, "          0"},
        {"PORC", 5.5, 0, 0, "  5,50"},
        {"PORC", 1000, 0, 0, "******"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(c), QString::fromUtf8(c.expected))
            << c.function << "(" << c.value << ", " << c.width << ", " << c.decimals << ")";
}

// Numeric text is parsed before formatting, whether it uses a dot or a comma as the decimal mark.
TEST(NumberText, NumericTextIsReadAsItsValue)
{
    EXPECT_EQ(NUM(QStringLiteral(" 1234.6"), 6), QStringLiteral(" 1.235"));
    EXPECT_EQ(DEC(QStringLiteral("12,5"), 6, 2), QStringLiteral(" 12,50"));
}

// Century display is global state, so it is switched back off at the end to keep later tests on
// two-digit years.
TEST(DateText, EmptyDateIsBlanksOfTheFormatsLength)
{
    EXPECT_EQ(DTOC2(xbase::Date()), QStringLiteral("        "));
    EXPECT_EQ(DTOC2(d(2024, 2, 5)), QStringLiteral("05/02/24"));
    kit::setCenturyDisplay(true);
    EXPECT_EQ(DTOC2(xbase::Date()).size(), 10);
    EXPECT_EQ(DTOC2(d(2024, 2, 5)), QStringLiteral("05/02/2024"));
    kit::setCenturyDisplay(false);
}

// Every 13th Julian day is compared with the xbase engine's own toText and toText4. ASSERT stops
// the loop at the first mismatch instead of reporting thousands of them.
TEST(DateText, EveryDateAsTheEngineWritesIt)
{
    // Every 13th day from the year 1 to 9999, in both year forms.
    const int32_t first = d(1, 1, 1).julian(), last = d(9999, 12, 31).julian();
    for (bool century : {false, true}) {
        kit::setCenturyDisplay(century);
        for (int32_t jd = first; jd <= last; jd += 13) {
            const xbase::Date date = xbase::Date::fromJulian(jd);
            const std::string engine = century ? date.toText4() : date.toText();
            ASSERT_EQ(kit::dateToText(date).toStdString(), engine) << "day " << jd;
        }
        EXPECT_EQ(kit::dateToText(d(9999, 12, 31)), century ? QStringLiteral("31/12/9999") : QStringLiteral("31/12/99"));
        EXPECT_EQ(kit::dateToText(xbase::Date()), century ? QStringLiteral("  /  /    ") : QStringLiteral("  /  /  "));
    }
    kit::setCenturyDisplay(false);
}

// Forms 0 to 3 give the accented name, the upper-case name without accents, the abbreviation and
// the upper-case abbreviation. Day numbers run from 1 for Sunday to 7 for Saturday. Day 8 gives an
// empty but non-null string, while form 4 gives a null one.
TEST(DateText, WeekdayAndMonthNamesInEachForm)
{
    const xbase::Date wednesday = d(2024, 1, 3);
    EXPECT_EQ(DIA(wednesday), QStringLiteral("Miércoles"));
    EXPECT_EQ(DIA(wednesday, 1), QStringLiteral("MIERCOLES"));
    EXPECT_EQ(DIA(wednesday, 2), QStringLiteral("Mié"));
    EXPECT_EQ(DIA(wednesday, 3), QStringLiteral("MIE"));
    EXPECT_EQ(DIA(7, 0), QStringLiteral("Sábado"));
    EXPECT_EQ(DIA(1, 1), QStringLiteral("DOMINGO"));
    EXPECT_TRUE(DIA(8).isEmpty());
    EXPECT_FALSE(DIA(8).isNull());
    EXPECT_TRUE(DIA(xbase::Date()).isEmpty());
    EXPECT_TRUE(DIA(3, 4).isNull());
    EXPECT_EQ(MES(d(2024, 9, 1), 0), QStringLiteral("Septiembre"));
    EXPECT_EQ(MES(12, 3), QStringLiteral("DIC"));
    EXPECT_TRUE(MES(13).isEmpty());
}

// DIASMES given only a month has no year, so February is 28. DIANUMERO for 2024-03-01 is 31 + 29 +
// 1 = 61. Weeks start on the first Monday: 2023-01-01 is a Sunday before it and counts as week 53.
TEST(DateText, MonthLengthsYearsDaysAndWeeks)
{
    EXPECT_EQ(DIASMES(d(2024, 2, 10)), 29);
    EXPECT_EQ(DIASMES(d(2023, 2, 10)), 28);
    EXPECT_EQ(DIASMES(2), 28);
    EXPECT_EQ(DIASMES(8), 31);
    EXPECT_EQ(DIASMES(9), 30);
    EXPECT_EQ(DYEAR(d(2024, 6, 1)), 366);
    EXPECT_EQ(DYEAR(d(2023, 6, 1)), 365);
    EXPECT_EQ(DIANUMERO(d(2024, 3, 1)), 61);
    EXPECT_EQ(DIANUMERO(d(2023, 1, 1)), 1);

    struct { xbase::Date date; int week; } weeks[] = {
        {d(2024, 1, 1), 1},   // 2024 starts on a Monday
        {d(2024, 1, 7), 1},
        {d(2024, 1, 8), 2},
        {d(2023, 1, 1), 53},  // a Sunday before the year's first Monday
        {d(2023, 1, 2), 1},
        {d(2023, 12, 31), 52},
    };
    for (const auto& w : weeks) EXPECT_EQ(SEMANA(w.date), w.week) << w.date.dtos();

    // Today is pinned to 2023-01-01, so the argument-less SEMANA and DYEAR must match the dated
    // cases above.
    kit::FixedToday fixed(d(2023, 1, 1));
    EXPECT_EQ(SEMANA(), 53);
    EXPECT_EQ(DYEAR(), 365);
}

TEST(DateText, SaltaMesCutsTheDayToTheTargetMonth)
{
    // The day is clamped to the target month's length. Jan 31 plus one month is Feb 28 in 2023 and
    // Feb 29 in 2024, and 13 months back from 2024-01-31 lands on 2022-12-31. An empty date stays
    // empty.
    struct { xbase::Date from; int months; xbase::Date to; } cases[] = {
        {d(2023, 1, 31), 1, d(2023, 2, 28)},
        {d(2024, 1, 31), 1, d(2024, 2, 29)},
        {d(2024, 1, 31), -13, d(2022, 12, 31)},
        {d(2024, 11, 15), 3, d(2025, 2, 15)},
        {d(2024, 3, 31), -1, d(2024, 2, 29)},
        {d(2024, 5, 10), 24, d(2026, 5, 10)},
        {d(2024, 5, 10), 0, d(2024, 5, 10)},
    };
    for (const auto& c : cases) EXPECT_EQ(SALTAMES(c.from, c.months), c.to) << c.from.dtos() << " " << c.months;
    EXPECT_TRUE(SALTAMES(xbase::Date(), 3).empty());
}

// STRTOARRAY keeps empty fields, the trailing one included. CUENTA counts overlapping matches, so
// "aa" occurs 3 times in "aaaa". PADJ spreads the extra blanks over the gaps, leftmost first: "a b
// c" at width 8 has 3 extra blanks over 2 gaps, giving 2 and 1. Leading blanks are kept. The
// "Total:", sentence-ending and trailing-blank cases come back unstretched and trimmed. ASELECT
// with a third argument picks the item at the key's position in it, so "2" in "123" picks the
// second item.
TEST(TextHelpers, SplitCountJustifyAndSelect)
{
    EXPECT_EQ(STRTOARRAY(QStringLiteral("a||b|")), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(STRTOARRAY(QStringLiteral("x;y"), QLatin1Char(';')), (QStringList{"x", "y"}));
    EXPECT_EQ(CUENTA(QStringLiteral("aa"), QStringLiteral("aaaa")), 3);
    EXPECT_EQ(CUENTA(QStringLiteral("x"), QStringLiteral("abc")), 0);
    EXPECT_EQ(PADJ(QStringLiteral("a b c"), 9), QStringLiteral("a   b   c"));
    EXPECT_EQ(PADJ(QStringLiteral("a b c"), 8), QStringLiteral("a   b  c"));
    EXPECT_EQ(PADJ(QStringLiteral("  a b"), 7), QStringLiteral("  a   b"));
    EXPECT_EQ(PADJ(QStringLiteral("Total:"), 12), QStringLiteral("Total:"));
    EXPECT_EQ(PADJ(QStringLiteral("fin de texto."), 20), QStringLiteral("fin de texto."));
    EXPECT_EQ(PADJ(QStringLiteral("palabra  "), 12), QStringLiteral("palabra"));
    EXPECT_EQ(ASINO(true), (QStringList{" Si ", " No "}));
    const QStringList items{"Alta", "Baja", "Cambio"};
    EXPECT_EQ(ASELECT(items, QStringLiteral("B")), QStringLiteral("Baja"));
    EXPECT_EQ(ASELECT(items, QStringLiteral("X")), QString());
    EXPECT_EQ(ASELECT(items, QStringLiteral("2"), QStringLiteral("123")), QStringLiteral("Baja"));
}

TEST(TextHelpers, BoldAndBlueTags)
{
    // Each pair of & toggles the tag on and off, and && stands for a literal &.
    EXPECT_EQ(STRBOLD(QStringLiteral("La &oveja& y A&&B")), QStringLiteral("La <B>oveja</B> y A&B"));
    EXPECT_EQ(STRBLUE(QStringLiteral("&x&"), false), QStringLiteral("<#0000FF>x<#000000>"));
    EXPECT_EQ(STRBLUE(QStringLiteral("&x&"), true), QStringLiteral("<#0000FF><B>x<#000000></B>"));
    // STRHTML trims the text and returns its UTF-8 bytes.
    EXPECT_EQ(STRHTML(QStringLiteral(" Año ")), QByteArray("A\xc3\xb1o"));
}

TEST(TextHelpers, TableTextCrossesCodePages)
{
    // "Ñandú" in code page 850: Ñ = A5, ú = A3.
    const std::string oem = "\xA5" "and\xA3";
    EXPECT_EQ(SETTEXTO(oem), QStringLiteral("Ñandú"));
    EXPECT_EQ(GETTEXTO(QStringLiteral("Ñandú")), oem);
    EXPECT_EQ(fromAnsi("\x80"), QStringLiteral("€"));
    // A character with no Windows code-page equivalent becomes "?".
    EXPECT_EQ(toAnsi(QStringLiteral("€ \u4e00")), std::string("\x80 ?"));
    // Every byte reads as its Windows character.
    std::string every;
    // All 256 bytes must read the same as an OEM-to-ANSI conversion followed by fromAnsi.
    for (int b = 0; b < 256; ++b) every += char(b);
    EXPECT_EQ(SETTEXTO(every), fromAnsi(xbase::oemToAnsi(every)));
}

// A stored field without its blanks at either end, whatever blanks they are; blanks inside stay.
TEST(TextHelpers, StoredFieldTextLosesItsEndBlanks)
{
    const struct {
        std::string stored;
        QString shown;
    } cases[] = {
        {"", ""},
        {"      ", ""},
        {"  ES012345  ", "ES012345"},
        {"\xA5" "and\xA3   ", "Ñandú"},
        {"A B   ", "A B"},
        {"\tAB\t  ", "AB"},            // a tab at an end
        {"AB\xFF  ", "AB"},             // a hard space (code page 850) at an end
        {" \xFF" "A\xFF" "B ", "A\u00A0B"},
    };
    // In the last case the 850 hard spaces at the ends are dropped, and the one inside becomes
    // U+00A0.
    for (const auto& c : cases) EXPECT_EQ(TEXTOCAMPO(c.stored), c.shown) << c.stored;
}

// Each item is written as a type letter, a right-aligned length and then its content, with nested
// arrays written the same way inside, and CTOA must rebuild an equal array. In the second array
// Item() is written as X and the empty string as a C with length 0. CTOA's second argument is a
// 1-based start, which skips the "xx" prefix.
TEST(ArrayText, KnownLayoutAndRoundTrip)
{
    const ItemArray a{Item("ab"), Item(5), Item(true), Item(ItemArray{})};
    const QString text = ATOC(a);
    EXPECT_EQ(text, QStringLiteral("A   4C    2abN 15LSA   0"));
    EXPECT_EQ(CTOA(text), a);

    const ItemArray nested{Item(ItemArray{Item(2.5), Item(d(2024, 2, 5))}), Item(), Item(false), Item(QString())};
    const QString t2 = ATOC(nested);
    EXPECT_EQ(t2, QStringLiteral("A   4A   2N 32.5D05/02/24XLNC    0"));
    EXPECT_EQ(CTOA(t2), nested);
    EXPECT_EQ(CTOA(QStringLiteral("xx") + t2, 3), nested);
}

// Positions are 1-based. Deleting past the end leaves the list unchanged, and inserting at size +
// 1 appends.
TEST(ArrayText, ArrayDeleteAndInsertArePositional)
{
    const QStringList l{"a", "b", "c"};
    EXPECT_EQ(ARRAYDELETE(l, 2), (QStringList{"a", "c"}));
    EXPECT_EQ(ARRAYDELETE(l, 9), l);
    EXPECT_EQ(ARRAYINSERT(l, 1, QStringLiteral("z")), (QStringList{"z", "a", "b", "c"}));
    EXPECT_EQ(ARRAYINSERT(l, 4, QStringLiteral("z")), (QStringList{"a", "b", "c", "z"}));
}

// Position 0 increments the last character and position 1 the first. Digits wrap 9 to 0 and
// letters Z to A, with a carry to the left: "A9Z" becomes "B0A". A trailing blank becomes "1", a
// lower-case z wraps to upper-case A, and a carry past the first character is lost ("99" becomes
// "00").
TEST(Series, NextCodeCarriesToTheLeft)
{
    struct { const char* code; int position; const char* next; } cases[] = {
        {"A9Z", 0, "B0A"}, {"99", 0, "00"}, {"AB ", 0, "AB1"}, {"24A001", 0, "24A002"},
        {"24A009", 0, "24A010"}, {"a8z", 0, "a9A"}, {"A12", 1, "B12"}, {"Z1", 1, "A1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SIGUESERIE(QString::fromUtf8(c.code), c.position), QString::fromUtf8(c.next)) << c.code;
}

TEST(HeaderLines, EachTypeAndBoundCombination)
{
    // pad: the line is padded to 54 characters for the report's columns.
    struct { int type; const char* from; const char* to; const char* noun; const char* desc; const char* line; bool pad; } cases[] = {
        {1, "05/02/24", "05/02/24", "", "", "De la fecha 05/02/24", false},
        {1, "01/01/24", "31/12/24", "", "", "Desde la fecha 01/01/24 hasta 31/12/24", false},
        {1, "01/01/24", "", "", "", "Desde la fecha 01/01/24", false},
        {1, "", "31/12/24", "", "", "Hasta la fecha 31/12/24", false},
        {3, "12", "12", "lote", "Primavera", "Del lote 12  Primavera", true},
        {3, "12 ", "15", "lote", "", "Desde el lote 12 hasta el 15", false},
        {3, "", "15", "lote", "", "Hasta el lote 15", false},
        {4, "A", "C", "raza", "", "Desde la raza A hasta la C", false},
        {4, "A", "", "raza", "", "Desde la raza A", false},
        {5, " AB", "CD ", "", "", "Empezando por AB hasta CD", false},
        {5, "AB", "", "", "", "Empezando por AB", false},
        {5, "", "CD", "", "", "Hasta CD", false},
        {6, "09", "09", "", "", "De la provincia de Burgos", false},
        {6, "09", "", "", "", "Desde la provincia Burgos", false},
        {6, "01", "50", "", "", "Desde la provincia 01 hasta la 50", false},
        {6, "", "50", "", "", "Hasta la provincia Zaragoza", false},
        {7, "3", "3", "partos", "", "Con partos 3", true},
        {7, "1", "4", "partos", "", "Con partos desde 1 hasta 4", false},
        {7, "", "4", "partos", "", "Con partos hasta 4", false},
        {2, "ABC", "ABC", "oveja", "Serie A", "De la serie ABC  Serie A", true},
        {2, "ABC", "ABD", "oveja", "", "Desde la serie ABC hasta la serie ABD", false},
        {2, "ABC12", "ABD40", "oveja", "", "Desde oveja ABC/12 hasta oveABD/40", false},
        {2, "ABC12", "ABD", "oveja", "", "Desde oveja ABC/12 hasta la serie ABD", false},
        {2, "", "ABD40", "oveja", "", "Hasta oveja ABD/40", false},
        {2, "", "ABD", "oveja", "", "Hasta la serie ABD", false},
    };
    // Each case starts from a single title line and expects CABLST to append exactly one line.
    for (const auto& c : cases) {
        QStringList lines{QStringLiteral("Título")};
        CABLST(c.type, lines, QString::fromUtf8(c.from), QString::fromUtf8(c.to), QString::fromUtf8(c.noun),
               QString::fromUtf8(c.desc));
        ASSERT_EQ(lines.size(), 2) << c.type << " " << c.from << "-" << c.to;
        QString expected = QString::fromUtf8(c.line);
        if (c.pad) expected = expected.leftJustified(54);
        EXPECT_EQ(lines[1], expected) << c.type << " " << c.from << "-" << c.to;
    }
    // Empty dates and blank text bounds append nothing. The date overload then writes the same
    // single-date line as the text case.
    QStringList none;
    CABLST(1, none, xbase::Date(), xbase::Date());
    CABLST(3, none, QStringLiteral("  "), QString(), QStringLiteral("lote"));
    EXPECT_TRUE(none.isEmpty());
    CABLST(1, none, d(2024, 2, 5), d(2024, 2, 5));
    EXPECT_EQ(none, QStringList{QStringLiteral("De la fecha 05/02/24")});
}

// A one-digit code is padded to two, so "9" finds Burgos. Codes outside the table give an empty
// string. The table's codes and names are parallel lists sorted by name.
TEST(Provinces, CodesPaddedAndTableInNameOrder)
{
    EXPECT_EQ(PROVINCIA(QStringLiteral("9")), QStringLiteral("Burgos"));
    EXPECT_EQ(PROVINCIA(QStringLiteral("15")), QStringLiteral("A Coruña"));
    EXPECT_EQ(PROVINCIA(QStringLiteral("99")), QString());
    EXPECT_EQ(PROVINCIA(QStringLiteral("51")), QString());
    const auto& t = provinceTable();
    ASSERT_EQ(t.codes.size(), 50);
    EXPECT_EQ(t.names.front(), QStringLiteral("Alava"));
    EXPECT_EQ(t.codes[4], QStringLiteral("33"));
    EXPECT_EQ(t.names.back(), QStringLiteral("Zaragoza"));
}

// Each test gets its own folder under the system temporary path, named from the process id and a
// counter that only grows. TMPDIR is pointed at it and KRN cleared, and TearDown restores TMPDIR
// and removes the folder.
class TempNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new folder for each test: a program cleans its temporary folder once.
        static int n = 0;
        base_ = QDir::tempPath() + QStringLiteral("/velmor-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
        QDir().mkpath(base_);
        oldTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", base_.toLocal8Bit());
        qunsetenv("KRN");
    }
    void TearDown() override
    {
        qputenv("TMPDIR", oldTmp_);
        qunsetenv("KRN");
        QDir(base_).removeRecursively();
    }
    QString base_;
    QByteArray oldTmp_;
};

// Without arguments GETTMP returns the program's private folder, which must deny read and write to
// group and others. Names are numbered from 1, take the lowest free number, and accept the
// extension with or without its dot.
TEST_F(TempNames, NamesAreTakenByCreatingTheirFileInAPrivateFolder)
{
    const QString folder = GETTMP();
    ASSERT_TRUE(folder.startsWith(base_ + QStringLiteral("/velmor-"))) << folder.toStdString();
    ASSERT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup), 0);

    const QString first = GETTMP(QStringLiteral("~tmp"), QStringLiteral(".ind"));
    EXPECT_EQ(first, folder + QStringLiteral("~tmp1.ind"));
    EXPECT_TRUE(QFile::exists(first));
    // The first file still exists (in use by its owner): it is neither reused nor erased.
    const QString second = GETTMP(QStringLiteral("~tmp"), QStringLiteral("ind"));
    EXPECT_EQ(second, folder + QStringLiteral("~tmp2.ind"));
    EXPECT_TRUE(QFile::exists(first));
    // Once erased, the lowest number is free again.
    QFile::remove(first);
    EXPECT_EQ(GETTMP(QStringLiteral("~tmp"), QStringLiteral("ind")), first);
}

// Another copy of the program, as a child process: it runs `work`, which writes to the pipe what
// the parent reads, and may wait on the other pipe for the parent's word.
class OtherCopy {
public:
    // Both pipes are made before fork so that parent and child share them. The child gets the
    // write end toward the parent and the read end from it, and leaves with _exit so that it never
    // goes back into the test runner.
    explicit OtherCopy(const std::function<void(int out, int in)>& work)
    {
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            work(fromChild_[1], toChild_[0]);
            ::_exit(0);
        }
    }
    // go comes first so that a child blocked in wait is released; otherwise waitpid would never
    // return.
    ~OtherCopy()
    {
        go();
        end();
        for (int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]}) ::close(fd);
    }
    // The names the child sent, one a line, up to `count`.
    QStringList read(int count)
    {
        QStringList names;
        QByteArray line;
        char c;
        // Reads one byte at a time until count complete lines have arrived or read fails; a last
        // line without its newline is not returned.
        while (names.size() < count && ::read(fromChild_[0], &c, 1) == 1) {
            if (c != '\n') line += c;
            else names << QString::fromLocal8Bit(std::exchange(line, {}));
        }
        return names;
    }
    void go()
    {
        // The flag keeps the explicit go and the destructor's go from sending two bytes.
        if (!told_) (void)!::write(toChild_[1], "g", 1);
        told_ = true;
    }
    // Waits for the child to end.
    void end()
    {
        // Makes end idempotent and skips waiting when fork gave no child.
        if (pid_ <= 0) return;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    static void send(int out, const QString& name)
    {
        // One name per line, in the same local 8-bit encoding that read decodes.
        const QByteArray line = name.toLocal8Bit() + '\n';
        (void)!::write(out, line.constData(), size_t(line.size()));
    }
    static void wait(int in)
    {
        char c;
        (void)!::read(in, &c, 1);
    }

private:
    pid_t pid_ = -1;
    int toChild_[2] = {-1, -1}, fromChild_[2] = {-1, -1};
    bool told_ = false;
};

// Two copies of the program started together: the second's clean-up must not erase a name the
// first was handed and has not opened yet, and no name is handed to both.
TEST_F(TempNames, TwoCopiesStartedTogetherNeverShareOrEraseANameTheOtherWasHanded)
{
    // The first child takes one name and blocks, and the parent waits to read that name before
    // starting the second child. Both are then released together, so they race for names in the
    // same TMPDIR while the second child's clean-up runs over a name the first holds. At the end
    // the test checks that the two folders differ, that all 80 names are distinct and that every
    // file still exists.
    constexpr int kNames = 40;
    auto take = [](int out, int count) {
        for (int i = 0; i < count; ++i) OtherCopy::send(out, GETTMP(QStringLiteral("~velmor"), QStringLiteral("ind")));
    };
    OtherCopy first([&](int out, int in) {
        take(out, 1);
        OtherCopy::wait(in);
        take(out, kNames - 1);
    });
    const QStringList handed = first.read(1);
    ASSERT_EQ(handed.size(), 1);
    OtherCopy second([&](int out, int in) {
        OtherCopy::wait(in);
        take(out, kNames);
    });
    first.go();
    second.go();
    QStringList names = handed + first.read(kNames - 1);
    const QStringList theirs = second.read(kNames);
    ASSERT_EQ(names.size(), kNames);
    ASSERT_EQ(theirs.size(), kNames);
    first.end();
    second.end();
    EXPECT_NE(QFileInfo(names.front()).path(), QFileInfo(theirs.front()).path()) << "each copy has its own folder";
    names += theirs;
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 2 * kNames) << "no name handed out twice";
    for (const QString& name : names) EXPECT_TRUE(QFile::exists(name)) << name.toStdString() << " was erased";
}

// The clean-up erases what programs no longer running left, but not a running program's files,
// nor a file some process still has open.
TEST_F(TempNames, CleanUpLeavesARunningProgramsFilesAlone)
{
    // The inner scope's destructor waits for the child, so its two files are left by a program
    // that has ended. The parent then opens the second one to keep it in use.
    QStringList ended;
    {
        OtherCopy gone([](int out, int) {
            for (int i = 0; i < 2; ++i) OtherCopy::send(out, GETTMP(QStringLiteral("~tmp"), QStringLiteral("ind")));
        });
        ended = gone.read(2);
    }
    ASSERT_EQ(ended.size(), 2);
    QFile stillOpen(ended[1]);
    ASSERT_TRUE(stillOpen.open(QIODevice::ReadOnly));
    // This child takes one name and blocks on wait, so it is still running when the parent's
    // clean-up happens.
    OtherCopy running([](int out, int in) {
        OtherCopy::send(out, GETTMP(QStringLiteral("~tmp"), QStringLiteral("ind")));
        OtherCopy::wait(in);
    });
    const QStringList itsNames = running.read(1);
    ASSERT_EQ(itsNames.size(), 1);

    // This program's first temporary name cleans the folder.
    const QString mine = GETTMP(QStringLiteral("~tmp"), QStringLiteral("ind"));
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_FALSE(QFile::exists(ended[0])) << "an ended program's file is erased";
    EXPECT_TRUE(QFile::exists(ended[1])) << "a file still open stays";
    EXPECT_TRUE(QFile::exists(itsNames[0])) << "a running program's file stays";
    stillOpen.close();
    // Releases the child so that it can exit before the destructor's waitpid.
    running.go();
}

TEST_F(TempNames, KrnCutsLongPrefixes)
{
    // With KRN set, "~velmor" is cut to "~velmo" before the number; without it the full prefix
    // stays.
    qputenv("KRN", "1");
    EXPECT_TRUE(QFileInfo(GETTMP(QStringLiteral("~velmor"), QStringLiteral("tmp"))).fileName().startsWith(QStringLiteral("~velmo1")));
    qunsetenv("KRN");
    EXPECT_TRUE(QFileInfo(GETTMP(QStringLiteral("~velmor"), QStringLiteral("tmp"))).fileName().startsWith(QStringLiteral("~velmor1")));
}

TEST_F(TempNames, DbfHeaderYearIsSetToTheCurrentYear)
{
    const QString name = base_ + QStringLiteral("/t.dbf");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A minimal four-byte header: a version byte and then three date bytes.
        f.write(QByteArray("\x03\x10\x01\x02", 4));
    }
    kit::FixedToday fixed(d(2024, 5, 1));
    ASSERT_TRUE(SETTODBF3(name));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // With today fixed at 2024-05-01, byte 1 must become 24. Byte 2 keeps its written value of 1
    // rather than the month.
    EXPECT_EQ(bytes.at(1), char(24));
    EXPECT_EQ(bytes.at(2), char(1));
    EXPECT_FALSE(SETTODBF3(base_ + QStringLiteral("/missing.dbf")));
}

TEST(Environment, UserAndRandomBounds)
{
    EXPECT_FALSE(WNETGETUSER().isEmpty());
    for (int i = 0; i < 50; ++i) {
        // The bound is inclusive: results from 0 to 10 are accepted.
        const int n = NRANDOM(10);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 10);
    }
    const double r = RND();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}

} // namespace
