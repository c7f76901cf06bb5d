#pragma once
// Index files that are this program's alone: the temporary indexes a report or a test builds
// in the user's temporary folder, which no other program opens. WorkArea::createIndex opens
// such a file exclusively whatever the table's mode, so its pages are read from a mapping of
// it with no lock and no change counter; the area's own writes keep it up to date as ever,
// and nobody else can open it meanwhile.

#include <string>

namespace xbase {

// Says that the index file at `path` (to be created) is this program's alone, until forgotten.
void ownIndexFile(const std::string& path);
void forgetOwnIndexFile(const std::string& path);
bool isOwnIndexFile(const std::string& path);

} // namespace xbase
