#include "kit/DateText.h"

namespace kit {

namespace {
bool g_century = false;
xbase::Date g_fixedToday;
} // namespace

void setCenturyDisplay(bool on) { g_century = on; }
bool centuryDisplay() { return g_century; }
int dateTextLength() { return g_century ? 10 : 8; }

QString dateToText(xbase::Date d)
{
    const int y = d.empty() ? -1 : d.year();
    if (y < 0 || y > 9999) return QString::fromStdString(g_century ? d.toText4() : d.toText());
    // A list prints a date in every row: the digits are written in place.
    QString out(dateTextLength(), Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    auto two = [&p](int n) {
        *p++ = char16_t(u'0' + n / 10 % 10);
        *p++ = char16_t(u'0' + n % 10);
    };
    two(d.day());
    *p++ = u'/';
    two(d.month());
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
