/*
 * Runs the commands that work through index files: listing a table in index order, building an
 * index file from tag specs, seeking a key, and verifying the indexes. Each command opens the
 * table as an xbase::WorkArea and attaches the index file with openIndex. Where a tag is named,
 * setOrder selects it before any reading. A missing tag is thrown as xbase::Error for main to
 * report, while a wrong argument count prints a usage line and returns 2.
 */
#include "commands.h"

#include "xbase/error.h"
#include "xbase/workarea.h"

#include <cctype>
#include <cstdio>

namespace dbftool {

namespace {

std::string upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "NAME=expression [FOR condition] [DESCENDING]"
xbase::TagSpec parseTag(const std::string& text)
{
    // The name is whatever comes before the first '=', so the expression may contain '='; an empty
    // name (eq == 0) is rejected.
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw xbase::Error("etiqueta mal escrita: \"" + text + "\" (NOMBRE=expresión)");
    xbase::TagSpec spec;
    spec.name = text.substr(0, eq);
    std::string rest = text.substr(eq + 1);
    std::string up = upper(rest);
    // The suffix is matched on the upper-case copy, so any letter case works, and rest and up are
    // cut together so offsets found in up still index rest. The size check needs at least one
    // character before the word.
    for (const char* word : {" DESCENDING", " DESCEND"}) {
        std::string w = word;
        if (up.size() > w.size() && up.compare(up.size() - w.size(), w.size(), w) == 0) {
            spec.descending = true;
            rest.resize(rest.size() - w.size());
            up.resize(up.size() - w.size());
            break;
        }
    }
    // DESCENDING is stripped first, so it must follow any FOR condition. For "CLI=nombre for
    // cant>0 descending": name "CLI", descending true, pos 6, forCondition "cant>0", key "nombre".
    size_t pos = up.find(" FOR ");
    if (pos != std::string::npos) {
        spec.forCondition = rest.substr(pos + 5);
        rest.resize(pos);
    }
    spec.key = rest;
    return spec;
}

} // namespace

// Prints one line per record the area visits from goTop, in the same record-number|field|field
// form that cmdDump writes. An empty tag keeps whatever order openIndex leaves.
int cmdDumpIndexed(const std::string& table, const std::string& index, const std::string& tag)
{
    auto area = xbase::WorkArea::open(table, {true, true, ""});
    area->openIndex(index);
    if (!tag.empty() && !area->setOrder(tag)) throw xbase::Error("el índice " + index + " no tiene la etiqueta " + tag);
    std::string line;
    for (area->goTop(); !area->eof(); area->skip()) {
        line = std::to_string(area->recNo());
        for (int f = 0; f < int(area->fields().size()); ++f) {
            line += '|';
            line += escapeField(fieldText(area->table(), area->recordData(), f));
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}

int cmdIndex(const Args& args)
{
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: dbftool index TABLA INDICE 'ETIQUETA=expresión [FOR condición]' ...\n");
        return 2;
    }
    std::vector<xbase::TagSpec> tags;
    // Every tag spec is parsed before the table is opened, so a malformed spec fails before the
    // index file is created.
    for (size_t i = 2; i < args.size(); ++i) tags.push_back(parseTag(args[i]));
    auto area = xbase::WorkArea::open(args[0], {false, false, ""});
    area->createIndex(args[1], tags);
    return 0;
}

int cmdSeek(const Args& args)
{
    // --soft is accepted in any position; the other arguments must then be exactly four.
    bool soft = false;
    Args rest;
    for (const auto& a : args) {
        if (a == "--soft") soft = true;
        else rest.push_back(a);
    }
    if (rest.size() != 4) {
        std::fprintf(stderr, "uso: dbftool seek TABLA INDICE ETIQUETA CLAVE [--soft]\n");
        return 2;
    }
    auto area = xbase::WorkArea::open(rest[0], {true, true, ""});
    area->openIndex(rest[1]);
    if (!area->setOrder(rest[2])) throw xbase::Error("el índice " + rest[1] + " no tiene la etiqueta " + rest[2]);
    bool found = area->seek(rest[3], soft);
    // A soft seek that misses but leaves the area on a record still prints that record's number.
    // The exit status is 0 whether or not a record was found.
    if (found || (soft && !area->eof())) std::printf("%u\n", area->recNo());
    else std::printf("not found\n");
    return 0;
}

int cmdCheck(const Args& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "uso: dbftool check TABLA INDICE\n");
        return 2;
    }
    auto area = xbase::WorkArea::open(args[0], {true, true, ""});
    area->openIndex(args[1]);
    // Each fault is printed on its own line and makes the exit status 1; the tag count is printed
    // only when there are none.
    auto faults = area->verifyIndexes();
    for (const auto& f : faults) std::printf("%s\n", f.c_str());
    if (faults.empty()) std::printf("correcto: %zu etiquetas\n", area->tagNames().size());
    return faults.empty() ? 0 : 1;
}

} // namespace dbftool
