// A write refused or a program stopped at any write of a workload on a table with two tags: the
// next open, done as the program's start-up does it (an index left half written is rebuilt from
// the table), finds every tag walking exactly the records a fresh build walks and every record
// that was there before; a refused write is always told, never a success.

#include "xbase/cdx.h"
#include "xbase/error.h"
#include "xbase/fileio.h"
#include "xbase/workarea.h"

#include "../support/folder_copy.h"
#include "../support/fork_server.h"
#include "cdx_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace xbase;
namespace fs = std::filesystem;

namespace {

constexpr int kSeed = 700; // records before the workload: leaves full, a root of many of them

std::string mother(int i)
{
    char k[16];
    std::snprintf(k, sizeof k, "ZZ%08d", (i * 7919) % 99991);
    return k;
}

Date dateOf(int i) { return Date::fromYmd(2010 + i % 15, 1 + i % 12, 1 + i % 28); }

const std::vector<TagSpec>& tagSpecs()
{
    static const std::vector<TagSpec> specs{{"MADRE", "MADRE+DTOS(FECHA)", "", false, false},
                                            {"FECHA", "DTOS(FECHA)+MADRE", "", false, false}};
    return specs;
}

void put(WorkArea& a, int i)
{
    a.putString("MADRE", mother(i));
    a.putDate("FECHA", dateOf(i));
    a.putNumber("HOJA", i % 97);
}

// The workloads; each ends with the area's close(), the step that tells the last writes.
struct Workload {
    const char* name;
    bool shared;
    void (*run)(WorkArea& a, int& committed);
    bool secondAppender; // another program appends to the same files meanwhile
};

void appendRecords(WorkArea& a, int& committed)
{
    // Keys that land all over both trees: leaves split, and the roots with them.
    for (int i = 0; i < 20; ++i) {
        if (!a.append()) std::_Exit(3);
        put(a, 5000 + i * 37);
        a.commit();
        a.unlockAll();
        ++committed;
    }
}

void moveKeys(WorkArea& a, int& committed)
{
    for (int i = 0; i < 8; ++i) {
        if (!a.goTo(uint32_t(1 + i * 23)) || !a.lockRecord()) std::_Exit(4);
        put(a, 9000 + i * 53);
        a.commit();
        a.unlockAll();
        ++committed;
    }
}

void deleteRecords(WorkArea& a, int& committed)
{
    for (int i = 0; i < 8; ++i) {
        if (!a.goTo(uint32_t(2 + i * 29)) || !a.lockRecord()) std::_Exit(4);
        a.deleteRecord();
        a.unlockAll();
        ++committed;
    }
}

const Workload kWorkloads[] = {
    {"exclusive appends", false, appendRecords, false},
    {"shared appends", true, appendRecords, false},
    {"shared key moves", true, moveKeys, false},
    {"exclusive key moves", false, moveKeys, false},
    {"shared deletes", true, deleteRecords, false},
    {"shared appends of two programs", true, appendRecords, true},
};

enum class Failure { NoSpace, Stop };

int writesLeft = 0;
bool noSpace(int, uint64_t, size_t)
{
    if (--writesLeft > 0) return true;
    errno = ENOSPC;
    return false;
}
bool stop(int, uint64_t, size_t)
{
    if (--writesLeft == 0) std::_Exit(90);
    return true;
}
bool count(int, uint64_t, size_t)
{
    --writesLeft;
    return true;
}

// Exit codes of a run.
constexpr int kDone = 200;       // the workload ended telling no failure, though a write failed
constexpr int kOtherError = 201; // it stopped on an error that does not say the disk is full
constexpr int kNotReached = 202; // it made fewer writes than the one chosen to fail
constexpr int kStopped = 90;

// What a child runs: a workload on the folder `dir`, failing as `hook` says after `writes`
// writes; a run that only counts its writes leaves their number in `tally`.
struct Job {
    const Workload* workload;
    io::WriteHook hook;
    int writes;
    velmortest::JobPath dir;
    velmortest::JobPath tally;
};

class InterruptedWrites : public cdxtest::ScratchFolder {
protected:
    static void SetUpTestSuite() { children_ = std::make_unique<velmortest::ForkServer<Job>>(); }
    static void TearDownTestSuite() { children_.reset(); }

