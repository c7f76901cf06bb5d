#include "xbase/workarea.h"
#include "xbase/fileio.h"

#include "xbase/cdx.h"
#include "xbase/error.h"
#include "xbase/fieldcodec.h"
#include "xbase/filename.h"
#include "xbase/firstfailure.h"
#include "xbase/ownfiles.h"
#include "xbase/readbatch.h"
#include "xbase/readring.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>

namespace xbase {

namespace {

// Records asked for ahead of a walk in key order: enough to cover the wait for memory.
constexpr int kReadAhead = 8;

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string baseAlias(const std::string& path)
{
    return upper(std::filesystem::path(path).stem().string());
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Tag names are stored upper case and cut to ten characters.
std::string storedTagName(std::string_view name) { return upper(name.substr(0, std::min<size_t>(name.size(), 10))); }

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Shared use, a walk in key order: the record `recno` the walk has reached, into `out`, from the
// records read together for the keys just ahead. They serve a batch of moves (readbatch.h), and
// none once this process wrote the table. False when the record is to be read alone.
//
// The records of the next keys, as far as the index pages at hand tell, are read at once: with
// the system's submission ring (readring.h) all of them in one system call, records lying
// close together in one piece each; without it only those lying close together (the lambs of
// one litter, the animals of one flock and season), one read for each group. As many are read
// as the last batches used: a walk that does much work per record ends its batch by the clock
// before it gets through a long read.
template <class Tag> bool takeWalked(DbfTable& table, Tag& tag, uint32_t recno, char* out)
{
    auto& b = tag.block;
    const unsigned length = table.recordLength();
    const uint64_t changes = io::localChanges(table.fd());
    auto copy = [&]() {
        const auto it = std::lower_bound(b.recnos.begin(), b.recnos.end(), recno);
        if (it == b.recnos.end() || *it != recno) return false;
        std::memcpy(out, b.data.data() + b.at[size_t(it - b.recnos.begin())], length);
        ++b.used;
        return true;
    };
    if (!b.recnos.empty() && b.lease.take(changes) && copy()) return true;
    if (!b.recnos.empty()) {
        // Used up: read more next time; cut short by the batch's end: as many as were used.
        b.want = std::clamp(b.used >= b.recnos.size() ? 2 * b.want : b.used + b.used / 2, Tag::Block::kLeast,
                            Tag::Block::kMost);
        b.recnos.clear();
        b.at.clear();
    }
    // Where the records of a walk lie far apart and there is no ring, looking for neighbours
    // at every record would cost more than it finds.
    if (b.quiet > 0) {
        --b.quiet;
        return false;
    }
    constexpr uint32_t kQuietAfterMiss = 16;
    constexpr size_t kGroupBytes = size_t(64) << 10;
    const bool ring = io::ringReads();
    // Bytes between two records read in one piece rather than two: with the ring a piece
    // costs about as much as copying a few kilobytes; without it, a record more in one read
    // saves a system call, worth a copy of a few kilobytes more.
    constexpr size_t kGapInPiece = 2048;
    constexpr size_t kBytesPerRecordSaved = 4096;
    const uint32_t most = uint32_t(std::min<size_t>({b.want, Tag::Block::kMost, std::max<size_t>(2, (size_t(1) << 20) / length)}));
    uint32_t wanted[Tag::Block::kMost];
    uint32_t n = 1;
    wanted[0] = recno;
    n += uint32_t(tag.cur().recnosAhead(!tag.spec.descending, wanted + 1, int(most) - 1));
    std::sort(wanted, wanted + n);
    n = uint32_t(std::unique(wanted, wanted + n) - wanted);
    // Pieces: runs of records read together.
    struct Run {
        uint32_t from, to;  // indexes in wanted, inclusive
    };
    Run runs[Tag::Block::kMost];
    uint32_t nRuns = 0;
    const uint32_t reach = uint32_t(std::max<size_t>(1, kGroupBytes / length));
    for (uint32_t i = 0; i < n;) {
        uint32_t j = i;
        if (ring) {
            while (j + 1 < n && size_t(wanted[j + 1] - wanted[j] - 1) * length <= kGapInPiece &&
                   wanted[j + 1] - wanted[i] < reach)
                ++j;
        } else {
            while (j + 1 < n && wanted[j + 1] - wanted[i] < reach) ++j;
            while (j > i && size_t(wanted[j] - wanted[i] + 1) * length > size_t(j - i + 1) * kBytesPerRecordSaved) --j;
            if (j == i) {
                i = j + 1;
                continue;
            }
        }
        runs[nRuns++] = {i, j};
        i = j + 1;
    }
    if (nRuns == 0 || (nRuns == 1 && runs[0].from == runs[0].to)) {
        if (!ring) b.quiet = kQuietAfterMiss;
        return false;
    }
    size_t bytes = 0;
    io::ReadPiece pieces[Tag::Block::kMost];
    for (uint32_t k = 0; k < nRuns; ++k) {
        pieces[k].length = (wanted[runs[k].to] - wanted[runs[k].from] + 1) * length;
        pieces[k].offset = uint64_t(table.headerLength()) + uint64_t(wanted[runs[k].from] - 1) * length;
        bytes += pieces[k].length;
    }
    // Grown, never shrunk: growing it again would fill it again.
    if (b.data.size() < bytes) b.data.resize(bytes);
    bytes = 0;
    for (uint32_t k = 0; k < nRuns; ++k) {
        pieces[k].buf = b.data.data() + bytes;
        bytes += pieces[k].length;
    }
    io::readPieces(table.fd(), pieces, nRuns);
    // The records wholly read, in record order, where they are in data.
    for (uint32_t k = 0; k < nRuns; ++k) {
        const size_t at = size_t(pieces[k].buf - b.data.data());
        for (uint32_t i = runs[k].from; i <= runs[k].to; ++i) {
            const size_t from = size_t(wanted[i] - wanted[runs[k].from]) * length;
            if (from + length > pieces[k].got) break;
            b.recnos.push_back(wanted[i]);
            b.at.push_back(at + from);
        }
    }
    b.used = 0;
    b.lease.start(changes);
    return copy();
}

// Shared use: the record count where a batch of moves may do with the one found last (the end
// of file a seek that finds nothing or a finished walk lands on, the end of a walk in record
// order). Appends, locks and record reads always ask the file.
uint32_t countInBatch(DbfTable& table)
{
    const int fd = table.fd();
    constexpr int kKnown = 256;
    if (!table.shared() || fd < 0 || fd >= kKnown) return table.recordCount();
    struct Known {
        readbatch::Lease lease;
        std::string path;
        uint32_t count = 0;
    };
    thread_local std::vector<Known> known(kKnown);
    Known& k = known[size_t(fd)];
    const uint64_t changes = io::localChanges(fd);
    if (k.path == table.path() && k.lease.take(changes)) return k.count;
    k.count = table.recordCount();
    k.path = table.path();
    k.lease.start(changes);
    return k.count;
}

} // namespace

// The record an expression sees: the area's structure over one record buffer.
class WorkArea::RecordContext final : public ExprContext {
public:
    RecordContext(const WorkArea& area, const std::string& buffer) : area_(area), buffer_(buffer)
    {
        const auto& defs = area.table_->fields();
        infos_.reserve(defs.size());
        for (const auto& f : defs) infos_.push_back(FieldInfo{f.name, f.type, f.width, f.decimals});
    }
    int fieldIndex(std::string_view name) const override { return area_.table_->fieldIndex(name); }
    const FieldInfo& fieldInfo(int index) const override { return infos_[size_t(index)]; }
    std::string_view rawField(int index) const override
    {
        return std::string_view(data() + area_.table_->fieldOffset(index), size_t(infos_[size_t(index)].width));
    }
    uint32_t recNo() const override { return recno; }
    bool deleted() const override { return raw ? raw[0] == '*' : !buffer_.empty() && buffer_[0] == '*'; }
    std::string_view alias() const override { return area_.alias_; }
    std::string memo(int index) const override { return area_.table_->getMemo(data(), index); }

