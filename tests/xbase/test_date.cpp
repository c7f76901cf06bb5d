/*
 * Checks xbase::Date against fixed Julian day numbers, its text forms and its arithmetic. The
 * fromText cases set the parsing rules: a two-digit year of 90 and up reads as 19xx and 89 and
 * down as 20xx, a one-digit day or month is accepted, and an impossible or unreadable date gives
 * the empty date, whose DTOS form is eight spaces.
 */
#include "xbase/date.h"

#include <gtest/gtest.h>

using xbase::Date;

TEST(Date, JulianDayOfKnownDates)
{
    struct Case { int y, m, d; int32_t jd; } cases[] = {
        {1999, 12, 31, 2451544}, {2000, 1, 1, 2451545}, {2024, 1, 1, 2460311}, {2024, 3, 15, 2460385},
    };
    for (auto c : cases) {
        Date d = Date::fromYmd(c.y, c.m, c.d);
        EXPECT_EQ(d.julian(), c.jd) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(d.year(), c.y);
        EXPECT_EQ(d.month(), c.m);
        EXPECT_EQ(d.day(), c.d);
    }
}

TEST(Date, TextForms)
{
    struct Case { const char* text; const char* dtos; } cases[] = {
        {"15/03/24", "20240315"}, {"31/12/99", "19991231"}, {"01/01/90", "19900101"},
        {"01/01/89", "20890101"}, {"29/02/2024", "20240229"}, {"29/02/23", "        "},
        {"  /  /  ", "        "}, {"", "        "}, {"32/01/24", "        "}, {"1/2/24", "20240201"},
        {"ab/cd/ef", "        "},
    };
    for (auto c : cases) EXPECT_EQ(Date::fromText(c.text).dtos(), c.dtos) << c.text;
    EXPECT_EQ(Date::fromDtos("20240315").toText(), "15/03/24");
    EXPECT_EQ(Date().toText(), "  /  /  ");
    EXPECT_EQ(Date::fromDtos("20241301").dtos(), "        ");
    EXPECT_EQ(Date::fromDtos("00000000").empty(), true);
    EXPECT_EQ(Date::fromDtos("2024 315").empty(), true);
}

TEST(Date, ArithmeticAndWeekday)
{
    Date d = Date::fromYmd(2024, 2, 28);
    EXPECT_EQ(d.addDays(2).dtos(), "20240301");
    EXPECT_EQ(Date::fromYmd(2024, 3, 1) - d, 2);
    EXPECT_EQ(Date::fromYmd(2026, 12, 14).dayOfWeek(), 2); // a Monday
    // Adding days to the empty date leaves it empty rather than producing a real date.
    EXPECT_TRUE(Date().addDays(5).empty());
}
