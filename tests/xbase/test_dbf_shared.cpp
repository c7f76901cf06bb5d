// Several programs on one folder: share modes, record and file locks, concurrent appends and a
// program killed in the middle of its appends. Other programs are forked children.
#include "xbase/dbf.h"
#include "xbase/error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace xbase;

namespace {

class Shared : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/xbase_shr_XXXXXX";
        dir_ = mkdtemp(tmpl);
        old_ = fs::current_path();
        fs::current_path(dir_);
        auto t = DbfTable::create("Partos.dat", {{"WHO", 'C', 1}, {"SEQ", 'N', 6}, {"PAD", 'C', 40}});
    }
    void TearDown() override
    {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path dir_, old_;
};

// A child that runs `body` and exits with its result; the parent talks to it through pipes.
struct Child {
    pid_t pid = -1;
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};

    template <class F> static Child start(F body)
    {
        Child c;
        if (::pipe(c.toChild) != 0 || ::pipe(c.fromChild) != 0) std::abort();
        c.pid = ::fork();
        if (c.pid == 0) {
            int rc = 99;
            try {
                rc = body(c);
            } catch (...) {
                rc = 98;
            }
            ::_exit(rc);
        }
        return c;
    }
    void send(char m) const { (void)!::write(pid == 0 ? fromChild[1] : toChild[1], &m, 1); }
    char receive() const
    {
        char m = 0;
        (void)!::read(pid == 0 ? toChild[0] : fromChild[0], &m, 1);
        return m;
    }
    int wait() const
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

uint32_t headerCount(const char* p)
{
    std::ifstream in(p, std::ios::binary);
    char h[8];
    in.read(h, 8);
    uint32_t n;
    std::memcpy(&n, h + 4, 4);
    return n;
}

uint32_t sizeCount(const char* p, unsigned headerLength, unsigned recordLength)
{
    struct stat st;
    ::stat(p, &st);
    return uint32_t((st.st_size - headerLength) / recordLength);
}

TEST_F(Shared, ExclusiveOpeningWaitsForNobody)
{
    // Another program holds it shared: exclusive fails and names the file, shared works.
    for (bool childExclusive : {false, true}) {
        SCOPED_TRACE(childExclusive);
        Child c = Child::start([&](const Child& self) {
            auto t = DbfTable::open("partos.dat", {!childExclusive, false});
            self.send('o');
            self.receive();
            return 0;
        });
        ASSERT_EQ(c.receive(), 'o');
        try {
            DbfTable::open("PARTOS.DAT", {false, true});
            ADD_FAILURE() << "exclusive open succeeded";
        } catch (const FileInUse& e) {
            EXPECT_NE(std::string(e.what()).find("Partos.dat"), std::string::npos) << e.what();
        }
        if (childExclusive) EXPECT_THROW(DbfTable::open("partos.dat", {true, true}), FileInUse);
        else EXPECT_NO_THROW(DbfTable::open("partos.dat", {true, true}));
        c.send('x');
        EXPECT_EQ(c.wait(), 0);
    }
    // Once the other program is gone the table is free again.
    EXPECT_NO_THROW(DbfTable::open("partos.dat", {false, false}));
    // Two tables of one program are two users too.
    auto a = DbfTable::open("partos.dat", {true, false});
    EXPECT_THROW(DbfTable::open("partos.dat", {false, false}), FileInUse);
    a.reset();
    auto b = DbfTable::open("partos.dat", {false, false});
    EXPECT_THROW(DbfTable::open("partos.dat", {true, true}), FileInUse);
}

TEST_F(Shared, RecordAndFileLocksExcludeOtherUsers)
{
    {
        auto t = DbfTable::open("partos.dat", {false, false});
        std::string rec = t->blankRecord();
        for (int i = 0; i < 5; ++i) t->appendRecord(rec.data());
    }
    // Two tables of this program behave as two users; each keeps its own locks.
    auto a = DbfTable::open("partos.dat");
    auto b = DbfTable::open("partos.dat");
    ASSERT_TRUE(a->lockRecord(2));
    EXPECT_TRUE(a->lockRecord(2));
    EXPECT_FALSE(b->lockRecord(2));
    EXPECT_TRUE(b->lockRecord(3));
    EXPECT_FALSE(b->lockFile());
    EXPECT_FALSE(a->lockFile()); // b holds record 3
    std::string rec = b->blankRecord();
    uint32_t added = b->appendRecord(rec.data()); // appends go on while records are locked
    EXPECT_EQ(added, 6u);
    EXPECT_TRUE(b->isRecordLocked(6));
    EXPECT_FALSE(a->lockRecord(6));
    EXPECT_EQ(b->lockedRecords(), (std::vector<uint32_t>{3, 6}));
    b->unlockAll();
    EXPECT_TRUE(b->lockedRecords().empty());

    // A file lock keeps the records its owner locked before and after it.
    ASSERT_TRUE(a->lockFile());
    EXPECT_TRUE(a->lockRecord(5));
    EXPECT_FALSE(b->lockRecord(1));
    EXPECT_EQ(b->appendRecord(rec.data()), 0u); // refused while another user holds the file
    EXPECT_EQ(b->recordCount(), 6u);
    a->unlockFile();
    EXPECT_TRUE(b->lockRecord(1));
    EXPECT_FALSE(b->lockRecord(2));
    EXPECT_FALSE(b->lockRecord(5));
    a->unlockRecord(2);
    EXPECT_TRUE(b->lockRecord(2));

    // Writing in shared use needs the lock.
    ASSERT_TRUE(a->readRecord(4, rec.data()));
    EXPECT_THROW(a->writeRecord(4, rec.data()), Error);
    EXPECT_THROW(a->deleteRecord(4), Error);
    ASSERT_TRUE(a->lockRecord(4));
    a->putNumber(rec.data(), 1, 44);
    a->writeRecord(4, rec.data());
    ASSERT_TRUE(b->readRecord(4, rec.data()));
    EXPECT_EQ(b->getNumber(rec.data(), 1), 44);

    // The same locks seen from another process.
    Child c = Child::start([](const Child&) {
        auto t = DbfTable::open("partos.dat");
        return (t->lockRecord(4) ? 1 : 0) | (t->lockRecord(3) ? 2 : 0) | (t->lockFile() ? 4 : 0);
    });
    EXPECT_EQ(c.wait(), 2);
}