    uint32_t recno = 0;
    // A record where it lies in a block read from the table, instead of the buffer.
    const char* raw = nullptr;

private:
    const char* data() const { return raw ? raw : buffer_.data(); }

    const WorkArea& area_;
    const std::string& buffer_;
    std::vector<FieldInfo> infos_;
};

struct WorkArea::Tag {
    IndexFile* file = nullptr;
    int number = 0; // tag number inside its index file
    TagSpec spec;
    std::string storedName;
    std::optional<Expression> key;
    std::optional<Expression> condition;
    KeyType type = KeyType::Character;
    int length = 0;
    std::unique_ptr<CdxFile::Cursor> cursor;
    // Shared use: records of a walk in this tag's order read ahead together (takeWalked).
    struct Block {
        static constexpr uint32_t kLeast = 16, kMost = 256;
        std::vector<uint32_t> recnos;  // in record order
        std::vector<size_t> at;        // where each is in data
        std::vector<char> data;
        readbatch::Lease lease;
        uint32_t want = 64;  // records to read at once
        uint32_t used = 0;   // of those read last
        uint32_t quiet = 0;  // records to read alone before looking for groups again
    } block;

    CdxFile::Cursor& cur();
    // Logical moves: a descending tag walks the stored order backwards.
    bool first() { return spec.descending ? cur().last() : cur().first(); }
    bool last() { return spec.descending ? cur().first() : cur().last(); }
    bool next() { return spec.descending ? cur().prev() : cur().next(); }
    bool prev() { return spec.descending ? cur().next() : cur().prev(); }
};

struct WorkArea::IndexFile {
    std::string path;
    std::unique_ptr<CdxFile> cdx;
    std::vector<std::unique_ptr<Tag>> tags;
};

CdxFile::Cursor& WorkArea::Tag::cur()
{
    if (!cursor) cursor = std::make_unique<CdxFile::Cursor>(file->cdx->cursor(number, false));
    return *cursor;
}

// ---------------------------------------------------------------------------------------
// Opening and closing

WorkArea::WorkArea(std::unique_ptr<DbfTable> table, const AreaOptions& options)
    : table_(std::move(table)), options_(options)
{
    alias_ = options.alias.empty() ? baseAlias(table_->path()) : upper(options.alias);
    record_ = table_->blankRecord();
    original_ = record_;
    current_ = std::make_unique<RecordContext>(*this, record_);
    before_ = std::make_unique<RecordContext>(*this, original_);
}

std::unique_ptr<WorkArea> WorkArea::open(const std::string& path, const AreaOptions& options)
{
    auto table = DbfTable::open(resolvePath(path), OpenMode{options.shared, options.readOnly});
    std::unique_ptr<WorkArea> area(new WorkArea(std::move(table), options));
    area->updateWriteBehind();
    area->goTop();
    return area;
}

void WorkArea::create(const std::string& path, const std::vector<FieldDef>& fields)
{
    DbfTable::create(path, fields);
}

WorkArea::~WorkArea()
{
    if (!table_) return;
    if ((dirty_ && !eof_) || table_->hasUnwrittenChanges()) reportUnfinishedClose(table_->path());
    try {
        commit();
    } catch (...) {
        // Reported above as the caller's mistake.
    }
    try {
        finish();
    } catch (...) {
    }
}

void WorkArea::close()
{
    if (!table_) return;
    FirstFailure failure;
    failure.run([this] { commit(); });
    failure.run([this] { finish(); });
    failure.rethrow();
}

// Closes the index files and the table, every failed write kept for the caller: the first one
// is thrown once everything is let go.
void WorkArea::finish()
{
    FirstFailure failure;
    table_->unlockAll();
    const std::string tablePath = table_->path();
    std::vector<std::string> indexPaths;
    for (const auto& file : indexes_) indexPaths.push_back(file->path);
    tags_.clear();
    for (auto& file : indexes_) failure.run([&file] { file->cdx->close(); });
    indexes_.clear();
    failure.run([this] { table_->close(); });
    table_.reset();
    if (wrote_) {
        // The start-up check takes an index file older than its table for a stale one. Our
        // indexes were kept up to date with every write (an update cut short leaves its file
        // marked, which the check sees whatever the dates), but a write that changed no key, or
        // records and a header written at close, leave the table newer: bring the index level.
        std::error_code ec;
        const auto tableTime = std::filesystem::last_write_time(tablePath, ec);
        if (!ec) {
            for (const auto& path : indexPaths) {
                const auto indexTime = std::filesystem::last_write_time(path, ec);
                if (!ec && indexTime < tableTime) std::filesystem::last_write_time(path, tableTime, ec);
            }
        }
    }
    failure.rethrow();
}

// Alone on the table and with no index open, appends are written in batches: a program stopped
// half-way leaves a sound table without its last few records, as if it had stopped a little
// earlier. An index is written at once, so its keys would run ahead of records still held
// back; with one open every append goes to the table first.
void WorkArea::updateWriteBehind()
{
    if (options_.shared || options_.readOnly) return;
    table_->setWriteBehind(indexes_.empty() ? 256 : 0);
}

const std::string& WorkArea::path() const { return table_->path(); }
const std::vector<FieldDef>& WorkArea::fields() const { return table_->fields(); }
int WorkArea::fieldIndex(std::string_view name) const { return table_->fieldIndex(name); }

int WorkArea::fieldIndexOrThrow(std::string_view name) const
{
    int i = table_->fieldIndex(name);
    if (i < 0) throw Error("El campo " + std::string(name) + " no existe en " + fileName(path()));
    return i;
}

// ---------------------------------------------------------------------------------------
// Index files

void WorkArea::openIndex(const std::string& path)
{
    commit();
    auto file = std::make_unique<IndexFile>();
    file->path = resolvePath(path);
    file->cdx = CdxFile::open(file->path, IndexOpenMode{options_.shared, options_.readOnly});
    const auto& defs = file->cdx->tags();
    for (size_t i = 0; i < defs.size(); ++i) {
        auto tag = std::make_unique<Tag>();
        tag->file = file.get();
        tag->number = int(i);
        tag->spec = TagSpec{defs[i].name, defs[i].keyExpr, defs[i].forExpr, defs[i].descending, defs[i].unique};
        tag->storedName = storedTagName(defs[i].name);
        tag->key = compile(defs[i].keyExpr);
        if (!defs[i].forExpr.empty()) tag->condition = compile(defs[i].forExpr);
        // The file does not say the key's type: the expression does.
        switch (tag->key->type()) {
        case ValueType::Numeric: tag->type = KeyType::Numeric; break;
        case ValueType::Date: tag->type = KeyType::Date; break;
        case ValueType::Logical: tag->type = KeyType::Logical; break;
        default: tag->type = KeyType::Character;
        }
        file->cdx->setKeyType(int(i), tag->type);
        tag->length = defs[i].keyLength;
        file->tags.push_back(std::move(tag));
    }
    addIndexFile(std::move(file));
}

void WorkArea::addIndexFile(std::unique_ptr<IndexFile> file)
{
    bool firstIndex = tags_.empty();
    for (auto& t : file->tags) tags_.push_back(t.get());
    indexes_.push_back(std::move(file));
    updateWriteBehind();
    if (firstIndex && !tags_.empty() && order_ < 0) order_ = 0;
    goTop();
}

namespace {
std::mutex ownFilesMutex;
std::set<std::string>& ownFiles()
{
    static std::set<std::string> files;
    return files;
}
} // namespace

void ownIndexFile(const std::string& path)
{
    std::lock_guard lock(ownFilesMutex);
    ownFiles().insert(path);
}

void forgetOwnIndexFile(const std::string& path)
{
    std::lock_guard lock(ownFilesMutex);
    ownFiles().erase(path);
}

bool isOwnIndexFile(const std::string& path)
{
    std::lock_guard lock(ownFilesMutex);
    return ownFiles().count(path) > 0;
}

bool WorkArea::createIndex(const std::string& path, const std::vector<TagSpec>& specs,
                           const std::function<bool(const TagSpec&)>& beforeTag)
{
    commit();
    // The file this area has open is the one replaced: its own handle would refuse the new file
    // as if another user held it. Should the new file be refused all the same (another user
    // has it open), the area keeps the old one, so that its writes still reach it.
    std::string reopen, reorder;
    for (const auto& open : indexes_)
        if (open->path == path || open->path == resolvePath(path)) {
            reopen = open->path;
            if (const Tag* tag = currentTag(); tag && tag->file == open.get()) reorder = tag->spec.name;
        }
    if (!reopen.empty()) closeIndex(reopen);
    auto file = std::make_unique<IndexFile>();
    file->path = path;
    try {
        file->cdx = CdxFile::create(path, IndexOpenMode{options_.shared && !isOwnIndexFile(path), false});
    } catch (const Error&) {
        if (!reopen.empty()) {
            openIndex(reopen);
            if (!reorder.empty()) setOrder(reorder);
        }
        throw;
    }
    // The records go to the table before their keys go to this index.
    table_->flush();
    std::vector<Tag*> building;
    for (const auto& spec : specs) {
        auto tag = std::make_unique<Tag>();
        tag->file = file.get();
        tag->spec = spec;
        tag->storedName = storedTagName(spec.name);
        tag->key = compile(spec.key);
        if (!spec.forCondition.empty()) tag->condition = compile(spec.forCondition);
        switch (tag->key->type()) {
        case ValueType::Numeric: tag->type = KeyType::Numeric; tag->length = 8; break;
        case ValueType::Date: tag->type = KeyType::Date; tag->length = 8; break;
        case ValueType::Logical: tag->type = KeyType::Logical; tag->length = 1; break;
        default:
            tag->type = KeyType::Character;
            tag->length = tag->key->length();
            if (tag->length <= 0 || tag->length > 240)
                throw ExpressionError("La clave " + spec.key + " del índice " + fileName(path) +
                                      " no tiene una longitud válida");
        }
        building.push_back(tag.get());
        file->tags.push_back(std::move(tag));
    }
    bool cancelled = false;
    buildTags(*file, building, beforeTag, cancelled);
    addIndexFile(std::move(file));
    return !cancelled;
}

void WorkArea::buildTags(IndexFile& file, std::vector<Tag*> tags, const std::function<bool(const TagSpec&)>& beforeTag,
                         bool& cancelled)
{
    // Without a caller to tell between tags, the keys of every tag come from one read of the
    // table; told, each tag reads the table when its turn comes, so that the caller's word
    // (a progress window, a stop) comes between the tags' work.
    std::vector<KeyList> collected;
    if (!beforeTag && tags.size() > 1) collected = collectKeys(tags);
    for (size_t i = 0; i < tags.size(); ++i) {
        Tag* tag = tags[i];
        if (beforeTag && !beforeTag(tag->spec)) {
            cancelled = true;
            return;
        }
        KeyList entries = collected.empty() ? collectKeys(*tag) : std::move(collected[i]);
        TagDef def;
        def.name = tag->spec.name;
        def.keyExpr = tag->spec.key;
        def.forExpr = tag->spec.forCondition;
        def.type = tag->type;
        def.keyLength = tag->length;
        def.descending = tag->spec.descending;
        def.unique = tag->spec.unique;
        if (tag->number >= 0 && tag->number < int(file.cdx->tags().size()) &&
            storedTagName(file.cdx->tags()[size_t(tag->number)].name) == tag->storedName && tag->cursor) {
            tag->cursor.reset();
            file.cdx->rebuildTag(tag->number, std::move(entries));
        } else {
            tag->number = file.cdx->addTag(def, std::move(entries));
        }
    }
}

KeyList WorkArea::collectKeys(Tag& tag) { return std::move(collectKeys(std::vector<Tag*>{&tag}).front()); }

// Every record's key of each tag (deleted records keep theirs), from one read of the table in
// big sequential runs.
std::vector<KeyList> WorkArea::collectKeys(const std::vector<Tag*>& tags)
{
    const uint32_t count = table_->recordCount();
    std::vector<KeyList> lists;
    for (Tag* tag : tags) {
        lists.emplace_back(tag->length, tag->type == KeyType::Character ? ' ' : '\0');
        lists.back().reserve(count);
    }
    const uint32_t run = 4096;
    const unsigned length = table_->recordLength();
    std::string block(size_t(run) * length, ' ');
    std::string buffer = table_->blankRecord();
    RecordContext context(*this, buffer);
    std::string key;
    // The keys are computed on the records where they lie in the block. (Read, not taken from
    // the mapping of an exclusive table: a first touch of each page of the mapping costs more
    // than the copy.)
    for (uint32_t first = 1; first <= count; first += run) {
        const uint32_t got = table_->readRecords(first, std::min(run, count - first + 1), block.data());
        for (uint32_t i = 0; i < got; ++i) {
            context.raw = block.data() + size_t(i) * length;
            context.recno = first + i;
            for (size_t t = 0; t < tags.size(); ++t) {
                bool included = true;
                keyOf(*tags[t], context, included, key);
                if (included) lists[t].add(key, first + i);
            }
        }
        if (got == 0) break;
    }
    return lists;
}

// Each tag reuses its own pages; but when the file's pages cannot be trusted (a page in two
// trees, a free list that leads into a tree, a tree left half updated) nothing in the file is
// reused: it is emptied and every tag built again.
void WorkArea::rebuildAll()
{
    for (auto& file : indexes_) {
        std::vector<Tag*> tags;
        for (auto& t : file->tags) {
            t->cursor.reset();
            tags.push_back(t.get());
        }
        bool sound;
        try {
            sound = file->cdx->checkFile().empty();
        } catch (const CorruptFile&) {
            sound = false;
        }
        if (sound) {
            std::vector<KeyList> lists = collectKeys(tags);
            for (size_t i = 0; i < tags.size(); ++i) file->cdx->rebuildTag(tags[i]->number, std::move(lists[i]));
            continue;
        }
        std::vector<TagDef> defs;
        for (Tag* tag : tags) {
            defs.push_back(file->cdx->tags()[size_t(tag->number)]);
            defs.back().type = tag->type;
        }
        CdxFile::UpdateBatch batch(*file->cdx);
        file->cdx->reset();
        std::vector<KeyList> lists = collectKeys(tags);
        for (size_t i = 0; i < tags.size(); ++i) tags[i]->number = file->cdx->addTag(defs[i], std::move(lists[i]));
    }
}

std::vector<std::string> WorkArea::verifyIndexes()
{
    commit();
    std::vector<std::string> faults;
    for (auto& file : indexes_) {
        // The whole file, not only each tag: a page in two trees, or on the free list and in
        // a tree, is destroyed by the next update even while every tag reads well.
        const std::vector<std::string> fileFaults = file->cdx->checkFile();
        for (const auto& f : fileFaults) faults.push_back(fileName(file->path) + ": " + f);
        if (!fileFaults.empty()) continue;
        for (auto& tagPtr : file->tags) {
            Tag& tag = *tagPtr;
            const std::string where = fileName(file->path) + " " + tag.storedName + ": ";
            KeyList expected = collectKeys(tag);
            std::vector<uint32_t> order(expected.size());
            for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
            std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                int c = expected.key(a).compare(expected.key(b));
                return c != 0 ? c < 0 : expected.recno(a) < expected.recno(b);
            });
            // A unique tag keeps only the lowest record of each value.
            if (tag.spec.unique)
                order.erase(std::unique(order.begin(), order.end(),
                                        [&](uint32_t a, uint32_t b) { return expected.key(a) == expected.key(b); }),
                            order.end());
            // Every record has its keys, deleted ones too, as every xBase program expects.
            auto cursor = file->cdx->cursor(tag.number, false);
            size_t i = 0, position = 0;
            bool reported = false;
            for (bool ok = cursor.first(); ok && !cursor.eof(); ok = cursor.next(), ++i, ++position) {
                auto matches = [&] {
                    return i < order.size() && cursor.recno() == expected.recno(order[i]) && cursor.key() == expected.key(order[i]);
                };
                if (i >= order.size()) {
                    faults.push_back(where + "sobra la clave del registro " + std::to_string(cursor.recno()));
                    reported = true;
                    break;
                }
                if (!matches()) {
                    faults.push_back(where + "en la posición " + std::to_string(position + 1) + " está el registro " +
                                     std::to_string(cursor.recno()) + " y debería estar el " +
                                     std::to_string(expected.recno(order[i])));
                    reported = true;
                    break;
                }
            }
            if (!reported && i < order.size()) faults.push_back(where + "faltan " + std::to_string(order.size() - i) + " claves");
        }
    }
    return faults;
}

