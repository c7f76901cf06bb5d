// Data sets as the screens use them: opening through the open handlers, positioning, scopes,
// filters, nested scans, and writing under record locks against a second user.

#include "test_dataset_fixture.h"

#include "kit/CdxDataSource.h"
#include "kit/Cp1252.h"
#include "kit/Form.h"
#include "xbase/error.h"
#include "xbase/fileio.h"

#include <QDate>
#include <QFile>

#include <cerrno>
#include <functional>

using namespace dataset_test;
using kit::DbfKey;
using kit::TDbfDataSet;

namespace {

template <class F>
std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const xbase::Error& e) {
        return e.what();
    }
    return "(no error)";
}

// Every write fails as on a full disk while it lives.
class DiskFull {
public:
    DiskFull()
    {
        xbase::io::setWriteHook([](int, uint64_t, size_t) {
            errno = ENOSPC;
            return false;
        });
    }
    ~DiskFull() { xbase::io::setWriteHook(nullptr); }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;
};

} // namespace

TEST_F(DataSetTest, OpenRunsTheHandlersAroundTheOpeningAndTheFirstTagControls)
{
    std::vector<std::string> calls;
    TDbfDataSet ds;
    // As the stored data writes it: backslash, other case.
    ds.cName = QStringLiteral(".\\NACIMIEN.DAT");
    ds.OnOpen = [&](TDbfDataSet& d) {
        calls.push_back(d.isOpen() ? "open:already" : "open:before");
        d.aIdxFiles = {QStringLiteral("NACIMIEN.IND")};
    };
    ds.OnPostOpen = [&](TDbfDataSet& d) { calls.push_back("post:" + d.orderName().toStdString()); };
    ds.setOpen(true);

    EXPECT_EQ(calls, (std::vector<std::string>{"open:before", "post:NUMPROV"}));
    EXPECT_TRUE(ds.property("lOpen").toBool());
    EXPECT_EQ(ds.tagNames(), (QStringList{"NUMPROV", "MADRE", "FECHA", "PESO", "RECIENTE"}));
    EXPECT_EQ(trimmed(ds.getString("NUMPROV")), "24001");
    EXPECT_EQ(walk(ds), (std::vector<std::string>{"24001", "24002", "24003", "24004", "24005", "24006", "24007", "24008"}));

    ds.setProperty("lOpen", false);
    EXPECT_FALSE(ds.isOpen());
    EXPECT_THROW(ds.goTop(), xbase::Error);
}

TEST_F(DataSetTest, AMissingTableOrIndexGivesTheEnginesErrorNamingTheFile)
{
    TDbfDataSet noTable;
    noTable.cName = QStringLiteral("Ubres.dat");
    EXPECT_NE(errorOf([&] { noTable.open(); }).find("Ubres.dat"), std::string::npos);
    EXPECT_FALSE(noTable.isOpen());

    TDbfDataSet noIndex;
    noIndex.cName = QStringLiteral("nacimien.dat");
    bool postOpenRan = false;
    noIndex.OnOpen = [](TDbfDataSet& d) { d.aIdxFiles = {QStringLiteral("Partos.ind")}; };
    noIndex.OnPostOpen = [&](TDbfDataSet&) { postOpenRan = true; };
    EXPECT_NE(errorOf([&] { noIndex.open(); }).find("Partos.ind"), std::string::npos);
    EXPECT_FALSE(noIndex.isOpen());
    EXPECT_FALSE(postOpenRan);

    // Nothing was left holding the table: it can be taken alone.
    TDbfDataSet alone;
    alone.cName = QStringLiteral("nacimien.dat");
    alone.lExclusive = true;
    EXPECT_NO_THROW(alone.open());
}

TEST_F(DataSetTest, AServerFolderTableOpensByItsFullPathWithTheIndexOfTheSameName)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("Zolta")));
    makeLambTable("Zolta/Genealo.dbf", "Zolta/Genealo.ind", {lambs()[3], lambs()[0]});
    const QString server = dir_.path() + QStringLiteral("/ZOLTA/");
    TDbfDataSet ds;
    ds.cName = server + QStringLiteral("genealo.DBF");
    ds.lReadOnly = true;
    ds.OnOpen = [&](TDbfDataSet& d) { d.aIdxFiles = {server + QStringLiteral("GENEALO.IND")}; };
    ds.open();
    EXPECT_EQ(ds.recCount(), 2u);
    ASSERT_TRUE(ds.setOrder(QStringLiteral("Madre")));
    EXPECT_TRUE(ds.seek(DbfKey("ES01000010")));
    EXPECT_EQ(ds.recNo(), 2u);
}

