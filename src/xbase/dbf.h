#pragma once
// DBF tables (.dat): the header, the fixed-length records, typed field access on raw record
// buffers, record and file locks for shared use, and the table's memo file when it has M fields.
//
// Records are handled as raw buffers of recordLength() bytes (deleted flag first), so hot paths
// (appends, sequential walks, index builds) copy bytes and never allocate.
//
// The record count always comes from the file size, never from the header; the header count
// and date are rewritten after every append (exclusive too), so a program that stops between
// appends leaves a table whose header agrees with its size.

#include "xbase/date.h"
#include "xbase/fileio.h"
#include "xbase/lock.h"
#include "xbase/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

class FptFile;

struct FieldDef {
    std::string name; // stored upper case, at most 10 characters
    char type = 'C';  // C, N, D, L, M (others are read raw)
    int width = 0;    // D is 8 and L is 1 whatever is given; M is 10 (or 4 when given so)
    int decimals = 0;
};

// Called when a table or a work area is destroyed holding changes that were never written by
// its close() (appends held back, the header and end mark of exclusive changes, a record not
// committed): a programming error, since the failure of those writes can no longer be told to
// anyone. The destructor still writes them as well as it can. Test programs install a hook
// that fails the test; debug builds abort when none is installed.
using UnfinishedCloseHook = void (*)(const std::string& path);
void setUnfinishedCloseHook(UnfinishedCloseHook hook);
void reportUnfinishedClose(const std::string& path);

// Asked when a table to be opened is not there: true when it has made the table (empty), which
// is then opened. The program makes its own tables this way while a screen opens on them; with
// none installed, or when it gives false, the open fails with FileMissing. Returns the hook it
// replaces.
using MissingTableHook = std::function<bool(const std::string& path)>;
MissingTableHook setMissingTableHook(MissingTableHook hook);

struct OpenMode {
    bool shared = true;
    bool readOnly = false;
};

// Every open refuses, as CorruptFile ("El fichero X está incompleto"), a table whose header
// promises more records than the file holds: it was cut short (a copy stopped half way). A
// shared open that finds this while another program may be appending asks again once the
// appends under way are done. A header counting fewer records than follow it (a writer stopped
// before it wrote the count) is read with them; bytes after the last record that do not start
// like one (padding, an end mark) are not records.

class DbfTable {
public:
    // Creates a table (and its .fpt when it has M fields) and returns it open exclusively for
    // reading and writing. An existing file (found case-insensitively) is replaced only when
    // `overwrite` is set; otherwise xbase::Error.
    static std::unique_ptr<DbfTable> create(const std::string& path, const std::vector<FieldDef>& fields,
                                            bool overwrite = false);
    // Opens an existing table, found case-insensitively. FileInUse when the share mode is
    // refused (exclusive while anyone has it open, shared while someone holds it exclusively);
    // CorruptFile when the header or the memo file is bad.
    static std::unique_ptr<DbfTable> open(const std::string& path, OpenMode mode = {});

    // A table still holding unwritten changes here is reported (see UnfinishedCloseHook).
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    const std::string& path() const { return path_; }
    bool shared() const { return shared_; }
    bool readOnly() const { return readOnly_; }
    int fd() const { return fd_; }
    FptFile* memoFile() const { return fpt_.get(); }
    const TableLockScheme& lockScheme() const { return scheme_; }