void WorkArea::reindex()
{
    commit();
    ensureWritable("reindexar");
    // Shared: a record another user appends or edits while the keys are read would lose its
    // key, or keep a stale one, when the tags are written. Nobody may hold any of it meanwhile.
    const bool lockHere = options_.shared && !table_->fileLocked();
    if (lockHere && !table_->lockFile())
        throw FileInUse("No se puede reindexar " + fileName(path()) + ": está bloqueado por otro usuario");
    try {
        rebuildAll();
    } catch (...) {
        if (lockHere) table_->unlockFile();
        throw;
    }
    if (lockHere) table_->unlockFile();
    goTop();
}

void WorkArea::closeIndexes()
{
    commit();
    tags_.clear();
    indexes_.clear();
    updateWriteBehind();
    order_ = -1;
    clearScope();
}

bool WorkArea::closeIndex(const std::string& path)
{
    auto same = [&](const std::unique_ptr<IndexFile>& f) { return f->path == path || f->path == resolvePath(path); };
    auto it = std::find_if(indexes_.begin(), indexes_.end(), same);
    if (it == indexes_.end()) return false;
    commit();
    const Tag* controlling = currentTag();
    const bool losesOrder = controlling && controlling->file == it->get();
    std::vector<Tag*> kept;
    for (Tag* t : tags_)
        if (t->file != it->get()) kept.push_back(t);
    tags_ = std::move(kept);
    indexes_.erase(it);
    order_ = -1;
    if (!losesOrder && controlling)
        for (size_t i = 0; i < tags_.size(); ++i)
            if (tags_[i] == controlling) order_ = int(i);
    if (losesOrder) clearScope();
    return true;
}

