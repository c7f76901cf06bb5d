#pragma once
// Tables hold text in the OEM code page 850; screens show Windows-1252.
// The conversion happens only where text crosses between the two.

#include <string>
#include <string_view>

namespace xbase {

char oemToAnsi(char c);
char ansiToOem(char c);
std::string oemToAnsi(std::string_view text);
std::string ansiToOem(std::string_view text);

} // namespace xbase
