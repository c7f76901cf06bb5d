// The grid over rows of texts: what its cells show, the colours that go with the rows, and the
// selected row the screens read and are told about.

#include "kit/ArrayBrowse.h"
#include "kit/FrozenColumn.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using kit::TArrayBrowse;
using kit::TArrayColumn;

namespace {

// Lactations as the record viewer lists them.
void lactations(TArrayBrowse& grid)
{
    grid.setColumns({{QStringLiteral("Fecha Parto"), 80, Qt::AlignCenter},
                     {QStringLiteral("Nº crías"), 50, Qt::AlignRight | Qt::AlignVCenter},
                     {QStringLiteral("Fecha secado"), 80}});
    grid.setRows({{"01/02/21", "2", "30/07/21"}, {"03/02/22", "1"}, {"05/02/23", "3", "01/08/23"}});
}

} // namespace

TEST(ArrayBrowse, CellsHeadersWidthsAndAlignment)
{
    TArrayBrowse grid;
    lactations(grid);
    const QAbstractItemModel& m = grid.arrayModel();
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nº crías"));
    EXPECT_EQ(m.index(2, 0).data().toString(), QStringLiteral("05/02/23"));
    // A short row shows a blank where its texts end.
    EXPECT_EQ(m.index(1, 2).data().toString(), QString());
    EXPECT_EQ(grid.cell(1, 2), QString());
    EXPECT_EQ(grid.cell(7, 0), QString());
    EXPECT_EQ(m.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(m.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_GE(grid.columnWidth(0), 80);
    // A column keeps its width unless its heading would be cut, in the font the grid has now and
    // in the bold the header shows the sections of a selected row in.
    const auto headingFits = [&grid](int column) {
        QFont bold = grid.horizontalHeader()->font();
        bold.setBold(true);
        return grid.columnWidth(column) >
               QFontMetrics(bold).horizontalAdvance(grid.arrayModel().columns()[size_t(column)].header);
    };
    EXPECT_GE(grid.columnWidth(1), 50);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(headingFits(c)) << c;
    QFont big = grid.font();
    big.setPointSize(big.pointSize() * 2);
    grid.setFont(big);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(headingFits(c)) << c;
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(ArrayBrowse, CellColoursStayWithTheirCellUntilNewRows)
{
    TArrayBrowse grid;
    lactations(grid);
    const QColor red(255, 0, 0);
    grid.setCellColor(1, 2, red);
    grid.setCellColor(9, 0, red); // outside the rows: ignored
    const QAbstractItemModel& m = grid.arrayModel();
    EXPECT_EQ(m.index(1, 2).data(Qt::ForegroundRole).value<QColor>(), red);
    EXPECT_FALSE(m.index(1, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m.index(2, 1).data(Qt::ForegroundRole).isValid());

    grid.setCellColor(1, 2, QColor());
    EXPECT_FALSE(m.index(1, 2).data(Qt::ForegroundRole).isValid());

    grid.setCellColor(0, 0, red);
    grid.setRows({{"07/02/24", "1", ""}});
    EXPECT_FALSE(m.index(0, 0).data(Qt::ForegroundRole).isValid()) << "a colour of the previous animal's rows";
}

TEST(ArrayBrowse, SelectedRowIsReadSetAndTold)
{
    TArrayBrowse grid;
    lactations(grid);
    QSignalSpy changed(&grid, &TArrayBrowse::rowChanged);
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_TRUE(grid.currentTexts().isEmpty());

    grid.setCurrentRow(grid.rowCount() - 1);
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentTexts(), (QStringList{"05/02/23", "3", "01/08/23"}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 2);

    grid.setCurrentRow(5);
    EXPECT_EQ(grid.currentRow(), -1);
    grid.setCurrentRow(0);
    changed.clear();
    // New rows leave nothing selected, and the screen hears of it (its lower grid empties).
    grid.setRows({{"07/02/24", "1", ""}});
    EXPECT_EQ(grid.currentRow(), -1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), -1);
}

TEST(ArrayBrowse, UserMovesAndActivatesRows)
{
    TArrayBrowse grid;
    lactations(grid);
    grid.resize(300, 150);
    grid.show();
    grid.setFocus();
    grid.setCurrentRow(0);
    QSignalSpy changed(&grid, &TArrayBrowse::rowChanged);
    QSignalSpy activated(&grid, &TArrayBrowse::rowActivated);

    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);

    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 1);

    QCoreApplication::processEvents(); // lays the rows out
    const QRect cell = grid.visualRect(grid.arrayModel().index(2, 1));
    ASSERT_TRUE(cell.isValid());
    // A double click comes after the press of its first click.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated.at(1).at(0).toInt(), 2);

    // Enter on an empty grid opens nothing.
    grid.setRows({});
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 2);
}

