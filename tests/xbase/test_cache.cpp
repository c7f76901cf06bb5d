// What the engine keeps of its files between operations: exclusive tables read from a mapping,
// index pages kept and given back under the cache limit, pages kept in shared use while the
// change counter stands. Nothing kept may ever show other than what the files hold.
#include "xbase/cache.h"
#include "xbase/dbf.h"
#include "xbase/fileio.h"
#include "xbase/workarea.h"

#include "cdx_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace xbase;

namespace {

class Cache : public cdxtest::ScratchFolder {};

// The limit is the engine's, for the whole process: each test puts it back.
struct LimitFor {
    explicit LimitFor(size_t bytes) : saved(cacheLimit()) { setCacheLimit(bytes); }
    ~LimitFor() { setCacheLimit(saved); }
    size_t saved;
};

std::string keyOf(int i)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%07d", (i * 7919) % 100003);
    return buf;
}

// A table KEY C(10), VAL N(6) with a tag on KEY.
void makeTable(const std::string& table, const std::string& index, int records)
{
    WorkArea::create(table, {{"KEY", 'C', 10}, {"VAL", 'N', 6}});
    auto area = WorkArea::open(table, {false, false, ""});
    area->createIndex(index, {{"KEY", "KEY", "", false, false}});
    for (int i = 1; i <= records; ++i) {
        area->append();
        area->putString("KEY", keyOf(i));
        area->putNumber("VAL", i);
        area->commit();
    }
}

// Everything a reader sees through the tag: the walk and some seeks.
struct Seen {
    std::vector<std::pair<uint32_t, std::string>> walk;
    std::vector<uint32_t> seeks;
    bool operator==(const Seen&) const = default;
};

Seen look(WorkArea& area, const std::vector<std::string>& sought)
{
    Seen s;
    for (area.goTop(); !area.eof(); area.skip()) s.walk.emplace_back(area.recNo(), area.getString("KEY"));
    for (const auto& k : sought) s.seeks.push_back(area.seek(k) ? area.recNo() : 0);
    return s;
}

// Runs `change` in another process, with its own handles on the files.
void inOtherProcess(const std::function<void()>& change)
{
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int rc = 0;
        try {
            change();
        } catch (...) {
            rc = 1;
        }
        ::_exit(rc);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace

TEST_F(Cache, ExclusiveReadsFollowTheTablesOwnChanges)
{
    // Records wider than a page, so that the table soon outgrows the room its mapping keeps.
    auto t = DbfTable::create(file("big.dat"), {{"N", 'N', 8}, {"T", 'C', 4000}});
    std::vector<std::string> model;
    std::string rec = t->blankRecord();
    auto append = [&](int n) {
        for (int i = 0; i < n; ++i) {
            t->blankRecord(rec.data());
            t->putNumber(rec.data(), 0, double(model.size() + 1));
            t->putString(rec.data(), 1, std::string(size_t(i % 50), 'a' + char(i % 26)));
            t->appendRecord(rec.data());
            model.push_back(rec);
        }
    };
    auto same = [&](const char* step) {
        ASSERT_EQ(t->recordCount(), model.size()) << step;
        for (uint32_t r = 1; r <= model.size(); ++r) {
            ASSERT_TRUE(t->readRecord(r, rec.data())) << step << " " << r;
            ASSERT_EQ(rec, model[r - 1]) << step << " " << r;
        }
        EXPECT_FALSE(t->readRecord(uint32_t(model.size() + 1), rec.data())) << step;
    };
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"appended", [&] { append(300); }},
        {"rewritten", [&] {
             rec = model[4];
             t->putNumber(rec.data(), 0, -5);
             t->writeRecord(5, rec.data());
             model[4] = rec;
         }},
        {"deleted", [&] {
             t->deleteRecord(7);
             model[6][0] = '*';
         }},
        {"held back by write-behind", [&] {
             t->setWriteBehind(64);
             append(100);
         }},
        {"past the mapped room", [&] {
             t->setWriteBehind(0);
             append(5000);
         }},
        {"packed", [&] {
             t->pack();
             model.erase(model.begin() + 6);
         }},
        {"zapped", [&] {
             t->zap();
             model.clear();
         }},
        {"appended after the zap", [&] { append(10); }},
    };
    for (const Step& s : steps) {
        s.run();
        same(s.name);
    }
    t.reset();
    auto shared = DbfTable::open(file("big.dat"), {true, true});
    ASSERT_EQ(shared->recordCount(), model.size());
    for (uint32_t r = 1; r <= model.size(); ++r) {
        ASSERT_TRUE(shared->readRecord(r, rec.data()));
        EXPECT_EQ(rec, model[r - 1]);
    }
}

