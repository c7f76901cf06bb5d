#pragma once
// A work area: one open table with its index files, a current record, a controlling
// order, scopes and a filter. Deleted records are hidden from every navigation unless
// asked otherwise. Writes go through record locks in shared mode and keep every open tag
// up to date.

#include "xbase/dbf.h"
#include "xbase/expr.h"
#include "xbase/value.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

class CdxFile;
class KeyList;

struct AreaOptions {
    bool shared = true;
    bool readOnly = false;
    std::string alias; // defaults to the file's base name, upper case
};

// A tag to build: name, key expression, optional FOR condition.
struct TagSpec {
    std::string name;
    std::string key;
    std::string forCondition;
    bool descending = false;
    bool unique = false;
};

class WorkArea {
public:
    static std::unique_ptr<WorkArea> open(const std::string& path, const AreaOptions& options = {});
    // Creates an empty table (replacing nothing: fails when the file exists).
    static void create(const std::string& path, const std::vector<FieldDef>& fields);
    // An area still holding unwritten changes here (a record not committed, the table's own,
    // see DbfTable::close) is reported (see UnfinishedCloseHook).
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    // The finishing step of an area that wrote: commits the current record, closes the index
    // files and the table, and throws the first failed write (xbase::Error) once all of them
    // are let go. A second close() does nothing; no other call may follow it.
    void close();
    bool isOpen() const { return table_ != nullptr; }

    const std::string& alias() const { return alias_; }
    const std::string& path() const;
    bool shared() const { return options_.shared; }
    bool readOnly() const { return options_.readOnly; }
    DbfTable& table() { return *table_; }

    // Structure
    const std::vector<FieldDef>& fields() const;
    int fieldIndex(std::string_view name) const; // -1 when the table has no such field
    int fieldIndexOrThrow(std::string_view name) const;

    // Index files
    void openIndex(const std::string& path);
    // Builds a new index file with the tags in order (an existing file is replaced).
    // `beforeTag` is called before each tag is built (progress windows, pauses);
    // returning false stops the build.
    bool createIndex(const std::string& path, const std::vector<TagSpec>& tags,
                     const std::function<bool(const TagSpec&)>& beforeTag = {});
    // A temporary index on a table opened shared or read-only: it never touches the
    // table's own index file.
    void closeIndexes();
    // Closes one index file (as opened or created, by its path) and drops its tags. The
    // controlling tag stays when it is in another file, else the order becomes the record
    // order. False when no such file is open.
    bool closeIndex(const std::string& path);
    // Rebuilds every tag of every open index file from the records.
    void reindex();
    std::vector<std::string> tagNames() const;
    std::vector<TagSpec> tagSpecs() const;
    // Controlling order by tag name (case-insensitive, cut to 10 like the file) or number
    // (1-based across the open index files; 0 = record order). False when unknown.
    bool setOrder(std::string_view tagName);
    bool setOrder(int number);
    int order() const { return order_ + 1; }
    std::string orderName() const;
    // Key expression of the controlling tag (empty in record order).
    std::string orderKey() const;
    // Key of the current record in the controlling tag (empty in record order).
    std::string currentKey();
    // Record numbers in the controlling order within the scope, from the tag's keys alone:
    // no record is read, so deleted records and the filter are not looked at (record order:
    // 1 to recCount). The area's position does not move. `visit` returning false stops; it
    // runs under the index read lock, so it must not write to the table.
    void forEachKey(const std::function<bool(uint32_t recno)>& visit);
    // The same with each key as the tag holds it (valid during the call only; record order:
    // an empty key).
    void forEachKeyText(const std::function<bool(uint32_t recno, std::string_view key)>& visit);
    // Compares every tag of the open index files with the keys computed from the records
    // (order, count, record numbers) and checks their structure. Empty when all is sound.
    std::vector<std::string> verifyIndexes();