std::vector<std::string> WorkArea::tagNames() const
{
    std::vector<std::string> names;
    for (const Tag* t : tags_) names.push_back(t->spec.name);
    return names;
}

std::vector<TagSpec> WorkArea::tagSpecs() const
{
    std::vector<TagSpec> specs;
    for (const Tag* t : tags_) specs.push_back(t->spec);
    return specs;
}

bool WorkArea::setOrder(std::string_view tagName)
{
    if (tagName.empty()) return setOrder(0);
    std::string wanted = storedTagName(tagName);
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i]->storedName == wanted) return setOrder(int(i) + 1);
    return false;
}

bool WorkArea::setOrder(int number)
{
    if (number < 0 || number > int(tags_.size())) return false;
    commit();
    order_ = number - 1;
    scopeTop_.reset();
    scopeBottom_.reset();
    return true;
}

std::string WorkArea::orderName() const { return order_ >= 0 ? tags_[size_t(order_)]->spec.name : std::string(); }

std::string WorkArea::orderKey() const { return order_ >= 0 ? tags_[size_t(order_)]->spec.key : std::string(); }

WorkArea::Tag* WorkArea::currentTag() const { return order_ >= 0 ? tags_[size_t(order_)] : nullptr; }

void WorkArea::keyOf(const Tag& tag, RecordContext& record, bool& included, std::string& key)
{
    included = !tag.condition || tag.condition->evalBool(record);
    switch (tag.type) {
    case KeyType::Character:
        tag.key->evalKey(record, key);
        key.resize(size_t(tag.length), ' ');
        return;
    case KeyType::Numeric: key = encodeNumericKey(tag.key->evalNumber(record)); return;
    case KeyType::Date: key = encodeDateKey(Date::fromJulian(int32_t(tag.key->evalNumber(record)))); return;
    case KeyType::Logical: key = encodeLogicalKey(tag.key->evalBool(record)); return;
    }
}

std::string WorkArea::keyOf(const Tag& tag, RecordContext& record, bool& included)
{
    std::string key;
    keyOf(tag, record, included, key);
    return key;
}

