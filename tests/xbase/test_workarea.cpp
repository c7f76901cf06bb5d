#include "xbase/cdx.h"
#include "xbase/error.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include "failing_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace xbase;

namespace {

class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/velmor-wa-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

const std::vector<FieldDef> kLambFields = {
    {"NUMPROV", 'C', 6, 0}, {"FECHAPARTO", 'D', 8, 0}, {"MADRE", 'C', 10, 0},
    {"NCRIAS", 'N', 1, 0},  {"PESO", 'N', 5, 1},       {"VIVO", 'L', 1, 0},
};

const std::vector<TagSpec> kLambTags = {
    {"Parto_Madre", "dtos(fechaparto)+madre+numprov", "", false, false},
    {"Madre", "Madre", "", false, false},
    {"Peso", "Peso", "", false, false},
};

struct Row {
    std::string numProv, madre;
    Date fecha;
    double peso;
};

void addRow(WorkArea& area, const Row& r)
{
    ASSERT_TRUE(area.append());
    area.putString("NUMPROV", r.numProv);
    area.putDate("FECHAPARTO", r.fecha);
    area.putString("MADRE", r.madre);
    area.putNumber("PESO", r.peso);
    area.unlockRecord();
}

// A lambs table of one record and its index, in `dir`: their paths.
std::pair<std::string, std::string> oneLamb(const TempDir& dir)
{
    const std::string table = dir.file("lambs.dat");
    const std::string index = dir.file("lambs.ind");
    WorkArea::create(table, kLambFields);
    auto area = WorkArea::open(table, {false, false, ""});
    area->createIndex(index, kLambTags);
    addRow(*area, {"000001", "ABAB000101", Date::fromYmd(2024, 2, 1), 3.5});
    return {table, index};
}

// The table of `oneLamb` opened, and a change begun on it: a second lamb appended, or the first
// one edited under its record lock; not committed.
std::unique_ptr<WorkArea> lambChanged(const std::string& table, const std::string& index, bool shared, bool append)
{
    auto area = WorkArea::open(table, {shared, false, ""});
    area->openIndex(index);
    if (append) EXPECT_TRUE(area->append());
    else EXPECT_TRUE(area->goTo(1) && area->lockRecord());
    area->putString("NUMPROV", "000002");
    area->putString("MADRE", "ABAB000102");
    area->putDate("FECHAPARTO", Date::fromYmd(2024, 1, 1));
    return area;
}

// Walks the area in its order and returns the record numbers.
std::vector<uint32_t> walk(WorkArea& area)
{
    std::vector<uint32_t> recnos;
    for (area.goTop(); !area.eof(); area.skip()) recnos.push_back(area.recNo());
    return recnos;
}

std::vector<uint32_t> walkBack(WorkArea& area)
{
    std::vector<uint32_t> recnos;
    for (area.goBottom(); !area.bof() && !area.eof(); area.skip(-1)) recnos.push_back(area.recNo());
    return recnos;
}

// Every tag of the index file holds exactly the keys of the table's records, in order.
void expectIndexSound(const std::string& tablePath, const std::string& indexPath)
{
    auto area = WorkArea::open(tablePath, {true, true, ""});
    area->openIndex(indexPath);
    auto faults = area->verifyIndexes();
    EXPECT_TRUE(faults.empty()) << faults.front();
}

} // namespace

