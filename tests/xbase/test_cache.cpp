// What the engine keeps of its files between operations: exclusive tables read from a mapping,
// index pages kept and given back under the cache limit, pages kept in shared use while the
// change counter stands. Nothing kept may ever show other than what the files hold.
#include "xbase/cache.h"
#include "xbase/dbf.h"
#include "xbase/fileio.h"
#include "xbase/ownfiles.h"
#include "xbase/readbatch.h"
#include "xbase/readring.h"
#include "xbase/workarea.h"
#include "xbase/cdx.h"
#include "xbase/error.h"

#include "cdx_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <fcntl.h>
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

// Shared batches as long as a test needs to hold one open across another program's change.
struct BatchFor {
    BatchFor(uint32_t moves, std::chrono::nanoseconds time) : saved(readbatch::limits) { readbatch::limits = {moves, time}; }
    ~BatchFor() { readbatch::limits = saved; }
    readbatch::Limits saved;
};

// Past the batch in force: the next move of any reader asks the files again.
void batchesOver() { std::this_thread::sleep_for(readbatch::limits.time * 2); }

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

// Everything a reader sees through the tag: the walk (records with their fields) and some seeks.
struct Seen {
    std::vector<std::pair<uint32_t, std::string>> walk;
    std::vector<uint32_t> seeks;
    bool operator==(const Seen&) const = default;
};

Seen look(WorkArea& area, const std::vector<std::string>& sought)
{
    Seen s;
    for (area.goTop(); !area.eof(); area.skip()) s.walk.emplace_back(area.recNo(), area.getString("KEY") + area.getString("VAL"));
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

// The system calls a warm reader makes per move: none alone on the files. In shared use a seek
// reads its record, fresh; the index lock and the change counter are taken once per batch of
// moves, never a page again; a walk reads the records of the keys ahead together.
TEST_F(Cache, SystemCallsOfWarmSeeksAndWalks)
{
    makeTable(file("t.dat"), file("t.ind"), 3000);
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        auto area = WorkArea::open(file("t.dat"), {shared, true, ""});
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
        if (!shared) {
            EXPECT_EQ(seeks.total(), before.total());
            EXPECT_EQ(walk.total(), seeks.total());
            continue;
        }
        const uint64_t batches = (seeks.locks - before.locks) / 2;
        EXPECT_EQ(seeks.reads - before.reads, 3000 + batches) << "a page read again";
        EXPECT_EQ(seeks.total() - before.total(), 3000 + 3 * batches);
        EXPECT_GE(batches, 3000u / readbatch::kMoves);
        EXPECT_LE(batches, 3000u / 10) << "the index lock taken for each seek";
        EXPECT_LT(walk.total() - seeks.total(), 3000u / 2) << "a lock or a read for each record walked";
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
        {"value changed, key kept", [](WorkArea& a) {
             a.seek(keyOf(1500));
             if (!a.lockRecord()) throw 1;
             a.putNumber("VAL", 999999);
             a.unlockRecord();
         }},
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
        // The reader in the middle of a walk, its batch running.
        reader->goTop();
        for (int i = 0; i < 1000; ++i) reader->skip();
        inOtherProcess([&] {
            auto writer = openShared(false);
            c.change(*writer);
        });
        batchesOver();
        auto fresh = openShared(true);
        const Seen expected = look(*fresh, sought);
        EXPECT_EQ(look(*reader, sought), expected);
        EXPECT_TRUE(fresh->verifyIndexes().empty());
    }
}