std::string WorkArea::keyForSeek(const Tag& tag, const Value& value) const
{
    switch (tag.type) {
    case KeyType::Character: {
        std::string key = value.type == ValueType::Date ? value.date.dtos() : value.str;
        if (key.size() > size_t(tag.length)) key.resize(size_t(tag.length));
        return key;
    }
    case KeyType::Numeric: return encodeNumericKey(value.num);
    case KeyType::Date: return value.type == ValueType::Date ? encodeDateKey(value.date) : encodeNumericKey(value.num);
    case KeyType::Logical: return encodeLogicalKey(value.log);
    }
    return {};
}

std::string WorkArea::currentKey()
{
    Tag* tag = currentTag();
    if (!tag || eof_) return {};
    fetch();
    current_->recno = recno_;
    bool included = true;
    return keyOf(*tag, *current_, included);
}

void WorkArea::forEachKey(const std::function<bool(uint32_t)>& visit)
{
    forEachKeyText([&](uint32_t recno, std::string_view) { return visit(recno); });
}

void WorkArea::forEachKeyText(const std::function<bool(uint32_t, std::string_view)>& visit)
{
    commit();
    Tag* tag = currentTag();
    if (!tag) {
        const uint32_t count = recCount();
        for (uint32_t r = 1; r <= count; ++r)
            if (!visit(r, {})) return;
        return;
    }
    // A cursor of its own, so that the area's cursor stays where the area is.
    CdxFile::Cursor cursor = tag->file->cdx->cursor(tag->number, tag->spec.descending);
    const bool descending = tag->spec.descending;
    // One index lock per run of keys rather than per key; other programs may write between runs.
    constexpr int kKeysPerLock = 4096;
    std::optional<CdxFile::ReadBatch> batch;
    batch.emplace(*tag->file->cdx);
    int run = 0;
    if (scopeTop_ && !descending) cursor.seek(scopeTopKey_);
    else cursor.first();
    for (; !cursor.eof(); cursor.next()) {
        if (++run == kKeysPerLock) {
            run = 0;
            batch.reset();
            batch.emplace(*tag->file->cdx);
        }
        std::string_view key = cursor.key();
        if (!inScope(key)) {
            const bool beyond =
                descending ? (scopeTop_ && key.substr(0, std::min(key.size(), scopeTopKey_.size())) < scopeTopKey_)
                           : (scopeBottom_ && key.substr(0, std::min(key.size(), scopeBottomKey_.size())) > scopeBottomKey_);
            if (beyond) return;
            continue;
        }
        if (!visit(cursor.recno(), key)) return;
    }
}

// ---------------------------------------------------------------------------------------
// Navigation

uint32_t WorkArea::recCount() { return table_->recordCount(); }

bool WorkArea::loadRecord(uint32_t recno)
{
    if (recno == 0) return false;
    if (!options_.shared) {
        const int known = table_->knownDeleted(recno);
        if (known >= 0) {
            unreadFlag_ = known ? '*' : ' ';
            unread_ = true;
        } else if (const char* rec = table_->mappedRecord(recno)) {
            unreadFlag_ = rec[0];
            unread_ = true;
        } else {
            unread_ = false;
            if (!table_->readRecord(recno, record_.data())) return false;
            original_ = record_;
        }
    } else {
        unread_ = false;
        if (!table_->readRecord(recno, record_.data())) return false;
        original_ = record_;
    }
    recno_ = recno;
    current_->recno = before_->recno = recno;
    dirty_ = isNew_ = false;
    return true;
}

void WorkArea::fetchNow() const
{
    unread_ = false;
    if (!table_->readRecord(recno_, record_.data())) record_ = table_->blankRecord();
    original_ = record_;
}

void WorkArea::clearRecord()
{
    unread_ = false;
    table_->blankRecord(record_.data());
    original_ = record_;
    recno_ = countInBatch(*table_) + 1;
    current_->recno = before_->recno = recno_;
    dirty_ = isNew_ = false;
}

bool WorkArea::visible()
{
    if (unread_ && options_.shared) fetch();
    if (!showDeleted_ && deletedFlag()) return false;
    if (filterExpr_ || filterFn_) fetch();
    if (filterExpr_ && !filterExpr_->evalBool(*current_)) return false;
    if (filterFn_ && !filterFn_(*this)) return false;
    return true;
}

bool WorkArea::inScope(std::string_view key) const
{
    if (scopeTop_ && key.substr(0, std::min(key.size(), scopeTopKey_.size())) < scopeTopKey_) return false;
    if (scopeBottom_ && key.substr(0, std::min(key.size(), scopeBottomKey_.size())) > scopeBottomKey_) return false;
    return true;
}

// From the tag cursor's position, move forward to the first visible record in scope.
void WorkArea::settleForward()
{
    Tag* tag = currentTag();
    eof_ = false;
    while (true) {
        if (tag->cur().eof() || tag->cur().bof()) break;
        std::string_view key = tag->cur().key();
        if (!inScope(key)) {
            bool beyond = tag->spec.descending
                              ? (scopeTop_ && key.substr(0, std::min(key.size(), scopeTopKey_.size())) < scopeTopKey_)
                              : (scopeBottom_ &&
                                 key.substr(0, std::min(key.size(), scopeBottomKey_.size())) > scopeBottomKey_);
            if (beyond) break;
            if (!tag->next()) break;
            continue;
        }
        // Records of a walk in key order lie anywhere in the table: ask for one a few keys
        // on now, so that it is in the processor's cache by the time the walk reaches it.
        // A walk in key order that moves to many records without reading them (counting,
        // checking keys) has their deleted flags read in one pass over the file: one sixteenth
        // of the table visited at random costs about what that pass does. Then it asks for no
        // record ahead either.
        if (!options_.shared && unread_ && recno_ &&
            ++passedUnread_ > std::max<uint32_t>(4096, table_->recordCount() / 16) &&
            table_->knownDeleted(tag->cur().recno()) < 0) {
            table_->readDeletedFlags();
            passedUnread_ = 0;
        }
        if (!unread_ || table_->knownDeleted(recno_) < 0) table_->prefetch(tag->cur().recnoAhead(kReadAhead));
        const uint32_t r = tag->cur().recno();
        if (options_.shared && takeWalked(*table_, *tag, r, record_.data())) {
            unread_ = false;
            original_ = record_;
            recno_ = r;
            current_->recno = before_->recno = r;
            dirty_ = isNew_ = false;
            if (visible()) return;
        } else if (loadRecord(r) && visible()) {
            return;
        }
        if (!tag->next()) break;
    }
    eof_ = true;
    clearRecord();
}

// From the tag cursor's position, move backward to the first visible record in scope.
void WorkArea::settleBackward()
{
    Tag* tag = currentTag();
    bof_ = false;
    while (true) {
        if (tag->cur().eof() || tag->cur().bof()) break;
        std::string_view key = tag->cur().key();
        if (!inScope(key)) {
            bool before = tag->spec.descending
                              ? (scopeBottom_ &&
                                 key.substr(0, std::min(key.size(), scopeBottomKey_.size())) > scopeBottomKey_)
                              : (scopeTop_ && key.substr(0, std::min(key.size(), scopeTopKey_.size())) < scopeTopKey_);
            if (before) break;
            if (!tag->prev()) break;
            continue;
        }
        if (loadRecord(tag->cur().recno()) && visible()) return;
        if (!tag->prev()) break;
    }
    bof_ = true;
}