TEST_F(Shared, ConcurrentAppendsLoseNothing)
{
    constexpr int perChild = 1500;
    auto appender = [&](char who) {
        return [who](const Child&) {
            auto t = DbfTable::open("partos.dat");
            std::string rec = t->blankRecord();
            t->putString(rec.data(), 0, std::string(1, who));
            for (int i = 1; i <= perChild; ++i) {
                t->putNumber(rec.data(), 1, i);
                uint32_t r = t->appendRecord(rec.data());
                if (r == 0) return 1;
                t->unlockRecord(r);
            }
            return 0;
        };
    };
    Child a = Child::start(appender('A'));
    Child b = Child::start(appender('B'));
    ASSERT_EQ(a.wait(), 0);
    ASSERT_EQ(b.wait(), 0);

    auto t = DbfTable::open("partos.dat", {false, true});
    ASSERT_EQ(t->recordCount(), uint32_t(2 * perChild));
    EXPECT_EQ(headerCount("Partos.dat"), uint32_t(2 * perChild));
    int next[2] = {1, 1};
    std::string rec = t->blankRecord();
    for (uint32_t r = 1; t->readRecord(r, rec.data()); ++r) {
        char who = rec[1];
        ASSERT_TRUE(who == 'A' || who == 'B') << r;
        ASSERT_EQ(t->getNumber(rec.data(), 1), next[who - 'A']++) << r;
    }
    EXPECT_EQ(next[0], perChild + 1);
    EXPECT_EQ(next[1], perChild + 1);
}

// A program killed between appends leaves a table whose header agrees with its size.
TEST_F(Shared, KilledWhileAppending)
{
    struct Case {
        const char* what;
        OpenMode mode;
        uint32_t writeBehind;
    } cases[] = {{"exclusive", {false, false}, 0}, {"exclusive, write-behind", {false, false}, 50}, {"shared", {true, false}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbfTable::create("partos.dat", {{"WHO", 'C', 1}, {"SEQ", 'N', 6}, {"PAD", 'C', 40}}, true);
        Child child = Child::start([&](const Child& self) {
            auto t = DbfTable::open("partos.dat", c.mode);
            t->setWriteBehind(c.writeBehind);
            std::string rec = t->blankRecord();
            for (int i = 1;; ++i) {
                t->putNumber(rec.data(), 1, i % 1000000);
                uint32_t r = t->appendRecord(rec.data());
                if (c.mode.shared) t->unlockRecord(r);
                if (i == 2000) self.send('g');
            }
            return 0;
        });
        ASSERT_EQ(child.receive(), 'g');
        ::kill(child.pid, SIGKILL);
        child.wait();

        const unsigned headerLength = 32 + 3 * 32 + 2, recordLength = 48;
        uint32_t bySize = sizeCount("Partos.dat", headerLength, recordLength);
        EXPECT_GE(bySize, c.writeBehind ? 1950u : 2000u);
        // The kill may fall between a write and its header update: the header then lags by
        // that write's records, and the next read-write open puts it right.
        EXPECT_LE(bySize - headerCount("Partos.dat"), std::max(1u, c.writeBehind));
        auto t = DbfTable::open("partos.dat", {false, false});
        ASSERT_EQ(t->recordCount(), bySize);
        EXPECT_EQ(headerCount("Partos.dat"), bySize);
        std::string rec = t->blankRecord();
        for (uint32_t r = 1; r <= bySize; ++r) {
            ASSERT_TRUE(t->readRecord(r, rec.data()));
            ASSERT_EQ(t->getNumber(rec.data(), 1), r) << r;
        }
        // It takes new records where the dead program stopped.
        EXPECT_EQ(t->appendRecord(rec.data()), bySize + 1);
    }
}

} // namespace
