#pragma once
// Structures of the tables: those the program creates and upgrades itself, and those the
// association's packages deliver, which the program only reads.

#include <string>
#include <string_view>
#include <vector>

// One field of a DBF structure. Types are the DBF letters C, N, D and L; a date is 8 wide.
struct CampoDef {
    std::string name;
    char type;
    int width;
    int decimals;

    bool operator==(const CampoDef&) const = default;
};

// Structure of one of the tables the program creates, looked up by catalog key with the
// catalog's rule (see catalogKeyMatches). Any other key gives an empty structure.
std::vector<CampoDef> ESTRUCTURA(std::string_view key);

// The keys of the tables the program creates, in the order they are checked and upgraded.
std::vector<std::string> ARRAYESTRUCTURAS();

// The six official registers, which can be emptied and recreated.
std::vector<std::string> ARRAYLIBROS();

// Tables whose index is rebuilt, in processing order: every table, and only those an
// association package can replace.
std::vector<std::string> ARRAYREINDEXAR();
std::vector<std::string> ARRAYREINDEXARZOLTA();

// Structure of a table that arrives from the association and that the program never creates:
// the fields the program reads, in the order the association delivers them. Only the widths
// of codes, dates, identifications and holding codes are fixed (the program relies on them);
// the rest are what our own test tables use, since the program reads those fields by name
// whatever their width. Keys: GANADERI (ganaderi.dat), GENEALO, AUXILIAR (Fundacio.dat),
// BAJAS, PRODUC, EQUIVALE, SANAS (Saneadas.dat), MAEDI, OVIS, AGALAXIA, GENOMICA, PREMIOS,
// TBLMACHO, VGLECHE, VGCARNE, UBRES, CEAS, CMSUSPENSAS; compared exactly, in any case.
// Any other key gives an empty structure.
std::vector<CampoDef> ESTRUCTURAASOCIACION(std::string_view key);

namespace shell {

// ASCII upper case; keys and file names are plain ASCII.
std::string upperAscii(std::string_view text);

// A catalog key finds an entry when it begins with the entry's word, compared in upper case
// (so PARTOS finds PARTO), or, for an exact entry, when it is the word itself.
bool catalogKeyMatches(std::string_view key, std::string_view word, bool exact);

}  // namespace shell