TEST(WorkArea, IndexOrderFollowsRandomAppendsEditsAndDeletes)
{
    TempDir dir;
    WorkArea::create(dir.file("nacimien.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("nacimien.dat"));
    area->createIndex(dir.file("nacimien.ind"), kLambTags);

    std::mt19937 rng(7);
    std::map<uint32_t, Row> model;
    auto randomRow = [&] {
        char num[8], mother[12];
        std::snprintf(num, sizeof num, "%06u", unsigned(rng() % 1000));
        std::snprintf(mother, sizeof mother, "ZZAB%06u", unsigned(rng() % 300));
        double peso = double(int(rng() % 1999) - 999) / 10.0;
        return Row{num, mother, Date::fromYmd(2020 + int(rng() % 5), 1 + int(rng() % 12), 1 + int(rng() % 28)), peso};
    };
    for (int i = 0; i < 3000; ++i) {
        Row r = randomRow();
        addRow(*area, r);
        model[area->recNo()] = r;
    }
    // Edits and deletes of random records.
    for (int i = 0; i < 1500; ++i) {
        uint32_t recno = 1 + rng() % 3000;
        ASSERT_TRUE(area->goTo(recno));
        ASSERT_TRUE(area->lockRecord());
        if (i % 3 == 0 && model.count(recno)) {
            area->deleteRecord();
            model.erase(recno);
        } else if (model.count(recno)) {
            Row r = randomRow();
            area->putString("MADRE", r.madre);
            area->putNumber("PESO", r.peso);
            model[recno].madre = r.madre;
            model[recno].peso = r.peso;
        }
        area->unlockRecord();
    }

    struct Order {
        const char* tag;
        std::function<std::string(const Row&)> key;
    } orders[] = {
        {"Parto_Madre", [](const Row& r) { return r.fecha.dtos() + r.madre + r.numProv; }},
        {"MADRE", [](const Row& r) { return r.madre; }},
        {"peso", [](const Row& r) { return encodeNumericKey(r.peso); }},
    };
    for (const auto& o : orders) {
        std::vector<std::pair<std::string, uint32_t>> expected;
        for (const auto& [recno, row] : model) expected.emplace_back(o.key(row), recno);
        std::sort(expected.begin(), expected.end());
        std::vector<uint32_t> want;
        for (auto& e : expected) want.push_back(e.second);

        ASSERT_TRUE(area->setOrder(o.tag));
        EXPECT_EQ(walk(*area), want) << o.tag;
        std::reverse(want.begin(), want.end());
        EXPECT_EQ(walkBack(*area), want) << o.tag;
    }
    area.reset();
    expectIndexSound(dir.file("nacimien.dat"), dir.file("nacimien.ind"));
}

TEST(WorkArea, SeekExactPrefixSoftAndLast)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"));
    area->createIndex(dir.file("n.ind"), kLambTags);
    const Date d = Date::fromYmd(2024, 3, 15);
    addRow(*area, {"000001", "ZZAB000120", d, 1});  // 1
    addRow(*area, {"000002", "ZZAB000007", d, 2});  // 2
    addRow(*area, {"000003", "ZZAB000007", d, 3});  // 3
    addRow(*area, {"000004", "ZZAB000200", d, 4});  // 4
    addRow(*area, {"000005", "ZZAB000007", d, 5});  // 5
    ASSERT_TRUE(area->goTo(2));
    ASSERT_TRUE(area->lockRecord());
    area->deleteRecord(); // hidden from seeks
    area->unlockRecord();
    area->setOrder("Madre");

    struct Case { const char* key; bool soft, last, found; uint32_t recno; bool eof; } cases[] = {
        {"ZZAB000007", false, false, true, 3, false},
        {"ZZAB000007", false, true, true, 5, false},
        {"ZZAB0001", false, false, true, 1, false},   // prefix
        {"ZZAB000100", false, false, false, 0, true}, // not found, hard
        {"ZZAB000100", true, false, false, 1, false}, // soft: next key above
        {"ZZAB9", true, false, false, 0, true},       // soft past the end
        {"AAAA", true, false, false, 3, false},       // soft before the start
    };
    for (auto c : cases) {
        bool found = area->seek(c.key, c.soft, c.last);
        EXPECT_EQ(found, c.found) << c.key;
        EXPECT_EQ(area->found(), c.found) << c.key;
        EXPECT_EQ(area->eof(), c.eof) << c.key;
        if (!c.eof) {
            EXPECT_EQ(area->recNo(), c.recno) << c.key;
        }
    }
    // Numeric tag.
    area->setOrder("Peso");
    EXPECT_TRUE(area->seek(Value::ofNumber(4)));
    EXPECT_EQ(area->recNo(), 4u);
    EXPECT_FALSE(area->seek(Value::ofNumber(2))); // deleted
}

TEST(WorkArea, ScopeFilterAndSavedPosition)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"));
    area->createIndex(dir.file("n.ind"), kLambTags);
    for (int i = 1; i <= 9; ++i)
        addRow(*area, {"00000" + std::to_string(i), "ZZAB00000" + std::to_string(i % 3), Date::fromYmd(2024, 1, i), double(i)});
    area->setOrder("Madre");
    area->setScope(Value::ofString("ZZAB000001"), Value::ofString("ZZAB000001"));
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{1, 4, 7}));
    EXPECT_EQ(walkBack(*area), (std::vector<uint32_t>{7, 4, 1}));

    area->goTop();
    area->skip();
    auto saved = area->savePosition();
    area->clearScope();
    area->setOrder("Parto_Madre");
    area->setFilter("ncrias = 0 .AND. peso > 5");
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{6, 7, 8, 9}));
    area->clearFilter();
    area->restorePosition(saved);
    EXPECT_EQ(area->recNo(), 4u);
    EXPECT_EQ(area->orderName(), "Madre");
    area->skip();
    EXPECT_EQ(area->recNo(), 7u);
    area->skip();
    EXPECT_TRUE(area->eof()); // the scope came back with the position
}

TEST(WorkArea, TakenFilterShowsEveryRecordUntilRestored)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"));
    for (int i = 1; i <= 4; ++i)
        addRow(*area, {"00000" + std::to_string(i), "ZZAB000001", Date::fromYmd(2024, 1, i), double(i)});
    const std::vector<uint32_t> all{1, 2, 3, 4};

    struct Case {
        const char* name;
        std::function<void(WorkArea&)> set;
        std::vector<uint32_t> filtered;
    };
    const std::vector<Case> cases = {
        {"expression", [](WorkArea& a) { a.setFilter("peso > 2"); }, {3, 4}},
        {"predicate", [](WorkArea& a) { a.setFilter([](WorkArea& w) { return w.recNo() % 2 == 1; }); }, {1, 3}},
        {"none", [](WorkArea& a) { a.clearFilter(); }, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*area);
        auto saved = area->takeFilter();
        EXPECT_FALSE(area->hasFilter());
        EXPECT_EQ(walk(*area), all);
        area->restoreFilter(std::move(saved));
        EXPECT_EQ(walk(*area), c.filtered);
    }
}

TEST(WorkArea, ReusesDeletedRecordsAndMovesTheirKeys)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"));
    area->createIndex(dir.file("n.ind"), kLambTags);
    for (int i = 1; i <= 4; ++i) addRow(*area, {"00000" + std::to_string(i), "ZZAB000001", Date::fromYmd(2024, 1, i), 1});
    ASSERT_TRUE(area->goTo(2));
    ASSERT_TRUE(area->lockRecord());
    area->deleteRecord();
    area->unlockRecord();

    ASSERT_TRUE(area->append(true));
    EXPECT_EQ(area->recNo(), 2u);
    EXPECT_FALSE(area->deleted());
    area->putString("MADRE", "ZZAB000009");
    area->unlockRecord();
    EXPECT_EQ(area->recCount(), 4u);
    area->setOrder("Madre");
    EXPECT_TRUE(area->seek("ZZAB000009"));
    EXPECT_EQ(area->recNo(), 2u);
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{1, 3, 4, 2}));
    area.reset();
    expectIndexSound(dir.file("n.dat"), dir.file("n.ind"));
}