// A reader whose batch outlasts another program's change: moves on the pages it holds see the
// index as it was (in order, as one version), and the first move that needs a page finds the
// counter moved, drops what it held and goes on from its key in the new index. Pages are given
// back at every move, so such a move comes soon.
TEST_F(Cache, MoveOfABatchThatNeedsAPageAfterAChangeStartsAgain)
{
    const std::string table = file("t.dat"), index = file("t.ind");
    makeTable(table, index, 3000);
    auto openShared = [&](bool readOnly) {
        auto a = WorkArea::open(table, {true, readOnly, ""});
        a->openIndex(index);
        return a;
    };
    std::vector<std::string> sought;
    for (int i = 1; i <= 3000; i += 131) sought.push_back(keyOf(i));
    sought.push_back("NEW");

    LimitFor none(0);
    BatchFor longBatch(1000000, std::chrono::hours(1));
    auto reader = openShared(true);
    reader->goTop();
    for (int i = 0; i < 500; ++i) reader->skip();
    const uint32_t walkedBefore = 500;
    inOtherProcess([&] {
        auto writer = openShared(false);
        for (int i = 0; i < 300; ++i) {  // new keys all over the tree: pages split
            if (!writer->append()) throw 1;
            writer->putString("KEY", keyOf(1 + i * 10).substr(0, 8) + "X");
            writer->unlockRecord();
        }
        writer->seek("NEW");  // nothing: a record moved to a key the reader seeks
        writer->seek(keyOf(2));
        if (!writer->lockRecord()) throw 1;
        writer->putString("KEY", "NEW");
        writer->unlockRecord();
    });
    uint32_t walked = walkedBefore, added = 0;
    std::string last = reader->currentKey();
    for (reader->skip(); !reader->eof(); reader->skip(), ++walked) {
        if (reader->recNo() == 2) continue;  // the record that moved: its key is the old or the new one
        const std::string key = reader->currentKey();
        ASSERT_LT(last, key);
        last = key;
        if (reader->recNo() > 3000) ++added;
    }
    EXPECT_GE(walked, 3000u - 1);
    EXPECT_GT(added, 0u) << "the walk never went on in the new index";
    auto fresh = openShared(true);
    std::vector<uint32_t> seenByReader, seenFresh;
    for (const auto& k : sought) {
        seenByReader.push_back(reader->seek(k) ? reader->recNo() : 0);
        seenFresh.push_back(fresh->seek(k) ? fresh->recNo() : 0);
    }
    EXPECT_EQ(seenByReader, seenFresh);
    EXPECT_EQ(seenFresh.back(), 2u);
}

// A reader walking and seeking without pause holds the index lock only inside each move, so
// another program's updates never wait for its batches.
TEST_F(Cache, WriterIsNotHeldUpByAReaderInBatches)
{
    const std::string table = file("t.dat"), index = file("t.ind"), stop = file("stop");
    makeTable(table, index, 3000);
    pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        int rc = 3;  // stopped by its own limit: the writer never finished
        try {
            auto a = WorkArea::open(table, {true, true, ""});
            a->openIndex(index);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (rc == 3 && std::chrono::steady_clock::now() < until) {
                uint32_t n = 0;
                for (a->goTop(); !a->eof() && n < 4000; a->skip()) ++n;
                for (int i = 1; i <= 100; ++i) a->seek(keyOf(i * 29));
                if (n < 3000) rc = 4;
                if (std::filesystem::exists(stop)) rc = 0;
            }
        } catch (...) {
            rc = 2;
        }
        ::_exit(rc);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto writer = WorkArea::open(table, {true, false, ""});
    writer->openIndex(index);
    std::chrono::steady_clock::duration longest{};
    for (int i = 0; i < 300; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(writer->append());
        writer->putString("KEY", "W" + std::to_string(100000 + i));
        writer->unlockRecord();
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    { std::ofstream(stop).put('x'); }
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Generous for a loaded machine: a batch holds nothing between moves.
    EXPECT_LT(longest, std::chrono::seconds(2));
    EXPECT_TRUE(writer->verifyIndexes().empty());
}

// Two work areas of one program are two users of the files, but a batch of one of them ends
// as soon as the other writes: a walk shows the record as just written, a seek finds the new
// key and the end of file counts the new record, however long the batch would last.
TEST_F(Cache, BatchEndsAtAWriteOfTheSameProgram)
{
    const std::string table = file("t.dat"), index = file("t.ind");
    makeTable(table, index, 3000);
    BatchFor longBatch(1000000, std::chrono::hours(1));
    auto reader = WorkArea::open(table, {true, true, ""});
    reader->openIndex(index);
    auto writer = WorkArea::open(table, {true, false, ""});
    writer->openIndex(index);
    reader->goTop();
    for (int i = 0; i < 10; ++i) reader->skip();
    ASSERT_FALSE(reader->seek("NEW"));
    const uint32_t endBefore = reader->recNo();
    // The records of the next keys are held by the reader's walk: change one of them.
    reader->goTop();
    reader->skip(20);
    const uint32_t ahead = reader->recNo();
    reader->skip(-15);
    ASSERT_TRUE(writer->goTo(ahead));
    ASSERT_TRUE(writer->lockRecord());
    writer->putNumber("VAL", 777777);
    writer->unlockRecord();
    while (!reader->eof() && reader->recNo() != ahead) reader->skip();
    ASSERT_FALSE(reader->eof());
    EXPECT_EQ(reader->getNumber("VAL"), 777777);

    ASSERT_TRUE(writer->append());
    writer->putString("KEY", "NEW");
    writer->unlockRecord();
    EXPECT_TRUE(reader->seek("NEW"));
    EXPECT_EQ(reader->recNo(), 3001u);
    EXPECT_FALSE(reader->seek("NONE"));
    EXPECT_EQ(reader->recNo(), endBefore + 1);
}

// A writer that takes its lock sees the files as they stand, even inside a batch its reads
// started: another program appended and unlocked between the batch's start and the lock (the
// last note's number, read again under the lock, must be the other program's).
TEST_F(Cache, BatchEndsWhenTheProgramLocksToWrite)
{
    const std::string table = file("t.dat"), index = file("t.ind");
    makeTable(table, index, 300);
    BatchFor longBatch(1000000, std::chrono::hours(1));
    auto area = WorkArea::open(table, {true, false, ""});
    area->openIndex(index);
    const std::string last = "Z";  // after every key of the table
    struct Lock {
        const char* what;
        std::function<bool(WorkArea&)> take;
    } locks[] = {
        {"the file", [](WorkArea& a) { return a.lockFile(); }},
        {"a record", [](WorkArea& a) { return a.goTo(1) && a.lockRecord(); }},
    };
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.what);
        area->goBottom();
        const std::string before = area->getString("KEY");
        const uint32_t count = area->recCount();
        inOtherProcess([&] {
            auto other = WorkArea::open(table, {true, false, ""});
            other->openIndex(index);
            if (!other->lockFile() || !other->append()) throw std::runtime_error("locked");
            other->putString("KEY", last + std::to_string(count));
            other->unlockAll();
        });
        ASSERT_TRUE(lock.take(*area));
        area->goBottom();
        EXPECT_EQ(area->getString("KEY"), (last + std::to_string(count)).append(6, ' ')) << "the batch kept " << before;
        EXPECT_EQ(area->recCount(), count + 1);
        area->unlockAll();
    }
}