TEST_F(Cache, ExclusiveWritesAreSeenByALaterSharedOpen)
{
    makeTable(file("t.dat"), file("t.ind"), 2000);
    std::vector<std::string> sought = {keyOf(1), keyOf(500), "MOVED", keyOf(2000), "NEW0000001"};
    Seen exclusive;
    {
        auto area = WorkArea::open(file("t.dat"), {false, false, ""});
        area->openIndex(file("t.ind"));
        look(*area, sought);  // every page and record read once
        area->seek(keyOf(500));
        area->putString("KEY", "MOVED");
        area->commit();
        area->seek(keyOf(1));
        area->deleteRecord();
        for (int i = 1; i <= 300; ++i) {
            area->append();
            area->putString("KEY", "NEW" + std::to_string(1000000 + i));
        }
        area->commit();
        exclusive = look(*area, sought);
    }
    auto area = WorkArea::open(file("t.dat"), {true, true, ""});
    area->openIndex(file("t.ind"));
    EXPECT_EQ(look(*area, sought), exclusive);
    EXPECT_EQ(exclusive.seeks[0], 0u);
    EXPECT_NE(exclusive.seeks[2], 0u);
    EXPECT_EQ(exclusive.walk.size(), 2000u - 1 + 300);
    EXPECT_TRUE(area->verifyIndexes().empty());
}

// The system calls a warm reader makes per move: none alone on the files; in shared use the
// index lock, the change counter and the record, fresh each time.
TEST_F(Cache, SystemCallsOfWarmSeeksAndWalks)
{
    makeTable(file("t.dat"), file("t.ind"), 3000);
    struct Case {
        bool shared;
        double perSeek;
        double perSkip;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{true, 4, 4}}) {
        auto area = WorkArea::open(file("t.dat"), {c.shared, true, ""});
        area->openIndex(file("t.ind"));
        std::vector<std::string> all;
        for (int i = 1; i <= 3000; ++i) all.push_back(keyOf(i));
        look(*area, all);
        const auto before = io::callCounts();
        for (int i = 1; i <= 3000; ++i) ASSERT_TRUE(area->seek(keyOf(i)));
        const auto seeks = io::callCounts();
        uint32_t n = 0;
        for (area->goTop(); !area->eof(); area->skip()) ++n;
        const auto walk = io::callCounts();
        ASSERT_EQ(n, 3000u);
        EXPECT_EQ(double(seeks.total() - before.total()) / 3000, c.perSeek) << "shared " << c.shared;
        EXPECT_NEAR(double(walk.total() - seeks.total()) / 3000, c.perSkip, 0.01) << "shared " << c.shared;
        if (c.shared) {
            EXPECT_EQ(seeks.reads - before.reads, 2u * 3000) << "a page read again";
        }
    }
}

// Past the limit leaves are given back before interior pages, which every seek goes
// through: a warm shared seek reads the change counter and at most its leaf.
TEST_F(Cache, InteriorPagesOutliveLeaves)
{
    makeTable(file("t.dat"), file("t.ind"), 20000);
    LimitFor small(64 << 10);  // the interior pages and a few dozen of the leaves
    auto area = WorkArea::open(file("t.dat"), {true, true, ""});
    area->openIndex(file("t.ind"));
    std::mt19937 rng(11);
    for (int i = 0; i < 2000; ++i) area->seek(keyOf(1 + int(rng() % 20000)));
    const auto before = io::callCounts();
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(area->seek(keyOf(1 + int(rng() % 20000))));
    const auto after = io::callCounts();
    const uint64_t indexReads = after.reads - before.reads - 2000;  // less each seek's record
    EXPECT_LE(indexReads, 2u * 2000) << "an interior page read again";
    EXPECT_GT(indexReads, 2000u) << "the limit no longer forces leaves out";
}