    // Navigation
    void goTop();
    void goBottom();
    void skip(long count = 1);
    bool goTo(uint32_t recno);
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    uint32_t recNo() const { return recno_; }
    uint32_t recCount();
    // Seeks in the controlling tag. Text keys may be shorter than the tag's key (prefix).
    // soft: when not found, stay on the first key above (else go to end of file).
    // last: land on the last matching record instead of the first.
    bool seek(const Value& key, bool soft = false, bool last = false);
    bool seek(std::string_view textKey, bool soft = false, bool last = false)
    {
        return seek(Value::ofString(std::string(textKey)), soft, last);
    }
    bool found() const { return found_; }

    // Scope on the controlling tag: records whose key lies between the two values
    // (text values compare as prefixes). Cleared by an order change.
    void setScope(std::optional<Value> top, std::optional<Value> bottom);
    void clearScope() { setScope(std::nullopt, std::nullopt); }
    // Filter: an expression or a predicate; records failing it are hidden.
    void setFilter(std::string_view expression);
    void setFilter(std::function<bool(WorkArea&)> predicate);
    void clearFilter();
    void setShowDeleted(bool show) { showDeleted_ = show; }
    // The filter as it stands, to be put back later: a lookup that must see every record
    // takes the caller's filter away for a while (takeFilter) and restores it afterwards.
    struct SavedFilter {
        std::optional<Expression> expression;
        std::function<bool(WorkArea&)> predicate;
    };
    SavedFilter takeFilter();
    void restoreFilter(SavedFilter filter);
    bool hasFilter() const { return filterExpr_.has_value() || filterFn_ != nullptr; }

    struct Position {
        int order = -1;
        uint32_t recno = 0;
        bool eof = true;
        bool bof = false;
        std::optional<Value> scopeTop, scopeBottom;
    };
    Position savePosition() const;
    void restorePosition(const Position& position);

    // Fields of the current record. Text is returned as stored (padded, OEM).
    Value get(int field);
    Value get(std::string_view name) { return get(fieldIndexOrThrow(name)); }
    std::string getString(int field);
    std::string getString(std::string_view name) { return getString(fieldIndexOrThrow(name)); }
    double getNumber(int field);
    double getNumber(std::string_view name) { return getNumber(fieldIndexOrThrow(name)); }
    Date getDate(int field);
    Date getDate(std::string_view name) { return getDate(fieldIndexOrThrow(name)); }
    bool getLogical(int field);
    bool getLogical(std::string_view name) { return getLogical(fieldIndexOrThrow(name)); }
    std::string getMemo(int field);

    void put(int field, const Value& value);
    void put(std::string_view name, const Value& value) { put(fieldIndexOrThrow(name), value); }
    void putString(int field, std::string_view text);
    void putString(std::string_view name, std::string_view text) { putString(fieldIndexOrThrow(name), text); }
    void putNumber(int field, double value);
    void putNumber(std::string_view name, double value) { putNumber(fieldIndexOrThrow(name), value); }
    void putDate(int field, Date value);
    void putDate(std::string_view name, Date value) { putDate(fieldIndexOrThrow(name), value); }
    void putLogical(int field, bool value);
    void putLogical(std::string_view name, bool value) { putLogical(fieldIndexOrThrow(name), value); }
    void putMemo(int field, std::string_view text);

    bool deleted();
    // The current record as stored (deleted flag first).
    const char* recordData() const
    {
        fetch();
        return record_.data();
    }

    // Locks (shared mode; in exclusive mode they always succeed).
    bool lockRecord();
    void unlockRecord();
    bool lockFile();
    void unlockAll();
    bool recordLocked() const;

    // Makes a blank record current, written when it is committed. With reuseDeleted a deleted
    // record takes the new record's place when one can be locked.
    bool append(bool reuseDeleted = false);
    // Writes the pending changes of the current record and updates its keys. Moving to
    // another record commits as well. A write that fails escapes once: the change is dropped
    // (the record stays as stored, a new one is not added) and the indexes it touched stay
    // marked for rebuilding.
    void commit();
    void deleteRecord();
    void recall();
    void zap();
    void pack();
    // Appends every visible record of `source`, fields copied by name and converted to
    // this table's types and widths. `accept`, when given, decides per source record.
    uint32_t appendFrom(WorkArea& source, const std::function<bool(WorkArea&)>& accept = {});

