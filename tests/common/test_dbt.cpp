// The notes store: the bytes of its records (key, chunks, free records and their reuse), its
// key rule, reading, a store that is not open, and two programs writing notes at once.

#include "common/Dbt.h"
#include "common/RedFile.h"

#include "../shell/workdir_fixture.h"
#include "../kit/file_size_limit.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Rec {
    std::string key;
    std::string order;
    std::string memo;
};

// The records of Notas.dat in record order, read straight from the table.
std::vector<Rec> records()
{
    auto a = xbase::WorkArea::open(QDir::current().filePath("Notas.dat").toStdString(), {true, true, "LEER"});
    std::vector<Rec> out;
    for (uint32_t r = 1; r <= a->recCount(); ++r) {
        a->goTo(r);
        out.push_back({a->getString("DBT_INDICE"), a->getString("DBT_ORDEN"), a->getString("DBT_MEMO")});
    }
    return out;
}

std::string padded(const std::string& s) { return s + std::string(512 - s.size(), ' '); }

const std::string kFree = "    ";

// The two ways to reach the store, each giving read and write.
struct Store {
    std::function<std::string(const std::string&)> read;
    std::function<std::string(const std::string&, const std::string&)> write;
    std::function<void()> close;
};

Store procedural()
{
    auto h = std::make_shared<DbtHandle>(REDDBTCREA("Notas.dat", "Notas.ind"));
    EXPECT_TRUE(h->isOpen());
    return {[h](const std::string& k) { return REDDBTLEE(*h, k); },
            [h](const std::string& k, const std::string& t) { return REDDBTGRABA(*h, k, t); },
            [h] { REDDBTCIERRA(*h); }};
}

Store object()
{
    std::shared_ptr<TDbt> dbt = TDbt::Abre("Notas.dat");
    EXPECT_FALSE(dbt->lError);
    return {[dbt](const std::string& k) { return dbt->Lee(k); },
            [dbt](const std::string& k, const std::string& t) { return dbt->Graba(k, t); }, [dbt] { dbt->Close(); }};
}

class DbtTest : public WorkDirTest, public ::testing::WithParamInterface<Store (*)()> {};

TEST_P(DbtTest, ChunksFreeRecordsAndReuse)
{
    kit::ScriptedMessages msgs;
    Store store = GetParam()();
    std::string text;
    for (int i = 0; i < 1000; ++i) text += char('a' + i % 26);

    const std::string k1 = store.write(kFree, text);
    EXPECT_EQ(k1, std::string("\0\0\0\1", 4)); // the first note of a store is number 1
    auto recs = records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].key, k1);
    EXPECT_EQ(recs[0].order, "\x01");
    EXPECT_EQ(recs[0].memo, text.substr(0, 512));
    EXPECT_EQ(recs[1].order, "\x02");
    EXPECT_EQ(recs[1].memo, padded(text.substr(512) + "\x1a")); // 488 characters, the end mark, blanks
    EXPECT_EQ(store.read(k1), text);

    // Shortening keeps the key and frees the second chunk, text and all.
    EXPECT_EQ(store.write(k1, text.substr(0, 100)), k1);
    recs = records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].memo, padded(text.substr(0, 100) + "\x1a"));
    EXPECT_EQ(recs[1].key, kFree);
    EXPECT_EQ(recs[1].order, " ");
    EXPECT_EQ(recs[1].memo, padded(""));

    // A new note takes the free record before the table grows.
    const std::string k2 = store.write(kFree, "segunda");
    EXPECT_EQ(k2, std::string("\0\0\0\2", 4));
    recs = records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].key, k2);
    EXPECT_EQ(recs[1].order, "\x01");

    // Clearing a note frees every chunk and gives back the empty key.
    EXPECT_EQ(store.write(k1, ""), kFree);
    recs = records();
    EXPECT_EQ(recs[0].key, kFree);
    EXPECT_EQ(store.read(k1), "");
    EXPECT_EQ(store.read(k2), "segunda");
    EXPECT_EQ(store.read(kFree), "");
    store.close();
}

