/*
 * Checks the codec that writes doubles as fixed-width numeric field text and reads raw number,
 * date and logical fields back. It also checks the translation between Windows-1252 and OEM 850
 * text in both directions.
 */
#include "xbase/codepage.h"
#include "xbase/fieldcodec.h"

#include <gtest/gtest.h>

using namespace xbase;

TEST(FieldCodec, FormatNumber)
{
    // Each case gives the value, the width, the decimals, the expected text and whether it fits.
    // Halves round away from zero: 2.5 in N1.0 gives "3" and -2.5 in N2.0 gives "-3". 1.005 must
    // still give 1.01, although the nearest double lies just below it. When the result rounds to
    // zero, the sign is dropped. If the text is wider than w, the field is filled with w asterisks
    // and the call returns false: 99.995 rounds to "100.00", six characters for a width of five.
    struct Case { double v; int w, d; const char* text; bool fits; } cases[] = {
        {2.5, 1, 0, "3", true},          {0.125, 5, 2, " 0.13", true},   {1.005, 5, 2, " 1.01", true},
        {-0.001, 5, 2, " 0.00", true},   {-1.5, 5, 1, " -1.5", true},    {987.66, 6, 2, "987.66", true},
        {-99.99, 6, 2, "-99.99", true},  {0, 3, 0, "  0", true},         {9.999, 5, 2, "10.00", true},
        {99.995, 5, 2, "*****", false},  {1000, 3, 0, "***", false},     {-10, 2, 0, "**", false},
        {123456789, 9, 0, "123456789", true}, {0.00001234, 10, 5, "   0.00001", true},
        {1e-20, 5, 2, " 0.00", true},    {-2.5, 2, 0, "-3", true},
        // whole numbers
        {-0.0, 3, 0, "  0", true},       {42, 6, 2, " 42.00", true},     {-42, 3, 0, "-42", true},
        {-7, 4, 2, "****", false},       {0, 4, 2, "0.00", true},        {5, 1, 0, "5", true},
        {999999999999999, 15, 0, "999999999999999", true},               {1e15, 16, 0, "1000000000000000", true},
    };
    for (auto c : cases) {
        std::string out;
        // The text is checked even when the call returns false, so the asterisk filler is part of
        // the contract.
        EXPECT_EQ(codec::formatNumber(c.v, c.w, c.d, out), c.fits) << c.v;
        EXPECT_EQ(out, c.text) << c.v << " N" << c.w << "." << c.d;
    }
}

TEST(FieldCodec, DecodeNumberDateLogical)
{
    // Only the leading numeric part is read. "12a4" gives 12 and " 1.2.3" gives 1.2. Blank, empty
    // and asterisk-filled text all give 0.
    struct Case { const char* raw; double v; } nums[] = {
        {"   12.50", 12.5}, {"  -3", -3}, {"     ", 0}, {"*****", 0}, {"12a4", 12}, {" 1.2.3", 1.2}, {"", 0},
    };
    for (auto c : nums) EXPECT_DOUBLE_EQ(codec::decodeNumber(c.raw), c.v) << c.raw;
    EXPECT_EQ(codec::decodeDate("20240315").dtos(), "20240315");
    EXPECT_TRUE(codec::decodeDate("        ").empty());
    for (const char* t : {"T", "t", "Y", "y"}) EXPECT_TRUE(codec::decodeLogical(t)) << t;
    for (const char* f : {"F", "N", "?", " ", ""}) EXPECT_FALSE(codec::decodeLogical(f)) << f;
}

TEST(CodePage, SpanishLettersRoundTrip)
{
    // Windows-1252 text typed on screen -> OEM 850 in the table -> back.
    const std::string ansi = "\xF1\xD1\xE1\xE9\xED\xF3\xFA\xFC\xE7\xBA\xAA\xBF\xA1"; // ñÑáéíóúüçºª¿¡
    const std::string oem = "\xA4\xA5\xA0\x82\xA1\xA2\xA3\x81\x87\xA7\xA6\xA8\xAD";
    EXPECT_EQ(ansiToOem(ansi), oem);
    EXPECT_EQ(oemToAnsi(oem), ansi);
    // Every byte below 128 maps to itself.
    for (int b = 0; b < 128; ++b) EXPECT_EQ(oemToAnsi(char(b)), char(b));
}