// The deleted records are looked for in runs of records: some in the first run read (the
// table's end), some in the last (its start), one on the boundary between two runs.
TEST(WorkArea, ReusesDeletedRecordsOfALargeTableLowestFirst)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"), {false, false, ""});
    const uint32_t count = 10000;
    for (uint32_t i = 1; i <= count; ++i) {
        ASSERT_TRUE(area->append());
        area->putString("NUMPROV", std::to_string(i));
    }
    area->commit();
    const std::vector<uint32_t> deleted{1, 1807, 5904, 5905, 9999};
    for (uint32_t r : deleted) {
        ASSERT_TRUE(area->goTo(r));
        area->deleteRecord();
    }
    area.reset();
    area = WorkArea::open(dir.file("n.dat"), {true, false, ""});
    std::vector<uint32_t> taken;
    auto take = [&] {
        ASSERT_TRUE(area->append(true));
        taken.push_back(area->recNo());
        area->putString("NUMPROV", "new");
        area->commit();
        area->unlockRecord();
    };
    take();
    take();
    // Records deleted while the appends go on, behind and ahead of the search, still come in
    // order.
    for (uint32_t r : {3u, 9000u}) {
        ASSERT_TRUE(area->goTo(r));
        ASSERT_TRUE(area->lockRecord());
        area->deleteRecord();
        area->unlockRecord();
    }
    for (int i = 0; i < 6; ++i)
        take();
    EXPECT_EQ(taken, (std::vector<uint32_t>{1, 1807, 3, 5904, 5905, 9000, 9999, count + 1}));
}

TEST(WorkArea, WritesNeedTheRecordLockAndAWritableTable)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    {
        auto area = WorkArea::open(dir.file("n.dat"));
        addRow(*area, {"000001", "ZZAB000001", Date(), 1});
        area->goTop();
        EXPECT_THROW(area->putString("MADRE", "X"), Error); // not locked
        EXPECT_THROW(area->putString("NOEXISTE", "X"), Error);
        // A second area of the same process is another user for the locks.
        auto other = WorkArea::open(dir.file("n.dat"));
        ASSERT_TRUE(area->lockRecord());
        EXPECT_FALSE(other->lockRecord());
        area->unlockRecord();
        EXPECT_TRUE(other->lockRecord());
    }
    auto readOnly = WorkArea::open(dir.file("n.dat"), {true, true, ""});
    EXPECT_THROW(readOnly->append(), Error);
}

