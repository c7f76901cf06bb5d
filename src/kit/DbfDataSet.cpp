#include "kit/DbfDataSet.h"

#include "kit/CdxDataSource.h"
#include "kit/Cp1252.h"
#include "kit/DateText.h"
#include "kit/Meanwhile.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "xbase/error.h"
#include "xbase/fieldcodec.h"
#include "xbase/filename.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <exception>

namespace kit {

// ---------------------------------------------------------------------------------------
// Keys

DbfKey::DbfKey(const QString& text) : value_(xbase::Value::ofString(toOem(text))) {}
DbfKey::DbfKey(const char* text) : DbfKey(QString::fromUtf8(text)) {}
DbfKey::DbfKey(double number) : value_(xbase::Value::ofNumber(number)) {}
DbfKey::DbfKey(int number) : value_(xbase::Value::ofNumber(number)) {}
DbfKey::DbfKey(xbase::Date date) : value_(xbase::Value::ofDate(date)) {}

DbfKey DbfKey::raw(std::string bytes)
{
    DbfKey key;
    key.value_ = xbase::Value::ofString(std::move(bytes));
    return key;
}

// ---------------------------------------------------------------------------------------
// Opening

TDbfDataSet::TDbfDataSet(TCdxDataSource* source, QObject* parent)
    : QObject(parent ? parent : (source ? source->parent() : nullptr))
{
    setDataSource(source);
}

TDbfDataSet::~TDbfDataSet()
{
    // A screen that writes closes its data sets itself, where it can act on a failure; one left
    // open is closed here and its failure told.
    finishTelling([this] { close(); });
    if (oDataSource) oDataSource->leave(this);
}

void TDbfDataSet::setDataSource(TCdxDataSource* source)
{
    if (oDataSource == source) return;
    if (oDataSource) oDataSource->leave(this);
    oDataSource = source;
    if (source) source->join(this);
}

void TDbfDataSet::open()
{
    if (area_) return;
    if (OnOpen) OnOpen(*this);
    // Joining here too covers a source set through the member rather than setDataSource.
    if (oDataSource) oDataSource->join(this);
    xbase::AreaOptions options;
    options.shared = !lExclusive;
    options.readOnly = lReadOnly;
    auto area = xbase::WorkArea::open(localPath(cName).toStdString(), options);
    for (const QString& index : aIdxFiles) area->openIndex(localPath(index).toStdString());
    area->goTop();
    area_ = std::move(area);
    state_ = State::Browse;
    filterExpr_ = xbase::Expression();
    filterFn_ = nullptr;
    try {
        if (OnPostOpen) OnPostOpen(*this);
    } catch (...) {
        area_.reset();
        throw;
    }
    emit opened();
}

void TDbfDataSet::close()
{
    if (!area_) return;
    try {
        cancel();
    } catch (const xbase::Error&) {
        // Closing goes on: the work area's own close releases the locks, and an appended
        // record that could not be marked deleted stays blank, which readers skip over.
    }
    std::unique_ptr<xbase::WorkArea> area = std::move(area_);
    state_ = State::Browse;
    editBuffer_.clear();
    editMemos_.clear();
    beforeAppend_.reset();
    filterExpr_ = xbase::Expression();
    filterFn_ = nullptr;
    emit closed();
    // Last, so that the data set is closed whatever the area's finishing step says. While an
    // error unwinds the caller, that error is the one told.
    try {
        area->close();
    } catch (const xbase::Error&) {
        if (std::uncaught_exceptions() == 0) throw;
    }
}

void TDbfDataSet::setOpen(bool open)
{
    if (open) this->open();
    else close();
}

std::string TDbfDataSet::fileName() const
{
    return std::string(xbase::baseName(xbase::normalizeSeparators(cName.toStdString())));
}

xbase::WorkArea& TDbfDataSet::area() const
{
    if (!area_) throw xbase::Error("El fichero " + fileName() + " no está abierto");
    return *area_;
}

xbase::WorkArea& TDbfDataSet::workArea() const { return area(); }

// ---------------------------------------------------------------------------------------
// Order, scope and filter

QStringList TDbfDataSet::tagNames() const
{
    QStringList names;
    for (const auto& name : area().tagNames()) names << QString::fromStdString(name);
    return names;
}

bool TDbfDataSet::setOrder(const QString& tagName) { return area().setOrder(tagName.toStdString()); }
bool TDbfDataSet::setOrder(int number) { return area().setOrder(number); }
int TDbfDataSet::order() const { return area().order(); }
QString TDbfDataSet::orderName() const { return QString::fromStdString(area().orderName()); }

void TDbfDataSet::setScope(const DbfKey& top, const DbfKey& bottom) { area().setScope(top.value(), bottom.value()); }
void TDbfDataSet::clearScope() { area().clearScope(); }

void TDbfDataSet::setFilter(const QString& expression)
{
    xbase::WorkArea& a = area();
    const std::string text = toOem(expression);
    xbase::Expression compiled = a.compile(text);
    a.setFilter(text);
    filterFn_ = nullptr;
    filterExpr_ = std::move(compiled);
}

void TDbfDataSet::setFilter(std::function<bool(TDbfDataSet&)> predicate)
{
    area().setFilter([this](xbase::WorkArea&) { return filterFn_(*this); });
    filterExpr_ = xbase::Expression();
    filterFn_ = std::move(predicate);
}

void TDbfDataSet::clearFilter()
{
    area().clearFilter();
    filterExpr_ = xbase::Expression();
    filterFn_ = nullptr;
}

struct TDbfDataSet::Peek {
    explicit Peek(const TDbfDataSet& dataSet) : ds(dataSet), buffer(dataSet.peekBuffer_), recno(dataSet.peekRecno_) {}
    ~Peek()
    {
        ds.peekBuffer_ = buffer;
        ds.peekRecno_ = recno;
    }
    Peek(const Peek&) = delete;
    Peek& operator=(const Peek&) = delete;
    void at(const char* recordBuffer, uint32_t recordNumber) const
    {
        ds.peekBuffer_ = recordBuffer;
        ds.peekRecno_ = recordNumber;
    }

