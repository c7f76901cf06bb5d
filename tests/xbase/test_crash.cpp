// A program killed in the middle of appends: for every write of a short run, a child process
// appends to a table with its index (and memo), and edits a few records, and is killed just
// before that write. After
// each kill the table must open, and either the check reports a fault that a reindex repairs,
// or the check passes and every tag walks. The index must never hold a key of a record the
// table does not have. The same run on a disk that fills up at each write must in addition
// say why it stopped and keep what it had committed.

#include "xbase/cdx.h"
#include "xbase/error.h"
#include "xbase/fileio.h"
#include "xbase/workarea.h"

#include "../support/folder_copy.h"
#include "../support/fork_server.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace xbase;
namespace fs = std::filesystem;

namespace {

constexpr int kSeed = 30;     // records in the table before the run
constexpr int kAppends = 12;  // records the run appends

std::string madre(int i)
{
    char k[16];
    std::snprintf(k, sizeof k, "ZZ%08d", (i * 7919) % 100000);
    return k;
}

struct Mode {
    bool shared;
    bool memo;
    const char* name;
};

// What a child runs: the appends on the folder `dir`, stopped at its `at`-th write.
struct Job {
    Mode mode;
    int at;
    velmortest::JobPath dir;
};

class KilledAppends : public ::testing::TestWithParam<Mode> {
protected:
    static void SetUpTestSuite() { children_ = std::make_unique<velmortest::ForkServer<Job>>(); }
    static void TearDownTestSuite() { children_.reset(); }
    void SetUp() override
    {
        char tmpl[] = "/tmp/xbase_crash_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::create_directory(root_ / "plantilla");
        makeTemplate(root_ / "plantilla");
    }
    void TearDown() override { fs::remove_all(root_); }

    static std::string table(const fs::path& dir) { return (dir / "partos.dat").string(); }
    static std::string index(const fs::path& dir) { return (dir / "partos.ind").string(); }

    // A table with its index, whose free list holds the pages of a larger index built
    // earlier, so that the run both takes pages from the list and grows the file.
    void makeTemplate(const fs::path& dir)
    {
        std::vector<FieldDef> fields = {{"MADRE", 'C', 10}, {"HOJA", 'N', 5}};
        if (GetParam().memo) fields.push_back({"NOTA", 'M', 10});
        WorkArea::create(table(dir), fields);
        auto a = WorkArea::open(table(dir), {false, false, ""});
        auto add = [&](int i) {
            a->append();
            a->putString("MADRE", madre(i));
            a->putNumber("HOJA", i % 41);
            if (GetParam().memo) a->putMemo(a->fieldIndex("NOTA"), "nota " + std::to_string(i));
            a->commit();
        };
        for (int i = 0; i < 400; ++i) add(i);
        a->createIndex(index(dir), {{"MADRE", "MADRE", "", false, false}, {"HOJA", "STR(HOJA,5)+MADRE", "", false, false}});
        a->zap();
        for (int i = 0; i < kSeed; ++i) add(i);
    }

    // The run: appends with their keys (and memos), each record written and unlocked; every
    // other append also moves an older record's keys, so pages are freed as well as taken.
    static void run(const Mode& mode, const fs::path& dir)
    {
        auto a = WorkArea::open(table(dir), {mode.shared, false, ""});
        a->openIndex(index(dir));
        for (int i = kSeed; i < kSeed + kAppends; ++i) {
            if (!a->append()) std::_Exit(3);
            a->putString("MADRE", madre(i));
            a->putNumber("HOJA", i % 41);
            if (mode.memo) a->putMemo(a->fieldIndex("NOTA"), "nota " + std::to_string(i));
            a->commit();
            a->unlockAll();
            ++committed;
            if (i % 2) continue;
            if (!a->goTo(uint32_t(i - kSeed + 1)) || !a->lockRecord()) std::_Exit(4);
            a->putString("MADRE", madre(i + 500));
            a->putNumber("HOJA", 40 - i % 41);
            a->commit();
            a->unlockAll();
        }
    }

    static inline int writesLeft = 0;
    static inline int committed = 0;  // appends of the run written and unlocked
    static bool countDown(int, uint64_t, size_t)
    {
        if (--writesLeft == 0) ::raise(SIGKILL);
        return true;
    }
    // From the chosen write on, every write fails as on a full disk.
    static bool diskFull(int, uint64_t, size_t)
    {
        if (--writesLeft > 0) return true;
        errno = ENOSPC;
        return false;
    }

    // The child of runChildOnFullDisk(): its exit code is the appends it had committed when it
    // was told of the full disk, 50 and those appends when it was told nothing.
    static int runOnFullDisk(const Job& job)
    {
        writesLeft = job.at;
        committed = 0;
        io::setWriteHook(diskFull);
        try {
            run(job.mode, job.dir.path()); // its work area is closed while the error leaves it
        } catch (const Error& e) {
            return std::string(e.what()).find("no queda espacio libre en el disco") == std::string::npos ? 101 : committed;
        } catch (...) {
            return 102;
        }
        return 50 + committed;
    }

    // The child of runChild(): killed before its `at`-th write, or, when `at` is 0, its exit code
    // is the number of writes it made.
    static int runKilled(const Job& job)
    {
        writesLeft = job.at > 0 ? job.at : -1000000;
        io::setWriteHook(countDown);
        try {
            run(job.mode, job.dir.path());
        } catch (...) {
            return 2;
        }
        // Not killed: the number of writes (kept under 256 by the short run).
        int made = job.at > 0 ? 0 : -1000000 - writesLeft;
        return made < 250 ? made : 250;
    }

