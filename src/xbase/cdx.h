#pragma once
// Compound index files (.ind): several tags in one file, each a B-tree of 512-byte compact
// pages, in the layout the other xBase tools of the association read and write.
//
// This layer knows key bytes and record numbers only. The work area computes each record's
// key with the tag's key expression, decides FOR conditions, and calls insertKey/removeKey.
//
// Shared mode: every read operation runs under the index read lock and every update under
// the write lock; each update bumps the change counter so other programs drop their cached
// pages. Exclusive mode takes no locks and leaves the counter alone.

#include "xbase/bigbuffer.h"
#include "xbase/date.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

namespace cdx { struct Node; }
struct CdxPos;

enum class KeyType { Character, Numeric, Date, Logical };

struct TagDef {
    std::string name;     // stored upper case, cut to 10 characters
    std::string keyExpr;  // kept exactly as given
    std::string forExpr;  // empty: no FOR condition
    // Not stored in the file: a tag read from disk says Character until the caller, having
    // compiled keyExpr, tells the real type with setKeyType().
    KeyType type = KeyType::Character;
    int keyLength = 0;    // 1..240; 0 takes 8 for numbers and dates, 1 for logicals
    bool descending = false;
    bool unique = false;
};

struct IndexOpenMode {
    bool shared = true;
    bool readOnly = false;
};

// Key bytes of each type. Numbers and dates sort bytewise in numeric order.
std::string encodeNumericKey(double value);
std::string encodeDateKey(Date date);  // the empty date is the number 0
std::string encodeLogicalKey(bool value);
double decodeNumericKey(std::string_view key);

// Keys of one tag for a bulk build, held flat so that a million of them sort quickly.
class KeyList {
public:
    explicit KeyList(int keyLength, char pad = ' ');
    void reserve(size_t count);
    // A shorter key is padded with the pad byte, a longer one cut.
    void add(std::string_view key, uint32_t recno);
    size_t size() const { return recnos_.size(); }
    int keyLength() const { return keyLength_; }
    std::string_view key(size_t i) const
    {
        return {reinterpret_cast<const char*>(keys_.data()) + i * size_t(keyLength_), size_t(keyLength_)};
    }
    uint32_t recno(size_t i) const { return recnos_[i]; }

private:
    int keyLength_;
    char pad_;
    BigArray<uint8_t> keys_;
    BigArray<uint32_t> recnos_;
};

struct CheckReport {
    uint64_t keys = 0;
    std::vector<std::string> faults;  // empty when the tag is sound
};

class CdxFile {
public:
    class Cursor;
    class UpdateBatch;
    class ReadBatch;
    struct Impl;  // opaque

    // Creates an index holding no tag, replacing any file at `path` (which nobody else may
    // have open), then keeps it open in `mode`.
    static std::unique_ptr<CdxFile> create(const std::string& path, IndexOpenMode mode = {});
    // FileInUse when the share mode is refused, CorruptFile when the file is not a sound index.
    static std::unique_ptr<CdxFile> open(const std::string& path, IndexOpenMode mode = {});
    // Ends what close() would, quietly: a failure leaves the file marked as half updated.
    ~CdxFile();
    CdxFile(const CdxFile&) = delete;
    CdxFile& operator=(const CdxFile&) = delete;

    // Every update writes its pages inside a mark in the file header (reserved bytes other
    // programs ignore): in shared use the mark is set and cleared by each update under the
    // write lock, in exclusive use it stays from the first update until close(). A file found
    // marked where no update of ours can be under way was cut short (a full disk, a stopped
    // program): open() and every later operation refuse it as CorruptFile until it is rebuilt,
    // and an update that fails half-way leaves its file object refusing the same way.
    //
    // Clears the mark of exclusive updates and lets the file go; a failed write escapes as
    // xbase::Error. A second close() does nothing; no other call may follow it.
    void close();
    // Whether the index at `path` was left marked by an update cut short, or cannot be read as
    // an index at all: the start-up check rebuilds such an index before anything reads it.
    static bool needsRebuild(const std::string& path);

    const std::string& path() const;
    bool shared() const;

    // Tags in creation order (the order of their headers in the file). In shared mode the
    // list is read again whenever another program changed the file.
    const std::vector<TagDef>& tags() const;
    // Case-insensitive, the name cut to 10 characters like the stored one; -1 when absent.
    int tagIndex(std::string_view name) const;
    // The pad byte of the keys depends on the type, so it must be right before keys are read.
    void setKeyType(int tag, KeyType type);