    // --- structure
    const std::vector<FieldDef>& fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    const FieldDef& field(int f) const { return fields_[size_t(f)]; }
    int fieldIndex(std::string_view name) const; // case-insensitive; -1 when there is none
    bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }
    unsigned headerLength() const { return headerLength_; }
    unsigned recordLength() const { return recordLength_; }
    unsigned fieldOffset(int f) const { return offsets_[size_t(f)]; } // from the record start
    uint8_t versionByte() const { return version_; }

    // --- records (numbered from 1)
    // From the file size. Shared: asks the file each time; exclusive: kept by this object.
    uint32_t recordCount();
    // Copies record `recno` into `buf` (recordLength() bytes); false past the end.
    bool readRecord(uint32_t recno, char* buf);
    // Exclusive use: the record where the file is mapped, valid until the next read or write
    // of the table; null in shared use, past the last record or when the file cannot be mapped.
    const char* mappedRecord(uint32_t recno);
    // Exclusive use: reads the deleted flag of every record in one pass over the file, for
    // walks that move to many records without reading them; this table's own writes keep them.
    void readDeletedFlags();
    // The deleted flag as read by readDeletedFlags: 1 deleted, 0 not, -1 not known (shared
    // use, flags not read, a record appended since, after zap or pack).
    int knownDeleted(uint32_t recno) const
    {
        if (recno == 0 || recno > deletedKnown_) return -1;
        return int(deletedBits_[(recno - 1) >> 6] >> ((recno - 1) & 63) & 1);
    }
    // Asks the processor to start loading a record that is about to be read (exclusive use,
    // where records are read from memory); does nothing otherwise.
    void prefetch(uint32_t recno) const;
    // Reads up to `count` consecutive records into `buf` with one read; returns how many.
    uint32_t readRecords(uint32_t first, uint32_t count, char* buf);
    // Overwrites record `recno` in place. Shared: the record (or the file) must be locked by
    // this table, else xbase::Error.
    void writeRecord(uint32_t recno, const char* buf);
    // Appends `buf` as a new record and returns its number. Shared: takes the append lock,
    // counts, locks the new record (kept until unlocked; 0 is returned, and nothing written,
    // when another user's file lock refuses it), writes the record and the header.
    uint32_t appendRecord(const char* buf);
    // Appends `n` consecutive records from `bufs` with one write; returns the number of the
    // first. Shared: under the append lock, with the new records locked only while written;
    // 0 when another user's lock refuses them.
    uint32_t appendRecords(const char* bufs, uint32_t n);
    // Exclusive bulk loads: keep up to `records` appended records in memory and write them
    // (with the header) in one go when the buffer fills, before any read, write or whole-table
    // change of this table, on flush() and on close. The file is consistent at every moment,
    // but a program that dies loses the records still held. 0 (the default) writes every
    // append at once.
    void setWriteBehind(uint32_t records);
    // Writes held appends and the header now; in exclusive use the end mark too, so that a
    // table closed after a flush that succeeded is whole (a failed write escapes from here,
    // never only from the destructor, which cannot tell it).
    void flush();
    // The finishing step of a table that was written: what flush() writes, then the file is let
    // go (locks released, closed). A failed write escapes from here as xbase::Error; the table is
    // closed all the same, and a second close() does nothing. Every other call after it is an error.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // Records that only flush() or close() would write: appends held back (see
    // setWriteBehind). Every other change is in the file once its call returns: the count after
    // each append, the end mark with exclusive appends, zap and pack.
    bool hasUnwrittenChanges() const { return fd_ >= 0 && pendingCount_ > 0; }
    // A new record: not deleted, every field blank.
    std::string blankRecord() const { return blank_; }
    void blankRecord(char* buf) const;

    // Shared use: sequential walks read ahead this many records at a time (0, the default,
    // turns it off), for walks that may see slightly old data. The buffer is dropped by every
    // write, append, lock, zap and pack of this table, and by dropReadAhead().
    // Exclusive use needs none: nobody else changes the file, so records are read from a
    // mapping of it, where this table's own writes show at once.
    void setReadAhead(uint32_t records);
    void dropReadAhead() { raCount_ = 0; }

    // --- typed access on a record buffer
    std::string_view rawField(const char* buf, int f) const
    {
        return {buf + offsets_[size_t(f)], size_t(fields_[size_t(f)].width)};
    }
    std::string getString(const char* buf, int f) const; // C: full width, blanks kept
    double getNumber(const char* buf, int f) const;
    Date getDate(const char* buf, int f) const;
    bool getLogical(const char* buf, int f) const;
    std::string getMemo(const char* buf, int f);          // "" for no memo
    Value getValue(const char* buf, int f);               // by the field's type; M as text

    void putString(char* buf, int f, std::string_view text) const; // padded or cut
    void putNumber(char* buf, int f, double value) const;           // DataWidth when it does not fit
    void putDate(char* buf, int f, Date d) const;
    void putLogical(char* buf, int f, bool v) const;
    void putMemo(char* buf, int f, std::string_view text);          // new block; "" blanks the field
    void putValue(char* buf, int f, const Value& v);                // DataWidth on a type mismatch
    void putBlank(char* buf, int f) const;
    // Memo block number held by an M field (0 for none).
    uint32_t memoBlock(const char* buf, int f) const;

    static bool isDeleted(const char* buf) { return buf[0] == '*'; }
    static void setDeleted(char* buf, bool deleted) { buf[0] = deleted ? '*' : ' '; }
    // Read, flag and rewrite one record (shared: it must be locked).
    void deleteRecord(uint32_t recno) { setDeletedFlag(recno, true); }
    void recallRecord(uint32_t recno) { setDeletedFlag(recno, false); }

    // --- locks (shared use; in exclusive use they always succeed and cost nothing)
    bool lockRecord(uint32_t recno);  // not waiting; true when already held
    void unlockRecord(uint32_t recno);
    bool isRecordLocked(uint32_t recno) const;
    const std::vector<uint32_t>& lockedRecords() const { return lockedRecords_; }
    bool lockFile();                  // not waiting
    // The number the next appended record would get, or 0 when no record can be appended now:
    // another user holds the whole table or the place of its next record (never in exclusive
    // use or under our own file lock).
    uint32_t nextAppend();
    void unlockFile();
    bool fileLocked() const { return fileLocked_; }
    void unlockAll();

    // --- whole-table changes (exclusive, read-write only; else xbase::Error)
    void zap();
    // Removes deleted records; returns the new count. With `oldToNew`, entry i - 1 is the new
    // number of old record i (0 for a removed one). Memo blocks are left where they are.
    uint32_t pack(std::vector<uint32_t>* oldToNew = nullptr);
    // Writes the header count and date now (also done after every append and on close).
    void flushHeader();

    // Appends the records of `from` whose fields match by name (see RecordConverter);
    // deleted records are skipped unless `withDeleted`, which keeps their flag. Returns how
    // many were appended. Shared: each new record is unlocked after it is written.
    uint32_t appendFrom(DbfTable& from, bool withDeleted = false);

    // The message of a DataWidth error for a value of field f.
    std::string dataWidthMessage(int f, std::string_view value) const;