    const TDbfDataSet& ds;
    const char* buffer;
    uint32_t recno;
};

namespace {

// A record buffer of a table as the expression evaluator sees it.
class BufferContext final : public xbase::ExprContext {
public:
    BufferContext(xbase::DbfTable& table, std::string_view alias) : table_(table), alias_(alias)
    {
        for (const auto& f : table.fields()) infos_.push_back(xbase::FieldInfo{f.name, f.type, f.width, f.decimals});
    }
    int fieldIndex(std::string_view name) const override { return table_.fieldIndex(name); }
    const xbase::FieldInfo& fieldInfo(int index) const override { return infos_[size_t(index)]; }
    std::string_view rawField(int index) const override { return table_.rawField(buffer, index); }
    uint32_t recNo() const override { return recno; }
    bool deleted() const override { return xbase::DbfTable::isDeleted(buffer); }
    std::string_view alias() const override { return alias_; }
    std::string memo(int index) const override { return table_.getMemo(buffer, index); }

    const char* buffer = nullptr;
    uint32_t recno = 0;

private:
    xbase::DbfTable& table_;
    std::string_view alias_;
    std::vector<xbase::FieldInfo> infos_;
};

} // namespace

std::vector<uint32_t> TDbfDataSet::visibleRecords() const
{
    xbase::WorkArea& a = area();
    xbase::DbfTable& table = a.table();
    std::vector<uint32_t> records;
    a.forEachKey([&](uint32_t r) {
        records.push_back(r);
        return true;
    });
    const uint32_t count = table.recordCount();
    const size_t length = table.recordLength();
    BufferContext context(table, a.alias());
    Peek peek(*this);
    auto visible = [&](const char* buffer, uint32_t recno) {
        if (xbase::DbfTable::isDeleted(buffer)) return false;
        if (filterExpr_.valid()) {
            context.buffer = buffer;
            context.recno = recno;
            return filterExpr_.evalBool(context);
        }
        if (filterFn_) {
            peek.at(buffer, recno);
            return filterFn_(const_cast<TDbfDataSet&>(*this));
        }
        return true;
    };

    // A few records (a scope) are read one by one; many are read in runs of the file.
    std::vector<char> buffer;
    if (records.size() < count / 16) {
        buffer.resize(length);
        std::erase_if(records, [&](uint32_t r) { return !table.readRecord(r, buffer.data()) || !visible(buffer.data(), r); });
        return records;
    }
    constexpr uint32_t kRun = 4096;
    std::vector<bool> shown(size_t(count) + 1, false);
    buffer.resize(length * kRun);
    for (uint32_t first = 1; first <= count; first += kRun) {
        const uint32_t n = table.readRecords(first, std::min(kRun, count - first + 1), buffer.data());
        for (uint32_t i = 0; i < n; ++i) shown[first + i] = visible(buffer.data() + size_t(i) * length, first + i);
        if (n == 0) break;
    }
    std::erase_if(records, [&](uint32_t r) { return r > count || !shown[r]; });
    return records;
}

// ---------------------------------------------------------------------------------------
// Navigation

void TDbfDataSet::beforeMove()
{
    if (state_ != State::Browse) update();
}

void TDbfDataSet::goTop()
{
    beforeMove();
    area().goTop();
}

void TDbfDataSet::goBottom()
{
    beforeMove();
    area().goBottom();
}

void TDbfDataSet::skip(long count)
{
    beforeMove();
    area().skip(count);
}

bool TDbfDataSet::goTo(uint32_t recno)
{
    beforeMove();
    return area().goTo(recno);
}

bool TDbfDataSet::seek(const DbfKey& key, bool soft, bool last)
{
    beforeMove();
    return area().seek(key.value(), soft, last);
}

bool TDbfDataSet::found() const { return area().found(); }
bool TDbfDataSet::eof() const { return area().eof(); }
bool TDbfDataSet::bof() const { return area().bof(); }
uint32_t TDbfDataSet::recNo() const { return peekBuffer_ ? peekRecno_ : area().recNo(); }
uint32_t TDbfDataSet::recCount() const { return area().recCount(); }

TDbfDataSet::Position TDbfDataSet::savePosition() const { return area().savePosition(); }

void TDbfDataSet::restorePosition(const Position& position)
{
    beforeMove();
    area().restorePosition(position);
}

TDbfDataSet::SavedPosition::~SavedPosition()
{
    if (!ds_.isOpen()) return;
    try {
        ds_.restorePosition(pos_);
    } catch (const xbase::Error&) {
        // A destructor cannot report; the nested scan that failed has reported already.
    }
}

// ---------------------------------------------------------------------------------------
// Fields

const std::vector<xbase::FieldDef>& TDbfDataSet::fields() const { return area().fields(); }

bool TDbfDataSet::hasField(const QString& name) const { return area().fieldIndex(name.toStdString()) >= 0; }

int TDbfDataSet::fieldIndex(const QString& name) const { return area().fieldIndexOrThrow(name.toStdString()); }

const char* TDbfDataSet::recordBuffer() const
{
    if (peekBuffer_) return peekBuffer_;
    if (state_ != State::Browse) return editBuffer_.data();
    return area().recordData();
}

xbase::Value TDbfDataSet::valueOf(int field) const
{
    if (!peekBuffer_ && state_ != State::Browse) {
        auto memo = editMemos_.find(field);
        if (memo != editMemos_.end()) return xbase::Value::ofString(memo->second);
    }
    return area().table().getValue(recordBuffer(), field);
}

QVariant TDbfDataSet::fieldGet(const QString& name) const
{
    if (isCalculated(name)) return displayText(name);
    const int f = fieldIndex(name);
    const xbase::Value v = valueOf(f);
    switch (v.type) {
    case xbase::ValueType::Numeric: return v.num;
    case xbase::ValueType::Date:
        return v.date.empty() ? QDate() : QDate(v.date.year(), v.date.month(), v.date.day());
    case xbase::ValueType::Logical: return v.log;
    case xbase::ValueType::Char: return fromOem(v.str);
    case xbase::ValueType::Nil: break;
    }
    return QVariant();
}

QString TDbfDataSet::getString(const QString& name) const
{
    const int f = fieldIndex(name);
    if (area().fields()[size_t(f)].type == 'M') return fromOem(valueOf(f).str);
    return fromOem(area().table().rawField(recordBuffer(), f));
}

std::string TDbfDataSet::getRaw(const QString& name) const
{
    const int f = fieldIndex(name);
    if (area().fields()[size_t(f)].type == 'M') return valueOf(f).str;
    return std::string(area().table().rawField(recordBuffer(), f));
}

double TDbfDataSet::getNumber(const QString& name) const
{
    return area().table().getNumber(recordBuffer(), fieldIndex(name));
}

xbase::Date TDbfDataSet::getDate(const QString& name) const
{
    return area().table().getDate(recordBuffer(), fieldIndex(name));
}

bool TDbfDataSet::getBool(const QString& name) const
{
    return area().table().getLogical(recordBuffer(), fieldIndex(name));
}

bool TDbfDataSet::isDeleted() const { return xbase::DbfTable::isDeleted(recordBuffer()); }

void TDbfDataSet::requireEditing(const QString& name) const
{
    if (state_ == State::Browse)
        throw xbase::Error("No se puede modificar el campo " + name.toStdString() + " de " + fileName() +
                           " sin editar el registro");
}

void TDbfDataSet::putValue(int field, const xbase::Value& value)
{
    if (area().fields()[size_t(field)].type == 'M') {
        editMemos_[field] = value.str;
        return;
    }
    area().table().putValue(editBuffer_.data(), field, value);
}

namespace {

xbase::Date dateOf(const QDate& d) { return d.isValid() ? xbase::Date::fromYmd(d.year(), d.month(), d.day()) : xbase::Date(); }

} // namespace

void TDbfDataSet::fieldPut(const QString& name, const QVariant& value)
{
    requireEditing(name);
    const int f = fieldIndex(name);
    const xbase::FieldDef& def = area().fields()[size_t(f)];
    const bool isText = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
    const QString text = isText ? value.toString().trimmed() : QString();
    auto refuse = [&] {
        return xbase::DataWidth("Valor \"" + value.toString().toStdString() + "\" no válido para el campo " +
                                def.name + " de " + fileName());
    };
    switch (def.type) {
    case 'N':
    case 'F': {  // float fields of other DBF writers hold numbers as N fields do
        double number = 0;
        if (isText) {
            bool ok = text.isEmpty();
            if (!ok) number = QLocale::c().toDouble(QString(text).replace(u',', u'.'), &ok);
            if (!ok) throw refuse();
        } else if (value.isValid()) {
            number = value.toDouble();
        }
        putValue(f, xbase::Value::ofNumber(number));
        return;
    }
    case 'D': {
        xbase::Date date;
        if (value.typeId() == qMetaTypeId<xbase::Date>()) {
            date = value.value<xbase::Date>();
        } else if (value.typeId() == QMetaType::QDate) {
            date = dateOf(value.toDate());
        } else if (isText) {
            // Only a blank or masked-empty text empties the field: any other text is a date.
            const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'/'; });
            if (!blank) {
                date = textToDate(text);
                if (date.empty()) throw refuse();
            }
        } else if (value.isValid()) {
            throw refuse();
        }
        putValue(f, xbase::Value::ofDate(date));
        return;
    }
    case 'L': {
        bool on = false;
        if (isText) on = !text.isEmpty() && QStringLiteral("TtYySs").contains(text[0]);
        else on = value.toBool();
        putValue(f, xbase::Value::ofBool(on));
        return;
    }
    default: putValue(f, xbase::Value::ofString(value.isValid() ? toOem(value.toString()) : std::string()));
    }
}

