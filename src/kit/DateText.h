#pragma once
// The program's date format and its notion of today.
// Dates are shown dd/mm/yy unless the century display is switched on at start-up;
// two-digit years are always read with 1990 as the epoch.

#include "xbase/date.h"

#include <QString>

namespace kit {

constexpr int kDateEpoch = 1990;

void setCenturyDisplay(bool on);
bool centuryDisplay();
// 8 for dd/mm/yy, 10 for dd/mm/yyyy.
int dateTextLength();

// The date in the program's format; the empty date keeps its separators ("  /  /  "), as a
// masked date edit shows it (DTOC2 gives blanks instead).
QString dateToText(xbase::Date d);
// The same, nothing at all for the empty date (a date shown in a field or a cell of its own).
QString dateTextOrEmpty(xbase::Date d);
// Screen text to a date with the program's epoch; bad or blank text gives the empty date.
xbase::Date textToDate(const QString& text);

// Today, unless a test has fixed it.
xbase::Date today();

// Fixes "today" for as long as it lives (tests of anything that depends on the current
// day or year). Nests: the previous value comes back on destruction.
class FixedToday {
public:
    explicit FixedToday(xbase::Date d);
    ~FixedToday();
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;

private:
    xbase::Date previous_;
};

} // namespace kit
