#include "kit/Cp1252.h"

#include "xbase/codepage.h"

namespace kit {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five unassigned bytes map to the
// C1 controls of the same value, as Windows converts them, so they survive a round trip.
constexpr char16_t kAnsi80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ansiByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (kAnsi80[i] == c) return char(0x80 + i);
    return '?';
}

} // namespace

QString fromAnsi(std::string_view ansi)
{
    QString out(qsizetype(ansi.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (char c : ansi) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = QChar(b >= 0x80 && b < 0xA0 ? kAnsi80[b - 0x80] : char16_t(b));
    }
    return out;
}

std::string toAnsi(const QString& text)
{
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text) out += ansiByte(c.unicode());
    return out;
}

QString fromOem(std::string_view oem)
{
    // In one pass: every field of every row of a list comes through here.
    QString out(qsizetype(oem.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (char c : oem) {
        const auto b = static_cast<unsigned char>(xbase::oemToAnsi(c));
        *d++ = QChar(b >= 0x80 && b < 0xA0 ? kAnsi80[b - 0x80] : char16_t(b));
    }
    return out;
}
std::string toOem(const QString& text) { return xbase::ansiToOem(toAnsi(text)); }

} // namespace kit