void TDbfDataSet::putString(const QString& name, const QString& text) { fieldPut(name, text); }
void TDbfDataSet::putNumber(const QString& name, double value) { fieldPut(name, value); }
void TDbfDataSet::putDate(const QString& name, xbase::Date value) { fieldPut(name, QVariant::fromValue(value)); }
void TDbfDataSet::putBool(const QString& name, bool value) { fieldPut(name, value); }

void TDbfDataSet::putRaw(const QString& name, const std::string& bytes)
{
    requireEditing(name);
    const int f = fieldIndex(name);
    const xbase::FieldDef& def = area().fields()[size_t(f)];
    if (def.type == 'M') {
        editMemos_[f] = bytes;
        return;
    }
    const std::string padded = xbase::codec::padRight(bytes, size_t(def.width));
    std::copy(padded.begin(), padded.end(), editBuffer_.begin() + area().table().fieldOffset(f));
}

// ---------------------------------------------------------------------------------------
// Writing

void TDbfDataSet::requireWritable(const char* what) const
{
    if (area().readOnly())
        throw xbase::Error(std::string("No se puede ") + what + ": " + fileName() + " está abierto sólo para lectura");
}

void TDbfDataSet::startEditing(State state)
{
    xbase::WorkArea& a = area();
    editBuffer_.assign(a.recordData(), a.table().recordLength());
    editMemos_.clear();
    state_ = state;
}