TEST_P(DbtTest, BlanksInsideANoteSurviveReading)
{
    kit::ScriptedMessages msgs;
    Store store = GetParam()();
    // The first chunk ends in blanks at the 512-character boundary; the note ends in blanks too.
    const std::string text = std::string(500, 'x') + std::string(12, ' ') + "y  " + "\x1a";
    const std::string key = store.write(kFree, text);
    EXPECT_EQ(store.read(key), text.substr(0, text.size() - 1));
    store.close();
}

// A note that grows while the table cannot (a full disk) is refused whole: the old text stays
// under its key, and nothing of the new one is mixed into it.
TEST_P(DbtTest, AGrowingNoteThatCannotBeWrittenKeepsItsOldText)
{
    kit::ScriptedMessages msgs;
    Store store = GetParam()();
    const std::string key = store.write(kFree, "vieja");
    msgs.expectError(QStringLiteral("No se ha podido grabar la nota")).containing();
    {
        FileSizeLimit full(QFileInfo(QStringLiteral("Notas.dat")).size());
        EXPECT_EQ(store.write(key, std::string(1500, 'n')), key);
    }
    EXPECT_EQ(store.read(key), "vieja");
    // Once there is room the new text goes in whole.
    EXPECT_EQ(store.write(key, std::string(1500, 'n')), key);
    EXPECT_EQ(store.read(key), std::string(1500, 'n'));
    store.close();
}

INSTANTIATE_TEST_SUITE_P(Interfaces, DbtTest, ::testing::Values(&procedural, &object),
                         [](const auto& info) { return info.index == 0 ? "Procedural" : "Object"; });

TEST(DbtKeys, NumbersIndexKeysAndBytes)
{
    EXPECT_EQ(VALTOSTR(1), std::string("\0\0\0\1", 4));
    EXPECT_EQ(VALTOSTR(0x01020304), "\x01\x02\x03\x04");
    EXPECT_EQ(STRTOVAL("\x01\x02\x03\x04"), 0x01020304u);
    EXPECT_EQ(STRTOVAL("    "), 538976288u);
    EXPECT_EQ(STRTOVAL(VALTOSTR(0xFFFFFFFF)), 0xFFFFFFFFu);

    const struct {
        std::string keyAndOrder;
        std::string index;
    } cases[] = {
        {VALTOSTR(1) + "\x01", "     1\x01"},
        {VALTOSTR(999999) + "\x02", "999999\x02"},
        {VALTOSTR(1000000) + "\x01", "******\x01"},
        {"     ", "****** "},
    };
    for (const auto& c : cases) EXPECT_EQ(DBTINDICE(c.keyAndOrder), c.index);
}

class DbtStoreTest : public WorkDirTest {};

TEST_F(DbtStoreTest, TheNumberOfFourBlanksIsNeverGivenOut)
{
    kit::ScriptedMessages msgs;
    DbtHandle h = REDDBTCREA("Notas.dat", "Notas.ind");
    ASSERT_TRUE(h.isOpen());
    const std::string before = VALTOSTR(538976287);
    EXPECT_EQ(REDDBTGRABA(h, before, "previa"), before);
    EXPECT_EQ(REDDBTGRABA(h, kFree, "siguiente"), VALTOSTR(538976289));
    EXPECT_EQ(REDDBTLEE(h, before), "previa");
    REDDBTCIERRA(h);
}

TEST_F(DbtStoreTest, WritingToAStoreThatIsNotOpenIsReported)
{
    kit::ScriptedMessages msgs;
    const QString message = "No se ha podido grabar la nota: el fichero de notas no está abierto";
    msgs.expectError(message);
    msgs.expectError(message);

    DbtHandle closed;
    bool ok = true;
    EXPECT_EQ(REDDBTGRABA(closed, VALTOSTR(7), "texto", &ok), VALTOSTR(7));
    EXPECT_FALSE(ok);
    EXPECT_EQ(REDDBTLEE(closed, VALTOSTR(7)), "");

    ASSERT_TRUE(DBTCREA("Notas.dat"));
    kit::TCdxDataSource source(nullptr);
    kit::TDbfDataSet notOpen(&source);
    notOpen.cName = "Notas.dat";
    auto dbt = TDbt::SetDataSet(&notOpen);
    EXPECT_TRUE(dbt->lError);
    ok = true;
    EXPECT_EQ(dbt->Graba(kFree, "texto", &ok), kFree);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(records().empty());
}

