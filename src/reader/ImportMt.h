#pragma once
// The readings import: the readers' files of DATOS\TMP split by record kind into dated files,
// then every pending file of each kind imported into lambings, coverings and treatments, each
// record checked against the animal registers; rejected and doubtful records are logged.

#include "common/Bolo2Zolta.h"
#include "common/Lecturas.h"

#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The whole import of the readers' files (the companion product's import passes false: it
// does not report a run without treatments).
void IMPORTARMOVITAG(bool avisarSinTratamientos = true);
// The Orlix reader's typed files: moved from DATOS\TMP to the per-kind folders, then imported.
void IMPORTARORLIX();
// The records of a typed file (from its third line; brackets removed; one-field lines left out).
std::vector<QStringList> MT2ARRAY(const QString& fichero);
// One user-chosen file of plain readings; the file keeps its name, its log goes beside it.
void LECTURASIMPLE(const QString& fichero);
// One error line, or two (the second indented) when both parts together exceed 100 characters.
void ADDERR2(const QString& first, const QString& second);
// The lamb numbers of a lambing file, normalised by NumProv: true when none is duplicated or
// longer than six characters; the problems are offered to the user and logged beside the file.
bool TESTFILEPARTOSNUMDUPLICADO(const QString& fichero, bool unused = false);

namespace reader {

// The per-kind folders under the working folder.
QString folderOf(QChar kind);

// The tables an import writes into: the association's registers there (said when one is
// missing, before anything is asked of the reader) and the program's own, made when missing.
bool importTablesReady();

// The ram table the covering imports look a reader's ram code up in: the places of
// TablaMac.dat as two digits, then as three, then TblMacho.dat's codes.
std::vector<std::pair<QString, QString>> loadRamTable();
// The ram of the first key that begins with the code; empty when none (or the code is empty).
QString lookUpRam(const std::vector<std::pair<QString, QString>>& table, const QString& code);

// The type of an Orlix file: "P", "C", "T", "L" by its identifier, "T2" a simple reading list,
// empty for anything else.
QString orlixType(const QString& fichero);

// What the split of the readings files found.
struct RepartoLecturas {
    int leidos = 0;           // files of DATOS\TMP read
    QStringList sinLecturas;  // of them, those without one readings line (set aside as .IGN)
};

// Splits every readings file of DATOS\TMP into per-kind files. A file a kind of which was given
// up, or that holds no readings line at all, is set aside with the extension .IGN. A file whose
// kinds cannot all be written gives none of them and stays for the next import (set aside when
// a kind was given up too), as the message of the failure says.
RepartoLecturas distributeReadings();

} // namespace reader