private:
    DbfTable() = default;
    void openFiles(OpenMode mode);
    void parseHeader();
    // The count the header holds, the whole records a file of `size` bytes has room for, and
    // how many records (not padding) follow record `last` within `whole`.
    uint32_t storedCount() const;
    uint32_t wholeRecords(uint64_t size) const;
    uint32_t recordsAfter(uint32_t last, uint32_t whole) const;
    [[noreturn]] void corrupt(const std::string& why) const;
    void requireExclusiveWrite(const char* what) const;
    void requireWritable() const;
    // Writing over record recno: the table writable, the record in the file and locked.
    void requireWritableRecord(uint32_t recno);
    void writeHeaderCount(uint32_t count);
    void writeEndMark(uint32_t count);
    void setDeletedFlag(uint32_t recno, bool deleted);
    void touchDate();
    void flushPending();
    void release() noexcept;
    void writeAppended(const char* bufs, uint32_t n, uint32_t firstRecno);
    bool tryLockNewRecords(uint32_t first, uint32_t last);
    template <class Lock> bool briefly(const Lock& lock);
    void unlockNewRecords(uint32_t first, uint32_t last);

    std::string path_;
    int fd_ = -1;
    bool shared_ = true;
    bool readOnly_ = false;
    bool changed_ = false;
    uint8_t version_ = 0x03;
    unsigned headerLength_ = 0;
    unsigned recordLength_ = 0;
    std::vector<FieldDef> fields_;
    std::vector<unsigned> offsets_;
    std::string blank_;
    TableLockScheme scheme_;
    std::unique_ptr<FptFile> fpt_;

    uint32_t count_ = 0; // exclusive: the count; shared: the last one seen
    unsigned char headerDate_[3] = {0, 0, 0};
    int64_t headerDateUntil_ = 0;

    std::vector<uint32_t> lockedRecords_;
    bool fileLocked_ = false;

    // Exclusive use: the file mapped for reading (see io::MappedView).
    io::MappedView view_;
    // Exclusive use: deleted flags of records 1 to deletedKnown_ (see readDeletedFlags).
    std::vector<uint64_t> deletedBits_;
    uint32_t deletedKnown_ = 0;
    void keepDeletedFlag(uint32_t recno, char flag)
    {
        if (recno == 0 || recno > deletedKnown_) return;
        const uint64_t bit = uint64_t(1) << ((recno - 1) & 63);
        if (flag == '*') deletedBits_[(recno - 1) >> 6] |= bit;
        else deletedBits_[(recno - 1) >> 6] &= ~bit;
    }

    std::vector<char> ra_; // read-ahead buffer
    uint32_t raWanted_ = 0, raFirst_ = 0, raCount_ = 0;
    uint32_t lastRead_ = 0;     // record of the last readRecord, to tell walks from jumps
    unsigned char* headerMap_ = nullptr; // exclusive read-write: the header page, mapped
    std::vector<char> pending_;          // write-behind appends
    uint32_t pendingWanted_ = 0, pendingCount_ = 0;
};

// Copies fields between two tables by name, converting type and width. Built once per pair of
// tables, then used per record: the work area uses it to append from another table while it
// keeps its indexes. Same type, width and decimals is a plain byte copy.
//
// Conversions: C<->C cut or padded; N->N reformatted (DataWidth when it does not fit);
// C->N, C->D, C->L parse the text; N->C, D->C, L->C give the value's text; M<->M and M<->C
// copy the memo text. Other pairs leave the target field as it was.
class RecordConverter {
public:
    RecordConverter(DbfTable& from, DbfTable& to);
    // Fills the matched fields of `dst` (a record of `to`) from `src` (a record of `from`);
    // the deleted flag and unmatched fields of `dst` are left alone.
    void convert(const char* src, char* dst);
    // Pairs (field of from, field of to) that are copied.
    struct Pair {
        int from;
        int to;
        bool raw;
    };
    const std::vector<Pair>& pairs() const { return pairs_; }

private:
    DbfTable& from_;
    DbfTable& to_;
    std::vector<Pair> pairs_;
};

} // namespace xbase