// A commit whose write fails (a full disk) is told once: the change is dropped, so that no later
// commit, unlock or close writes it again and fails again; the table keeps what it had, and the
// index, marked before anything was written, is rebuilt at the next start into one that follows
// its table.
TEST(WorkArea, AFailedCommitIsToldOnceAndDropped)
{
    struct Case {
        const char* what;
        bool shared;
        bool append;        // else an edit of record 1
        const char* fails;  // the file whose writes fail ("": every file, the drive full)
        int from;           // from its nth write on
        bool reachedTable;  // the record got there before a key failed
        bool marked;        // the index needs its rebuild (not when nothing got to the files)
    } cases[] = {
        {"exclusive append, the table full", false, true, ".dat", 1, false, false},
        {"exclusive append, the index's mark refused", false, true, ".ind", 1, false, false},
        {"exclusive append, a key refused", false, true, ".ind", 2, true, true},
        {"shared append, the table full", true, true, ".dat", 1, false, false},
        {"shared append, the index's mark refused", true, true, ".ind", 1, false, false},
        {"shared append, a key refused", true, true, ".ind", 2, true, true},
        // The record refused after the index's mark, and the mark's clearing after it: the same
        // failure, told once (not again by the close); the mark stays for the next start.
        {"shared append, the drive full from the record", true, true, "", 2, false, true},
        {"exclusive edit, a key refused", false, false, ".ind", 2, true, true},
        {"shared edit, the table full", true, false, ".dat", 1, false, true},
        {"shared edit, a key refused", true, false, ".ind", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto [table, index] = oneLamb(dir);
        {
            auto area = lambChanged(table, index, c.shared, c.append);
            area->putNumber("PESO", 4.25);
            {
                FailingWrite full(c.fails, c.from);
                EXPECT_THROW(area->commit(), Error);
                EXPECT_NO_THROW(area->commit()) << "the dropped change was written again";
                EXPECT_NO_THROW(area->unlockAll());
            }
            // The area stands on the record as the table holds it; a new one that never got
            // there is no record.
            if (c.append && !c.reachedTable) {
                EXPECT_TRUE(area->eof());
            } else {
                EXPECT_EQ(area->getString("MADRE"), c.reachedTable ? "ABAB000102" : "ABAB000101");
            }
            EXPECT_NO_THROW(area->close());
        }
        auto again = WorkArea::open(table, {true, true, ""});
        EXPECT_EQ(again->recCount(), c.append && c.reachedTable ? 2u : 1u);
        ASSERT_TRUE(again->goTo(1));
        EXPECT_EQ(again->getString("MADRE"), !c.append && c.reachedTable ? "ABAB000102" : "ABAB000101");
        EXPECT_EQ(CdxFile::needsRebuild(index), c.marked);
        again.reset();
        auto rebuilt = WorkArea::open(table, {false, false, ""});
        rebuilt->createIndex(index, kLambTags);
        rebuilt.reset();
        expectIndexSound(table, index);
    }
}

// A table the drive refuses to make leaves no file behind: a file that is no table would be
// found damaged by every later try to make or open it. Once there is room it is made.
TEST(WorkArea, ATableThatCannotBeMadeLeavesNoFile)
{
    TempDir dir;
    const std::string table = dir.file("notas.dat");
    atEveryWriteOf(
        "notas.dat",
        [&](bool full) {
            fs::remove(table);
            if (full) EXPECT_THROW(WorkArea::create(table, kLambFields), Error);
            else WorkArea::create(table, kLambFields);
        },
        [&](bool full) {
            EXPECT_NE(fs::exists(table), full);
            if (full) {
                EXPECT_NO_THROW(WorkArea::create(table, kLambFields));
            }
            auto area = WorkArea::open(table, {false, false, ""});
            EXPECT_EQ(area->recCount(), 0u);
            addRow(*area, {"000001", "ABAB000101", Date::fromYmd(2024, 2, 1), 3.5});
            EXPECT_EQ(area->recCount(), 1u);
            area->close();
        });
}

// In a shared index the last write of an update clears its mark. Refused (a full disk), that
// write is the commit's own failure: told by the commit, so that its caller never tells the
// record saved, and not told again by a later operation or the close. The record and its keys
// got there; the mark stays for the next start's rebuild.
TEST(WorkArea, TheMarkRefusedAtTheEndOfASharedCommitIsTheCommitsFailure)
{
    for (bool append : {true, false}) {
        SCOPED_TRACE(append ? "append" : "edit");
        int writes = 0;  // the commit's writes to the index, counted with room
        for (bool refused : {false, true}) {
            TempDir dir;
            const auto [table, index] = oneLamb(dir);
            auto area = lambChanged(table, index, true, append);
            if (!refused) {
                FailingWrite counting(".ind", std::numeric_limits<int>::max());
                area->commit();
                writes = FailingWrite::seen();
                continue;
            }
            ASSERT_GT(writes, 2);
            {
                FailingWrite full(".ind", writes);
                EXPECT_THROW(area->commit(), Error);
                EXPECT_EQ(FailingWrite::seen(), writes) << "the refused write is not the commit's last";
                EXPECT_NO_THROW(area->unlockAll());
                EXPECT_NO_THROW(area->close()) << "the failure was told again";
            }
            auto again = WorkArea::open(table, {true, true, ""});
            EXPECT_EQ(again->recCount(), append ? 2u : 1u);
            ASSERT_TRUE(again->goTo(append ? 2 : 1));
            EXPECT_EQ(again->getString("MADRE"), "ABAB000102");
            EXPECT_TRUE(CdxFile::needsRebuild(index));
        }
    }
}

TEST(WorkArea, AppendFromConvertsByFieldName)
{
    TempDir dir;
    WorkArea::create(dir.file("old.dat"), {{"MADRE", 'C', 8, 0}, {"NCRIAS", 'C', 2, 0}, {"FECHA", 'C', 8, 0},
                                          {"EXTRA", 'C', 3, 0}, {"PESO", 'N', 4, 0}, {"MEDIA", 'N', 6, 2}});
    {
        auto old = WorkArea::open(dir.file("old.dat"));
        ASSERT_TRUE(old->append());
        old->putString("MADRE", "ZZAB0001");
        old->putString("NCRIAS", " 2");
        old->putString("FECHA", "20240315");
        old->putString("EXTRA", "abc");
        old->putNumber("PESO", 12);
        old->putNumber("MEDIA", 12.5);
        old->unlockRecord();
    }
    WorkArea::create(dir.file("new.dat"), {{"MADRE", 'C', 10, 0}, {"NCRIAS", 'N', 1, 0}, {"FECHA", 'D', 8, 0},
                                          {"PESO", 'N', 5, 1}, {"NUEVO", 'L', 1, 0}, {"MEDIA", 'C', 6, 0}});
    auto source = WorkArea::open(dir.file("old.dat"));
    auto target = WorkArea::open(dir.file("new.dat"));
    EXPECT_EQ(target->appendFrom(*source), 1u);
    target->goTop();
    EXPECT_EQ(target->getString("MADRE"), "ZZAB0001  ");
    EXPECT_EQ(target->getNumber("NCRIAS"), 2);
    EXPECT_EQ(target->getDate("FECHA").dtos(), "20240315");
    EXPECT_EQ(target->getNumber("PESO"), 12);
    EXPECT_FALSE(target->getLogical("NUEVO"));
    // A number moved into a text field keeps its decimals.
    EXPECT_EQ(target->getString("MEDIA"), "12.50 ");
}

TEST(WorkArea, AppendFromThatCannotFinishSaysSoAndLeavesNoHalfRecord)
{
    TempDir dir;
    WorkArea::create(dir.file("old.dat"), {{"MADRE", 'C', 10, 0}, {"PESO", 'N', 6, 1}});
    {
        auto old = WorkArea::open(dir.file("old.dat"));
        for (double peso : {12.5, 1234.5}) {
            ASSERT_TRUE(old->append());
            old->putString("MADRE", "ZZAB000001");
            old->putNumber("PESO", peso);
            old->unlockRecord();
        }
    }
    WorkArea::create(dir.file("new.dat"), {{"MADRE", 'C', 10, 0}, {"PESO", 'N', 4, 1}});

    // Another user holds the whole table: nothing can be added, and the caller must hear it.
    {
        auto source = WorkArea::open(dir.file("old.dat"));
        auto target = WorkArea::open(dir.file("new.dat"));
        auto other = WorkArea::open(dir.file("new.dat"));
        ASSERT_TRUE(other->lockFile());
        EXPECT_THROW(target->appendFrom(*source), FileInUse);
        EXPECT_EQ(target->recCount(), 0u);
    }
    // The second weight does not fit: the first record stays, no blank or half-filled one
    // follows it, shared or exclusive.
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        {
            auto target = WorkArea::open(dir.file("new.dat"), {false, false, ""});
            target->zap();
        }
        {
            auto source = WorkArea::open(dir.file("old.dat"));
            auto target = WorkArea::open(dir.file("new.dat"), {shared, false, ""});
            EXPECT_THROW(target->appendFrom(*source), DataWidth);
            target->close();
        }
        auto check = WorkArea::open(dir.file("new.dat"));
        ASSERT_EQ(check->recCount(), 1u);
        check->goTo(1);
        EXPECT_EQ(check->getNumber("PESO"), 12.5);
    }
}

