#include "kit/DateText.h"

namespace kit {

namespace {
bool g_century = false;
xbase::Date g_fixedToday;
} // namespace

void setCenturyDisplay(bool on) { g_century = on; }
bool centuryDisplay() { return g_century; }
int dateTextLength() { return g_century ? 10 : 8; }

QString dateTextOrEmpty(xbase::Date d) { return d.empty() ? QString() : dateToText(d); }

QString dateToText(xbase::Date d)
{
    if (d.empty()) return QString::fromStdString(g_century ? d.toText4() : d.toText());
    // The engine's day number to day, month and year in one go (asking the date for each part
    // converts it three times).
    const int32_t a = d.julian() + 32044;
    const int32_t b = (4 * a + 3) / 146097;
    const int32_t c = a - 146097 * b / 4;
    const int32_t dd = (4 * c + 3) / 1461;
    const int32_t e = c - 1461 * dd / 4;
    const int32_t mm = (5 * e + 2) / 153;
    const int day = e - (153 * mm + 2) / 5 + 1;
    const int month = mm + 3 - 12 * (mm / 10);
    const int y = 100 * b + dd - 4800 + mm / 10;
    if (y < 0 || y > 9999) return QString::fromStdString(g_century ? d.toText4() : d.toText());
    // A list prints a date in every row: the digits are written in place.
    QString out(dateTextLength(), Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    auto two = [&p](int n) {
        *p++ = char16_t(u'0' + n / 10 % 10);
        *p++ = char16_t(u'0' + n % 10);
    };
    two(day);
    *p++ = u'/';
    two(month);
    *p++ = u'/';
    if (g_century) two(y / 100);
    two(y % 100);
    return out;
}

xbase::Date textToDate(const QString& text)
{
    return xbase::Date::fromText(text.toStdString(), kDateEpoch);
}

xbase::Date today() { return g_fixedToday.empty() ? xbase::Date::today() : g_fixedToday; }

FixedToday::FixedToday(xbase::Date d) : previous_(g_fixedToday) { g_fixedToday = d; }
FixedToday::~FixedToday() { g_fixedToday = previous_; }

} // namespace kit
