#pragma once
// A screen's view of one table: one work area of the engine, opened shared with deleted
// records hidden, plus the screen-side conveniences every form needs: text converted between
// the table's OEM code page and the screen, an edit buffer with record locks, display
// conversions and calculated fields for grids.
//
// Usage on a form:
//     oDataSource = new kit::TCdxDataSource(this);
//     oDbfParto = new kit::TDbfDataSet(oDataSource);
//     oDbfParto->cName = "nacimien.dat";
//     oDbfParto->lReuseDel = true;
//     oDbfParto->OnOpen = [](kit::TDbfDataSet& ds) { ds.aIdxFiles = {"nacimien.ind"}; };
//     oDbfParto->setOpen(true);          // throws xbase::Error naming the file on failure
//
// Errors: open()/setOpen(true) throw the engine's xbase::Error (missing table or index file,
// table held exclusively elsewhere, damaged file). Every other call on a closed data set, a
// field name the table does not have, a write on a read-only data set and a value that does not
// fit its field throw xbase::Error as well: those are mistakes of the screen, not of the user.
// A record lock that another user holds is no error: edit(), append(), deleteRecord() and
// recall() return false and show nothing, and the screen decides what to tell.

#include "kit/SeenRecord.h"
#include "xbase/date.h"
#include "xbase/expr.h"
#include "xbase/value.h"
#include "xbase/workarea.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kit {

class TCdxDataSource;

// A key for seek and scopes: screen text (converted to the table's code page; a shorter text
// finds the keys that begin with it), a number, a date, or bytes exactly as stored (raw()).
class DbfKey {
public:
    DbfKey(const QString& text);
    DbfKey(const char* text);
    DbfKey(double number);
    DbfKey(int number);
    DbfKey(xbase::Date date);
    static DbfKey raw(std::string bytes);

    const xbase::Value& value() const { return value_; }

private:
    DbfKey() = default;
    xbase::Value value_;
};