// Places the cursor on the last key that starts with `prefix` (or the last key below it).
void WorkArea::seekPast(Tag& tag, const std::string& prefix)
{
    std::string past = prefix;
    past.resize(size_t(tag.length), char(0xFF));
    tag.cur().seekExact(past, 0xFFFFFFFFu);
    if (tag.cur().eof()) tag.cur().last();
    else tag.cur().prev();
}

void WorkArea::goTop()
{
    commit();
    bof_ = false;
    found_ = false;
    Tag* tag = currentTag();
    if (!tag) {
        const uint32_t count = recCount();
        for (uint32_t r = 1; r <= count; ++r)
            if (loadRecord(r) && visible()) {
                eof_ = false;
                return;
            }
        eof_ = true;
        clearRecord();
        return;
    }
    if (scopeTop_ && !tag->spec.descending) {
        tag->cur().seek(scopeTopKey_);
    } else {
        tag->first();
    }
    settleForward();
    if (eof_) bof_ = true;
}

void WorkArea::goBottom()
{
    commit();
    found_ = false;
    Tag* tag = currentTag();
    eof_ = false;
    if (!tag) {
        for (uint32_t r = recCount(); r >= 1; --r)
            if (loadRecord(r) && visible()) {
                bof_ = false;
                return;
            }
        eof_ = bof_ = true;
        clearRecord();
        return;
    }
    if (scopeBottom_ && !tag->spec.descending) {
        // Past every key that starts with the bottom bound, then one back.
        seekPast(*tag, scopeBottomKey_);
    } else {
        tag->last();
    }
    settleBackward();
    if (bof_) {
        eof_ = true;
        clearRecord();
    }
}

bool WorkArea::placeCursor(Tag& tag)
{
    bool on = true;
    if (keyMoved_ || tag.cur().eof() || tag.cur().bof() || tag.cur().recno() != recno_)
        on = tag.cur().seekExact(currentKey(), recno_);
    keyMoved_ = false;
    return on;
}

void WorkArea::skip(long count)
{
    commit();
    found_ = false;
    if (count == 0) {
        if (!eof_) loadRecord(recno_);
        return;
    }
    Tag* tag = currentTag();
    if (count < 0 && eof_) {
        goBottom();
        ++count;
        if (eof_) {
            bof_ = true;
            return;
        }
    }
    while (count > 0 && !eof_) {
        --count;
        bof_ = false;
        if (!tag) {
            const uint32_t total = countInBatch(*table_);
            uint32_t r = recno_ + 1;
            while (r <= total && !(loadRecord(r) && visible())) ++r;
            if (r > total) {
                eof_ = true;
                clearRecord();
            }
            continue;
        }
        // The cursor follows changes in the file itself; it only needs placing again when
        // this area moved without it (goTo, or a record written here). A record outside a FOR
        // tag leaves the cursor on the next key in stored order, which is already the next
        // record of an ascending walk.
        const bool on = placeCursor(*tag);
        if ((on || tag->spec.descending) && !tag->next()) {
            eof_ = true;
            clearRecord();
            break;
        }
        settleForward();
    }
    while (count < 0 && !bof_) {
        ++count;
        if (!tag) {
            uint32_t r = recno_;
            uint32_t start = recno_;
            bool moved = false;
            while (r > 1) {
                --r;
                if (loadRecord(r) && visible()) {
                    moved = true;
                    break;
                }
            }
            if (!moved) {
                bof_ = true;
                loadRecord(start);
            }
            continue;
        }
        uint32_t start = recno_;
        const bool on = placeCursor(*tag);
        if ((on || !tag->spec.descending) && !tag->prev()) {
            bof_ = true;
            goTo(start);
            bof_ = true;
            break;
        }
        settleBackward();
        if (bof_) {
            goTo(start);
            bof_ = true;
        }
    }
}

bool WorkArea::goTo(uint32_t recno)
{
    commit();
    bof_ = found_ = false;
    if (recno >= 1 && loadRecord(recno)) {
        eof_ = false;
        return true;
    }
    eof_ = true;
    clearRecord();
    return false;
}

bool WorkArea::seek(const Value& value, bool soft, bool last)
{
    commit();
    Tag* tag = currentTag();
    if (!tag) throw Error("No hay un índice activo en " + fileName(path()) + " para buscar");
    bof_ = false;
    std::string key = keyForSeek(*tag, value);
    bool partial = tag->type == KeyType::Character && key.size() < size_t(tag->length);
    auto matches = [&](std::string_view k) { return partial ? startsWith(k, key) : k == key; };
    // A descending tag shows equal keys highest record first, which is the stored last.
    bool fromEnd = last != tag->spec.descending;
    if (fromEnd) {
        seekPast(*tag, key);
    } else {
        tag->cur().seek(key);
    }
    bool positioned = !tag->cur().eof() && !tag->cur().bof();
    found_ = false;
    eof_ = false;
    if (positioned) {
        // Walk the matching keys for a visible record.
        while (!tag->cur().eof() && !tag->cur().bof() && matches(tag->cur().key())) {
            if (inScope(tag->cur().key()) && loadRecord(tag->cur().recno()) && visible()) {
                found_ = true;
                return true;
            }
            if (!(fromEnd ? tag->cur().prev() : tag->cur().next())) break;
        }
    }
    if (soft && !tag->spec.descending) {
        // Every matching key was hidden: stay on the first visible record above them.
        tag->cur().seek(key);
        settleForward();
        return false;
    }
    eof_ = true;
    clearRecord();
    return false;
}

void WorkArea::setScope(std::optional<Value> top, std::optional<Value> bottom)
{
    scopeTop_ = std::move(top);
    scopeBottom_ = std::move(bottom);
    Tag* tag = currentTag();
    if (!tag) {
        scopeTop_.reset();
        scopeBottom_.reset();
        return;
    }
    scopeTopKey_ = scopeTop_ ? keyForSeek(*tag, *scopeTop_) : std::string();
    scopeBottomKey_ = scopeBottom_ ? keyForSeek(*tag, *scopeBottom_) : std::string();
}

void WorkArea::setFilter(std::string_view expression)
{
    filterFn_ = nullptr;
    filterExpr_ = compile(expression);
}

void WorkArea::setFilter(std::function<bool(WorkArea&)> predicate)
{
    filterExpr_.reset();
    filterFn_ = std::move(predicate);
}

void WorkArea::clearFilter()
{
    filterExpr_.reset();
    filterFn_ = nullptr;
}

WorkArea::SavedFilter WorkArea::takeFilter()
{
    SavedFilter saved{std::move(filterExpr_), std::move(filterFn_)};
    clearFilter();
    return saved;
}

void WorkArea::restoreFilter(SavedFilter filter)
{
    filterExpr_ = std::move(filter.expression);
    filterFn_ = std::move(filter.predicate);
}

WorkArea::Position WorkArea::savePosition() const
{
    return Position{order_, recno_, eof_, bof_, scopeTop_, scopeBottom_};
}

