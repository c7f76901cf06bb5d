#pragma once
// Screens show Windows-1252 text; tables hold OEM 850 and the settings file Windows-1252.
// These are the only conversions between those bytes and QString.

#include <QString>

#include <string>
#include <string_view>

namespace kit {

// Windows-1252 bytes to text and back; characters outside the code page become '?'.
QString fromAnsi(std::string_view ansi);
std::string toAnsi(const QString& text);

// Table text (OEM 850) to screen text and back.
QString fromOem(std::string_view oem);
std::string toOem(const QString& text);

} // namespace kit
