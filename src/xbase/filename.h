#pragma once
// File names of the data folder. The tables come from Windows, where case does not count and
// paths are written with backslashes; here each component is looked up case-insensitively.

#include <string>
#include <string_view>

namespace xbase {

// Backslashes become '/'; nothing else changes ("DATOS\TMP\x.dat" -> "DATOS/TMP/x.dat").
std::string normalizeSeparators(std::string_view path);

// The path of an existing file or folder whatever the case of each component, or, when it
// does not exist, the path with its existing leading folders resolved and the rest spelt as
// given (so a new file takes the given spelling). An exact match wins over a case-folded one.
std::string resolvePath(std::string_view path);

// Whether `path` names an existing file or folder, case-insensitively.
bool pathExists(std::string_view path);

// `path` with its extension (from the last '.' of the last component) replaced by `ext`
// (given with its dot), or with `ext` added when it has none.
std::string replaceExtension(std::string_view path, std::string_view ext);

// The last component of a path.
std::string_view baseName(std::string_view path);

// ASCII case-insensitive equality (names of files, fields and tags).
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace xbase