void WorkArea::restorePosition(const Position& p)
{
    commit();
    order_ = p.order < int(tags_.size()) ? p.order : -1;
    setScope(p.scopeTop, p.scopeBottom);
    if (p.eof) {
        eof_ = true;
        bof_ = p.bof;
        clearRecord();
    } else if (options_.shared && p.recno >= 1 && p.recno <= countInBatch(*table_)) {
        // Back on a record of the table: it stays there (nobody packs or zaps a table open
        // shared), and it is read when a field or its deleted flag is first wanted. A lookup
        // that puts the area back where it was (most of them) then costs no read for a record
        // nobody looks at; one that is looked at is read then, fresh.
        found_ = false;
        eof_ = false;
        bof_ = p.bof;
        unread_ = true;
        recno_ = p.recno;
        current_->recno = before_->recno = recno_;
        dirty_ = isNew_ = false;
    } else {
        goTo(p.recno);
        bof_ = p.bof;
    }
}

// ---------------------------------------------------------------------------------------
// Fields

Value WorkArea::get(int f)
{
    const FieldDef& def = fields().at(size_t(f));
    switch (def.type) {
    case 'N':
    case 'F': return Value::ofNumber(getNumber(f));
    case 'D': return Value::ofDate(getDate(f));
    case 'L': return Value::ofBool(getLogical(f));
    case 'M': return Value::ofString(getMemo(f));
    default: return Value::ofString(getString(f));
    }
}

std::string WorkArea::getString(int f)
{
    fetch();
    return table_->getString(record_.data(), f);
}

double WorkArea::getNumber(int f)
{
    fetch();
    return table_->getNumber(record_.data(), f);
}

Date WorkArea::getDate(int f)
{
    fetch();
    return table_->getDate(record_.data(), f);
}

bool WorkArea::getLogical(int f)
{
    fetch();
    return table_->getLogical(record_.data(), f);
}

std::string WorkArea::getMemo(int f)
{
    fetch();
    return table_->getMemo(record_.data(), f);
}

void WorkArea::ensureWritable(const char* what)
{
    if (options_.readOnly)
        throw Error(std::string("No se puede ") + what + ": " + fileName(path()) + " está abierto sólo para lectura");
}

void WorkArea::markDirty()
{
    ensureWritable("modificar el registro");
    if (eof_) throw Error("No hay registro activo en " + fileName(path()));
    if (options_.shared && !appendPending_ && !table_->isRecordLocked(recno_))
        throw Error("El registro " + std::to_string(recno_) + " de " + fileName(path()) + " no está bloqueado");
    fetch();
    dirty_ = true;
}

void WorkArea::put(int f, const Value& v)
{
    const FieldDef& def = fields().at(size_t(f));
    switch (def.type) {
    case 'N':
    case 'F':
        putNumber(f, v.type == ValueType::Char ? codec::decodeNumber(v.str) : v.num);
        break;
    case 'D':
        putDate(f, v.type == ValueType::Char ? Date::fromDtos(v.str) : v.date);
        break;
    case 'L': putLogical(f, v.type == ValueType::Char ? codec::decodeLogical(v.str) : v.log); break;
    case 'M': putMemo(f, v.str); break;
    default:
        if (v.type == ValueType::Numeric) {
            std::string text;
            codec::formatNumber(v.num, def.width, 0, text);
            putString(f, codec::trimLeft(text));
        } else if (v.type == ValueType::Date) {
            putString(f, v.date.dtos());
        } else if (v.type == ValueType::Logical) {
            putString(f, v.log ? "T" : "F");
        } else {
            putString(f, v.str);
        }
    }
}

void WorkArea::putString(int f, std::string_view text)
{
    markDirty();
    table_->putString(record_.data(), f, text);
}

void WorkArea::putNumber(int f, double value)
{
    markDirty();
    table_->putNumber(record_.data(), f, value);
}

void WorkArea::putDate(int f, Date value)
{
    markDirty();
    table_->putDate(record_.data(), f, value);
}

void WorkArea::putLogical(int f, bool value)
{
    markDirty();
    table_->putLogical(record_.data(), f, value);
}

void WorkArea::putMemo(int f, std::string_view text)
{
    markDirty();
    table_->putMemo(record_.data(), f, text);
}

bool WorkArea::deleted()
{
    if (eof_) return false;
    // Shared use: a record moved back to unread (restorePosition) has no flag read yet.
    if (unread_ && options_.shared) fetch();
    return deletedFlag();
}

// ---------------------------------------------------------------------------------------
// Locks and writes

bool WorkArea::lockRecord()
{
    if (eof_) return false;
    // A new record is locked when it is written: the number it would get is nobody's yet.
    if (!options_.shared || appendPending_) return true;
    if (table_->isRecordLocked(recno_)) return true;
    if (!table_->lockRecord(recno_)) return false;
    // Someone may have changed it since we read it.
    if (!dirty_) loadRecord(recno_);
    return true;
}

void WorkArea::unlockRecord()
{
    commit();
    if (options_.shared && !eof_) table_->unlockRecord(recno_);
}

bool WorkArea::lockFile()
{
    if (!options_.shared) return true;
    return table_->lockFile();
}

void WorkArea::unlockAll()
{
    commit();
    if (options_.shared) table_->unlockAll();
}

bool WorkArea::recordLocked() const
{
    return !eof_ && (!options_.shared || appendPending_ || table_->isRecordLocked(recno_));
}

bool WorkArea::findMoreDeleted()
{
    // The table is read in runs from where the last search stopped, only as far as the next
    // deleted record: a reusing append on a large table reads a few runs, not the whole file.
    constexpr uint32_t kRun = 4096;
    const size_t length = table_->recordLength();
    const uint32_t count = table_->recordCount();
    std::vector<char> run;
    while (deletedCandidates_.empty() && deletedSearchNext_ <= count) {
        const uint32_t n = std::min(kRun, count - deletedSearchNext_ + 1);
        run.resize(size_t(n) * length);
        const uint32_t got = table_->readRecords(deletedSearchNext_, n, run.data());
        for (uint32_t i = 0; i < got; ++i)
            if (run[i * length] == '*') deletedCandidates_.insert(deletedSearchNext_ + i);
        deletedSearchNext_ += n;
    }
    return !deletedCandidates_.empty();
}

bool WorkArea::append(bool reuseDeleted)
{
    commit();
    ensureWritable("añadir registros");
    bof_ = found_ = false;
    if (reuseDeleted) {
        while (!deletedCandidates_.empty() || findMoreDeleted()) {
            const uint32_t r = *deletedCandidates_.begin();
            deletedCandidates_.erase(deletedCandidates_.begin());
            if (options_.shared && !table_->lockRecord(r)) continue;
            if (loadRecord(r) && deletedFlag()) {
                fetch();
                // Its old keys stay in original_, so commit moves them to the new ones.
                record_ = table_->blankRecord();
                eof_ = false;
                dirty_ = true;
                return true;
            }
            if (options_.shared) table_->unlockRecord(r);
        }
    }
    // The record is written once, whole, when it is committed, inside the update mark of the
    // indexes its keys go to: a program stopped anywhere on the way leaves the table and its
    // indexes as they were, or an index marked for rebuilding, never a record without its
    // keys. Until then its number is the one it would get now; shared, another program's
    // append may still take that one first (the commit tells the number it got).
    const std::string blank = table_->blankRecord();
    const uint32_t recno = table_->nextAppend();
    if (recno == 0) return false;
    appendPending_ = true;
    unread_ = false;
    record_ = blank;
    original_ = blank;
    recno_ = recno;
    current_->recno = before_->recno = recno;
    eof_ = false;
    isNew_ = true;
    dirty_ = true;
    return true;
}

