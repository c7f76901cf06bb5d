#pragma once
// The engine's date: a Julian day number, 0 for the empty date.

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

class Date {
public:
    constexpr Date() = default;

    static Date fromJulian(int32_t jd) { Date d; d.jd_ = jd > 0 ? jd : 0; return d; }
    // An impossible day (31/02, month 13, year 0) gives the empty date.
    static Date fromYmd(int year, int month, int day);
    // "YYYYMMDD" as stored in D fields and in keys; anything else is the empty date.
    static Date fromDtos(std::string_view text);
    // Screen text "dd/mm/yy" or "dd/mm/yyyy"; two-digit years read with the epoch
    // (1990: 90..99 are 1990..1999, 00..89 are 2000..2089). Blank or bad text is empty.
    static Date fromText(std::string_view text, int epoch = 1990);
    static Date today();

    bool empty() const { return jd_ == 0; }
    int32_t julian() const { return jd_; }
    int year() const;
    int month() const;
    int day() const;
    // 1 = Sunday ... 7 = Saturday, as xBase DOW(); 0 for the empty date.
    int dayOfWeek() const;

    // "YYYYMMDD", eight blanks for the empty date.
    std::string dtos() const;
    // "dd/mm/yy", "  /  /  " for the empty date.
    std::string toText() const;
    // "dd/mm/yyyy", "  /  /    " for the empty date.
    std::string toText4() const;

    Date addDays(int32_t days) const { return empty() ? Date() : fromJulian(jd_ + days); }
    friend int32_t operator-(Date a, Date b) { return a.jd_ - b.jd_; }
    friend bool operator==(Date a, Date b) = default;
    friend auto operator<=>(Date a, Date b) = default;

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

private:
    void ymd(int& y, int& m, int& d) const;
    int32_t jd_ = 0;
};

// Two-digit year to four digits with the given epoch.
int expandYear(int twoDigitYear, int epoch = 1990);

} // namespace xbase