TEST_F(DbtStoreTest, AStoreOpenedByAliasIsLeftOpenOnClosing)
{
    kit::ScriptedMessages msgs;
    ASSERT_TRUE(DBTCREA("Notas.dat"));
    // The index is made when it is missing.
    ASSERT_TRUE(QFile::remove("Notas.ind"));
    DbtHandle first = REDDBTABRE("notas.dat");
    ASSERT_TRUE(first.isOpen());
    EXPECT_EQ(first.cAlias, "NOTAS");
    EXPECT_TRUE(QFile::exists("notas.IND"));
    DbtHandle second = REDDBTABRE("Notas.dat");
    EXPECT_TRUE(second.lOpenBefore);
    REDDBTCIERRA(second);
    EXPECT_NE(xbase::Workspace::instance().find("NOTAS"), nullptr);
    REDDBTCIERRA(first);
    EXPECT_EQ(xbase::Workspace::instance().find("NOTAS"), nullptr);
}

// Boxes in a child process: every retry question is answered "Reintentar".
struct RetryAlways : kit::MessageService {
    int showBox(const kit::BoxSpec&) override { return kit::IdOk; }
    void showPairs(const kit::PairListSpec&) override {}
    std::unique_ptr<kit::Notice> openNotice(const QString&, const QString&, const QString&) override { return {}; }
    std::unique_ptr<kit::Progress> openProgress(const kit::ProgressSpec&) override { return {}; }
    int execDialog(QDialog&, const QString&) override { return 0; }
};

TEST_F(DbtStoreTest, TwoProgramsWritingAtOnceNeverShareAKeyOrARecord)
{
    ASSERT_TRUE(DBTCREA("Notas.dat"));
    constexpr int kNotes = 40;
    auto writeNotes = [](char who) {
        std::vector<std::string> keys;
        DbtHandle h = REDDBTABRE("Notas.dat", "Notas.ind", QStringLiteral("NOTAS%1").arg(who));
        if (!h.isOpen()) return keys;
        for (int i = 0; i < kNotes; ++i) {
            // Two chunks each, so a write takes and fills more than one record.
            std::string text(600, who);
            text += std::to_string(i);
            bool ok = false;
            keys.push_back(REDDBTGRABA(h, "    ", text, &ok));
            if (!ok) keys.back() = "FAIL";
        }
        REDDBTCIERRA(h);
        return keys;
    };

    int toParent[2];
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        RetryAlways service;
        kit::installMessageService(&service);
        std::string all;
        for (const std::string& k : writeNotes('c')) all += k;
        (void)!::write(toParent[1], all.data(), all.size());
        ::_exit(0);
    }
    ::close(toParent[1]);
    std::vector<std::string> mine;
    {
        RetryAlways service;
        kit::MessageServiceGuard guard(service);
        mine = writeNotes('p');
    }
    std::string theirsBytes;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(toParent[0], buf, sizeof buf)) > 0) theirsBytes.append(buf, size_t(n));
    ::close(toParent[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_EQ(theirsBytes.size(), size_t(4 * kNotes));
    std::vector<std::string> theirs;
    for (size_t i = 0; i < theirsBytes.size(); i += 4) theirs.push_back(theirsBytes.substr(i, 4));

    std::set<std::string> keys;
    for (const auto& k : mine) keys.insert(k);
    for (const auto& k : theirs) keys.insert(k);
    EXPECT_EQ(keys.size(), size_t(2 * kNotes)); // no key handed out twice, none failed
    EXPECT_EQ(keys.count("FAIL"), 0u);
    EXPECT_EQ(records().size(), size_t(4 * kNotes)); // two records a note, none shared

    kit::ScriptedMessages msgs;
    DbtHandle h = REDDBTABRE("Notas.dat", "Notas.ind");
    for (int i = 0; i < kNotes; ++i) {
        EXPECT_EQ(REDDBTLEE(h, mine[size_t(i)]), std::string(600, 'p') + std::to_string(i));
        EXPECT_EQ(REDDBTLEE(h, theirs[size_t(i)]), std::string(600, 'c') + std::to_string(i));
    }
    REDDBTCIERRA(h);
}

} // namespace