TEST_F(DataSetTest, SeekOnTextNumberAndDateKeys)
{
    auto ds = births();
    struct Case {
        const char* tag;
        DbfKey key;
        bool soft, last;
        bool found;
        const char* landsOn; // "" = end of file
    } cases[] = {
        {"NumProv", "24003", false, false, true, "24003"},
        {"NumProv", "2400", false, false, true, "24001"},   // a shorter text is a prefix
        {"NumProv", "24009", false, false, false, ""},
        {"NumProv", "24003A", true, false, false, "24004"}, // soft: the next key above
        {"Madre", "ES01000010", false, false, true, "24005"},
        {"Madre", "ES01000010", false, true, true, "24007"}, // last of the equal keys
        {"Madre", "ES01000015", true, false, false, "24001"},
        {"Peso", 3.5, false, false, true, "24003"},
        {"Peso", 5, false, false, true, "24002"},
        {"Peso", 4.1, true, false, false, "24006"},
        {"Fecha", day(8), false, false, true, "24008"},
        {"Fecha", day(9), false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.landsOn);
        ASSERT_TRUE(ds->setOrder(QString::fromLatin1(c.tag)));
        EXPECT_EQ(ds->seek(c.key, c.soft, c.last), c.found);
        EXPECT_EQ(ds->found(), c.found);
        EXPECT_EQ(ds->eof(), *c.landsOn == 0);
        if (*c.landsOn) {
            EXPECT_EQ(trimmed(ds->getString("NUMPROV")), c.landsOn);
        }
    }
    EXPECT_FALSE(ds->setOrder(QStringLiteral("NoSuchTag")));
    EXPECT_EQ(ds->orderName(), "FECHA");
}

TEST_F(DataSetTest, SkipTopBottomAndGoTo)
{
    auto ds = births();
    ds->setOrder(QStringLiteral("Madre"));
    ds->goBottom();
    EXPECT_EQ(trimmed(ds->getString("NUMPROV")), "24006");
    ds->skip();
    EXPECT_TRUE(ds->eof());
    ds->skip(-1); // from the end back to the last record
    EXPECT_EQ(trimmed(ds->getString("NUMPROV")), "24006");
    ds->goTop();
    ds->skip(-1);
    EXPECT_TRUE(ds->bof());
    EXPECT_EQ(trimmed(ds->getString("NUMPROV")), "24005"); // stays on the first
    ds->skip(3);
    EXPECT_EQ(trimmed(ds->getString("NUMPROV")), "24001");

    EXPECT_TRUE(ds->goTo(4));
    EXPECT_EQ(ds->recNo(), 4u);
    EXPECT_EQ(trimmed(ds->getString("NUMPROV")), "24002");
    EXPECT_FALSE(ds->goTo(99));
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recCount(), 8u);
}

TEST_F(DataSetTest, ScopesAndFiltersLimitWhatNavigationSees)
{
    auto ds = births();
    ds->setOrder(QStringLiteral("Madre"));
    ds->setScope(DbfKey("ES01000010"));
    EXPECT_EQ(walk(*ds), (std::vector<std::string>{"24005", "24003", "24007"}));
    ds->setScope(DbfKey("ES01000020"), DbfKey("ES01000030"));
    EXPECT_EQ(walk(*ds), (std::vector<std::string>{"24001", "24008", "24002", "24004"}));
    ds->clearScope();
    EXPECT_EQ(walk(*ds).size(), 8u);

    ds->setOrder(QStringLiteral("NumProv"));
    ds->setFilter(QStringLiteral("NCRIAS = 2"));
    EXPECT_TRUE(ds->hasFilter());
    EXPECT_EQ(walk(*ds), (std::vector<std::string>{"24001", "24003", "24007"}));
    // A predicate reads the candidate through the data set's own accessors.
    ds->setFilter([](TDbfDataSet& d) { return d.getNumber("PESO") >= 4.2; });
    EXPECT_EQ(walk(*ds), (std::vector<std::string>{"24002", "24005", "24006"}));
    ds->clearFilter();
    EXPECT_FALSE(ds->hasFilter());
    EXPECT_EQ(walk(*ds).size(), 8u);

    EXPECT_THROW(ds->setFilter(QStringLiteral("NOFIELD = 1")), xbase::ExpressionError);
}

TEST_F(DataSetTest, SavedPositionComesBackAfterANestedScanInAnotherOrder)
{
    auto ds = births();
    ds->setOrder(QStringLiteral("Madre"));
    ds->setScope(DbfKey("ES01000010"));
    ds->seek(DbfKey("ES01000010"));
    ds->skip();
    ASSERT_EQ(trimmed(ds->getString("NUMPROV")), "24003");
    {
        TDbfDataSet::SavedPosition saved(*ds);
        ds->setOrder(QStringLiteral("NumProv"));
        EXPECT_EQ(walk(*ds).size(), 8u);
        EXPECT_TRUE(ds->eof());
    }
    EXPECT_EQ(trimmed(ds->getString("NUMPROV")), "24003");
    EXPECT_EQ(ds->orderName(), "MADRE");
    ds->skip();
    EXPECT_EQ(trimmed(ds->getString("NUMPROV")), "24007");
    ds->skip();
    EXPECT_TRUE(ds->eof()); // the scope came back too

    // A position saved at end of file comes back as end of file.
    const auto atEnd = ds->savePosition();
    ds->goTop();
    ds->restorePosition(atEnd);
    EXPECT_TRUE(ds->eof());
}

