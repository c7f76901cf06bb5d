/*
 * Converts between the engine's Julian-day dates and calendar fields, the eight-digit stored form
 * and the day/month/year screen text. Every text reader ends in fromYmd, which checks the day
 * against daysInMonth before converting, so any impossible day becomes the empty date. Every field
 * accessor goes back through ymd, which inverts the same arithmetic.
 */
#include "xbase/date.h"

#include <cctype>
#include <ctime>
#include <cstdio>

namespace xbase {

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool Date::isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int Date::daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 gives 0, so fromYmd's check d > daysInMonth rejects every day of it.
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

Date Date::fromYmd(int y, int m, int d)
{
    // Years are limited to 1..9999, which is what dtos can write as four digits.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return Date();
    // Gregorian calendar to Julian day number (Fliegel and Van Flandern).
    int a = (14 - m) / 12;
    // a is 1 only for January and February, so the year is counted from March and the leap day
    // falls at its end: for 15/02/2024, a = 1, yy = 6823 and mm = 11.
    int yy = y + 4800 - a;
    int mm = m + 12 * a - 3;
    int32_t jd = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    return fromJulian(jd);
}

void Date::ymd(int& y, int& m, int& d) const
{
    if (empty()) { y = m = d = 0; return; }
    // The inverse of fromYmd: mm counts months from March (0..11), so mm / 10 is 1 only for
    // January and February, which are moved into the following year.
    int32_t a = jd_ + 32044;
    int32_t b = (4 * a + 3) / 146097;
    int32_t c = a - 146097 * b / 4;
    int32_t dd = (4 * c + 3) / 1461;
    int32_t e = c - 1461 * dd / 4;
    int32_t mm = (5 * e + 2) / 153;
    d = e - (153 * mm + 2) / 5 + 1;
    m = mm + 3 - 12 * (mm / 10);
    y = 100 * b + dd - 4800 + mm / 10;
}

int Date::year() const { int y, m, d; ymd(y, m, d); return y; }
int Date::month() const { int y, m, d; ymd(y, m, d); return m; }
int Date::day() const { int y, m, d; ymd(y, m, d); return d; }
// (jd + 1) % 7 is 0 on Sundays: Julian day 2451545, 1/1/2000, gives 2451546 % 7 = 6, so 7
// (Saturday).
int Date::dayOfWeek() const { return empty() ? 0 : int((jd_ + 1) % 7) + 1; }

static bool allDigits(std::string_view s)
{
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // The empty string does not count as digits, so fromDtos rejects it.
    return !s.empty();
}

static int toInt(std::string_view s)
{
    int v = 0;
    // Only called after allDigits, on at most four digits, so there is no sign to handle and no
    // overflow.
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

Date Date::fromDtos(std::string_view t)
{
    if (t.size() != 8 || !allDigits(t)) return Date();
    return fromYmd(toInt(t.substr(0, 4)), toInt(t.substr(4, 2)), toInt(t.substr(6, 2)));
}

int expandYear(int yy, int epoch)
{
    // With epoch 1990 the century is 1900: 85 gives 1985, which is below the epoch, so 2085; 95
    // gives 1995.
    int century = epoch / 100 * 100;
    int y = century + yy;
    if (y < epoch) y += 100;
    return y;
}

Date Date::fromText(std::string_view t, int epoch)
{
    // Fields separated by '/', '-' or '.'; surrounding blanks ignored.
    int parts[3] = {0, 0, 0};
    int lens[3] = {0, 0, 0};
    int n = 0;
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    // A third separator makes n 3 and ends the loop; the check on n below then rejects the text.
    for (; i < t.size() && n < 3; ++i) {
        char c = t[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            parts[n] = parts[n] * 10 + (c - '0');
            if (++lens[n] > 4) return Date();
        } else if (c == '/' || c == '-' || c == '.') {
            // An empty field, as in "1//2024", is rejected.
            if (lens[n] == 0) return Date();
            ++n;
        } else if (c == ' ') {
            // Whatever follows a blank after the fields is not read.
            break;
        } else {
            return Date();
        }
    }
    // Exactly two separators and a year with digits are required.
    if (n != 2 || lens[2] == 0) return Date();
    int y = parts[2];
    // Only one- and two-digit years go through the epoch; "5/3/123" is the year 123.
    if (lens[2] <= 2) y = expandYear(y, epoch);
    // Day first, then month, as on screen.
    return fromYmd(y, parts[1], parts[0]);
}

Date Date::today()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The local calendar day, not UTC.
    localtime_r(&now, &tm);
    return fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string Date::dtos() const
{
    if (empty()) return std::string(8, ' ');
    int y, m, d;
    ymd(y, m, d);
    // Years past 9999 can only come from arithmetic such as addDays; they are printed with
    // snprintf and give more than eight characters.
    if (y < 0 || y > 9999) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
        return buf;
    }
    // Written by hand: keys of index files are made of it row after row.
    std::string s(8, '0');
    // The year's four digits are filled from the right.
    for (int i = 3; i >= 0; --i, y /= 10) s[size_t(i)] = char('0' + y % 10);
    s[4] = char('0' + m / 10);
    s[5] = char('0' + m % 10);
    s[6] = char('0' + d / 10);
    s[7] = char('0' + d % 10);
    return s;
}

std::string Date::toText() const
{
    if (empty()) return "  /  /  ";
    int y, m, d;
    ymd(y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d, m, y % 100);
    return buf;
}

std::string Date::toText4() const
{
    if (empty()) return "  /  /    ";
    int y, m, d;
    ymd(y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    return buf;
}

} // namespace xbase