    static std::string table(const fs::path& d) { return (d / "nacimien.dat").string(); }
    static std::string index(const fs::path& d) { return (d / "nacimien.ind").string(); }

    void makeTemplate()
    {
        const fs::path d = dir_ / "plantilla";
        fs::create_directory(d);
        WorkArea::create(table(d), {{"MADRE", 'C', 10}, {"FECHA", 'D', 8}, {"HOJA", 'N', 5}});
        auto a = WorkArea::open(table(d), {false, false, ""});
        for (int i = 0; i < kSeed; ++i) {
            a->append();
            put(*a, i);
            a->commit();
        }
        a->createIndex(index(d), tagSpecs());
        a->close();
        seed_ = records(table(d));
    }

    // Every record of the table as stored, by record number.
    static std::vector<std::string> records(const std::string& path)
    {
        auto t = DbfTable::open(path, {false, true});
        std::vector<std::string> out(t->recordCount());
        for (uint32_t r = 1; r <= out.size(); ++r) {
            out[r - 1] = t->blankRecord();
            t->readRecord(r, out[r - 1].data());
        }
        return out;
    }

    // The other program: appends of its own, told of a half-written index like anyone.
    static int appendBeside(const Job& job)
    {
        const fs::path d = job.dir.path();
        try {
            auto a = WorkArea::open(table(d), {true, false, ""});
            a->openIndex(index(d));
            for (int i = 0; i < 10; ++i) {
                if (!a->append()) std::_Exit(3);
                put(*a, 7000 + i * 41);
                a->commit();
                a->unlockAll();
            }
            a->close();
        } catch (const Error&) {
        }
        return 0;
    }

    // The workload of the child that runChild() starts; its exit code tells how it ended.
    static int runWorkload(const Job& job)
    {
        const Workload& w = *job.workload;
        const fs::path d = job.dir.path();
        writesLeft = job.writes;
        int committed = 0;
        io::setWriteHook(job.hook);
        try {
            auto a = WorkArea::open(table(d), {w.shared, false, ""});
            a->openIndex(index(d));
            w.run(*a, committed);
            a->close();
        } catch (const Error& e) {
            // Told as the drive's refusal of a named file, however late it is told.
            const bool full = std::string(e.what()).find("no queda espacio libre en el disco") != std::string::npos &&
                              dynamic_cast<const FileRefused*>(&e) && !e.file().empty();
            return full ? committed : kOtherError;
        }
        io::setWriteHook(nullptr);
        if (job.hook == count) {
            std::FILE* out = std::fopen(job.tally.text, "w");
            std::fprintf(out, "%d\n", -writesLeft);
            std::fclose(out);
        }
        return writesLeft > 0 ? kNotReached : kDone;
    }