namespace {

// The ring reads of walks (readring.h) on or off for a test, as the system may or may not have it.
struct RingFor {
    explicit RingFor(bool on) { io::allowRingReads(on); }
    ~RingFor() { io::allowRingReads(true); }
};

// The rest of a walk from where the area stands: record numbers and fields.
std::vector<std::pair<uint32_t, std::string>> walkOn(WorkArea& area)
{
    std::vector<std::pair<uint32_t, std::string>> seen;
    for (; !area.eof(); area.skip()) seen.emplace_back(area.recNo(), area.getString("KEY") + area.getString("VAL"));
    return seen;
}

// The same walk on a fresh open, from the first key at or after `key`.
std::vector<std::pair<uint32_t, std::string>> freshWalkFrom(const std::string& table, const std::string& index,
                                                            const std::string& key)
{
    auto a = WorkArea::open(table, {true, true, ""});
    a->openIndex(index);
    a->seek(key, true);
    return walkOn(*a);
}

} // namespace

// Records a walk reads ahead of its keys (in one call where the system has a ring, in groups
// where it does not) serve only their batch: another program changes records just ahead of a
// reader in the middle of its walk, through their fields alone (the index and its counter do
// not move), deletes some and appends others; once the batch is over, the rest of the reader's
// walk is what a fresh open walks.
TEST_F(Cache, RecordsReadAheadByAWalkServeOnlyTheirBatch)
{
    for (bool ring : {true, false}) {
        SCOPED_TRACE(ring ? "ring" : "no ring");
        RingFor use(ring);
        const std::string table = file(ring ? "r.dat" : "n.dat"), index = file(ring ? "r.ind" : "n.ind");
        makeTable(table, index, 3000);
        auto reader = WorkArea::open(table, {true, true, ""});
        reader->openIndex(index);
        reader->goTop();
        for (int i = 0; i < 700; ++i) reader->skip();
        // The records of the next keys, as the reader's walk holds them now.
        std::vector<uint32_t> ahead;
        {
            auto probe = WorkArea::open(table, {true, true, ""});
            probe->openIndex(index);
            probe->seek(reader->currentKey());
            for (int i = 0; i < 60 && !probe->eof(); ++i, probe->skip()) ahead.push_back(probe->recNo());
        }
        ASSERT_EQ(ahead.size(), 60u);
        inOtherProcess([&] {
            auto writer = WorkArea::open(table, {true, false, ""});
            writer->openIndex(index);
            for (size_t i = 1; i < ahead.size(); ++i) {
                if (!writer->goTo(ahead[i]) || !writer->lockRecord()) throw 1;
                if (i % 7 == 0) writer->deleteRecord();
                else writer->putNumber("VAL", double(writer->getNumber("VAL") + 500000));
                writer->unlockRecord();
            }
            for (int i = 0; i < 50; ++i) {
                if (!writer->append()) throw 1;
                writer->putString("KEY", keyOf(3000 + i));
                writer->putNumber("VAL", 900000 + i);
                writer->unlockRecord();
            }
        });
        batchesOver();
        const std::string from = reader->currentKey();
        reader->skip();
        const auto rest = walkOn(*reader);
        auto expected = freshWalkFrom(table, index, from);
        ASSERT_FALSE(expected.empty());
        expected.erase(expected.begin());  // the key the reader stood on
        EXPECT_EQ(rest, expected);
    }
}