void TDbfDataSet::finishEditing()
{
    state_ = State::Browse;
    editBuffer_.clear();
    editMemos_.clear();
    beforeAppend_.reset();
}

bool TDbfDataSet::append()
{
    requireWritable("añadir registros");
    beforeMove();
    xbase::WorkArea& a = area();
    Position before = a.savePosition();
    if (!a.append(lReuseDel)) return false;
    unlockAfterEdit_ = true;
    startEditing(State::Append);
    beforeAppend_ = before;
    return true;
}

bool TDbfDataSet::edit()
{
    requireWritable("modificar el registro");
    if (state_ == State::Edit) return true;
    beforeMove();
    xbase::WorkArea& a = area();
    if (a.eof()) return false;
    const bool held = a.recordLocked();
    const bool wasDeleted = xbase::DbfTable::isDeleted(a.recordData());
    if (held) a.skip(0); // read it again: it may have changed since it was read
    else if (!a.lockRecord()) return false;
    // Deleted by another user since it was read: the changes would go into a record that
    // nobody sees and that the next reusing append takes over.
    if (!wasDeleted && xbase::DbfTable::isDeleted(a.recordData())) {
        if (!held) a.unlockRecord();
        return false;
    }
    unlockAfterEdit_ = !held;
    startEditing(State::Edit);
    return true;
}

