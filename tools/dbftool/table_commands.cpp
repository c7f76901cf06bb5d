/*
 * Runs the commands that work on a DbfTable directly, and defines the text form of field values
 * shared with the indexed dump. fieldText turns a stored field into text and escapeField makes it
 * safe to join with '|'. dump writes record numbers followed by such fields. append reads the same
 * kind of lines, without the record number, decodes them with splitLine, and putText parses each
 * value according to its field type. create builds the field list from a comma-separated
 * description.
 */
#include "commands.h"

#include "xbase/dbf.h"
#include "xbase/error.h"
#include "xbase/fieldcodec.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace dbftool {

namespace {

// Returns true after printing the usage line when the count is not exactly n; callers then return
// 2.
bool wrongArgs(const Args& args, size_t n, const char* usage)
{
    if (args.size() == n) return false;
    std::fprintf(stderr, "uso: dbftool %s\n", usage);
    return true;
}

std::string trim(std::string_view s) { return std::string(xbase::codec::trimLeft(xbase::codec::trimRight(s))); }

// C and M values keep their spaces, while the rest are trimmed first. An empty value blanks any
// field except C, which goes through putString. line is used only in error messages.
void putText(xbase::DbfTable& t, char* rec, int f, const std::string& text, size_t line)
{
    const xbase::FieldDef& d = t.field(f);
    std::string v = d.type == 'C' || d.type == 'M' ? text : trim(text);
    auto bad = [&] {
        return xbase::Error("línea " + std::to_string(line) + ": valor \"" + text + "\" no válido para el campo " + d.name);
    };
    if (v.empty() && d.type != 'C') {
        t.putBlank(rec, f);
        return;
    }
    switch (d.type) {
    case 'C': t.putString(rec, f, v); break;
    case 'M': t.putMemo(rec, f, v); break;
    case 'N': case 'F': {
        char* end = nullptr;
        // The whole trimmed text must parse: "12.5" is accepted, but "12,5" stops at the comma and
        // "abc" parses nothing, so both are rejected.
        double n = std::strtod(v.c_str(), &end);
        if (end == v.c_str() || *end != 0) throw bad();
        t.putNumber(rec, f, n);
        break;
    }
    case 'D': {
        xbase::Date date = xbase::Date::fromDtos(v);
        if (date.empty()) throw bad();
        t.putDate(rec, f, date);
        break;
    }
    // Only T/t/Y/y and F/f/N/n are accepted; anything else is an error.
    case 'L':
        if (v == "T" || v == "t" || v == "Y" || v == "y") t.putLogical(rec, f, true);
        else if (v == "F" || v == "f" || v == "N" || v == "n") t.putLogical(rec, f, false);
        else throw bad();
        break;
    default: t.putString(rec, f, v);
    }
}

} // namespace

// C values lose trailing blanks, blank dates give "", and types without a case here are trimmed on
// both sides, so the text can be fed back through append.
std::string fieldText(xbase::DbfTable& t, const char* rec, int f)
{
    switch (t.field(f).type) {
    case 'C': return std::string(xbase::codec::trimRight(t.rawField(rec, f)));
    case 'M': return t.getMemo(rec, f);
    case 'D': return t.getDate(rec, f).empty() ? "" : t.getDate(rec, f).dtos();
    default: return trim(t.rawField(rec, f));
    }
}

