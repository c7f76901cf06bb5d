/*
 * Turns the fixed-width text of record fields into numbers, dates and logicals, and back for
 * numbers and text. Decoding is lenient and stops at the first unexpected byte. formatNumber
 * rounds on a 15-digit decimal form of the value, not on its binary value, and fills the field
 * with asterisks when the result does not fit.
 */
#include "xbase/fieldcodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace xbase::codec {

double decodeNumber(std::string_view raw)
{
    size_t i = 0;
    while (i < raw.size() && raw[i] == ' ') ++i;
    bool negative = false;
    if (i < raw.size() && (raw[i] == '-' || raw[i] == '+')) {
        negative = raw[i] == '-';
        ++i;
    }
    // Collect the digits and the point, then let strtod round correctly.
    char buf[64];
    // A digit string of 63 characters or more is cut there, since buf keeps one byte for the
    // terminator.
    size_t n = 0;
    bool point = false;
    for (; i < raw.size() && n + 1 < sizeof buf; ++i) {
        char c = raw[i];
        if (c >= '0' && c <= '9') {
            buf[n++] = c;
        } else if (c == '.' && !point) {
            point = true;
            buf[n++] = c;
        } else {
            break;
        }
    }
    // No digits at all, as in blanks, asterisks or a lone "-", gives 0.
    if (n == 0) return 0;
    buf[n] = 0;
    double v = std::strtod(buf, nullptr);
    // The sign is applied after strtod because only digits and the point were copied into buf.
    return negative ? -v : v;
}

Date decodeDate(std::string_view raw) { return Date::fromDtos(raw); }

bool decodeLogical(std::string_view raw)
{
    if (raw.empty()) return false;
    char c = raw[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

bool formatNumber(double value, int width, int decimals, std::string& out)
{
    out.clear();
    if (width <= 0) return false;
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) {
        out.assign(size_t(width), '*');
        return false;
    }
    bool negative = std::signbit(value);
    double a = std::fabs(value);

    // Whole numbers (counts, codes, years: most of what tables hold) need no rounding, and
    // below 10^15 their digits are exact.
    if (a < 1e15 && a == std::floor(a)) {
        char buf[24];
        char* end = buf + sizeof buf;
        char* p = end;
        // Digits are written backwards from the end of buf; the p == end test makes 0 yield one
        // digit "0".
        for (uint64_t n = uint64_t(a); p == end || n > 0; n /= 10) *--p = char('0' + n % 10);
        // A negative zero is written without its sign.
        const bool minus = negative && a != 0;
        // The sign, the point and the decimals all count toward the width: -42 with width 6 and 1
        // decimal is 5 characters, giving " -42.0".
        const size_t length = size_t(end - p) + (minus ? 1 : 0) + (decimals > 0 ? size_t(decimals) + 1 : 0);
        if (length > size_t(width)) {
            out.assign(size_t(width), '*');
            return false;
        }
        out.assign(size_t(width) - length, ' ');
        if (minus) out += '-';
        out.append(p, end);
        if (decimals > 0) {
            out += '.';
            out.append(size_t(decimals), '0');
        }
        return true;
    }

    // Shortest faithful decimal form: 15 significant digits.
    char sci[40];
    // %.14e gives one digit, a point, 14 digits, 'e' and a signed exponent, so the exponent text
    // starts at offset 17.
    std::snprintf(sci, sizeof sci, "%.14e", a);
    // sci = "d.dddddddddddddde[+-]xx"
    std::string digits;
    digits += sci[0];
    digits.append(sci + 2, 14);
    int exp10 = std::atoi(sci + 17);
    // value = 0.digits * 10^(exp10 + 1)
    int intDigits = exp10 + 1; // digits before the point (may be <= 0)
    int keep = intDigits + decimals; // digits kept after rounding
    std::string kept;
    if (a == 0 || keep < 0) {
        kept.clear();
    } else {
        // Rounds half up on the decimal digits: 1.005 gives digits "100500000000000", keep 3,
        // digits[3] is '5', so "100" becomes "101" and prints 1.01.
        bool roundUp = keep < int(digits.size()) && digits[size_t(keep)] >= '5';
        kept = digits.substr(0, size_t(std::min<int>(keep, int(digits.size()))));
        while (int(kept.size()) < keep) kept += '0';
        if (roundUp) {
            int k = int(kept.size()) - 1;
            while (k >= 0 && kept[size_t(k)] == '9') kept[size_t(k--)] = '0';
            if (k >= 0) {
                ++kept[size_t(k)];
            } else {
                // A carry past every digit adds one integer digit: 0.6 with 0 decimals has keep 0
                // and rounds up to "1".
                kept.insert(kept.begin(), '1');
                ++intDigits;
            }
        }
    }
    // kept holds intDigits integer digits followed by `decimals` decimal digits
    // (intDigits may be <= 0: leading zeros of the fraction are implicit).
    std::string intPart, fracPart;
    if (intDigits > 0) {
        intPart = kept.substr(0, size_t(std::min<int>(intDigits, int(kept.size()))));
        fracPart = kept.size() > size_t(intDigits) ? kept.substr(size_t(intDigits)) : "";
    } else {
        // For a value below 1 the leading fraction zeros are restored: 0.004 with 2 decimals gives
        // "00" and prints 0.00.
        fracPart = std::string(size_t(std::min(-intDigits, decimals)), '0') + kept;
    }
    size_t firstNonZero = intPart.find_first_not_of('0');
    // An empty or all-zero integer part becomes a single "0".
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    while (int(fracPart.size()) < decimals) fracPart += '0';
    fracPart.resize(size_t(decimals));

    // A value that rounds to zero loses its minus sign, as in the whole-number path.
    bool isZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string text = (negative && !isZero ? "-" : "") + intPart;
    if (decimals > 0) text += "." + fracPart;
    if (int(text.size()) > width) {
        out.assign(size_t(width), '*');
        return false;
    }
    out.assign(size_t(width) - text.size(), ' ');
    out += text;
    return true;
}

std::string padRight(std::string_view text, size_t width)
{
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

std::string_view trimRight(std::string_view t)
{
    size_t n = t.size();
    while (n > 0 && t[n - 1] == ' ') --n;
    return t.substr(0, n);
}

std::string_view trimLeft(std::string_view t)
{
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    return t.substr(i);
}

} // namespace xbase::codec