// Every xBase program keeps a key for every record, deleted ones too: a deleted record that no
// tag holds (a shared append of an older version, stopped before its commit) is a fault of the
// index, which the check names for every tag.
TEST(WorkArea, VerifyCountsEveryRecordDeletedOnesToo)
{
    TempDir dir;
    const std::string table = dir.file("lambs.dat");
    WorkArea::create(table, kLambFields);
    {
        auto area = WorkArea::open(table, {false, false, ""});
        area->createIndex(dir.file("lambs.ind"), kLambTags);
        addRow(*area, {"000001", "ABAB000101", Date::fromYmd(2024, 2, 1), 3.5});
        addRow(*area, {"000002", "ABAB000102", Date::fromYmd(2024, 2, 2), 3.0});
        area->goTo(2);
        area->deleteRecord();
        EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{}) << "a deleted record keeps its keys";
    }
    {
        auto t = DbfTable::open(table, {false, false});
        std::string keyless = t->blankRecord();
        DbfTable::setDeleted(keyless.data(), true);
        t->appendRecord(keyless.data());
    }
    auto area = WorkArea::open(table, {true, true, ""});
    area->openIndex(dir.file("lambs.ind"));
    const std::vector<std::string> faults = area->verifyIndexes();
    ASSERT_EQ(faults.size(), kLambTags.size());
    // Its blank keys come first in every order, where the check finds record 1 instead.
    for (const std::string& f : faults) EXPECT_NE(f.find("debería estar el 3"), std::string::npos) << f;
}

TEST(WorkArea, VerifyFindsUniqueDescendingAndForTagsSound)
{
    TempDir dir;
    WorkArea::create(dir.file("t.dat"), {{"MADRE", 'C', 4, 0}, {"NCRIAS", 'N', 1, 0}});
    auto area = WorkArea::open(dir.file("t.dat"));
    auto add = [&](const char* madre, int crias) {
        ASSERT_TRUE(area->append());
        area->putString("MADRE", madre);
        area->putNumber("NCRIAS", crias);
        area->unlockRecord();
    };
    for (const char* madre : {"B", "A", "C", "B", "D", "A"}) add(madre, 1);
    area->createIndex(dir.file("t.ind"), {{"Unica", "madre", "", false, true},
                                          {"Desc", "madre", "", true, false},
                                          {"Dobles", "madre", "ncrias > 1", false, false}});
    EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{});
    // One more of a value the unique tag has already: the tag keeps the first record only.
    add("A", 2);
    EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{});
    ASSERT_TRUE(area->setOrder("Unica"));
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{2, 1, 3, 5}));
    ASSERT_TRUE(area->setOrder("Desc"));
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{5, 3, 4, 1, 7, 6, 2}));
    ASSERT_TRUE(area->setOrder("Dobles"));
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{7}));
}

// Tags built from one read of the table (no caller to tell between tags) and tags built one
// read each (a progress window told before each) make the same file, byte for byte, over more
// records than one block read holds.
TEST(WorkArea, TagsBuiltTogetherOrOneByOneMakeTheSameFile)
{
    TempDir dir;
    WorkArea::create(dir.file("t.dat"), kLambFields);
    {
        auto area = WorkArea::open(dir.file("t.dat"));
        std::mt19937 rng(7);
        for (int i = 0; i < 9000; ++i)
            addRow(*area, {std::to_string(100000 + rng() % 900000), "ES" + std::to_string(rng() % 5000),
                           Date::fromYmd(2020 + int(rng() % 5), 1 + int(rng() % 12), 1 + int(rng() % 28)),
                           double(rng() % 600) / 10});
    }
    const std::vector<TagSpec> tags = {kLambTags[0], kLambTags[1], kLambTags[2],
                                       {"Pesados", "madre", "peso > 30", false, false},
                                       {"Unica", "madre", "", false, true}};
    auto area = WorkArea::open(dir.file("t.dat"));
    area->createIndex(dir.file("juntas.ind"), tags);
    std::vector<std::string> told;
    area->createIndex(dir.file("unaauna.ind"), tags, [&](const TagSpec& spec) {
        told.push_back(spec.name);
        return true;
    });
    area.reset();
    EXPECT_EQ(told, (std::vector<std::string>{"Parto_Madre", "Madre", "Peso", "Pesados", "Unica"}));
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string together = bytes(dir.file("juntas.ind"));
    EXPECT_GT(together.size(), 100000u);
    EXPECT_TRUE(together == bytes(dir.file("unaauna.ind")));
    expectIndexSound(dir.file("t.dat"), dir.file("juntas.ind"));
}

// Building an index file again, as the notes store does to put its index right, replaces the
// file this area has open; while another user has it open, it stays as it was and in use.
TEST(WorkArea, CreatingAgainAnIndexThisAreaHasOpenReplacesIt)
{
    TempDir dir;
    WorkArea::create(dir.file("t.dat"), {{"MADRE", 'C', 4, 0}});
    auto area = WorkArea::open(dir.file("t.dat"));
    auto add = [&](const char* madre) {
        ASSERT_TRUE(area->append());
        area->putString("MADRE", madre);
        area->unlockRecord();
    };
    for (const char* madre : {"C", "A", "B"}) add(madre);
    area->createIndex(dir.file("t.ind"), {{"Madre", "madre", "", false, false}});
    area->createIndex(dir.file("t.ind"), {{"Madre", "madre", "", false, false}, {"Inversa", "descend(madre)", "", false, false}});
    EXPECT_EQ(area->tagNames(), (std::vector<std::string>{"Madre", "Inversa"}));
    EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{});
    ASSERT_TRUE(area->setOrder("Madre"));
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{2, 3, 1}));

    {
        auto other = WorkArea::open(dir.file("t.dat"));
        other->openIndex(dir.file("t.ind"));
        EXPECT_THROW(area->createIndex(dir.file("t.ind"), {{"Madre", "madre", "", false, false}}), FileInUse);
    }
    // The area still keeps the file it had (tag names as the file holds them), in the order it had.
    EXPECT_EQ(area->tagNames(), (std::vector<std::string>{"MADRE", "INVERSA"}));
    EXPECT_EQ(area->orderName(), "MADRE");
    add("AB");
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{2, 4, 3, 1}));
    EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{});
}

