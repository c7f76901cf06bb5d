#pragma once
// Rebuild of the compound indexes: of every table, or only of those whose index file is
// missing or older than the table (the start-up check).

#include "shell/FileDat.h"

#include <string>
#include <vector>

class QWidget;
class TFrmReindex;

// Rebuilds the indexes of the tables of the full list, or of the list of tables an association
// package can replace. In test mode only missing or stale indexes are rebuilt.
void REINDEXAR(QWidget* owner, bool lZolta = false, bool lTest = false);

// Rebuilds, in order, the indexes of the keys whose table exists and whose index file is
// missing, left half written by an update cut short (said in one line), or not newer than the
// table (unless the setting NoReindex is 1). The window appears only when there is one to rebuild.
void REINDEXARTEST(QWidget* owner, const std::vector<std::string>& keys);

// True when the entry's index file is at least as recent as its data file, to the second.
bool FECHAOK(const TFileDat& entry);

// Rebuilds every tag of one table. A table that does not exist is skipped; one that cannot be
// had alone, or whose tags cannot be built, is reported and sets the window's lCancel.
// `indiceCortado`: the index was left half written, which is said first; when others use the table
// that is said instead, and the check goes on with the next table.
void Reindexa(TFrmReindex& window, const std::string& key, bool indiceCortado = false);