void TDbfDataSet::update()
{
    if (state_ == State::Browse) return;
    xbase::WorkArea& a = area();
    xbase::DbfTable& table = a.table();
    // The record as stored, to put back in the work area when the post fails half-way: the
    // area would otherwise write the failed changes itself at its next commit (a cancel's
    // unlock, the next move, its closing) although the user was told they were not saved.
    const std::string stored(a.recordData(), table.recordLength());
    try {
        for (int f = 0; f < table.fieldCount(); ++f) {
            if (table.field(f).type == 'M') continue;
            if (table.rawField(stored.data(), f) != table.rawField(editBuffer_.data(), f))
                a.put(f, table.getValue(editBuffer_.data(), f));
        }
        for (const auto& [f, text] : editMemos_) a.putMemo(f, text);
        a.commit();
    } catch (...) {
        // Raw bytes, memo fields' block numbers included: nothing is written doing this.
        for (int f = 0; f < table.fieldCount(); ++f)
            if (table.rawField(a.recordData(), f) != table.rawField(stored.data(), f))
                a.putString(f, table.rawField(stored.data(), f));
        throw;
    }
    if (unlockAfterEdit_) a.unlockRecord();
    finishEditing();
}

void TDbfDataSet::cancel()
{
    if (state_ == State::Browse) return;
    xbase::WorkArea& a = area();
    const State was = state_;
    const std::optional<Position> before = beforeAppend_;
    finishEditing();
    // Screens cancel in their error handling, right after a write failed (and was told), so
    // cancelling must not fail in turn, and each of its steps is tried. A new record that was
    // never written is only dropped; a failed write leaves the area on the record as stored.
    const auto quietly = [](const auto& step) {
        try {
            step();
        } catch (const xbase::Error&) {
        }
    };
    if (was == State::Append && !a.eof()) quietly([&] { a.deleteRecord(); });
    if (unlockAfterEdit_) quietly([&] { a.unlockRecord(); });
    if (before) quietly([&] { a.restorePosition(*before); });
}

SeenRecord TDbfDataSet::seen() const
{
    if (!isOpen() || state_ == State::Append) return {};
    xbase::WorkArea& a = area();
    if (a.eof()) return {};
    return {a.recNo(), std::string(a.recordData(), a.table().recordLength())};
}