// A reindex in shared use reads every record and then writes the tags; a record another user
// is appending or editing meanwhile would have its key lost or doubled. So it needs the whole
// table, and says so when another user holds part of it.
TEST(WorkArea, SharedReindexWaitsForNoOneAndDamagesNothing)
{
    TempDir dir;
    WorkArea::create(dir.file("t.dat"), {{"MADRE", 'C', 4, 0}});
    auto area = WorkArea::open(dir.file("t.dat"));
    area->createIndex(dir.file("t.ind"), {{"Madre", "madre", "", false, false}});
    for (const char* madre : {"C", "A"}) {
        ASSERT_TRUE(area->append());
        area->putString("MADRE", madre);
        area->unlockRecord();
    }
    auto other = WorkArea::open(dir.file("t.dat"));
    other->openIndex(dir.file("t.ind"));
    ASSERT_TRUE(other->goTo(1));
    ASSERT_TRUE(other->lockRecord()); // editing a record
    EXPECT_THROW(area->reindex(), FileInUse);
    other->unlockRecord();
    ASSERT_TRUE(other->append());
    other->putString("MADRE", "B");
    other->unlockRecord();
    EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{});

    area->reindex();
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{2, 3, 1}));
    // The table is free again for the others.
    ASSERT_TRUE(other->goTo(1));
    EXPECT_TRUE(other->lockRecord());
}

// Other writers store numbers in F fields too: through values they are numbers like N ones.
TEST(WorkArea, FloatFieldsOfOtherWritersAreNumbers)
{
    TempDir dir;
    WorkArea::create(dir.file("f.dat"), {{"MADRE", 'C', 4, 0}, {"PESO", 'N', 8, 2}});
    {
        std::fstream file(dir.file("f.dat"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(64 + 11);
        file.put('F');
    }
    auto area = WorkArea::open(dir.file("f.dat"));
    ASSERT_EQ(area->fields()[1].type, 'F');
    ASSERT_TRUE(area->append());
    area->put("PESO", Value::ofNumber(1234.5));
    area->commit();
    EXPECT_EQ(std::string(area->recordData() + 5, 8), " 1234.50");
    const Value v = area->get("PESO");
    EXPECT_EQ(v.type, ValueType::Numeric);
    EXPECT_EQ(v.num, 1234.5);
}

TEST(WorkArea, PackAndZapKeepIndexesRight)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"), {false, false, ""});
    area->createIndex(dir.file("n.ind"), kLambTags);
    for (int i = 1; i <= 6; ++i) addRow(*area, {"00000" + std::to_string(i), "ZZAB00000" + std::to_string(7 - i), Date(), 0});
    for (uint32_t r : {2u, 5u}) {
        area->goTo(r);
        area->deleteRecord();
    }
    area->pack();
    EXPECT_EQ(area->recCount(), 4u);
    area->setOrder("Madre");
    std::vector<std::string> mothers;
    for (area->goTop(); !area->eof(); area->skip()) mothers.push_back(area->getString("MADRE"));
    EXPECT_EQ(mothers, (std::vector<std::string>{"ZZAB000001", "ZZAB000003", "ZZAB000004", "ZZAB000006"}));
    area->zap();
    EXPECT_EQ(area->recCount(), 0u);
    area->goTop();
    EXPECT_TRUE(area->eof());
    area.reset();
    expectIndexSound(dir.file("n.dat"), dir.file("n.ind"));
}

TEST(WorkArea, TemporaryIndexLeavesTheTableIndexAlone)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    {
        auto area = WorkArea::open(dir.file("n.dat"));
        area->createIndex(dir.file("n.ind"), kLambTags);
        for (int i = 1; i <= 3; ++i) addRow(*area, {"00000" + std::to_string(i), "ZZAB00000" + std::to_string(i), Date(), 0});
    }
    auto before = fs::last_write_time(dir.file("n.ind"));
    auto sizeBefore = fs::file_size(dir.file("n.ind"));
    auto area = WorkArea::open(dir.file("n.dat"), {true, true, ""});
    area->createIndex(dir.file("tmp.ind"), {{"Desc", "numprov", "", true, false}});
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_EQ(fs::last_write_time(dir.file("n.ind")), before);
    EXPECT_EQ(fs::file_size(dir.file("n.ind")), sizeBefore);
}

// Closing one index file drops only its tags: the table's own order stays in force, or,
// when the closed file held the controlling tag, the records come in record order.
TEST(WorkArea, ClosingOneIndexFileDropsItsTags)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"));
    area->createIndex(dir.file("n.ind"), kLambTags);
    for (int i = 1; i <= 3; ++i) addRow(*area, {"00000" + std::to_string(i), "ZZAB00000" + std::to_string(4 - i), Date(), 0});
    ASSERT_TRUE(area->createIndex(dir.file("tmp.ind"), {{"Desc", "numprov", "", true, false}}));
    ASSERT_TRUE(area->setOrder("Madre"));
    EXPECT_TRUE(area->closeIndex(dir.file("tmp.ind")));
    EXPECT_EQ(area->orderName(), "Madre");
    EXPECT_EQ(area->tagNames(), (std::vector<std::string>{"Parto_Madre", "Madre", "Peso"}));
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_FALSE(area->closeIndex(dir.file("tmp.ind")));

    ASSERT_TRUE(area->createIndex(dir.file("tmp2.ind"), {{"Desc", "numprov", "", true, false}}));
    ASSERT_TRUE(area->setOrder("Desc"));
    EXPECT_TRUE(area->closeIndex(dir.file("tmp2.ind")));
    EXPECT_EQ(area->order(), 0);
    EXPECT_EQ(walk(*area), (std::vector<uint32_t>{1, 2, 3}));
    // Writes after the close keep the remaining tags right and leave the closed file alone.
    const auto size = fs::file_size(dir.file("tmp2.ind"));
    addRow(*area, {"000004", "ZZAB000000", Date(), 0});
    EXPECT_EQ(fs::file_size(dir.file("tmp2.ind")), size);
    area.reset();
    expectIndexSound(dir.file("n.dat"), dir.file("n.ind"));
}