void WorkArea::commit()
{
    if (!dirty_ || eof_) return;
    // A write that fails is told once, by the exception, and its change is dropped: the area
    // goes back to the record as stored (a new one is not there), so that no later commit or
    // close writes it again and fails again. The indexes were marked before anything was
    // written, and a failed update leaves them marked for the next start to rebuild.
    try {
        writeChange();
    } catch (...) {
        dropChange();
        throw;
    }
}

// After a failed commit: whether the new record it was appending left the table as it was (its
// write refused before a whole record landed, so its count was not written either), on a table
// holding no appends back (which would have their keys already). Another program's append
// meanwhile makes it say no, which only costs a rebuild.
bool WorkArea::appendLeftNoRecord() noexcept
{
    try {
        return appendPending_ && !table_->hasUnwrittenChanges() && table_->recordCount() == recno_ - 1;
    } catch (...) {
        return false;
    }
}

void WorkArea::dropChange() noexcept
{
    // A new record that never got to the table is gone; any other is what the table holds now
    // (the failed write may have got there before a key did).
    const bool neverWritten = appendPending_;
    dirty_ = isNew_ = appendPending_ = false;
    try {
        if (neverWritten) {
            eof_ = true;
            unread_ = false;
            table_->blankRecord(record_.data());
            original_ = record_;
        } else {
            fetchNow();
        }
    } catch (...) {
        record_ = original_;
        unread_ = false;
    }
}

void WorkArea::writeChange()
{
    // The key changes are known before anything is written, so that every index they touch is
    // marked as being updated before the record changes: a stop or a full disk between the
    // record and its last key leaves an index the next start rebuilds, never one that
    // silently disagrees with its table.
    struct KeyChange {
        Tag* tag;
        bool oldIn, newIn;
        std::string oldKey, newKey;
    };
    std::vector<KeyChange> changes;
    for (Tag* tag : tags_) {
        KeyChange c{tag, false, true, {}, {}};
        c.newKey = keyOf(*tag, *current_, c.newIn);
        if (!isNew_) c.oldKey = keyOf(*tag, *before_, c.oldIn);
        if (c.oldIn && c.newIn && c.oldKey == c.newKey) continue;
        if (c.oldIn || c.newIn) changes.push_back(std::move(c));
    }
    // One index lock per file for all of the record's key changes.
    std::vector<std::unique_ptr<CdxFile::UpdateBatch>> batches;
    std::vector<CdxFile*> marked;
    for (auto& file : indexes_) {
        if (std::none_of(changes.begin(), changes.end(), [&](const KeyChange& c) { return c.tag->file == file.get(); }))
            continue;
        batches.push_back(std::make_unique<CdxFile::UpdateBatch>(*file->cdx));
        file->cdx->markUpdate();
        marked.push_back(file->cdx.get());
    }
    try {
        if (appendPending_) {
            const uint32_t recno = table_->appendRecord(record_.data());
            if (recno == 0) throw FileInUse("El fichero " + path() + " está bloqueado por otro usuario", path());
            appendPending_ = false;
            if (recno != recno_) {
                // Another program appended first: keys that name the record's number follow it.
                recno_ = current_->recno = recno;
                for (KeyChange& c : changes) c.newKey = keyOf(*c.tag, *current_, c.newIn);
            }
        } else {
            table_->writeRecord(recno_, record_.data());
        }
        wrote_ = true;
        current_->recno = before_->recno = recno_;
        for (const KeyChange& c : changes) {
            if (c.oldIn) c.tag->file->cdx->removeKey(c.tag->number, c.oldKey, recno_);
            if (c.newIn) c.tag->file->cdx->insertKey(c.tag->number, c.newKey, recno_);
            // The record moved in this order: the cursor still stands where its old key was.
            if (c.tag == currentTag()) keyMoved_ = true;
        }
        // Each index's update ends here with its mark cleared: a write refused doing so is this
        // record's failure, told now, not by a later operation after the caller has told the
        // record saved.
        for (auto& batch : batches) batch->finish();
    } catch (...) {
        // The marks stay for the next start, unless nothing got to the files: an append refused
        // before a byte of it landed (a full drive) leaves table and indexes as they were, and
        // the user goes on with them as before.
        const bool nothingWritten = appendLeftNoRecord();
        for (CdxFile* index : marked) {
            if (nothingWritten) index->failureTold();
            else index->keepMark();
        }
        throw;
    }
    original_ = record_;
    dirty_ = isNew_ = false;
}

void WorkArea::deleteRecord()
{
    if (appendPending_ && !eof_) {
        // Never written: there is nothing to delete.
        dropChange();
        return;
    }
    markDirty();
    record_[0] = '*';
    commit();
    // Records past the search are found when it gets there.
    if (recno_ < deletedSearchNext_) deletedCandidates_.insert(recno_);
}

void WorkArea::recall()
{
    markDirty();
    record_[0] = ' ';
    commit();
}

void WorkArea::rewriteTable(const char* what, const char* verb, const std::function<void(DbfTable&)>& rewrite)
{
    commit();
    ensureWritable(what);
    if (options_.shared) throw Error(std::string("Para ") + verb + " " + fileName(path()) + " hace falta abrirlo en exclusiva");
    rewrite(*table_);
    wrote_ = true;
    rebuildAll();
    deletedCandidates_.clear();
    deletedSearchNext_ = 1;
    goTop();
}

void WorkArea::zap()
{
    rewriteTable("vaciar el fichero", "vaciar", [](DbfTable& t) { t.zap(); });
}

void WorkArea::pack()
{
    rewriteTable("compactar el fichero", "compactar", [](DbfTable& t) { t.pack(); });
}

uint32_t WorkArea::appendFrom(WorkArea& source, const std::function<bool(WorkArea&)>& accept)
{
    commit();
    ensureWritable("añadir registros");
    // Fields copied by name; equal definitions copy the stored bytes as they are.
    RecordConverter convert(*source.table_, *table_);
    std::string built;
    uint32_t added = 0;
    auto saved = source.savePosition();
    try {
        for (source.goTop(); !source.eof(); source.skip()) {
            if (accept && !accept(source)) continue;
            source.fetch();
            // The whole record is converted before it is added, so a value that does not fit
            // leaves no blank or half-filled record behind.
            built = table_->blankRecord();
            convert.convert(source.record_.data(), built.data());
            built[0] = source.record_[0];
            if (!append(false)) throw FileInUse("El fichero " + path() + " está bloqueado por otro usuario");
            record_ = built;
            commit();
            if (options_.shared) table_->unlockRecord(recno_);
            ++added;
        }
    } catch (...) {
        source.restorePosition(saved);
        throw;
    }
    source.restorePosition(saved);
    return added;
}

Expression WorkArea::compile(std::string_view text) const
{
    RecordContext schema(*this, record_);
    return Expression::compile(text, schema);
}

Value WorkArea::eval(const Expression& expression)
{
    fetch();
    current_->recno = recno_;
    return expression.eval(*current_);
}

} // namespace xbase
