#pragma once
// Tables shared by several users of one folder: opening a table and locking a record or a
// whole table with a fixed retry rule (5 tries half a second apart, then the user decides),
// and the procedural interface of the notes store (see Dbt.h for the store itself).

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

// Waits, keeping the windows painted; a key press ends the wait early, clicks are ignored.
void redPause(int ms);

// Runs `attempt` up to 5 times, half a second apart (see redPause); when every try fails, rings the bell and
// asks with MSGREINTENTARCANCELAR `message`: Reintentar starts 5 more tries, Cancelar gives false.
bool redRetry(const std::function<bool()>& attempt, const QString& message);

// The question when a table cannot be opened: exclusive use needed, or held exclusively by another.
QString redUseMessage(const QString& file, bool exclusive);

// Opens the table (a path as the data writes it) in a new work area under the alias, selected,
// exclusively or shared. A table held by another user goes through the retry rule; a missing
// or damaged one is reported with ERROR. False when it was not opened.
bool REDUSE(const QString& file, const QString& alias, bool exclusive = true);
// Appends a blank record to the selected work area (locked and current).
bool REDAPPEND();
// Locks the current record of the selected work area.
bool REDREG();
// The same rule for any step that needs a record's lock (a data set's edit() or deleteRecord()):
// false once the user gave up.
bool redRecord(const std::function<bool()>& attempt);
// Locks the whole table of the selected work area.
bool REDFIC();

// The open notes store of the procedural interface. The work area is found by its alias.
struct DbtHandle {
    QString cFile;                  // empty when the store is not open
    QString cIndex;
    QString cAlias;
    uint32_t nKey = 0;              // the current key as a number
    std::string cKey = "    ";      // the current key as stored
    QString cTmp;                   // temporary folder
    bool lOpenBefore = false;       // the alias was open before: closing leaves it open

    bool isOpen() const { return !cFile.isEmpty(); }
};

// Creates the notes table (and its index) and opens it.
DbtHandle REDDBTCREA(const QString& file, const QString& index = {}, const QString& alias = {});
// Opens the notes store shared: extensions ".DBF" and ".IND" by default, the index named after
// the table, the alias after the file (upper case, "¥" as "_"). An alias already open is used
// as it is. The index is created when it is missing.
DbtHandle REDDBTABRE(const QString& file, const QString& index = {}, const QString& alias = {});
// The note's text as stored (OEM bytes); empty for the key of four blanks or a closed store.
std::string REDDBTLEE(const DbtHandle& handle, const std::string& key);
// Stores the text under the key (a new key when it is four blanks; an empty text deletes the
// note) and returns the key the owner must keep. The table is locked for the whole write. When
// the store is not open, the lock is refused or the write fails, the user is told, the key comes
// back unchanged and `ok` (when given) is set false.
std::string REDDBTGRABA(DbtHandle& handle, const std::string& key, const std::string& text, bool* ok = nullptr);
// Closes the work area unless it was open before. A failed write is told and false returned;
// it never throws, so a destructor may call it.
bool REDDBTCIERRA(DbtHandle& handle) noexcept;
// Rebuilds the index of the store.
bool REDDBTORDENA(const DbtHandle& handle);
