#pragma once
// What the user is told when a table is not there or cannot be read: one wording for every
// screen, made from the engine's typed errors. The file is named as the user knows it (its
// name in the working folder and, for the program's own tables, its title), never by a path
// of this machine; the association's registers come with how to bring them in, and the
// program's own tables are made, empty.

#include "xbase/firstfailure.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace common {

// What the program knows of a data file, looked up by its name (any case, no folder).
struct KnownTable {
    QString title;                    // how the screens call it; empty for a file of no table
    QString fileName;                 // its name as the catalog spells it; empty for a file it does not know
    bool associationRegister = false; // brought in by the association's data import
    // Makes the program's own table, empty, in the working folder when it is not there; false,
    // after telling the user, when it could not be made. Unset for the tables the program
    // does not make.
    std::function<bool()> make;
};

// The catalog lives above this library: it tells what it knows through this when the program
// starts (shell::installWiring). Unset, a file is named by its name alone.
void setTableLookup(std::function<KnownTable(const QString& fileName)> lookup);
KnownTable knownTable(const QString& fileName);

// The lines for an error that a table's opening or use threw. A missing register of the
// association says how it is brought in, a missing table of the working folder is named with
// its title; any other error of the engine (a damaged file, one in use) is said in its words
// with the file's name for its path, a damaged register with how it is brought in again.
// Other errors are said as they are.
QStringList tableErrorLines(const std::exception& error);
// The same, as one text.
QString tableErrorText(const std::exception& error);
// The same for the first failure kept; empty when there was none. A failure that is not the
// engine's, a fault of the program, is thrown on for the error window.
QString tableErrorText(const xbase::FirstFailure& failure);

// ERROR with `first` (when given) and the lines above; a missing table of the program's own
// is made instead, and said so in an information box.
void sayTableError(const std::exception& error, const QString& first = QString());

// Runs `work`. An engine error about a table (missing, damaged, in use) that escapes it is
// said with sayTableError and false returned; any other error goes on to the error window.
// With `makeOwnTables`, a table of the program's own that `work` opens and finds missing is
// made, empty, as it is opened, and the work goes on with it (a screen opens at once); one
// missing all the same is made and `work` run again.
bool sayingTableErrors(const std::function<void()>& work, bool makeOwnTables = false);

// True when every register of the association named (data files of the working folder) is
// there. Otherwise one message names the missing ones and how they are brought in, and a
// screen that needs them does not open.
bool associationRegistersPresent(const QStringList& files);

// The message for the association's registers named as missing, each once and spelt as the
// catalog spells it ("Genealo.dat" however the screen wrote it).
QString missingRegistersText(const QStringList& files);

} // namespace common

using common::associationRegistersPresent;