namespace {

// A field as the user reads it, to tell who changed it: a number, a date or a logical written in
// another layout ("4.5  " by another program, " 4.50" by this one) is the same value. The bytes
// stay with it, to be written back as they are.
struct ValorCampo {
    std::string raw;
    char type = 'C';
    bool operator==(const ValorCampo& o) const
    {
        if (raw == o.raw) return true;
        namespace codec = xbase::codec;
        switch (type) {
        case 'N':
        case 'F': return codec::decodeNumber(raw) == codec::decodeNumber(o.raw);
        case 'D': return codec::decodeDate(raw) == codec::decodeDate(o.raw);
        case 'L': return codec::decodeLogical(raw) == codec::decodeLogical(o.raw);
        default: return false;
        }
    }
};

ValorCampo fieldValue(const xbase::DbfTable& table, const char* buf, int f)
{
    return {std::string(table.rawField(buf, f)), table.field(f).type};
}

// Whether field f holds the same value in both records: the bytes first, the value only where
// they differ.
bool sameValue(const xbase::DbfTable& table, const char* a, const char* b, int f)
{
    return table.rawField(a, f) == table.rawField(b, f) || fieldValue(table, a, f) == fieldValue(table, b, f);
}

} // namespace

TDbfDataSet::OthersChange TDbfDataSet::othersChange(const SeenRecord& seen, const QStringList& identity)
{
    OthersChange out;
    if (state_ != State::Edit || seen.bytes.empty()) return out;
    xbase::WorkArea& a = area();
    xbase::DbfTable& table = a.table();
    if (a.recNo() != seen.recno || seen.bytes.size() != table.recordLength())
        throw xbase::Error("El registro que se graba en " + fileName() + " no es el que se mostró");
    const char* now = a.recordData();
    // Nobody wrote it meanwhile: the usual case, told without looking at a field.
    if (std::memcmp(now, seen.bytes.data(), seen.bytes.size()) == 0) return out;
    if (xbase::DbfTable::isDeleted(now) && !xbase::DbfTable::isDeleted(seen.bytes.data())) {
        out.deleted = true;
        return out;
    }
    // A record deleted and its place taken by another one (adding takes a deleted record's
    // place) is not the record the user was shown, however many fields it shares with it.
    const auto another = [&](int f) {
        if (sameValue(table, seen.bytes.data(), now, f)) return false;
        out.deleted = out.replaced = true;
        return true;
    };
    if (identity.isEmpty()) {
        for (int f = 0; f < table.fieldCount(); ++f)
            if (another(f)) return out;
    }
    for (const QString& name : identity)
        if (another(fieldIndex(name))) return out;
    std::vector<ValorCampo> was, stored, mine;
    for (auto* list : {&was, &stored, &mine}) list->reserve(size_t(table.fieldCount()));
    for (int f = 0; f < table.fieldCount(); ++f) {
        was.push_back(fieldValue(table, seen.bytes.data(), f));
        stored.push_back(fieldValue(table, now, f));
        // A memo's text put in this edit is a change of its own, whatever its block says.
        if (table.field(f).type == 'M' && editMemos_.count(f)) mine.push_back({std::string(1, '\0') + editMemos_[f], 'M'});
        else if (table.field(f).type == 'M') mine.push_back(stored.back());
        else mine.push_back(fieldValue(table, editBuffer_.data(), f));
    }
    const Meanwhile m = mergeMeanwhile(was, stored, mine);
    for (size_t f : m.kept) {
        const QString name = QString::fromStdString(table.field(int(f)).name);
        // A memo this edit did not put keeps the stored block as it is.
        if (table.field(int(f)).type != 'M') putRaw(name, mine[f].raw);
        out.kept << name;
    }
    for (size_t f : m.clashes) out.clashes << QString::fromStdString(table.field(int(f)).name);
    return out;
}

void TDbfDataSet::keepStored(const QStringList& fields)
{
    xbase::WorkArea& a = area();
    for (const QString& name : fields) {
        requireEditing(name);
        const int f = fieldIndex(name);
        if (a.fields()[size_t(f)].type == 'M') editMemos_.erase(f);
        else putRaw(name, std::string(a.table().rawField(a.recordData(), f)));
    }
}