    // Runs the workload in a child; `hook` and `writes` set its failure. Returns its exit code
    // (the appends or changes it committed when it told of a full disk).
    int runChild(const fs::path& d, const Workload& w, io::WriteHook hook, int writes)
    {
        const Job job{&w, hook, writes, velmortest::JobPath(d), velmortest::JobPath(dir_ / "escrituras")};
        const pid_t other = w.secondAppender ? children_->start(appendBeside, job) : -1;
        const int status = children_->wait(children_->start(runWorkload, job));
        if (other > 0) children_->wait(other);
        EXPECT_TRUE(WIFEXITED(status)) << "the run crashed";
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Every tag's walk (deleted records hidden, as every screen walks), by record number.
    static std::map<std::string, std::vector<uint32_t>> walks(WorkArea& a)
    {
        std::map<std::string, std::vector<uint32_t>> out;
        for (const std::string& tag : a.tagNames()) {
            a.setOrder(tag);
            auto& recnos = out[tag];
            for (a.goTop(); !a.eof(); a.skip()) recnos.push_back(a.recNo());
        }
        return out;
    }

    // The folder opened as the program's start-up does; what every tag walks then must be what
    // a fresh build walks, and every record of the template must be there.
    void expectWhole(const fs::path& d, const Workload& w)
    {
        const bool rebuild = CdxFile::needsRebuild(index(d));
        std::map<std::string, std::vector<uint32_t>> kept, fresh;
        {
            auto a = WorkArea::open(table(d), {false, false, ""});
            if (rebuild)
                a->createIndex(index(d), tagSpecs());
            else
                a->openIndex(index(d));
            for (const auto& f : a->verifyIndexes()) ADD_FAILURE() << f;
            kept = walks(*a);
            a->closeIndex(index(d));
            a->createIndex((d / "fresco.ind").string(), tagSpecs());
            fresh = walks(*a);
            a->close();
        }
        EXPECT_EQ(kept, fresh);
        EXPECT_FALSE(CdxFile::needsRebuild(index(d))) << "left marked by a clean close";
        const std::vector<std::string> now = records(table(d));
        ASSERT_GE(now.size(), seed_.size());
        // Records the workload does not change are as they were.
        for (size_t r = 0; r < seed_.size(); ++r) {
            if (now[r] == seed_[r]) continue;
            std::string deleted = seed_[r];
            deleted[0] = '*';
            const bool changedByRun = w.run == moveKeys ? (r % 23 == 0 && r / 23 < 8)
                                    : w.run == deleteRecords ? now[r] == deleted
                                                             : false;
            EXPECT_TRUE(changedByRun) << "record " << r + 1 << " was changed";
        }
    }

    void copyTemplate(const fs::path& to) { velmortest::refillFolder(to, dir_ / "plantilla"); }

    static inline std::unique_ptr<velmortest::ForkServer<Job>> children_;
    std::vector<std::string> seed_;
};

TEST_F(InterruptedWrites, AtEveryWriteOfEachWorkloadTheNextStartFindsEveryRecordByEveryTag)
{
    makeTemplate();
    const fs::path d = dir_ / "corrida";
    for (const Workload& w : kWorkloads) {
        SCOPED_TRACE(w.name);
        copyTemplate(d);
        const uint64_t indexBefore = fs::file_size(index(d));
        ASSERT_EQ(runChild(d, w, count, 0), kDone);
        int writes = 0;
        {
            std::FILE* in = std::fopen((dir_ / "escrituras").c_str(), "r");
            ASSERT_NE(in, nullptr);
            ASSERT_EQ(std::fscanf(in, "%d", &writes), 1);
            std::fclose(in);
        }
        ASSERT_GE(writes, 8) << "the workload wrote too little to be cut";
        if (w.run == appendRecords && !w.secondAppender) {
            EXPECT_GT(fs::file_size(index(d)), indexBefore) << "the appends split no page";
        }
        expectWhole(d, w);
        for (Failure f : {Failure::NoSpace, Failure::Stop}) {
            for (int n = 1; n <= writes; ++n) {
                SCOPED_TRACE(std::string(f == Failure::NoSpace ? "no space" : "stopped") + " at write " +
                             std::to_string(n) + " of " + std::to_string(writes));
                copyTemplate(d);
                const int code = runChild(d, w, f == Failure::NoSpace ? noSpace : stop, n);
                // With another program appending meanwhile, the run's own writes vary in number.
                if (code == kNotReached && w.secondAppender) {
                } else if (f == Failure::NoSpace) {
                    EXPECT_NE(code, kDone) << "the failed write was not told";
                    EXPECT_NE(code, kOtherError) << "the error does not say the disk is full";
                    if (code >= 0 && code < kStopped && !w.secondAppender && w.run == appendRecords) {
                        EXPECT_GE(records(table(d)).size(), seed_.size() + size_t(code)) << "a committed append is gone";
                    }
                } else {
                    EXPECT_EQ(code, kStopped);
                }
                expectWhole(d, w);
                if (HasFailure()) return;
            }
        }
    }
}

} // namespace
