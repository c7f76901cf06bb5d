#pragma once
// The notes store: free texts of any length kept in 512-character chunks of a fixed-width
// table (Notas.dat), addressed by a 4-byte key that the owner of the note keeps in its record.
//
// Record: DBT_INDICE C4 (key, a 32-bit number big-endian; four blanks mark a free record),
// DBT_ORDEN C1 (chunk number as a character, Chr(1) first), DBT_MEMO C512 (the chunk). A note
// ends with Chr(26). The index tag Indice orders by DbtIndice(dbt_indice+dbt_orden): the key's
// number as 6 right-aligned digits and the order character ("******" and a blank for free records).
//
// Every write holds the table lock, so two users never take the same free record or key.

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class Progress;
class TCdxDataSource;
class TDbfDataSet;
} // namespace kit
namespace xbase {
class WorkArea;
struct FieldDef;
struct TagSpec;
} // namespace xbase

inline const std::string kDbtNoKey = "    ";
inline constexpr int kDbtChunk = 512;

// Makes DbtIndice known to the key expressions (idempotent; every entry point calls it).
void registerDbtKeyFunction();

// The index key of a key and order: 6-digit number + order, "******" for unfitting numbers.
std::string DBTINDICE(std::string_view keyAndOrder);
// Four bytes to their number (big-endian) and back.
uint32_t STRTOVAL(std::string_view key);
std::string VALTOSTR(uint32_t number);

namespace dbt {

std::vector<xbase::FieldDef> fields();
xbase::TagSpec indexTag();
// The text of a note (OEM bytes, up to its end mark) read from an open store.
std::string read(xbase::WorkArea& area, const std::string& key);
// Stores a note under the key and returns the key to keep. The caller holds the table lock.
// Throws xbase::Error when the note cannot be stored (too long, write failure).
std::string write(xbase::WorkArea& area, const std::string& key, std::string text);
// Takes the table lock (retry rule), writes and unlocks; the user is told of any failure, and
// the key comes back unchanged.
std::string lockedWrite(xbase::WorkArea& area, const std::string& key, const std::string& text, bool* ok);

} // namespace dbt

// Creates the table and its index, replacing neither; false with the reason in `error`.
bool DBTCREA(const QString& file, QString* error = nullptr);
// Open the table, rebuild its index (the second erasing the index file first) and close it.
bool DBTREINDEXA(const QString& file, const QString& index, kit::Progress* progress = nullptr);
bool DBTCREAINDICE(const QString& file, const QString& index);

// The notes store over a data set.
class TDbt {
public:
    QString cFile;
    QString cIndice;
    bool lError = true;  // the data set is not usable
    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDataSet = nullptr;

    ~TDbt();

    // A store of its own (extensions ".DAT" and ".IND"; the index named after the table),
    // creating the table and the index when missing.
    static std::unique_ptr<TDbt> Abre(const QString& file, const QString& index = {});
    std::string Lee(const std::string& key);
    std::string Graba(const std::string& key, const std::string& text, bool* ok = nullptr);
    // Ends the data set and its data source (when the store made them).
    void Close();
    bool Reindexa(kit::Progress* progress = nullptr);
    // A store over a data set the screen already has open on the notes table.
    static std::unique_ptr<TDbt> SetDataSet(kit::TDbfDataSet* dataSet);

private:
    bool owns_ = false;
};