    // Runs the appends in a child whose disk is full from its `failAt`-th write on. The run
    // must stop with the reason in Spanish and close its files without crashing, unless only
    // the writes of closing failed (a destructor cannot report; the file sizes tell what the
    // headers would). Returns the appends it had committed, through its exit status (-1 when
    // it did not end so).
    int runChildOnFullDisk(const fs::path& dir, int failAt)
    {
        const int status = children_->run(runOnFullDisk, Job{GetParam(), failAt, velmortest::JobPath(dir)});
        EXPECT_TRUE(WIFEXITED(status)) << "the child crashed (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_NE(code, 101) << "the error does not say the disk is full";
        EXPECT_NE(code, 102) << "the error is not the engine's";
        if (code >= 50 && code <= 50 + kAppends) return code - 50;
        return code <= kAppends ? code : -1;
    }

    // Runs the appends in a child killed before its `killAt`-th write (never when 0); returns
    // how many writes it made when it was not killed, through its exit status.
    int runChild(const fs::path& dir, int killAt)
    {
        const int status = children_->run(runKilled, Job{GetParam(), killAt, velmortest::JobPath(dir)});
        if (killAt > 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed";
            return 0;
        }
        EXPECT_TRUE(WIFEXITED(status));
        return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    }

    void copyTemplate(const fs::path& to) { velmortest::refillFolder(to, root_ / "plantilla"); }

    static std::vector<TagSpec> tagSpecs()
    {
        return {{"MADRE", "MADRE", "", false, false}, {"HOJA", "STR(HOJA,5)+MADRE", "", false, false}};
    }

    // What must hold after any kill, once the folder is opened as the program's start-up does:
    // an index left half written is found and rebuilt from the table; any other is sound.
    void expectRecoverable(const fs::path& dir)
    {
        const bool rebuild = CdxFile::needsRebuild(index(dir));
        if (!rebuild) {
            // An index not marked follows its table as any xBase program counts it: a key in
            // every tag for every record the table holds, deleted ones too.
            const uint32_t records = DbfTable::open(table(dir), {true, true})->recordCount();
            auto cdx = CdxFile::open(index(dir), {true, true});
            for (size_t t = 0; t < cdx->tags().size(); ++t)
                EXPECT_EQ(cdx->keyCount(int(t)), records) << "tag " << cdx->tags()[t].name;
        }
        std::unique_ptr<WorkArea> a;
        ASSERT_NO_THROW(a = WorkArea::open(table(dir), {false, false, ""}));
        if (rebuild)
            ASSERT_NO_THROW(a->createIndex(index(dir), tagSpecs()));
        else
            ASSERT_NO_THROW(a->openIndex(index(dir)));
        const uint32_t records = a->recCount();
        EXPECT_GE(records, uint32_t(kSeed));
        EXPECT_LE(records, uint32_t(kSeed + kAppends));

        std::vector<std::string> faults;
        try {
            faults = a->verifyIndexes();
        } catch (const CorruptFile& e) {
            faults.push_back(e.what());
        }
        for (const auto& f : faults) ADD_FAILURE() << "an index not marked as half written: " << f;
        // Every walk hides the deleted records.
        uint32_t visible = 0;
        a->setOrder(0);
        for (a->goTop(); !a->eof(); a->skip()) ++visible;
        EXPECT_GE(visible, uint32_t(kSeed));
        for (const std::string& tag : a->tagNames()) {
            ASSERT_TRUE(a->setOrder(tag));
            uint32_t seen = 0;
            for (a->goTop(); !a->eof(); a->skip()) {
                ++seen;
                if (GetParam().memo) (void)a->getMemo(a->fieldIndex("NOTA"));
            }
            EXPECT_EQ(seen, visible) << "walking tag " << tag;
        }
        // And the table takes more appends with its index.
        ASSERT_TRUE(a->append());
        a->putString("MADRE", madre(999));
        a->commit();
        for (const auto& f : a->verifyIndexes()) ADD_FAILURE() << "after one more append: " << f;
        a->close();
    }

    static inline std::unique_ptr<velmortest::ForkServer<Job>> children_;
    fs::path root_;
};

TEST_P(KilledAppends, AtEveryWriteOfTheRunTheTableOpensAndItsIndexIsSoundOrRepaired)
{
    const fs::path dir = root_ / "corrida";
    copyTemplate(dir);
    const int writes = runChild(dir, 0);
    ASSERT_GT(writes, kAppends) << "the run made too few writes";
    ASSERT_LT(writes, 250) << "the run is too long to count";
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed before write " + std::to_string(n) + " of " + std::to_string(writes));
        copyTemplate(dir);
        runChild(dir, n);
        expectRecoverable(dir);
        if (HasFatalFailure() || HasFailure()) break;
    }
}

// The same run on a disk that fills up at each of its writes: the program is told why, closes
// its files, and what it had committed is there, with an index that is sound or repaired.
TEST_P(KilledAppends, OnADiskThatFillsUpNothingCommittedIsLost)
{
    const fs::path dir = root_ / "corrida";
    copyTemplate(dir);
    const int writes = runChild(dir, 0);
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("disk full from write " + std::to_string(n) + " of " + std::to_string(writes));
        copyTemplate(dir);
        const int kept = runChildOnFullDisk(dir, n);
        if (kept >= 0) {
            auto a = WorkArea::open(table(dir), {true, true, ""});
            EXPECT_GE(a->recCount(), uint32_t(kSeed + kept)) << "an append committed before the disk filled is gone";
        }
        expectRecoverable(dir);
        if (HasFatalFailure() || HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KilledAppends,
                         ::testing::Values(Mode{true, false, "Shared"}, Mode{false, false, "Exclusive"},
                                           Mode{true, true, "SharedWithMemo"}, Mode{false, true, "ExclusiveWithMemo"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