TEST(WorkArea, TwoProcessesAppendAndEditWithTheIndexOpen)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    {
        auto area = WorkArea::open(dir.file("n.dat"), {false, false, ""});
        area->createIndex(dir.file("n.ind"), kLambTags);
    }
    const int perProcess = 400;
    auto worker = [&](char who) {
        auto area = WorkArea::open(dir.file("n.dat"));
        area->openIndex(dir.file("n.ind"));
        std::vector<uint32_t> mine;
        for (int i = 0; i < perProcess; ++i) {
            if (!area->append()) _exit(2);
            char num[8];
            std::snprintf(num, sizeof num, "%c%05d", who, i);
            area->putString("NUMPROV", num);
            area->putString("MADRE", std::string("ZZAB") + who + "00000");
            area->commit();
            mine.push_back(area->recNo()); // the number it got
            area->unlockRecord();
            // Edit an earlier record of our own: change its mother.
            if (i % 10 == 9) {
                area->setOrder("Parto_Madre");
                area->goTo(mine[size_t(i - 5)]);
                while (!area->lockRecord()) usleep(100);
                area->putString("MADRE", std::string("ZZAB") + who + "99999");
                area->unlockRecord();
            }
        }
        _exit(0);
    };
    pid_t a = fork();
    if (a == 0) worker('A');
    pid_t b = fork();
    if (b == 0) worker('B');
    int sa = 0, sb = 0;
    waitpid(a, &sa, 0);
    waitpid(b, &sb, 0);
    ASSERT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0);
    ASSERT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0);

    auto area = WorkArea::open(dir.file("n.dat"));
    area->openIndex(dir.file("n.ind"));
    EXPECT_EQ(area->recCount(), uint32_t(2 * perProcess));
    std::set<std::string> numbers;
    for (area->setOrder(0), area->goTop(); !area->eof(); area->skip()) numbers.insert(area->getString("NUMPROV"));
    EXPECT_EQ(numbers.size(), size_t(2 * perProcess));
    // Every record is found in every tag under its current key.
    area->setOrder("Madre");
    size_t edited = 0;
    for (const char* mother : {"ZZABA99999", "ZZABB99999"})
        for (area->seek(mother); !area->eof() && area->getString("MADRE") == mother; area->skip()) ++edited;
    EXPECT_EQ(edited, size_t(2 * perProcess / 10));
    EXPECT_EQ(walk(*area).size(), size_t(2 * perProcess));
    area.reset();
    expectIndexSound(dir.file("n.dat"), dir.file("n.ind"));
}

// Programs that compare file dates take an index older than its table for a stale one, so an
// area that wrote to the table leaves its index no older than the table when it closes; an
// area that only read touches nothing.
TEST(WorkArea, ClosingAfterAWriteLeavesTheIndexNoOlderThanTheTable)
{
    struct Case {
        const char* what;
        bool shared;
        bool write;
        bool indexBroughtLevel;
    };
    const Case cases[] = {
        {"shared edit of a field outside every key", true, true, true},
        {"exclusive edit of a field outside every key", false, true, true},
        {"shared read only", true, false, false},
    };
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    const auto older = old - std::chrono::hours(24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            WorkArea::create(dir.file("n.dat"), kLambFields);
            auto area = WorkArea::open(dir.file("n.dat"), {false, false, ""});
            area->createIndex(dir.file("n.ind"), kLambTags);
            addRow(*area, {"000001", "ZZAB000001", Date::fromYmd(2024, 3, 1), 3.5});
        }
        fs::last_write_time(dir.file("n.dat"), old);
        fs::last_write_time(dir.file("n.ind"), older);
        {
            auto area = WorkArea::open(dir.file("n.dat"), {c.shared, false, ""});
            area->openIndex(dir.file("n.ind"));
            area->goTop();
            if (c.write) {
                ASSERT_TRUE(area->lockRecord());
                area->putLogical("VIVO", true);
                area->unlockRecord();
            }
        }
        const auto tableTime = fs::last_write_time(dir.file("n.dat"));
        const auto indexTime = fs::last_write_time(dir.file("n.ind"));
        if (c.indexBroughtLevel) {
            EXPECT_GT(tableTime, old);
            EXPECT_GE(indexTime, tableTime);
        } else {
            EXPECT_EQ(tableTime, old);
            EXPECT_EQ(indexTime, older);
        }
    }
}

TEST(Workspace, FindsAreasByAliasAndClosesThem)
{
    TempDir dir;
    WorkArea::create(dir.file("Cubricio.dat"), kLambFields);
    auto& ws = Workspace::instance();
    ws.add(WorkArea::open(dir.file("cubricio.dat"), {false, true, "cub"}));
    EXPECT_NE(ws.find("CUB"), nullptr);
    EXPECT_EQ(ws.selected(), ws.find("Cub"));
    EXPECT_EQ(ws.select("otra"), nullptr);
    ws.close("cub");
    EXPECT_EQ(ws.find("CUB"), nullptr);
    // Closed means released: an exclusive open works again.
    EXPECT_NO_THROW(WorkArea::open(dir.file("cubricio.dat"), {false, false, ""}));
}

// A record whose key is changed here moves in the order: the next skip steps from its new
// place, not from where the key was.
TEST(WorkArea, SkipAfterAKeyChangeStepsFromTheNewPlace)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"));
    area->createIndex(dir.file("n.ind"), kLambTags);
    const Date d = Date::fromYmd(2024, 3, 15);
    for (int i = 1; i <= 5; ++i) addRow(*area, {"00000" + std::to_string(i), "ZZAB00000" + std::to_string(i), d, double(i)});
    area->setOrder("Madre");
    struct Case { int from; const char* newKey; long step; uint32_t expect; bool eof; } cases[] = {
        {2, "ZZAB000009", 1, 0, true},   // moved to the end: nothing after it
        {4, "ZZAB000000", -1, 0, false}, // moved to the start: nothing before it (bof)
        {5, "ZZAB000002", 1, 3, false},  // moved between 1 and 3
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(area->seek("ZZAB00000" + std::to_string(c.from))) << c.from;
        const uint32_t rec = area->recNo();
        ASSERT_TRUE(area->lockRecord());
        area->putString("MADRE", c.newKey);
        area->commit();
        area->unlockRecord();
        ASSERT_EQ(area->recNo(), rec);
        area->skip(c.step);
        if (c.step > 0) {
            EXPECT_EQ(area->eof(), c.eof) << c.newKey;
            if (!c.eof) {
                EXPECT_EQ(area->recNo(), c.expect) << c.newKey;
            }
        } else {
            EXPECT_TRUE(area->bof()) << c.newKey;
            EXPECT_EQ(area->recNo(), rec) << c.newKey;
        }
    }
}