    // Expressions over this area's fields.
    Expression compile(std::string_view text) const;
    Value eval(const Expression& expression);

private:
    struct Tag;
    struct IndexFile;
    class RecordContext;

    WorkArea(std::unique_ptr<DbfTable> table, const AreaOptions& options);
    bool loadRecord(uint32_t recno);
    // Copies the current record in when it was moved to without being read.
    void fetch() const
    {
        if (unread_) fetchNow();
    }
    void fetchNow() const;
    bool deletedFlag() const { return (unread_ ? unreadFlag_ : record_[0]) == '*'; }
    void clearRecord();
    bool visible();
    bool inScope(std::string_view key) const;
    void moveNatural(long count);
    void moveTag(long count);
    void settleForward();
    void settleBackward();
    void seekPast(Tag& tag, const std::string& prefix);
    // Puts the tag's cursor on the current record when this area moved without it (goTo, or
    // a record written here, whose key may have moved). False when the record has no key in
    // the tag (a FOR condition it fails): the cursor then stands on the next key in stored order.
    bool placeCursor(Tag& tag);
    Tag* currentTag() const;
    void ensureWritable(const char* what);
    void markDirty();
    std::string keyOf(const Tag& tag, RecordContext& record, bool& included);
    void keyOf(const Tag& tag, RecordContext& record, bool& included, std::string& key);
    std::string keyForSeek(const Tag& tag, const Value& value) const;
    void buildTags(IndexFile& file, std::vector<Tag*> tags, const std::function<bool(const TagSpec&)>& beforeTag,
                   bool& cancelled);
    void rebuildAll();
    // Joins an opened or built index file's tags to the area; the first index takes the order.
    void addIndexFile(std::unique_ptr<IndexFile> file);
    // Zap or pack: the table rewritten in place (open exclusive), then every index rebuilt.
    void rewriteTable(const char* what, const char* verb, const std::function<void(DbfTable&)>& rewrite);
    void finish();
    void writeChange();
    void dropChange() noexcept;
    bool appendLeftNoRecord() noexcept;
    void updateWriteBehind();
    KeyList collectKeys(Tag& tag);
    std::vector<KeyList> collectKeys(const std::vector<Tag*>& tags);

    std::unique_ptr<DbfTable> table_;
    AreaOptions options_;
    std::string alias_;
    std::vector<std::unique_ptr<IndexFile>> indexes_;
    std::vector<Tag*> tags_; // across index files, in order
    int order_ = -1;

    // Exclusive use: moving to a record reads only its deleted flag (unreadFlag_); the record
    // is copied from the mapped file when a field of it is first read or changed (unread_).
    // Walks and seeks that look at no field then touch one line of each record.
    mutable std::string record_;   // current record as it will be written
    mutable std::string original_; // current record as read (old keys come from it)
    mutable bool unread_ = false;
    char unreadFlag_ = ' ';
    uint32_t passedUnread_ = 0; // records moved away from unread (see loadRecord)
    std::unique_ptr<RecordContext> current_;
    std::unique_ptr<RecordContext> before_;
    uint32_t recno_ = 0;
    bool eof_ = true;
    bool bof_ = false;
    bool found_ = false;
    bool dirty_ = false;
    bool isNew_ = false;
    bool appendPending_ = false; // an appended record not yet written
    bool wrote_ = false;         // this area changed the table (see the destructor)
    bool keyMoved_ = false;      // the current record's key in the controlling order changed here

    std::optional<Value> scopeTop_, scopeBottom_;
    std::string scopeTopKey_, scopeBottomKey_;
    std::optional<Expression> filterExpr_;
    std::function<bool(WorkArea&)> filterFn_;
    bool showDeleted_ = false;

    // Deleted records an append may take, lowest first; the table is searched for them up to
    // (not including) deletedSearchNext_.
    std::set<uint32_t> deletedCandidates_;
    uint32_t deletedSearchNext_ = 1;
    bool findMoreDeleted();
};

} // namespace xbase