class TDbfDataSet : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lOpen READ isOpen WRITE setOpen)
public:
    enum class State { Browse, Edit, Append };
    using Handler = std::function<void(TDbfDataSet&)>;
    using Display = std::function<QString(TDbfDataSet&)>;
    using Position = xbase::WorkArea::Position;

    // Joins `source` (may be null). The QObject owner is `parent`, or the source's form.
    explicit TDbfDataSet(TCdxDataSource* source = nullptr, QObject* parent = nullptr);
    ~TDbfDataSet() override;

    // --- Set before opening (they take effect at the next open)
    QString cName;                      // table file, relative to the working folder; "\" allowed
    QString cProcess = QStringLiteral("GENERAL"); // kept for the screens; opening ignores it
    bool lReadOnly = false;
    bool lReuseDel = false;             // append takes a deleted record's place first
    bool lExclusive = false;            // open alone on the table instead of shared
    QStringList aIdxFiles;              // index files, attached in order; first tag controls
    QPointer<TCdxDataSource> oDataSource;

    Handler OnOpen;      // before the table opens (sets aIdxFiles)
    Handler OnPostOpen;  // once open (display conversions, calculated fields, order)

    void setDataSource(TCdxDataSource* source);

    // --- Opening
    // Runs OnOpen, opens the table and its index files (first tag controlling), goes to the
    // first record and runs OnPostOpen. Nothing stays open when it throws.
    void open();
    // Cancels pending changes, releases locks and closes through the work area's close(),
    // whose failed write (xbase::Error) escapes once the data set is closed. Display hooks stay
    // for a reopen.
    void close();
    void setOpen(bool open);
    bool isOpen() const { return area_ != nullptr; }

    // --- Order, scope and filter
    QStringList tagNames() const;
    // Tag name (any case) or number (1-based across the index files; 0 = record order).
    // False, and no change, for an unknown tag. A new order drops the scope.
    bool setOrder(const QString& tagName);
    bool setOrder(int number);
    int order() const;
    QString orderName() const;
    // Only the records whose key in the controlling order lies between the two (text keys
    // compare as prefixes). The position does not move: go to the top or seek afterwards.
    void setScope(const DbfKey& top, const DbfKey& bottom);
    void setScope(const DbfKey& both) { setScope(both, both); }
    void clearScope();
    // An expression over the fields (its text literals in screen text) or a predicate that
    // reads the candidate record through this data set's accessors.
    void setFilter(const QString& expression);
    void setFilter(std::function<bool(TDbfDataSet&)> predicate);
    void clearFilter();
    bool hasFilter() const { return filterExpr_.valid() || filterFn_ != nullptr; }

    // The records that navigation would visit from the top, in order, within the scope and
    // the filter, without moving the data set (also during an edit). The controlling tag's
    // keys give the order; records are read only to leave out the deleted and filtered ones.
    std::vector<uint32_t> visibleRecords() const;

    // --- Navigation (moving writes pending changes first, as update() does)
    void goTop();
    void goBottom();
    void skip(long count = 1);
    bool goTo(uint32_t recno);
    // In the controlling order: first match (last with `last`); `soft` stays on the next key
    // above when there is none (else end of file).
    bool seek(const DbfKey& key, bool soft = false, bool last = false);
    bool found() const;
    bool eof() const;
    bool bof() const;
    uint32_t recNo() const;
    uint32_t recCount() const;

    // Position, order and scope (not the filter).
    Position savePosition() const;
    void restorePosition(const Position& position);
    // Puts the data set back where it was when the guard goes out of scope.
    class SavedPosition {
    public:
        explicit SavedPosition(TDbfDataSet& dataSet) : ds_(dataSet), pos_(dataSet.savePosition()) {}
        ~SavedPosition();
        SavedPosition(const SavedPosition&) = delete;
        SavedPosition& operator=(const SavedPosition&) = delete;

    private:
        TDbfDataSet& ds_;
        Position pos_;
    };

    // --- Fields of the current record (during edit or append, with the pending changes)
    const std::vector<xbase::FieldDef>& fields() const;
    bool hasField(const QString& name) const;
    // C and M as screen text, full width; N as double; D as QDate (null when empty); L as bool.
    // A calculated field gives its text.
    QVariant fieldGet(const QString& name) const;
    QString getString(const QString& name) const;   // screen text, blanks kept
    std::string getRaw(const QString& name) const;  // the field's bytes as stored
    double getNumber(const QString& name) const;
    xbase::Date getDate(const QString& name) const;
    bool getBool(const QString& name) const;
    bool isDeleted() const;

    // Only during edit or append. Text is converted to the table's code page and padded or
    // cut; a number that does not fit its field throws xbase::DataWidth. fieldPut takes text,
    // numbers, bool, QDate or xbase::Date, and screen text for date and number fields.
    void fieldPut(const QString& name, const QVariant& value);
    void putString(const QString& name, const QString& text);
    void putRaw(const QString& name, const std::string& bytes);
    void putNumber(const QString& name, double value);
    void putDate(const QString& name, xbase::Date value);
    void putBool(const QString& name, bool value);

    // --- Writing
    State state() const { return state_; }
    // A new blank record, current, written by update() (a deleted record's place with
    // lReuseDel). False when no record can be added (another user holds the table).
    bool append();
    // Locks the current record and starts editing it with its latest contents. False at end
    // of file, when another user holds the lock or has deleted the record since it was read.
    bool edit();
    // Writes the pending changes, updates the indexes and releases the record lock.
    void update();
    // Drops the pending changes and the lock. An appended record is left deleted (a later
    // append with lReuseDel takes its place) and the position goes back to where it was.
    // It does not throw: a write it cannot do now waits for the work area's next commit.
    void cancel();
    // Delete or recall the current record under its lock (taken and released here unless held).
    bool deleteRecord();
    bool recall();
    bool lockFile();
    // Releases every lock of this data set (pending changes are written first).
    void unlock();

    // --- Looking again at save
    // The current record as stored (pending changes left out), to look at it again at save:
    // empty at end of file and on a new record.
    SeenRecord seen() const;
    // What another user did to the record since it was seen.
    struct OthersChange {
        bool deleted = false;  // deleted, or its place now holds another record
        bool replaced = false; // the latter: not deleted, but another record stands in its place
        QStringList kept;    // fields they changed and this edit leaves (or sets alike): their values stay
        QStringList clashes; // fields both changed, differently: this edit's values, unless keepStored
    };
    // During the edit of the seen record (edit() read it again under its lock), before update():
    // compares the record as seen, as stored now and as this edit would write it, and gives the
    // kept fields their stored values back in the edit (see kit/Meanwhile.h). Numbers, dates and
    // logicals are compared by value, whatever their layout. `identity` names the fields that
    // tell one record of the table from another (the animal's code, the date...): where one of
    // them differs from what was seen, the place holds another record now and the answer is
    // `deleted` and `replaced`; an empty `identity` is every field. Nothing for an empty `seen`.
    // Throws when the data set edits another place.
    OthersChange othersChange(const SeenRecord& seen, const QStringList& identity);
    // The stored values of these fields back in the edit (the other user's, after a clash).
    void keepStored(const QStringList& fields);

    // --- Display
    // Text of a field for a screen or grid: its display hook when it has one, else the plain
    // value (text right-trimmed, numbers as stored without blanks, dates in the program's
    // format, empty when blank, L as "S"/"N").
    QString displayText(const QString& name) const;
    void setDisplay(const QString& fieldName, Display display);
    // A named column that is not a field; displayText(name) and fieldGet(name) give its text.
    void addCalculated(const QString& name, Display display);
    bool isCalculated(const QString& name) const;

    // Runs `fn` with the field accessors, displayText and recNo reading record `recno`, without
    // moving the data set or touching its pending changes. False when there is no such record.
    bool withRecord(uint32_t recno, const std::function<void()>& fn) const;

    // The engine's work area, for what the data set does not wrap (temporary index tags,
    // expressions). Throws when closed.
    xbase::WorkArea& workArea() const;