namespace {

// A grid of dates wider than its window: twelve columns, thirty rows; `heading` over each column.
void fillWideGrid(TArrayBrowse& grid, const QString& heading)
{
    std::vector<TArrayColumn> columns;
    for (int c = 0; c < 12; ++c) columns.push_back({heading + QString::number(c), c == 0 ? 80 : 90});
    grid.setColumns(columns);
    std::vector<QStringList> rows;
    for (int r = 0; r < 30; ++r) rows.push_back({QStringLiteral("%1/01/24").arg(r + 1, 2, 10, QLatin1Char('0'))});
    grid.setRows(rows);
}

} // namespace

// A grid wider than its window keeps its first column in view while the others scroll, and the
// frozen column follows the grid's selection, rows and width.
TEST(ArrayBrowse, TheFrozenFirstColumnStaysWhileTheOthersScroll)
{
    TArrayBrowse grid;
    fillWideGrid(grid, QStringLiteral("C"));
    grid.setFrozenFirstColumn();
    grid.resize(300, 200);
    grid.show();
    QCoreApplication::processEvents();
    QTableView* frozen = kit::frozenColumnView(&grid);
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->width(), grid.columnWidth(0));
    for (int c = 1; c < 12; ++c) EXPECT_TRUE(frozen->isColumnHidden(c)) << c;
    EXPECT_FALSE(frozen->isColumnHidden(0));

    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(grid.horizontalScrollBar()->value(), 0);
    // still over the grid's left edge
    EXPECT_EQ(frozen->geometry().left(), grid.frameWidth() + (grid.verticalHeader()->isVisible() ? grid.verticalHeader()->width() : 0));

    grid.setCurrentRow(25);
    QCoreApplication::processEvents();
    EXPECT_EQ(frozen->selectionModel(), grid.selectionModel());
    EXPECT_EQ(frozen->verticalScrollBar()->value(), grid.verticalScrollBar()->value());
    grid.setColumnWidth(0, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(frozen->width(), 120);
}

// Each frozen date stands beside its own row: the same heading height and the same row heights,
// the grid's default ones and one resized, at the top and scrolled.
TEST(ArrayBrowse, TheFrozenColumnLinesUpWithTheGridsRows)
{
    TArrayBrowse grid;
    // A heading of two lines makes the grid's heading taller than a plain one.
    fillWideGrid(grid, QStringLiteral("Litros\nC"));
    grid.setRowHeight(3, 40);
    grid.setFrozenFirstColumn();
    grid.resize(300, 200);
    grid.show();
    QCoreApplication::processEvents();
    QTableView* frozen = kit::frozenColumnView(&grid);
    ASSERT_NE(frozen, nullptr);
    grid.setRowHeight(5, 33);
    QCoreApplication::processEvents();

    auto inGrid = [&](const QTableView& view, int row) {
        const QRect cell = view.visualRect(grid.arrayModel().index(row, 0));
        return QRect(view.viewport()->mapTo(&grid, cell.topLeft()), cell.size());
    };
    for (int scrolled : {0, 7}) {
        SCOPED_TRACE(scrolled);
        grid.scrollTo(grid.arrayModel().index(scrolled, 0), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        EXPECT_EQ(frozen->horizontalHeader()->height(), grid.horizontalHeader()->height());
        for (int r = scrolled; r < scrolled + 6; ++r) {
            const QRect mine = inGrid(grid, r);
            const QRect beside = inGrid(*frozen, r);
            EXPECT_EQ(beside.top(), mine.top()) << "row " << r;
            EXPECT_EQ(beside.height(), mine.height()) << "row " << r;
        }
    }
}
