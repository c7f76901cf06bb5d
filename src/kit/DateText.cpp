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
    return QString::fromStdString(g_century ? d.toText4() : d.toText());
}

xbase::Date textToDate(const QString& text)
{
    return xbase::Date::fromText(text.toStdString(), kDateEpoch);
}

xbase::Date today() { return g_fixedToday.empty() ? xbase::Date::today() : g_fixedToday; }

FixedToday::FixedToday(xbase::Date d) : previous_(g_fixedToday) { g_fixedToday = d; }
FixedToday::~FixedToday() { g_fixedToday = previous_; }

} // namespace kit