bool TDbfDataSet::lockAndMark(bool deleted)
{
    xbase::WorkArea& a = area();
    if (a.eof()) return false;
    const bool held = a.recordLocked();
    if (!held && !a.lockRecord()) return false;
    markDeleted(deleted, !held);
    return true;
}

void TDbfDataSet::markDeleted(bool deleted, bool unlock)
{
    xbase::WorkArea& a = area();
    try {
        if (deleted) a.deleteRecord();
        else a.recall();
    } catch (...) {
        // The work area dropped the flag it could not write: the record stays as stored.
        try {
            if (unlock) a.unlockRecord();
        } catch (const xbase::Error&) {
        }
        throw;
    }
    if (unlock) a.unlockRecord();
}

bool TDbfDataSet::deleteRecord()
{
    requireWritable("borrar registros");
    if (state_ == State::Append) {
        cancel();
        return true;
    }
    if (state_ == State::Edit) {
        // The pending changes die with the record; the lock taken for the edit is used.
        const bool unlock = unlockAfterEdit_;
        finishEditing();
        markDeleted(true, unlock);
        return true;
    }
    return lockAndMark(true);
}

bool TDbfDataSet::recall()
{
    requireWritable("recuperar registros");
    beforeMove();
    return lockAndMark(false);
}

bool TDbfDataSet::lockFile() { return area().lockFile(); }

void TDbfDataSet::unlock()
{
    beforeMove();
    area().unlockAll();
}

// ---------------------------------------------------------------------------------------
// Display

const TDbfDataSet::DisplayEntry* TDbfDataSet::findDisplay(const QString& name) const
{
    for (const auto& entry : displays_)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) return &entry;
    return nullptr;
}

void TDbfDataSet::setDisplay(const QString& fieldName, Display display)
{
    for (auto& entry : displays_)
        if (entry.name.compare(fieldName, Qt::CaseInsensitive) == 0) {
            entry.display = std::move(display);
            return;
        }
    displays_.push_back(DisplayEntry{fieldName, std::move(display), false});
}

void TDbfDataSet::addCalculated(const QString& name, Display display)
{
    setDisplay(name, std::move(display));
    for (auto& entry : displays_)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) entry.calculated = true;
}

bool TDbfDataSet::isCalculated(const QString& name) const
{
    const DisplayEntry* entry = findDisplay(name);
    return entry && entry->calculated;
}

QString TDbfDataSet::displayText(const QString& name) const
{
    if (const DisplayEntry* entry = findDisplay(name); entry && entry->display)
        // Hooks read through the accessors, which do not change the data set.
        return entry->display(const_cast<TDbfDataSet&>(*this));
    const int f = fieldIndex(name);
    const xbase::FieldDef& def = area().fields()[size_t(f)];
    switch (def.type) {
    case 'D': {
        const xbase::Date date = area().table().getDate(recordBuffer(), f);
        return date.empty() ? QString() : dateToText(date);
    }
    case 'L': return area().table().getLogical(recordBuffer(), f) ? QStringLiteral("S") : QStringLiteral("N");
    case 'N':
    case 'F': {
        // Figures on screen carry the decimal comma, as everything else the program shows.
        const std::string_view raw = area().table().rawField(recordBuffer(), f);
        return QString::fromLatin1(xbase::codec::trimLeft(xbase::codec::trimRight(raw))).replace(u'.', u',');
    }
    case 'M': {
        const std::string memo = valueOf(f).str;
        return fromOem(xbase::codec::trimRight(memo));
    }
    default: return fromOem(xbase::codec::trimRight(area().table().rawField(recordBuffer(), f)));
    }
}

bool TDbfDataSet::withRecord(uint32_t recno, const std::function<void()>& fn) const
{
    xbase::WorkArea& a = area();
    std::string buffer(a.table().recordLength(), ' ');
    if (recno == 0 || !a.table().readRecord(recno, buffer.data())) return false;
    Peek peek(*this);
    peek.at(buffer.data(), recno);
    fn();
    return true;
}

TDbfDataSet* openNew(TDbfDataSet* ds)
{
    try {
        ds->open();
    } catch (...) {
        delete ds;
        throw;
    }
    return ds;
}

} // namespace kit
