#pragma once
// The table catalog: from a short key to a table's files, index tags, display name and, for
// the tables the program creates, its structure.

#include "shell/Estructura.h"

#include <string>
#include <string_view>
#include <vector>

// One tag of a compound index: its name, the key expression over the record's fields, and the
// text shown while it is being built.
struct TagInfo {
    std::string name;
    std::string key;
    std::string description;

    bool operator==(const TagInfo&) const = default;
};

class XFileDat {
public:
    std::string cAlias;             // the key as looked up, upper case
    std::string cFileDat;           // "" when the key is not in the catalog
    std::string cFileInd;           // "" when the key is not in the catalog
    std::vector<TagInfo> aIndices;  // creation order; the first is the default order
    std::string cMsg;               // display name for progress windows and messages
    std::vector<CampoDef> aEstruct; // empty for the tables the program does not create
};

class TFileDat : public XFileDat {
public:
    // The file names as the work areas open them: upper case, with the default extension
    // when the catalog name has none; "" when unset.
    std::string GetFileDat() const;
    std::string GetFileInd() const;
};

// A new catalog entry for the key (looked up in upper case). A key that is not in the catalog
// gives an entry with empty file names, no tags and no structure.
TFileDat FILEDAT(std::string_view key);

// The key's index file name without extension ("Cubricio" for CUB): what a table replacement
// erases so that the next opening rebuilds it. "" when the key has no index file.
std::string indexBaseName(std::string_view key);
