#pragma once
// How field values are stored in a record: text of fixed width for every type.
// Shared by the table layer (typed read and write) and the expression evaluator.

#include "xbase/date.h"

#include <string>
#include <string_view>

namespace xbase::codec {

// N: leading blanks skipped, sign, digits, point; parsing stops at the first other byte.
// All blanks or asterisks read as 0.
double decodeNumber(std::string_view raw);
// D: "YYYYMMDD"; anything impossible reads as the empty date.
Date decodeDate(std::string_view raw);
// L: T, t, Y, y are true; anything else is false.
bool decodeLogical(std::string_view raw);

// Formats a number right-aligned into `width` characters with `decimals` digits after the
// point, rounding half away from zero on the number's shortest decimal form (1.005 -> 1.01).
// A negative value that rounds to zero loses its sign. Returns false, and fills `out` with
// asterisks, when the number does not fit.
bool formatNumber(double value, int width, int decimals, std::string& out);

// Text padded with blanks or cut to `width`.
std::string padRight(std::string_view text, size_t width);
std::string_view trimRight(std::string_view text);
std::string_view trimLeft(std::string_view text);

} // namespace xbase::codec