TEST_F(DataSetTest, FieldsReadAndWriteByTypeWithTheCodePageConversion)
{
    auto ds = births();
    ds->goTo(2);
    EXPECT_EQ(ds->fieldGet("NUMPROV"), QVariant(QStringLiteral("24001 ")));
    EXPECT_EQ(ds->fieldGet("nCrias"), QVariant(2.0));
    EXPECT_EQ(ds->fieldGet("FechaParto"), QVariant(QDate(2024, 3, 1)));
    EXPECT_EQ(ds->fieldGet("Vivo"), QVariant(false));
    EXPECT_EQ(ds->getDate("FECHAPARTO"), day(1));
    EXPECT_FALSE(ds->getBool("VIVO"));
    EXPECT_THROW(ds->fieldGet("Padre"), xbase::Error);

    ASSERT_TRUE(ds->edit());
    ds->putString("COMENTARIO", QStringLiteral("Cañada árida"));
    ds->fieldPut("FECHAPARTO", QStringLiteral("02/03/24")); // screen text into a date
    ds->fieldPut("PESO", QStringLiteral(" 3,25"));           // and into a number
    ds->putBool("VIVO", true);
    // Pending changes read back before they are written.
    EXPECT_EQ(ds->getString("COMENTARIO").trimmed(), QStringLiteral("Cañada árida"));
    ds->update();

    auto other = births();
    other->goTo(2);
    // Stored in the table's code page: ñ is 0xA4 and á 0xA0 in OEM 850.
    EXPECT_EQ(other->getRaw("COMENTARIO"), std::string("Ca\xA4" "ada \xA0rida") + std::string(8, ' '));
    EXPECT_EQ(other->getString("COMENTARIO").trimmed(), QStringLiteral("Cañada árida"));
    EXPECT_EQ(other->getDate("FECHAPARTO"), day(2));
    EXPECT_DOUBLE_EQ(other->getNumber("PESO"), 3.3); // one decimal, rounded half away from zero
    EXPECT_TRUE(other->getBool("VIVO"));

    // A text key and a text filter go through the same conversion.
    other->setFilter(QStringLiteral("COMENTARIO = 'Cañada'"));
    EXPECT_EQ(walk(*other), (std::vector<std::string>{"24001"}));

    ASSERT_TRUE(ds->edit());
    struct Bad {
        const char* field;
        QVariant value;
    } bad[] = {
        {"NCRIAS", 12},                          // does not fit one digit
        {"PESO", QStringLiteral("cuatro")},      // not a number
        {"FECHAPARTO", QStringLiteral("31/02/24")},
        {"FECHAPARTO", QStringLiteral("ayer")},  // no digit in it is no blank date either
        {"FECHAPARTO", 5},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.field);
        EXPECT_THROW(ds->fieldPut(b.field, b.value), xbase::DataWidth);
    }
    ds->fieldPut("FECHAPARTO", QStringLiteral("  /  /  ")); // a blank date field empties it
    EXPECT_TRUE(ds->getDate("FECHAPARTO").empty());
    ds->cancel();
    EXPECT_EQ(ds->getDate("FECHAPARTO"), day(2));
}