    // Builds the tag in one pass from unsorted entries; returns its index in tags().
    int addTag(const TagDef& def, KeyList entries);
    // Replaces every key of the tag, reusing its pages.
    void rebuildTag(int tag, KeyList entries);
    void removeTag(int tag);
    // Makes the file an index with no tag and no free page, whatever its pages held: the way
    // to rebuild an index whose pages cannot be trusted (the caller adds the tags again).
    void reset();

    // Inside an UpdateBatch: marks the file as being updated now, before the caller writes
    // what the update's keys follow (the table's record), so that a stop in between is found.
    void markUpdate();
    // Inside an UpdateBatch, after markUpdate: what the caller wrote failed, so the index may
    // not follow its table any more. The mark stays for the next start's rebuild, and this
    // file object refuses every later operation as a half-updated index.
    void keepMark() noexcept;

    // A key shorter than the tag's key length is padded with the tag's pad byte.
    // Returns false when the entry is already there, or, in a UNIQUE tag, when the key is.
    bool insertKey(int tag, std::string_view key, uint32_t recno);
    // Returns false when the entry is not there.
    bool removeKey(int tag, std::string_view key, uint32_t recno);
    uint64_t keyCount(int tag);

    // A cursor in the tag's order: reversed for a DESCENDING tag, whose keys are stored
    // ascending like any other.
    Cursor cursor(int tag);
    Cursor cursor(int tag, bool reverse);

    // Walks a tag checking structure, headers of every page, order and sibling links.
    CheckReport check(int tag);
    // The directory, every tag and the free page list.
    std::vector<std::string> checkFile();

private:
    explicit CdxFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

// Holds the index write lock across several updates (all the tags of one record), so that
// other programs see them together and the change counter moves once.
class CdxFile::UpdateBatch {
public:
    explicit UpdateBatch(CdxFile& file);
    ~UpdateBatch();
    UpdateBatch(const UpdateBatch&) = delete;
    UpdateBatch& operator=(const UpdateBatch&) = delete;

    // Ends the update now, its mark cleared: a write that fails doing so is thrown here, as the
    // update's own failure (the mark stays for the next start's rebuild), instead of by the
    // next operation. Once finished, the destructor does nothing.
    void finish();

private:
    CdxFile::Impl& d_;
    bool finished_ = false;
};

// Holds the index read lock across many cursor moves (a walk over a tag's keys), so that
// each move does not lock and check the file again. Writers of other programs wait while it
// is held: keep it for a bounded number of moves.
class CdxFile::ReadBatch {
public:
    explicit ReadBatch(CdxFile& file);
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

private:
    CdxFile::Impl& d_;
};

// Position in one tag. It remembers its key and record number, and finds its place again
// when the index changed since its last move (through this file object or another program),
// so it can be kept across updates. It must not outlive its CdxFile.
class CdxFile::Cursor {
public:
    bool first();
    bool last();
    // From eof, prev() goes to the last key; from bof, next() goes to the first.
    bool next();
    bool prev();
    // Goes to the first key, in the cursor's order, whose leading bytes are >= value (<= in a
    // reverse cursor); only value.size() bytes are compared, so a shorter value finds the first
    // key that starts with it. Returns whether that key starts with value. Eof when none.
    bool seek(std::string_view value);
    // Goes to that exact entry and returns true, or to the entry that would follow it.
    bool seekExact(std::string_view key, uint32_t recno);

    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // The full key with its pad bytes; empty at eof or bof.
    std::string_view key() const { return valid() ? std::string_view(key_) : std::string_view(); }
    uint32_t recno() const { return valid() ? recno_ : 0; }
    bool reverse() const { return reverse_; }
    // The record `ahead` moves further on in the cursor's order (on this page or the next),
    // when nothing changed since the last move; else 0. A hint for reading ahead, never a
    // move and never an error.
    uint32_t recnoAhead(int ahead);
    // The records of up to `max` keys that follow in the cursor's order (`forward` false: that
    // precede), as far as the pages at hand tell without a read or a lock; how many were put
    // in `out`. A hint like recnoAhead.
    int recnosAhead(bool forward, uint32_t* out, int max);

private:
    friend class CdxFile;
    Cursor(CdxFile::Impl* file, uint32_t tagHeader, bool reverse);
    bool valid() const { return !eof_ && !bof_; }
    bool step(bool forward);
    bool moveFrom(bool forward);
    bool seekIn(std::string_view value);
    bool seekExactIn(std::string_view key, uint32_t recno);
    bool land(const CdxPos& pos, bool forward);

    CdxFile::Impl* d_;
    uint32_t tagHeader_;
    bool reverse_;
    bool eof_ = true;
    bool bof_ = false;
    std::string key_;
    uint32_t recno_ = 0;
    cdx::Node* leaf_ = nullptr;
    int pos_ = 0;
    uint64_t epoch_ = 0;
};

} // namespace xbase
