#pragma once
// Synthetic flocks laid out as whole tables folders: every table of the catalog, made with the
// catalog's structures and tags, filled with the history of a number of flocks over a number of
// lambing seasons. The same seed gives the same folder, and a flock's animals are the same
// whether it is laid out alone or among the others.

#include <cstdint>
#include <map>
#include <string>

namespace bench {

struct FolderSpec {
    int flocks = 100;      // flocks of the association
    int ewes = 300;        // ewes in the registers of each flock when the last season ends
    int seasons = 10;      // lambing seasons, the last one in lastYear
    int lastYear = 2026;
    uint32_t seed = 12345;
};

// Records written, by file name as laid out.
using FolderCounts = std::map<std::string, uint32_t>;

// The two-letter code of flock number `flock` (0 = "AA", 1 = "AB", ...). Every fifth flock
// (1, 6, 11, ...) is a meat flock; the others are dairy flocks in milk recording.
std::string flockSigla(int flock);

// An association's server folder: every catalog table holding all the flocks, each with its
// index; ganaderi.dat naming the first flock; and the tables the server editions read from
// the folder of the setting PathZolta: Ganaderi.dbf and GanBaja.dat (the flocks), Genealo.dbf,
// Fundacio.dbf, Bajas.dbf, Produc.dbf and RControl.dbf (copies of the catalog tables, so the catalog's index
// of the same name serves them), Bolos.dat, OtrosBolos.dat, Controla.dat, Controla.dbf (the
// inseminators by code), Genotipo.dat, Agenda.dat (milk controls, and an insemination event
// per flock, day and type of its cervical and intrauterine coverings; tags Fecha and Evento),
// Censyra.dat (the urea of the milk controls of the last two seasons, tag on flock, date and
// ewe) and CmTrazas.dat. The folder is both the working folder and PathZolta of a server
// edition, and its Velmor.ini names it PathAgenda. It is created when missing; tables in it are
// replaced.
// Throws xbase::Error when a table cannot be written.
FolderCounts layOutServerFolder(const std::string& folder, const FolderSpec& spec = {});

// A farmer's tables folder of one flock of the same association (number `flock` of `spec`):
// every catalog table with that flock's records only, and its ganaderi.dat.
FolderCounts layOutFarmFolder(const std::string& folder, int flock, const FolderSpec& spec = {});

// Over a folder laid out above, the values that years of hand entry and other DBF tools leave,
// spread into every table (.dat and .dbf): in each field, each of dates of 1900 and 2099 and
// blank ones, numbers at the widest their field holds, negative ones, texts full of "[", "]",
// "|" and "]]>", control bytes and NUL padding, and fields of NUL bytes, one to a record, in up
// to half of the table's records; and one record more of each kind in every field. The index
// files are built again.
// Throws xbase::Error when a table cannot be written.
void spreadExtremeValues(const std::string& folder);

} // namespace bench