// '\r' is left as is. Example: a|b, newline, c becomes a\|b\nc.
std::string escapeField(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '|' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// Starting with one empty field makes an empty line yield one empty value. "a\|b|c" gives "a|b"
// and "c"; a backslash before any other character keeps that character, and a trailing lone
// backslash stays literal.
std::vector<std::string> splitLine(std::string_view line)
{
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            char n = line[++i];
            fields.back() += n == 'n' ? '\n' : n;
        } else if (c == '|') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

int cmdStruct(const Args& args)
{
    if (wrongArgs(args, 1, "struct TABLA")) return 2;
    auto t = xbase::DbfTable::open(args[0], {true, true});
    for (const auto& f : t->fields()) std::printf("%s %c %d %d\n", f.name.c_str(), f.type, f.width, f.decimals);
    return 0;
}

int cmdDump(const Args& args)
{
    std::string index, tag;
    Args rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--index" && i + 1 < args.size()) index = args[++i];
        else if (args[i] == "--tag" && i + 1 < args.size()) tag = args[++i];
        else rest.push_back(args[i]);
    }
    if (wrongArgs(rest, 1, "dump TABLA [--index INDICE --tag ETIQUETA]")) return 2;
    if (!index.empty()) return cmdDumpIndexed(rest[0], index, tag);
    auto t = xbase::DbfTable::open(rest[0], {true, true});
    // Reads about 64 KiB of records at a time, at least 16: a 100-byte record gives 655, an
    // 8000-byte record gives 16.
    t->setReadAhead(std::max(16u, 65536u / t->recordLength()));
    std::string rec(t->recordLength(), ' ');
    std::string line;
    uint32_t n = t->recordCount();
    // The loop stops early if a read fails. Deleted records are skipped but are still counted, so
    // each printed number is the record's position in the file.
    for (uint32_t r = 1; r <= n && t->readRecord(r, rec.data()); ++r) {
        if (xbase::DbfTable::isDeleted(rec.data())) continue;
        line = std::to_string(r);
        for (int f = 0; f < t->fieldCount(); ++f) {
            line += '|';
            line += escapeField(fieldText(*t, rec.data(), f));
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}

int cmdCreate(const Args& args)
{
    if (wrongArgs(args, 2, "create TABLA 'NOMBRE C 10, FECHA D, CANT N 5 2, ...'")) return 2;
    std::vector<xbase::FieldDef> fields;
    std::stringstream all(args[1]);
    std::string item;
    // Each comma-separated item is "NAME TYPE [WIDTH [DECIMALS]]", as in "FECHA D" or "CANT n 5
    // 2". A lower-case type is made upper case. A type longer than one character stops the command
    // with status 2.
    while (std::getline(all, item, ',')) {
        std::istringstream in(item);
        xbase::FieldDef f;
        std::string type;
        if (!(in >> f.name >> type) || type.size() != 1) {
            std::fprintf(stderr, "dbftool create: campo mal escrito: \"%s\"\n", trim(item).c_str());
            return 2;
        }
        f.type = char(std::toupper(static_cast<unsigned char>(type[0])));
        in >> f.width >> f.decimals;
        fields.push_back(f);
    }
    xbase::DbfTable::create(args[0], fields);
    return 0;
}

int cmdAppend(const Args& args)
{
    if (wrongArgs(args, 1, "append TABLA")) return 2;
    auto t = xbase::DbfTable::open(args[0], {true, false});
    std::string rec(t->recordLength(), ' ');
    std::string line;
    size_t lineNo = 0, added = 0;
    while (std::getline(std::cin, line)) {
        ++lineNo;
        // Removes the CR of CRLF input. Blank lines are skipped but still counted, so line numbers
        // in errors match the input.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> values = splitLine(line);
        // Lines with fewer values than fields are accepted; the remaining fields stay blank from
        // blankRecord.
        if (values.size() > size_t(t->fieldCount()))
            throw xbase::Error("línea " + std::to_string(lineNo) + ": tiene " + std::to_string(values.size()) +
                               " campos y la tabla " + std::to_string(t->fieldCount()));
        t->blankRecord(rec.data());
        for (size_t f = 0; f < values.size(); ++f) putText(*t, rec.data(), int(f), values[f], lineNo);
        // appendRecord returning 0 is reported as the file being locked by another user; otherwise
        // the new record is unlocked right away.
        uint32_t recno = t->appendRecord(rec.data());
        if (recno == 0) throw xbase::FileInUse("El fichero " + t->path() + " está bloqueado por otro usuario");
        t->unlockRecord(recno);
        ++added;
    }
    // The count goes to stderr, keeping stdout free of anything but command output.
    std::fprintf(stderr, "%zu registros añadidos\n", added);
    return 0;
}

} // namespace dbftool