// Float fields, as other DBF writers make them, take and show numbers as numeric fields do.
TEST_F(DataSetTest, FloatFieldsOfOtherWritersAreNumbers)
{
    xbase::WorkArea::create(path("Pesos.dat"), {{"IDENTIFIC", 'C', 10, 0}, {"PESO", 'N', 8, 2}});
    {
        auto area = xbase::WorkArea::open(path("Pesos.dat"), xbase::AreaOptions{false, false, ""});
        ASSERT_TRUE(area->append());
        area->putString("IDENTIFIC", "ES01000001");
        area->commit();
        area->close();
    }
    {
        // The second field descriptor's type byte, as the other writer stores it.
        QFile f(QString::fromStdString(path("Pesos.dat")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(32 + 32 + 11));
        ASSERT_EQ(f.write("F", 1), 1);
    }
    TDbfDataSet ds;
    ds.cName = QStringLiteral("Pesos.dat");
    ds.open();
    ds.goTop();
    ASSERT_TRUE(ds.edit());
    ds.fieldPut("PESO", QStringLiteral(" 3,25"));
    EXPECT_THROW(ds.fieldPut("PESO", QStringLiteral("cuatro")), xbase::DataWidth);
    ds.update();
    EXPECT_EQ(ds.getRaw("PESO"), "    3.25");
    EXPECT_EQ(ds.fieldGet("PESO"), QVariant(3.25));
    EXPECT_EQ(ds.displayText("PESO"), QStringLiteral("3,25"));
}

TEST_F(DataSetTest, EditIsRefusedWhileAnotherUserHoldsTheRecordAndUpdateReleasesIt)
{
    auto mine = births();
    auto theirs = births();
    mine->goTo(3);
    theirs->goTo(3);

    ASSERT_TRUE(mine->edit());
    EXPECT_EQ(mine->state(), TDbfDataSet::State::Edit);
    EXPECT_FALSE(theirs->edit());
    EXPECT_FALSE(theirs->deleteRecord());
    EXPECT_EQ(theirs->state(), TDbfDataSet::State::Browse);

    mine->putString("COMENTARIO", QStringLiteral("REPOSICION"));
    mine->update();
    EXPECT_EQ(mine->state(), TDbfDataSet::State::Browse);

    // Released, and the other user edits the record as it is now.
    ASSERT_TRUE(theirs->edit());
    EXPECT_EQ(trimmed(theirs->getString("COMENTARIO")), "REPOSICION");
    theirs->cancel();

    // Writing without editing is the screen's mistake.
    EXPECT_THROW(mine->putString("COMENTARIO", QStringLiteral("x")), xbase::Error);
    // Moving writes pending changes, as the engine does.
    ASSERT_TRUE(mine->edit());
    mine->putNumber("NCRIAS", 3);
    mine->skip();
    EXPECT_EQ(mine->state(), TDbfDataSet::State::Browse);
    theirs->goTo(3);
    EXPECT_EQ(theirs->getNumber("NCRIAS"), 3);
    EXPECT_TRUE(theirs->edit()); // and the lock was released
}

// The record on screen was deleted by another user before this one started editing it: the
// edit is refused, or the changes would be posted into a deleted record that nobody sees and
// that the next reusing append takes over.
TEST_F(DataSetTest, EditIsRefusedWhenAnotherUserDeletedTheRecordSinceItWasRead)
{
    auto mine = births();
    auto theirs = births();
    ASSERT_TRUE(mine->seek(DbfKey("24003")));
    ASSERT_TRUE(theirs->seek(DbfKey("24003")));
    ASSERT_TRUE(theirs->deleteRecord());

    EXPECT_FALSE(mine->edit());
    EXPECT_EQ(mine->state(), TDbfDataSet::State::Browse);
    EXPECT_TRUE(theirs->recall()); // the refused edit leaves no lock behind

    // A record read as deleted is edited knowingly, as before.
    ASSERT_TRUE(theirs->deleteRecord());
    ASSERT_TRUE(mine->goTo(theirs->recNo()));
    EXPECT_TRUE(mine->edit());
    mine->cancel();
}

// Looking again at save, as another user left the record meanwhile. Record 3 is lamb 24003 of
// ES01000010, weighing 3.5. Its identity here is its mother and number.
TEST_F(DataSetTest, TheLookAgainAtSaveKnowsTheRecordByWhatItIsAndItsFiguresByValue)
{
    const QStringList identity{QStringLiteral("MADRE"), QStringLiteral("NUMPROV")};
    struct Raw {
        const char* field;
        std::string bytes;
    };
    const struct {
        const char* name;
        std::vector<Raw> before; // as another program wrote the record before it was shown
        std::function<void(TDbfDataSet&)> theirs; // the other user's save, as a program of its own
        std::function<void(TDbfDataSet&)> mine;   // what this user's screen puts, all fields as shown
        bool deleted;
        QStringList kept, clashes;
    } cases[] = {
        {"another field changed", {}, [](TDbfDataSet& t) { t.putString("COMENTARIO", QStringLiteral("VENDIDO")); },
         [](TDbfDataSet& m) { m.putNumber("NCRIAS", 1); }, false, {"COMENTARIO"}, {}},
        {"the same field changed", {}, [](TDbfDataSet& t) { t.putNumber("NCRIAS", 3); },
         [](TDbfDataSet& m) { m.putNumber("NCRIAS", 1); }, false, {}, {"NCRIAS"}},
        {"the record's mother changed", {}, [](TDbfDataSet& t) { t.putString("MADRE", QStringLiteral("ES01000099")); },
         [](TDbfDataSet& m) { m.putNumber("NCRIAS", 1); }, true, {}, {}},
        // Another program's layouts, left as shown: the screen writes its own, which is no change.
        {"a figure in another layout", {{"PESO", "3.5  "}}, [](TDbfDataSet& t) { t.putNumber("PESO", 4.0); },
         [](TDbfDataSet& m) { m.putNumber("PESO", 3.5); }, false, {"PESO"}, {}},
        {"a blank figure", {{"NCRIAS", " "}}, [](TDbfDataSet& t) { t.putNumber("NCRIAS", 2); },
         [](TDbfDataSet& m) { m.putNumber("NCRIAS", 0); }, false, {"NCRIAS"}, {}},
        {"a logical in another letter", {{"VIVO", "Y"}}, [](TDbfDataSet& t) { t.putBool("VIVO", false); },
         [](TDbfDataSet& m) { m.putBool("VIVO", true); }, false, {"VIVO"}, {}},
        {"a date in another layout", {{"FECHAPARTO", "00000000"}},
         [](TDbfDataSet& t) { t.putDate("FECHAPARTO", day(9)); }, [](TDbfDataSet& m) { m.putDate("FECHAPARTO", xbase::Date()); },
         false, {"FECHAPARTO"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"Nacimien.dat", "Nacimien.ind"}) QFile::remove(QString::fromStdString(path(f)));
        makeLambTable("Nacimien.dat", "Nacimien.ind", lambs());
        if (!c.before.empty()) {
            auto other = xbase::WorkArea::open(path("Nacimien.dat"), xbase::AreaOptions{false, false, ""});
            other->openIndex(path("Nacimien.ind"));
            ASSERT_TRUE(other->goTo(3));
            for (const Raw& r : c.before) other->putString(r.field, r.bytes);
            other->commit();
        }
        auto mine = births();
        auto theirs = births();
        ASSERT_TRUE(mine->goTo(3));
        const kit::SeenRecord seen = mine->seen();
        ASSERT_TRUE(theirs->goTo(3));
        ASSERT_TRUE(theirs->edit());
        c.theirs(*theirs);
        theirs->update();
        ASSERT_TRUE(mine->goTo(3));
        ASSERT_TRUE(mine->edit());
        c.mine(*mine);
        const TDbfDataSet::OthersChange o = mine->othersChange(seen, identity);
        EXPECT_EQ(o.deleted, c.deleted);
        EXPECT_EQ(o.kept, c.kept);
        EXPECT_EQ(o.clashes, c.clashes);
        mine->cancel();
    }
}

// A table whose records only every field tells apart (an empty identity): any value another user
// changed makes it another record; the same value written again in another layout does not.
TEST_F(DataSetTest, KnownByEveryFieldAnyValueChangedIsAnotherRecord)
{
    const struct {
        const char* name;
        const char* field; // what the other program wrote meanwhile, none if nothing
        std::string bytes;
        bool another;
    } cases[] = {
        {"nobody wrote it", nullptr, "", false},
        {"a note added", "COMENTARIO", "VENDIDO", true},
        {"its weight in another layout", "PESO", "3.5  ", false},
        {"another weight", "PESO", "4.0  ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"Nacimien.dat", "Nacimien.ind"}) QFile::remove(QString::fromStdString(path(f)));
        makeLambTable("Nacimien.dat", "Nacimien.ind", lambs());
        auto mine = births();
        ASSERT_TRUE(mine->goTo(3));
        const kit::SeenRecord seen = mine->seen();
        if (c.field) {
            auto other = xbase::WorkArea::open(path("Nacimien.dat"), xbase::AreaOptions{true, false, ""});
            other->openIndex(path("Nacimien.ind"));
            ASSERT_TRUE(other->goTo(3));
            ASSERT_TRUE(other->lockRecord());
            other->putString(c.field, c.bytes);
            other->commit();
            other->unlockRecord();
        }
        ASSERT_TRUE(mine->goTo(3));
        ASSERT_TRUE(mine->edit());
        mine->putNumber("NCRIAS", 1);
        const TDbfDataSet::OthersChange o = mine->othersChange(seen, {});
        EXPECT_EQ(o.deleted, c.another);
        EXPECT_EQ(o.replaced, c.another);
        EXPECT_EQ(o.kept, QStringList());
        EXPECT_EQ(o.clashes, QStringList());
        mine->cancel();
    }
}

// Another user deleted the record and added another, which took its place: the place is the
// same, the record is not.
TEST_F(DataSetTest, ARecordWhosePlaceAnotherTookIsNoLongerTheRecordSeen)
{
    const QStringList identity{QStringLiteral("MADRE"), QStringLiteral("NUMPROV")};
    auto mine = births();
    auto theirs = births(false, true);
    ASSERT_TRUE(mine->seek(DbfKey("24003")));
    const kit::SeenRecord seen = mine->seen();
    ASSERT_TRUE(theirs->goTo(seen.recno));
    ASSERT_TRUE(theirs->deleteRecord());
    ASSERT_TRUE(theirs->append());
    theirs->putString("NUMPROV", QStringLiteral("24009"));
    theirs->putString("MADRE", QStringLiteral("ES01000050"));
    theirs->putDate("FECHAPARTO", day(3));
    theirs->update();
    ASSERT_EQ(theirs->recNo(), seen.recno) << "the new lamb took another place";

    ASSERT_TRUE(mine->goTo(seen.recno));
    ASSERT_TRUE(mine->edit());
    mine->putString("COMENTARIO", QStringLiteral("REPOSICION"));
    EXPECT_TRUE(mine->othersChange(seen, identity).deleted);
    mine->cancel();
    EXPECT_EQ(trimmed(theirs->getString("COMENTARIO")), "");
}

TEST_F(DataSetTest, CancelDropsChangesAndACancelledAppendLeavesNoRecord)
{
    auto ds = births(false, true);
    ds->goTo(5);
    ASSERT_TRUE(ds->edit());
    ds->putString("MADRE", QStringLiteral("ES09999999"));
    ds->cancel();
    EXPECT_EQ(trimmed(ds->getString("MADRE")), "ES01000020");

    ASSERT_TRUE(ds->append());
    ds->putString("NUMPROV", QStringLiteral("24009"));
    ds->cancel();
    EXPECT_EQ(ds->recNo(), 5u); // back where it was
    EXPECT_EQ(ds->recCount(), 8u) << "a cancelled append writes nothing";
    EXPECT_EQ(walk(*ds).size(), 8u);

    // The next append is the table's ninth record.
    ASSERT_TRUE(ds->append());
    ds->putString("NUMPROV", QStringLiteral("24010"));
    ds->update();
    EXPECT_EQ(ds->recNo(), 9u);
    EXPECT_EQ(ds->recCount(), 9u);
    EXPECT_TRUE(ds->seek(DbfKey("24010")));
}

TEST_F(DataSetTest, AppendTakesADeletedRecordsPlaceOnlyWithReuseAndIsLockedUntilUpdate)
{
    auto reusing = births(false, true);
    ASSERT_TRUE(reusing->seek(DbfKey("24004")));
    const uint32_t freed = reusing->recNo();
    ASSERT_TRUE(reusing->deleteRecord());
    EXPECT_TRUE(reusing->isDeleted());
    EXPECT_FALSE(reusing->seek(DbfKey("24004")));

    auto other = births();
    ASSERT_TRUE(reusing->append());
    EXPECT_EQ(reusing->recNo(), freed);
    EXPECT_EQ(reusing->getString("NUMPROV"), QStringLiteral("      ")); // blank, not the old record
    other->goTo(freed);
    EXPECT_FALSE(other->edit()); // the new record is locked
    reusing->putString("NUMPROV", QStringLiteral("24009"));
    reusing->putDate("FECHAPARTO", day(9));
    reusing->update();
    EXPECT_EQ(reusing->recCount(), 8u);

    other->setOrder(QStringLiteral("Fecha"));
    EXPECT_TRUE(other->seek(DbfKey(day(9))));
    EXPECT_EQ(other->recNo(), freed);
    EXPECT_TRUE(other->edit());
    other->cancel();

    // Without reuse a new record goes at the end even with a deleted one there.
    ASSERT_TRUE(other->seek(DbfKey(day(9))));
    ASSERT_TRUE(other->deleteRecord());
    ASSERT_TRUE(other->append());
    EXPECT_EQ(other->recNo(), 9u);
    other->update();

    // Recall brings a deleted record back.
    ASSERT_TRUE(other->goTo(freed));
    ASSERT_TRUE(other->recall());
    EXPECT_FALSE(other->isDeleted());
    other->setOrder(QStringLiteral("NumProv"));
    EXPECT_TRUE(other->seek(DbfKey("24009")));
}

// A post that fails half-way (the memo written last, the disk full) must not reach the file
// later through the engine's own commit on cancel, close or the next move: the record stays as
// it was until a post succeeds.
TEST_F(DataSetTest, AFailedPostLeavesTheRecordAsItWasUntilAPostSucceeds)
{
    xbase::WorkArea::create(path("notas.dat"), {{"NUMERO", 'C', 5, 0}, {"COMENTARIO", 'C', 20, 0}, {"TEXTO", 'M', 10, 0}});
    {
        auto area = xbase::WorkArea::open(path("notas.dat"), xbase::AreaOptions{false, false, ""});
        ASSERT_TRUE(area->append());
        area->putString("NUMERO", "00001");
        area->putString("COMENTARIO", "VIEJO");
        area->putMemo(area->fieldIndex("TEXTO"), "corto");
        area->commit();
        area->close();
    }
    auto stored = [&] {
        TDbfDataSet ds;
        ds.cName = QStringLiteral("notas.dat");
        ds.setOpen(true);
        return trimmed(ds.getString("COMENTARIO")) + "|" + trimmed(ds.getString("TEXTO"));
    };
    const QString longText(3000, u'x');

    enum class After { Cancel, Close, Retry };
    for (After after : {After::Cancel, After::Close, After::Retry}) {
        SCOPED_TRACE(int(after));
        {
            TDbfDataSet ds;
            ds.cName = QStringLiteral("notas.dat");
            ds.setOpen(true);
            ASSERT_TRUE(ds.edit());
            ds.putString("COMENTARIO", QStringLiteral("NUEVO"));
            ds.putString("TEXTO", longText);
            {
                DiskFull full;
                EXPECT_THROW(ds.update(), xbase::Error);
            }
            EXPECT_EQ(ds.state(), TDbfDataSet::State::Edit); // the user's changes are still there to retry
            EXPECT_EQ(trimmed(ds.getString("COMENTARIO")), "NUEVO");
            switch (after) {
            case After::Cancel:
                ds.cancel();
                EXPECT_EQ(trimmed(ds.getString("COMENTARIO")), "VIEJO");
                break;
            case After::Close: ds.close(); break;
            case After::Retry: ds.update(); break;
            }
        }
        EXPECT_EQ(stored(), after == After::Retry ? "NUEVO|" + longText.toStdString() : "VIEJO|corto");
    }
}

// Screens cancel in their error handling, right after a write failed: the cancel must not fail
// in turn while the disk still does, and leaves nothing of the edit or the new record behind.
TEST_F(DataSetTest, CancelAfterAFailedPostWorksWhileTheDiskStillFails)
{
    for (bool appending : {false, true}) {
        SCOPED_TRACE(appending ? "append" : "edit");
        auto ds = births();
        ASSERT_TRUE(ds->goTo(2));
        ASSERT_TRUE(appending ? ds->append() : ds->edit());
        ds->putString("NUMPROV", QStringLiteral("24099"));
        {
            DiskFull full;
            EXPECT_THROW(ds->update(), xbase::Error);
            EXPECT_NO_THROW(ds->cancel());
        }
        EXPECT_EQ(ds->state(), TDbfDataSet::State::Browse);
        ds->goTop();
        auto other = births();
        EXPECT_FALSE(other->seek(DbfKey("24099")));
        EXPECT_EQ(walk(*other).size(), 8u);
        EXPECT_TRUE(other->seek(DbfKey("24001")));
    }
}

// A delete or recall whose write fails is not done later behind the user's back by the next
// move.
TEST_F(DataSetTest, AFailedDeleteOrRecallLeavesTheRecordAsItWas)
{
    struct Case {
        const char* name;
        bool deletedBefore;
        bool (TDbfDataSet::*change)();
    } cases[] = {
        {"delete", false, &TDbfDataSet::deleteRecord},
        {"recall", true, &TDbfDataSet::recall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mine = births();
        ASSERT_TRUE(mine->goTo(4));
        if (c.deletedBefore) {
            ASSERT_TRUE(mine->deleteRecord());
        }
        {
            DiskFull full;
            EXPECT_THROW((mine.get()->*c.change)(), xbase::Error);
        }
        EXPECT_EQ(mine->isDeleted(), c.deletedBefore);
        mine->goTop();
        auto theirs = births();
        ASSERT_TRUE(theirs->goTo(4));
        EXPECT_EQ(theirs->isDeleted(), c.deletedBefore);
        // Done again once the disk is back, it is done.
        ASSERT_TRUE(mine->goTo(4));
        ASSERT_TRUE((mine.get()->*c.change)());
        theirs->goTo(4);
        EXPECT_EQ(theirs->isDeleted(), !c.deletedBefore);
    }
}

TEST_F(DataSetTest, AReadOnlyDataSetRefusesEveryWrite)
{
    auto ds = births(true);
    ds->goTo(1);
    for (auto& write : std::vector<std::function<void()>>{
             [&] { ds->edit(); }, [&] { ds->append(); }, [&] { ds->deleteRecord(); }, [&] { ds->recall(); }}) {
        const std::string error = errorOf(write);
        EXPECT_NE(error.find("sólo para lectura"), std::string::npos) << error;
    }
    EXPECT_EQ(ds->recCount(), 8u);
    EXPECT_FALSE(ds->isDeleted());
}

TEST_F(DataSetTest, FileLockKeepsOtherUsersOutUntilUnlock)
{
    auto mine = births();
    auto theirs = births();
    ASSERT_TRUE(mine->lockFile());
    mine->goTo(2);
    ASSERT_TRUE(mine->edit());
    mine->putString("COMENTARIO", QStringLiteral("BAJA"));
    mine->update(); // the file lock stays
    theirs->goTo(6);
    EXPECT_FALSE(theirs->edit());
    mine->unlock();
    EXPECT_TRUE(theirs->edit());
}

TEST_F(DataSetTest, DisplayTextUsesHooksCalculatedFieldsOrThePlainValue)
{
    auto ds = births();
    ds->goTo(2);
    EXPECT_EQ(ds->displayText("NUMPROV"), "24001");
    EXPECT_EQ(ds->displayText("PESO"), "3,0");
    EXPECT_EQ(ds->displayText("FECHAPARTO"), "01/03/24");
    EXPECT_EQ(ds->displayText("VIVO"), "N");

    ds->setDisplay("Comentario", [](TDbfDataSet& d) { return d.getString("COMENTARIO").trimmed().toLower(); });
    ds->addCalculated("Crias", [](TDbfDataSet& d) { return QString(int(d.getNumber("NCRIAS")), u'*'); });
    EXPECT_EQ(ds->displayText("COMENTARIO"), "muerto");
    EXPECT_EQ(ds->displayText("crias"), "**");
    EXPECT_EQ(ds->fieldGet("Crias"), QVariant(QStringLiteral("**")));
    EXPECT_TRUE(ds->isCalculated("CRIAS"));
    EXPECT_FALSE(ds->isCalculated("COMENTARIO"));
    EXPECT_FALSE(ds->hasField("Crias"));

    // Another record read in passing, without moving.
    bool ran = ds->withRecord(5, [&] {
        EXPECT_EQ(ds->recNo(), 5u);
        EXPECT_EQ(ds->displayText("crias"), "***");
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(ds->recNo(), 2u);
    EXPECT_FALSE(ds->withRecord(50, [] {}));

    // Blank values show nothing; a hook survives a reopen.
    ASSERT_TRUE(ds->append());
    EXPECT_EQ(ds->displayText("FECHAPARTO"), "");
    EXPECT_EQ(ds->displayText("PESO"), "");
    ds->cancel();
    ds->setOpen(false);
    ds->setOpen(true);
    ds->goTo(2);
    EXPECT_EQ(ds->displayText("COMENTARIO"), "muerto");
}

TEST_F(DataSetTest, TheFormsClosingClosesTheDataSetsOfItsSource)
{
    auto* form = new kit::TForm;
    auto* source = new kit::TCdxDataSource(form);
    auto* second = new kit::TCdxDataSource(form);
    EXPECT_EQ(kit::TCdxDataSource::firstOf(form), source);

    auto* parto = new TDbfDataSet(source);
    EXPECT_EQ(parto->parent(), form);
    parto->cName = QStringLiteral("nacimien.dat");
    parto->open();
    auto* other = new TDbfDataSet(nullptr, form);
    other->cName = QStringLiteral("nacimien.dat");
    other->oDataSource = second; // joins at open
    other->open();
    EXPECT_EQ(second->aDataSets.size(), 1);

    form->show();
    ASSERT_TRUE(form->Close());
    EXPECT_FALSE(parto->isOpen());
    EXPECT_FALSE(other->isOpen());

    // Nothing stays open: the table can be taken alone.
    TDbfDataSet alone;
    alone.cName = QStringLiteral("nacimien.dat");
    alone.lExclusive = true;
    EXPECT_NO_THROW(alone.open());

    delete parto;
    EXPECT_TRUE(source->aDataSets.isEmpty());
    delete form;
}

TEST_F(DataSetTest, AScreensTableOpensInOneCallOnItsSource)
{
    kit::TForm form;
    auto* source = new kit::TCdxDataSource(&form);
    TDbfDataSet* parto = source->openTable(QStringLiteral("oDbfParto"), QStringLiteral("nacimien.dat"),
                                           QStringLiteral("nacimien.ind"), false);
    ASSERT_TRUE(parto->isOpen());
    EXPECT_EQ(form.findChild<TDbfDataSet*>(QStringLiteral("oDbfParto")), parto);
    EXPECT_EQ(parto->orderName(), QStringLiteral("NUMPROV"));
    EXPECT_EQ(source->aDataSets.size(), 1);

    // Writable: an append takes the place of a deleted record.
    parto->goTo(3);
    ASSERT_TRUE(parto->deleteRecord());
    ASSERT_TRUE(parto->append());
    EXPECT_EQ(parto->recNo(), 3u);
    parto->cancel();

    TDbfDataSet* leido = source->openTable(QStringLiteral("oDbfLeido"), QStringLiteral("nacimien.dat"),
                                           QStringLiteral("nacimien.ind"), true);
    EXPECT_THROW(leido->append(), xbase::Error);

    // A table that cannot be opened leaves no data set behind.
    EXPECT_THROW(source->openTable(QStringLiteral("oDbfNada"), QStringLiteral("nada.dat"), QStringLiteral("nada.ind"),
                                   true),
                 xbase::Error);
    EXPECT_EQ(form.findChild<TDbfDataSet*>(QStringLiteral("oDbfNada")), nullptr);
    EXPECT_EQ(source->aDataSets.size(), 2);
}