// With no room at all, every operation starts by giving pages back; updates and cursors must
// not notice, alone on the files or shared.
TEST_F(Cache, IndexPagesGivenBackAndReadAgain)
{
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        const std::string table = file(shared ? "s.dat" : "e.dat"), index = file(shared ? "s.ind" : "e.ind");
        makeTable(table, index, 100);
        LimitFor none(0);
        auto area = WorkArea::open(table, {shared, false, ""});
        area->openIndex(index);
        std::mt19937 rng(7);
        for (int i = 101; i <= 4000; ++i) {
            ASSERT_TRUE(area->append());
            area->putString("KEY", keyOf(int(rng() % 100000)));
            area->putNumber("VAL", i);
            area->unlockRecord();
        }
        std::set<uint32_t> deleted;
        for (int i = 0; i < 600; ++i) {
            ASSERT_TRUE(area->goTo(1 + rng() % 4000));
            ASSERT_TRUE(area->lockRecord());
            if (i % 3 == 0) {
                area->deleteRecord();
                deleted.insert(area->recNo());
            } else {
                area->putString("KEY", keyOf(int(rng() % 100000)));
            }
            area->unlockRecord();
        }
        // A cursor walked while pages are given back at every step.
        std::string last;
        uint32_t n = 0;
        for (area->goTop(); !area->eof(); area->skip(), ++n) {
            ASSERT_LE(last, area->getString("KEY"));
            last = area->getString("KEY");
        }
        EXPECT_EQ(n, 4000u - deleted.size());
        EXPECT_TRUE(area->verifyIndexes().empty());
    }
}

// A reader in shared use keeps its pages warm; another program changes the files; after each
// change the reader sees exactly what a fresh open sees.
TEST_F(Cache, SharedReaderSeesEveryChangeOfAnotherProgram)
{
    const std::string table = file("t.dat"), index = file("t.ind");
    makeTable(table, index, 3000);
    auto openShared = [&](bool readOnly) {
        auto a = WorkArea::open(table, {true, readOnly, ""});
        a->openIndex(index);
        return a;
    };
    std::vector<std::string> sought;
    for (int i = 1; i <= 3000; i += 97) sought.push_back(keyOf(i));
    sought.push_back("MOVED");
    sought.push_back("SPLIT");

    auto reader = openShared(true);
    look(*reader, sought);

    struct Case {
        const char* name;
        std::function<void(WorkArea&)> change;
    };
    const std::vector<Case> cases = {
        {"key moved", [](WorkArea& a) {
             a.seek(keyOf(1));
             if (!a.lockRecord()) throw 1;
             a.putString("KEY", "MOVED");
             a.unlockRecord();
         }},
        {"record deleted", [](WorkArea& a) {
             a.seek(keyOf(98));
             if (!a.lockRecord()) throw 1;
             a.deleteRecord();
             a.unlockRecord();
         }},
        {"pages split", [](WorkArea& a) {
             for (int i = 0; i < 400; ++i) {
                 if (!a.append()) throw 1;
                 a.putString("KEY", "SPLIT" + std::to_string(1000 + i));
                 a.unlockRecord();
             }
         }},
        {"keys removed and pages merged", [](WorkArea& a) {
             a.seek("SPLIT");
             for (int i = 0; i < 300 && !a.eof(); ++i) {
                 if (!a.lockRecord()) throw 1;
                 a.putString("KEY", keyOf(i));
                 a.unlockRecord();
                 a.seek("SPLIT");
             }
         }},
        {"tag rebuilt", [](WorkArea& a) { a.reindex(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inOtherProcess([&] {
            auto writer = openShared(false);
            c.change(*writer);
        });
        auto fresh = openShared(true);
        const Seen expected = look(*fresh, sought);
        EXPECT_EQ(look(*reader, sought), expected);
        EXPECT_TRUE(fresh->verifyIndexes().empty());
    }
}