// A walk in shared use reads the leaves it reaches a run at a time. Another program changes
// the leaves just ahead of a reader in the middle of its walk (splits them with new keys,
// empties them, rebuilds the tag); after the batch the rest of the reader's walk is a fresh
// open's, both ways round.
TEST_F(Cache, LeavesReadAheadByAWalkFollowAnotherProgramsChanges)
{
    const std::string table = file("t.dat"), index = file("t.ind");
    makeTable(table, index, 6000);
    // The keys the reader reaches next (`ahead`), given to the change.
    struct Case {
        const char* name;
        bool backwards;
        std::function<void(WorkArea&, const std::vector<std::string>& ahead)> change;
    };
    const std::vector<Case> cases = {
        {"pages split ahead", false, [](WorkArea& a, const std::vector<std::string>& ahead) {
             for (const std::string& k : ahead) {  // a key right after each
                 if (!a.append()) throw 1;
                 a.putString("KEY", k.substr(0, 8) + "X");
                 a.unlockRecord();
             }
         }},
        {"keys removed ahead, backwards", true, [](WorkArea& a, const std::vector<std::string>& ahead) {
             for (size_t i = 0; i < ahead.size(); i += 2) {
                 if (!a.seek(ahead[i]) || !a.lockRecord()) throw 1;
                 char key[16];  // past every key
                 std::snprintf(key, sizeof key, "Z%05d", int(i));
                 a.putString("KEY", key);
                 a.unlockRecord();
             }
         }},
        {"tag rebuilt", false, [](WorkArea& a, const std::vector<std::string>&) { a.reindex(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int step = c.backwards ? -1 : 1;
        auto reader = WorkArea::open(table, {true, true, ""});
        reader->openIndex(index);
        if (c.backwards) reader->goBottom();
        else reader->goTop();
        for (int i = 0; i < 1500; ++i) reader->skip(step);
        std::vector<std::string> ahead;
        {
            auto probe = WorkArea::open(table, {true, true, ""});
            probe->openIndex(index);
            probe->seek(reader->currentKey());
            for (int i = 0; i < 400 && !probe->eof() && !probe->bof(); ++i) {
                probe->skip(step);
                ahead.push_back(probe->currentKey());
            }
        }
        inOtherProcess([&] {
            auto writer = WorkArea::open(table, {true, false, ""});
            writer->openIndex(index);
            c.change(*writer, ahead);
        });
        batchesOver();
        std::vector<std::string> seen, expected;
        const std::string from = reader->currentKey();
        for (reader->skip(step); !reader->eof() && !reader->bof(); reader->skip(step))
            seen.push_back(reader->currentKey() + std::to_string(reader->recNo()));
        auto fresh = WorkArea::open(table, {true, true, ""});
        fresh->openIndex(index);
        if (c.backwards) {
            for (fresh->goBottom(); !fresh->bof() && fresh->currentKey() >= from; fresh->skip(-1)) {}
            for (; !fresh->bof(); fresh->skip(-1)) expected.push_back(fresh->currentKey() + std::to_string(fresh->recNo()));
        } else {
            for (fresh->seek(from, true); !fresh->eof() && fresh->currentKey() <= from; fresh->skip()) {}
            for (; !fresh->eof(); fresh->skip()) expected.push_back(fresh->currentKey() + std::to_string(fresh->recNo()));
        }
        ASSERT_GT(expected.size(), 1000u);
        EXPECT_EQ(seen, expected);
    }
}

// The calls of a warm shared walk whose records lie all over the table (the keys are in
// another order than the records): with the ring, one read brings the records of many keys.
TEST_F(Cache, WalkOverScatteredRecordsReadsThemTogether)
{
    const std::string table = file("t.dat"), index = file("t.ind");
    makeTable(table, index, 20000);
    auto area = WorkArea::open(table, {true, true, ""});
    area->openIndex(index);
    std::vector<uint32_t> first, second;
    for (area->goTop(); !area->eof(); area->skip()) first.push_back(area->recNo());
    if (!io::ringReads()) GTEST_SKIP() << "the system offers no submission ring";
    const auto before = io::callCounts();
    for (area->goTop(); !area->eof(); area->skip()) second.push_back(area->recNo());
    const auto after = io::callCounts();
    EXPECT_EQ(second, first);
    EXPECT_LT(after.total() - before.total(), 20000u / 8) << "a call for each few records";
}

// A child process made while the parent's walks use the ring gets a ring of its own: both
// walk the table through at once and see every record.
TEST_F(Cache, RingOfAChildProcessIsItsOwn)
{
    const std::string table = file("t.dat"), index = file("t.ind");
    makeTable(table, index, 5000);
    auto walkAll = [&] {
        auto a = WorkArea::open(table, {true, true, ""});
        a->openIndex(index);
        uint64_t sum = 0;
        uint32_t n = 0;
        for (a->goTop(); !a->eof(); a->skip(), ++n) sum += uint64_t(a->getNumber("VAL"));
        return std::make_pair(n, sum);
    };
    const auto expected = std::make_pair(5000u, uint64_t(5000) * 5001 / 2);
    ASSERT_EQ(walkAll(), expected);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int rc = 0;
        try {
            for (int i = 0; i < 20 && rc == 0; ++i)
                if (walkAll() != expected) rc = 1;
        } catch (...) {
            rc = 2;
        }
        ::_exit(rc);
    }
    for (int i = 0; i < 20; ++i) ASSERT_EQ(walkAll(), expected);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// An index file said to be this program's own is opened exclusively over a shared table: no
// other program may open it, the area's writes keep it up to date, and its walk still reads
// the table's records fresh at each batch, so another program's change of a record shows.
TEST_F(Cache, OwnIndexOverASharedTable)
{
    const std::string table = file("t.dat"), index = file("t.ind"), own = file("own.ind");
    makeTable(table, index, 3000);
    ownIndexFile(own);
    auto area = WorkArea::open(table, {true, false, ""});
    area->createIndex(own, {{"VAL", "VAL", "", true, false}});
    ASSERT_EQ(area->orderName(), "VAL");
    inOtherProcess([&] {
        try {
            CdxFile::open(own, {true, true});
        } catch (const FileInUse&) {
            auto writer = WorkArea::open(table, {true, false, ""});
            if (!writer->goTo(2990) || !writer->lockRecord()) throw 1;
            writer->putString("KEY", "CHANGED");
            writer->unlockRecord();
            return;
        }
        throw 2;  // opened: not exclusive
    });
    batchesOver();
    ASSERT_TRUE(area->goTo(5));
    ASSERT_TRUE(area->lockRecord());
    area->putNumber("VAL", 999999);
    area->unlockRecord();
    area->goTop();
    EXPECT_EQ(area->recNo(), 5u);
    std::vector<std::string> keys;
    for (area->skip(); !area->eof(); area->skip()) keys.push_back(area->getString("KEY"));
    ASSERT_EQ(keys.size(), 2999u);
    EXPECT_EQ(keys[10], "CHANGED   ");  // VAL descending: records 3000, 2999, ... after 5
    EXPECT_TRUE(area->verifyIndexes().empty());
    area.reset();
    forgetOwnIndexFile(own);
    EXPECT_FALSE(isOwnIndexFile(own));
}

// A shared area put back on a record (the end of every lookup) reads it when it is looked at:
// no read for putting it back, and then the record as it is on disk, whatever another program
// did to it meanwhile; a move on from there goes on in key order.
TEST_F(Cache, AreaPutBackReadsItsRecordWhenLookedAt)
{
    const std::string table = file("t.dat"), index = file("t.ind");
    makeTable(table, index, 2000);
    struct Case {
        const char* name;
        std::function<void(WorkArea&)> change;  // of record 700 by another program
        std::string key;
        double val;
        bool deleted;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](WorkArea&) {}, keyOf(700), 700, false},
        {"value changed", [](WorkArea& a) { a.putNumber("VAL", 123456); }, keyOf(700), 123456, false},
        {"key changed", [](WorkArea& a) { a.putString("KEY", "MOVED"); }, "MOVED", 700, false},
        {"deleted", [](WorkArea& a) { a.deleteRecord(); }, keyOf(700), 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string t = file(std::string(c.name) + ".dat"), i = file(std::string(c.name) + ".ind");
        std::filesystem::copy_file(table, t);
        std::filesystem::copy_file(index, i);
        auto area = WorkArea::open(t, {true, true, ""});
        area->openIndex(i);
        ASSERT_TRUE(area->seek(keyOf(700)));
        const auto where = area->savePosition();
        ASSERT_TRUE(area->seek(keyOf(5)));  // a lookup elsewhere
        inOtherProcess([&] {
            auto writer = WorkArea::open(t, {true, false, ""});
            writer->openIndex(i);
            if (!writer->goTo(700) || !writer->lockRecord()) throw 1;
            c.change(*writer);
            writer->unlockRecord();
        });
        const auto before = io::callCounts();
        area->restorePosition(where);
        EXPECT_EQ(io::callCounts().reads, before.reads) << "the record read when put back";
        EXPECT_EQ(area->recNo(), 700u);
        EXPECT_FALSE(area->eof());
        EXPECT_EQ(area->deleted(), c.deleted);
        EXPECT_EQ(area->getString("KEY"), c.key + std::string(10 - c.key.size(), ' '));
        EXPECT_EQ(area->getNumber("VAL"), c.val);
        // On in key order from the record as it is now.
        batchesOver();
        area->restorePosition(where);
        area->skip();
        auto fresh = WorkArea::open(t, {true, true, ""});
        fresh->openIndex(i);
        fresh->seek(c.key);
        fresh->setShowDeleted(true);
        fresh->seek(c.key);
        while (!fresh->eof() && fresh->recNo() != 700) fresh->skip();
        fresh->setShowDeleted(false);
        fresh->skip();
        EXPECT_EQ(area->recNo(), fresh->recNo());
    }
}

// Pieces the kernel will not read (here: of a folder) come back empty instead of the read
// waiting for them; pieces of a file come back whole, with the ring and without.
TEST_F(Cache, PiecesThatCannotBeReadComeBackEmpty)
{
    const std::string path = file("piezas.bin");
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 4096; ++i) out.put(char(i % 251));
    }
    for (bool withRing : {true, false}) {
        RingFor ringFor(withRing);
        SCOPED_TRACE(withRing ? "ring" : "pread");
        std::vector<std::vector<char>> bufs(8, std::vector<char>(64, 'x'));
        std::vector<io::ReadPiece> pieces(8);
        for (size_t k = 0; k < pieces.size(); ++k) pieces[k] = {bufs[k].data(), 64, uint64_t(k) * 500, 0};
        const int dir = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(dir, 0);
        io::readPieces(dir, pieces.data(), pieces.size());
        ::close(dir);
        for (const auto& p : pieces) EXPECT_EQ(p.got, 0u);
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        io::readPieces(fd, pieces.data(), pieces.size());
        ::close(fd);
        for (size_t k = 0; k < pieces.size(); ++k) {
            ASSERT_EQ(pieces[k].got, 64u);
            EXPECT_EQ(bufs[k][0], char((k * 500) % 251));
        }
    }
}