signals:
    void opened();
    void closed();

private:
    struct DisplayEntry {
        QString name;
        Display display;
        bool calculated = false;
    };

    xbase::WorkArea& area() const;
    int fieldIndex(const QString& name) const;
    const char* recordBuffer() const;
    xbase::Value valueOf(int field) const;
    void putValue(int field, const xbase::Value& value);
    void requireEditing(const QString& name) const;
    void requireWritable(const char* what) const;
    void beforeMove();
    void startEditing(State state);
    void finishEditing();
    // Sets the current record's deleted flag under its lock (taken and released here unless held).
    bool lockAndMark(bool deleted);
    void markDeleted(bool deleted, bool unlock);
    const DisplayEntry* findDisplay(const QString& name) const;
    std::string fileName() const;

    std::unique_ptr<xbase::WorkArea> area_;
    State state_ = State::Browse;
    std::string editBuffer_;                 // the record being edited, as it will be stored
    std::map<int, std::string> editMemos_;   // memo texts put during the edit
    bool unlockAfterEdit_ = false;           // the edit took the lock, so update releases it
    std::optional<Position> beforeAppend_;
    xbase::Expression filterExpr_;
    std::function<bool(TDbfDataSet&)> filterFn_;
    std::vector<DisplayEntry> displays_;

    // Set while withRecord runs; Peek puts back what was there before (peeks nest).
    struct Peek;
    mutable const char* peekBuffer_ = nullptr;
    mutable uint32_t peekRecno_ = 0;
};

// Opens a data set just made and returns it; when opening fails it is deleted and the error
// goes on.
TDbfDataSet* openNew(TDbfDataSet* ds);

} // namespace kit

Q_DECLARE_METATYPE(xbase::Date)
