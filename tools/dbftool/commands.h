#pragma once
// dbftool: one entry per command; a command gets its arguments after the command name.

#include "xbase/dbf.h"

#include <string>
#include <vector>

namespace dbftool {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;   // arguments, for the help text
    const char* summary;
    int (*run)(const Args& args);
};

// Commands on plain tables (table_commands.cpp).
int cmdStruct(const Args& args);
int cmdDump(const Args& args);
int cmdCreate(const Args& args);
int cmdAppend(const Args& args);

// Commands that use index files (index_commands.cpp).
int cmdDumpIndexed(const std::string& table, const std::string& index, const std::string& tag);
int cmdIndex(const Args& args);
int cmdSeek(const Args& args);
int cmdCheck(const Args& args);

// The value of one field as dump shows it and append reads it.
std::string fieldText(xbase::DbfTable& t, const char* rec, int f);

// Field text in dump lines and append input: '|' separates fields, so '|', '\' and line
// breaks inside a value are written as "\|", "\\" and "\n".
std::string escapeField(std::string_view text);
std::vector<std::string> splitLine(std::string_view line);


} // namespace dbftool
