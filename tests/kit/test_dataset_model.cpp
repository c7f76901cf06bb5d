// The grid model over a data set: which rows it shows, what each cell says, and how the
// grid's current row and the data set's record follow each other.

#include "test_dataset_fixture.h"

#include "kit/DbfModel.h"

#include <QHeaderView>
#include <QTableView>

using namespace dataset_test;
using kit::DbfKey;
using kit::TDbfDataSet;
using kit::TDbfModel;

namespace {

// The first column of every row.
std::vector<std::string> firstColumn(const TDbfModel& model)
{
    // Builds each row's text through index() and data(), the path a grid uses, so the model's own
    // reading of the data set is checked independently of navigation.
    std::vector<std::string> out;
    for (int r = 0; r < model.rowCount(); ++r) out.push_back(model.index(r, 0).data().toString().toStdString());
    return out;
}

// The second argument of addColumn names what the column shows. Here it is the NumProv tag and
// field; the columns test below also passes a display name and a calculated name in that place.
void numProvColumn(TDbfModel& model) { model.addColumn(QStringLiteral("Nº prov"), QStringLiteral("NumProv")); }

} // namespace

TEST_F(DataSetTest, ModelRowsFollowTheOrderScopeFilterAndHideDeletedRecords)
{
    auto ds = births();
    // Record 6 is deleted before the model exists, so every list below has seven rows and none
    // holds 24004.
    ASSERT_TRUE(ds->goTo(6)); // 24004
    ASSERT_TRUE(ds->edit());
    ASSERT_TRUE(ds->deleteRecord());

    TDbfModel model(ds.get());
    numProvColumn(model);
    // Each case changes order, scope or filter on the data set. rows is the first column expected
    // after refresh(), which is also the navigation order.
    struct Case {
        const char* name;
        std::function<void(TDbfDataSet&)> set;
        std::vector<std::string> rows;
    } cases[] = {
        {"first tag", [](TDbfDataSet&) {}, {"24001", "24002", "24003", "24005", "24006", "24007", "24008"}},
        {"record order", [](TDbfDataSet& d) { d.setOrder(0); },
         {"24005", "24001", "24003", "24002", "24008", "24007", "24006"}},
        {"scope of one mother", [](TDbfDataSet& d) { d.setOrder(QStringLiteral("Madre")), d.setScope(DbfKey("ES01000030")); },
         {"24002"}},
        {"descending tag", [](TDbfDataSet& d) { d.setOrder(QStringLiteral("Reciente")); },
         {"24008", "24007", "24006", "24005", "24003", "24002", "24001"}},
        {"descending tag with a scope",
         [](TDbfDataSet& d) { d.setOrder(QStringLiteral("Reciente")), d.setScope(DbfKey("20240303"), DbfKey("20240306")); },
         {"24006", "24005", "24003"}},
        {"expression filter", [](TDbfDataSet& d) { d.setFilter(QStringLiteral("NCRIAS > 1")); },
         {"24001", "24003", "24007", "24008"}},
        {"predicate filter within a scope",
         [](TDbfDataSet& d) {
             // The Madre scope of ES01000010 holds 24005, 24003 and 24007. The predicate runs with
             // the data set on each candidate record and keeps PESO under 4. 24005 weighs 4.5 and
             // is dropped, leaving 24003 (3.5) and 24007 (3.8).
             d.setOrder(QStringLiteral("Madre"));
             d.setScope(DbfKey("ES01000010"));
             d.setFilter([](TDbfDataSet& x) { return x.getNumber("PESO") < 4; });
         },
         {"24003", "24007"}},
    };
    // The filter is cleared and the order set back to tag 1 before each case, so one case's filter
    // or order does not reach the next. setOrder(0) in the record-order case shows that 0 means
    // plain record order, so tag 1 is NumProv, the first tag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ds->clearFilter();
        ds->setOrder(1);
        c.set(*ds);
        // The model takes up order, scope and filter changes only on refresh(); the append test
        // below shows the row count staying as it was until this call.
        model.refresh();
        EXPECT_EQ(firstColumn(model), c.rows);
        // The rows are the ones navigation visits, in the same order.
        EXPECT_EQ(walk(*ds), c.rows);
    }
}

