// Temporary index tags on a screen's data set: never in the table's own index file, reused
// only while the table is unchanged, erased with the data set.
#include "common/Helpers.h"
#include "common/TempTags.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "xbase/workarea.h"

#include "../shell/workdir_fixture.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>

#include <optional>

namespace {

class TempTags : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        // Created before the table, so that GETTMP() names this test's own temporary folder
        // wherever the tag files go.
        tmp_.emplace(path("tmp"));
        xbase::WorkArea::create("lambs.dat", {{"MADRE", 'C', 10, 0}, {"NUMPROV", 'C', 6, 0}});
        auto area = xbase::WorkArea::open("lambs.dat", {false, false, ""});
        // The table's own index holds only the NumProv tag; every Madre tag below is temporary.
        area->createIndex("lambs.ind", {{"NumProv", "NumProv", "", false, false}});
        // MADRE is out of record order here, so Madre order walks records 2, 3, 1 and differs from
        // record order.
        for (const char* m : {"AB0000003", "AB0000001", "AB0000002"}) add(*area, m);
    }
    void TearDown() override
    {
        // Released before WorkDirTest::TearDown runs.
        tmp_.reset();
        WorkDirTest::TearDown();
    }
    static void add(xbase::WorkArea& area, const char* madre)
    {
        ASSERT_TRUE(area.append());
        area.putString("MADRE", madre);
        // NUMPROV is the record number as text, e.g. "1" for the first record, so NumProv order
        // matches record order.
        area.putString("NUMPROV", std::to_string(area.recNo()));
        area.commit();
        area.unlockAll();
    }
    // Another screen appends a lamb through the table's own index.
    static void appendElsewhere(const char* madre)
    {
        auto area = xbase::WorkArea::open("lambs.dat", {true, false, ""});
        // The index is opened so the new record's key goes into the NumProv tag, as another
        // screen's append would.
        area->openIndex("lambs.ind");
        add(*area, madre);
    }
    static std::vector<uint32_t> walk(kit::TDbfDataSet& ds)
    {
        std::vector<uint32_t> out;
        for (ds.goTop(); !ds.eof(); ds.skip()) out.push_back(ds.recNo());
        return out;
    }
    QStringList tempFiles() const { return QDir(GETTMP()).entryList(QDir::Files); }

    std::optional<OwnTempFolder> tmp_;
};

TEST_F(TempTags, ReusedWhileTheTableIsUnchangedAndErasedWithTheDataSet)
{
    QByteArray index = readFile("lambs.ind");
    QDateTime indexTime = QFileInfo(path("lambs.ind")).lastModified();
    kit::TForm form;
    auto* source = new kit::TCdxDataSource(&form);
    auto* ds = source->openTable("oDbfPartos", "lambs.dat", "lambs.ind", true);

    EXPECT_TRUE(ADDTEMPTAG(*ds, "Madre", "Madre"));
    EXPECT_EQ(ds->orderName(), "Madre");
    EXPECT_EQ(walk(*ds), (std::vector<uint32_t>{2, 3, 1}));
    EXPECT_EQ(tempFiles().size(), 1);
    ds->setOrder("NumProv");
    // Same name and expression on an unchanged table: false, yet the tag is selected again over
    // NumProv.
    EXPECT_FALSE(ADDTEMPTAG(*ds, "Madre", "Madre")) << "nothing changed: the tag is reused";
    EXPECT_EQ(ds->orderName(), "Madre");
    // The table's own index file was never written.
    EXPECT_EQ(readFile("lambs.ind"), index);
    EXPECT_EQ(QFileInfo(path("lambs.ind")).lastModified(), indexTime);

    // A lamb appended by another screen is in the next run's tag.
    QThread::msleep(20);
    appendElsewhere("AB0000000");
    // Taken again because appendElsewhere legitimately wrote lambs.ind; the checks below cover
    // only the rebuild of the tag.
    index = readFile("lambs.ind");
    indexTime = QFileInfo(path("lambs.ind")).lastModified();
    EXPECT_TRUE(ADDTEMPTAG(*ds, "Madre", "Madre"));
    // The new lamb, AB0000000, sorts before every earlier MADRE, so record 4 comes first.
    EXPECT_EQ(walk(*ds), (std::vector<uint32_t>{4, 2, 3, 1}));
    EXPECT_EQ(tempFiles().size(), 1) << "the old tag's file went with it";

    EXPECT_EQ(readFile("lambs.ind"), index);
    EXPECT_EQ(QFileInfo(path("lambs.ind")).lastModified(), indexTime);

    DROPTEMPTAGS(*ds);
    // Dropping restores the order in force before the first ADDTEMPTAG, whichever tag was selected
    // later.
    EXPECT_EQ(ds->orderName().toUpper(), "NUMPROV") << "the order before the first tag comes back";
    EXPECT_EQ(ds->tagNames().size(), 1);
    EXPECT_TRUE(tempFiles().isEmpty());

    EXPECT_TRUE(ADDTEMPTAG(*ds, "Madre", "Madre"));
    form.done(2);   // the dialog closes its tables
    EXPECT_FALSE(ds->isOpen());
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(TempTags, AWrongKeyLeavesNoFile)
{
    kit::TForm form;
    auto* source = new kit::TCdxDataSource(&form);
    auto* ds = source->openTable("oDbfPartos", "lambs.dat", "lambs.ind", true);
    // The expression names no field of the table, so building the tag throws, and neither a
    // temporary file nor a tag may remain.
    EXPECT_ANY_THROW(ADDTEMPTAG(*ds, "Mal", "NoField+1"));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(ds->tagNames().size(), 1);
}

} // namespace