// A record written here so that it leaves a FOR tag has no key to step from: the next record
// in either direction is its neighbour in the tag, not the one after.
TEST(WorkArea, SkipFromARecordThatLeftTheForTagStepsToItsNeighbours)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"));
    for (int i = 1; i <= 5; ++i) {
        addRow(*area, {"00000" + std::to_string(i), "ZZAB00000" + std::to_string(i), Date(), double(i)});
        area->goTo(uint32_t(i));
        ASSERT_TRUE(area->lockRecord());
        area->putLogical("VIVO", true);
        area->unlockRecord();
    }
    area->createIndex(dir.file("n.ind"), {{"Vivas", "madre", "vivo", false, false},
                                          {"VivasDesc", "madre", "vivo", true, false}});
    struct Case { const char* tag; uint32_t from; long step; uint32_t expect; } cases[] = {
        {"Vivas", 3, 1, 4},     {"Vivas", 3, -1, 2},     {"Vivas", 5, -1, 4},
        {"VivasDesc", 3, 1, 2}, {"VivasDesc", 3, -1, 4}, {"VivasDesc", 1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " from " + std::to_string(c.from) + " step " + std::to_string(c.step));
        ASSERT_TRUE(area->setOrder(c.tag));
        ASSERT_TRUE(area->goTo(c.from));
        ASSERT_TRUE(area->lockRecord());
        area->putLogical("VIVO", false);
        area->unlockRecord();
        area->skip(c.step);
        EXPECT_FALSE(area->eof());
        EXPECT_FALSE(area->bof());
        EXPECT_EQ(area->recNo(), c.expect);
        ASSERT_TRUE(area->goTo(c.from));
        ASSERT_TRUE(area->lockRecord());
        area->putLogical("VIVO", true);
        area->unlockRecord();
    }
    // Past the last one there is nothing; before the first, the record stays with bof.
    ASSERT_TRUE(area->setOrder("Vivas"));
    ASSERT_TRUE(area->goTo(5));
    ASSERT_TRUE(area->lockRecord());
    area->putLogical("VIVO", false);
    area->unlockRecord();
    area->skip(1);
    EXPECT_TRUE(area->eof());
}

// In exclusive use a long walk that reads no field takes the deleted flags of the whole table
// in one pass, and the area's own deletes, recalls, appends and pack must show in every later
// walk and seek exactly as a walk reading each record would see them.
TEST(WorkArea, WalksThatReadNoFieldHideExactlyTheDeletedRecords)
{
    TempDir dir;
    WorkArea::create(dir.file("n.dat"), kLambFields);
    auto area = WorkArea::open(dir.file("n.dat"), {false, false, ""});
    area->createIndex(dir.file("n.ind"), kLambTags);
    std::mt19937 rng(5);
    const int total = 9000;
    for (int i = 1; i <= total; ++i)
        addRow(*area, {std::to_string(100000 + i), "ZZAB" + std::to_string(100000 + int(rng() % 3000)), Date(), 0});
    std::set<uint32_t> deleted;
    for (uint32_t r = 3; r <= uint32_t(total); r += 7) deleted.insert(r);
    for (uint32_t r : deleted) {
        area->goTo(r);
        area->deleteRecord();
    }
    area->setOrder("Madre");

    // What a walk must give: the visible records in key order, read one by one.
    auto expected = [&] {
        std::vector<std::pair<std::string, uint32_t>> keyed;
        for (uint32_t r = 1; r <= area->recCount(); ++r) {
            area->goTo(r);
            if (area->recordData()[0] != '*') keyed.emplace_back(area->getString("MADRE"), r);
        }
        std::sort(keyed.begin(), keyed.end());
        std::vector<uint32_t> recnos;
        for (const auto& k : keyed) recnos.push_back(k.second);
        return recnos;
    };
    auto check = [&](const char* when) {
        const std::vector<uint32_t> want = expected();
        EXPECT_EQ(walk(*area), want) << when;
        std::vector<uint32_t> back = walkBack(*area);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, want) << when;
        for (uint32_t r : deleted) {
            if (r > area->recCount()) continue;
            area->goTo(r);
            const std::string mother = area->getString("MADRE");
            if (area->seek(mother)) {
                EXPECT_FALSE(area->deleted()) << when << " " << r;
                EXPECT_NE(area->recNo(), r) << when;
            }
        }
    };
    check("after the first walk");
    check("with the flags read");
    // Deletes and recalls of records the flags cover, and appends past them.
    for (uint32_t r = 10; r <= 400; r += 10) {
        area->goTo(r);
        if (deleted.count(r)) {
            area->recall();
            deleted.erase(r);
        } else {
            area->deleteRecord();
            deleted.insert(r);
        }
    }
    check("after deletes and recalls");
    for (int i = 1; i <= 50; ++i) addRow(*area, {std::to_string(200000 + i), "ZZAB" + std::to_string(100000 + i), Date(), 0});
    for (uint32_t r = uint32_t(total) + 5; r <= uint32_t(total) + 50; r += 9) {
        area->goTo(r);
        area->deleteRecord();
        deleted.insert(r);
    }
    check("after deletes, recalls and appends");
    area->pack();
    deleted.clear();
    check("after pack");
    area.reset();
    expectIndexSound(dir.file("n.dat"), dir.file("n.ind"));
}