TEST_F(DataSetTest, ModelRowsOfALargerTableWhetherReadInRunsOrOneByOne)
{
    // Record i: lamb 25000 + i, one lamb for even i, two for odd; every third has the other mother.
    std::vector<Lamb> many;
    // Records whose i is divisible by 3 get the other mother: 100 of the 300. Odd i gives two
    // lambs, so 150 records have NCRIAS = 2.
    for (int i = 1; i <= 300; ++i)
        many.push_back(Lamb{std::to_string(25000 + i), i % 3 == 0 ? "ES02000003" : "ES02000001", day(1 + i % 28), 1 + i % 2,
                            3.0, ""});
    makeLambTable("Grande.dat", "Grande.ind", many);
    TDbfDataSet ds;
    // The names are in other letter case than the files made (Grande.dat, grande.ind against
    // Grande.ind), yet opening finds them.
    ds.cName = QStringLiteral("GRANDE.DAT");
    ds.OnOpen = [](TDbfDataSet& d) { d.aIdxFiles = {QStringLiteral("grande.ind")}; };
    ds.open();
    for (uint32_t r : {10u, 20u, 30u}) {
        ASSERT_TRUE(ds.goTo(r));
        ASSERT_TRUE(ds.deleteRecord());
    }
    TDbfModel model(&ds);
    numProvColumn(model);

    // Worked counts for the cases. 300 records minus the deleted 10, 20 and 30 leaves 297. All
    // three deleted records have even i, so 150 still have two lambs. 25001..25010 is ten keys,
    // minus the deleted 25010, giving 9.
    struct Case {
        const char* name;
        std::function<void()> set;
        int rows;
    } cases[] = {
        {"whole table, no filter", [&] { ds.setOrder(QStringLiteral("Madre")); }, 297},
        {"whole table, filtered", [&] { ds.setOrder(QStringLiteral("Madre")), ds.setFilter(QStringLiteral("NCRIAS = 2")); }, 150},
        {"a scope of a few records", [&] { ds.setOrder(QStringLiteral("NumProv")), ds.setScope(DbfKey("25001"), DbfKey("25010")); }, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ds.clearFilter();
        c.set();
        model.refresh();
        EXPECT_EQ(model.rowCount(), c.rows);
        EXPECT_EQ(firstColumn(model), walk(ds));
        // Record 10 is deleted, so no row shows it and rowOf answers -1 in every case.
        EXPECT_EQ(model.rowOf(10), -1);
    }
    ds.clearFilter();
    ds.setOrder(QStringLiteral("Madre"));
    model.refresh();
    // 198 records of the first mother (10 and 20 deleted), then the other's, record 3 first.
    EXPECT_EQ(model.rowOf(3), 198);
    // recordAt is the inverse of rowOf: row 198 maps back to record 3.
    EXPECT_EQ(model.recordAt(198), 3u);
}

TEST_F(DataSetTest, ModelColumnsShowDisplayTextsHeadersAndAlignment)
{
    auto ds = births();
    // The display for "Vivo" turns the VIVO logical into a word. The fixture stores VIVO false
    // only for the lamb commented MUERTO.
    ds->setDisplay("Vivo", [](TDbfDataSet& d) { return d.getBool("VIVO") ? QStringLiteral("Vivo") : QStringLiteral("Muerto"); });
    // Week of the month from the birth day: day 1 gives 0/7+1 = 1, and day 8 gives 7/7+1 = 2.
    ds->addCalculated("Semana", [](TDbfDataSet& d) { return QString::number((d.getDate("FECHAPARTO").day() - 1) / 7 + 1); });

    TDbfModel model(ds.get());
    // A column given without width or alignment takes the model's defaults; only the first and
    // third set an alignment.
    model.setColumns({
        {QStringLiteral("Nº prov"), QStringLiteral("NumProv"), 60, Qt::AlignCenter},
        {QStringLiteral("F.Parto"), QStringLiteral("FechaParto"), 70},
        {QStringLiteral("Peso"), QStringLiteral("Peso"), 40, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Estado"), QStringLiteral("Vivo")},
        {QStringLiteral("Semana"), QStringLiteral("Semana")},
    });
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nº prov"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // Only horizontal headers carry text; the vertical header gives an invalid value.
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());

    // After opening, the NumProv tag controls and the data set is on its top record, 24001, which
    // is record 2. The recNo check at the end relies on this.
    ASSERT_EQ(model.rowCount(), 8);
    QStringList row;
    for (int c = 0; c < 5; ++c) row << model.index(0, c).data().toString();
    // Row 0 is 24001: born day 1, weight 3.0 shown with a decimal comma, and VIVO false because
    // its comment is MUERTO.
    EXPECT_EQ(row, (QStringList{"24001", "01/03/24", "3,0", "Muerto", "1"}));
    // Row 7 is 24008, born on day 8, which falls in week 2.
    EXPECT_EQ(model.index(7, 4).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // Cells are read-only: the model never offers editing through the grid.
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

    // Reading cells never moved the data set.
    EXPECT_EQ(ds->recNo(), 2u);
}

TEST_F(DataSetTest, ModelRefreshShowsAnAppendAndKeepsTheGridOnTheDataSetsRecord)
{
    // The second argument turns on reuse of deleted records. The table has none here, so the
    // append below still becomes record 9.
    auto ds = births(false, true);
    TDbfModel model(ds.get());
    numProvColumn(model);
    QTableView view;
    // Once a view is attached, the model sets the view's column widths as columns are added and
    // keeps its current row in step with the data set.
    model.attachView(&view);
    model.addColumn(QStringLiteral("Madre"), QStringLiteral("Madre"), 90);
    EXPECT_EQ(view.columnWidth(1), 90);
    // A width too narrow for its heading, in the bold a row-selecting grid shows it in, is widened.
    model.addColumn(QStringLiteral("Kg.extracto"), QStringLiteral("Madre"), 12);
    QFont bold = view.horizontalHeader()->font();
    bold.setBold(true);
    // The heading is measured in the bold form of the header font. Width 12 is narrower than that,
    // so the model widens the column while leaving column 1 at 90.
    EXPECT_GT(view.columnWidth(2), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Kg.extracto")));
    EXPECT_EQ(view.columnWidth(1), 90);
    // The grid starts on row 0, the data set's record at the top of the NumProv order.
    EXPECT_EQ(view.currentIndex().row(), 0);

    // Selecting a row moves the data set.
    view.selectRow(4);
    // In NumProv order row 4 is 24005, so selecting it moved the data set there.
    EXPECT_EQ(trimmed(ds->getString("NUMPROV")), "24005");
    EXPECT_EQ(model.currentRow(), 4);

    // While the screen fills a new record the grid still reads, without moving it.
    ASSERT_TRUE(ds->append());
    ds->putString("NUMPROV", QStringLiteral("24000"));
    // During the append the model still shows the eight records it read, and row 7 is still 24008.
    EXPECT_EQ(model.rowCount(), 8);
    EXPECT_EQ(model.index(7, 0).data().toString(), QStringLiteral("24008"));
    ds->update();
    EXPECT_EQ(model.rowCount(), 8); // until refreshed

    model.refresh();
    EXPECT_EQ(model.rowCount(), 9);
    // The new number 24000 sorts before every other, so after refresh() it is row 0.
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("24000"));
    // The data set stays on the appended record after update(), and refresh() brings the grid's
    // current row to it.
    EXPECT_EQ(view.currentIndex().row(), 0); // on the new record, where the data set is
    // The append made the ninth record of the table.
    EXPECT_EQ(model.recordAt(0), 9u);

    ds->seek(DbfKey("24006"));
    model.showCurrent();
    // With 24000 added, 24006 is the seventh row, index 6.
    EXPECT_EQ(view.currentIndex().row(), 6);
    EXPECT_TRUE(model.setCurrentRow(1));
    EXPECT_EQ(trimmed(ds->getString("NUMPROV")), "24001");
    // With nine rows the valid rows are 0..8, so row 9 is refused.
    EXPECT_FALSE(model.setCurrentRow(9));

    ds->close();
    // A closed data set shows no rows, and reopening it brings all nine back without calling
    // refresh().
    EXPECT_EQ(model.rowCount(), 0);
    ds->open();
    EXPECT_EQ(model.rowCount(), 9);
}
