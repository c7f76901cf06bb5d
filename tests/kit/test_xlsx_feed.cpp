// A sheet whose cells are fed to the save (a long report's rows) is written as the same cells
// held in the sheet would be, and the save stopped halfway leaves no workbook.
#include "kit/XlsxBook.h"
#include "kit/Zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

struct Given {
    int col, row;
    kit::XlsxCell cell;
    int style;   // in the styles below
};

std::vector<kit::XlsxStyle> styles()
{
    kit::XlsxStyle plain, bold, money;
    bold.bold = true;
    money.numFormat = QStringLiteral("#,##0.00");
    money.hAlign = kit::XlsxStyle::Right;
    return {plain, bold, money};
}

// One style for a figure and a date (a date without a format of its own shows dd/mm/yyyy),
// texts, blanks with and without a style, on rows with gaps.
std::vector<Given> cells()
{
    const auto number = [](double n) {
        kit::XlsxCell c;
        c.type = kit::XlsxCell::Number;
        c.number = n;
        return c;
    };
    const auto date = [](int y, int m, int d) {
        kit::XlsxCell c;
        c.type = kit::XlsxCell::Date;
        c.date = xbase::Date::fromYmd(y, m, d);
        return c;
    };
    const auto text = [](const char* t) {
        kit::XlsxCell c;
        c.type = kit::XlsxCell::String;
        c.text = QString::fromUtf8(t);
        return c;
    };
    return {{1, 1, text("Oveja"), 1},         {2, 1, number(12.5), 1},       {3, 1, date(2024, 3, 9), 1},
            {1, 3, text("ES0410"), 0},        {2, 3, kit::XlsxCell(), 1},    {3, 3, kit::XlsxCell(), 0},
            {1, 4, date(2019, 12, 31), 0},    {2, 4, number(1234.5), 2},     {3, 4, text("Sí"), 2},
            {2, 5, date(2026, 1, 2), 2},      {3, 5, number(-3), 0}};
}

kit::XlsxBook held()
{
    kit::XlsxBook book;
    kit::XlsxSheet& s = book.addSheet(QStringLiteral("Hoja 1"));
    const std::vector<kit::XlsxStyle> st = styles();
    for (const Given& g : cells()) {
        kit::XlsxCell& c = s.cell(g.col, g.row);
        c = g.cell;
        c.style = st[size_t(g.style)];
    }
    s.colWidths[1] = 12;
    s.landscape = true;
    return book;
}

kit::XlsxBook fed()
{
    kit::XlsxBook book;
    kit::XlsxSheet& s = book.addSheet(QStringLiteral("Hoja 1"));
    s.feedStyles = styles();
    s.feedRows = 5;
    s.feed = [](const kit::XlsxPut& put) {
        for (const Given& g : cells())
            if (!put(g.col, g.row, g.cell, g.style)) return false;
        return true;
    };
    s.colWidths[1] = 12;
    s.landscape = true;
    return book;
}

// The parts of the archive that hold the cells and their formats.
std::tuple<QByteArray, QByteArray, QByteArray> parts(const QString& file)
{
    kit::ZipReader zip(file);
    return {zip.read(QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray()),
            zip.read(QStringLiteral("xl/styles.xml")).value_or(QByteArray()),
            zip.read(QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray())};
}

TEST(XlsxFeed, AFedSheetIsWrittenAsTheSameCellsHeld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("held.xlsx")), b = dir.filePath(QStringLiteral("fed.xlsx"));
    std::vector<int> heldSteps, fedSteps;
    const auto steps = [](std::vector<int>& into) {
        return [&into](int done, int total) {
            into.push_back(done * 100 + total);
            return true;
        };
    };
    ASSERT_TRUE(held().save(a, nullptr, steps(heldSteps)));
    ASSERT_TRUE(fed().save(b, nullptr, steps(fedSteps)));
    const auto [sheetA, stylesA, stringsA] = parts(a);
    const auto [sheetB, stylesB, stringsB] = parts(b);
    ASSERT_FALSE(sheetA.isEmpty());
    EXPECT_EQ(sheetB, sheetA);
    EXPECT_EQ(stylesB, stylesA);
    EXPECT_EQ(stringsB, stringsA);
    EXPECT_EQ(fedSteps, heldSteps) << "the same rows told of the same total";

    // Read back, the date given in a style that also holds a figure is a date.
    kit::XlsxBook back;
    ASSERT_TRUE(back.load(b));
    const kit::XlsxCell* date = back.sheets.at(0).find(3, 1);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->type, kit::XlsxCell::Date);
    EXPECT_EQ(date->date, xbase::Date::fromYmd(2024, 3, 9));
}

TEST(XlsxFeed, StoppedWhileFedLeavesThePreviousFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("libro.xlsx"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    int lastTold = 0;
    const bool saved = fed().save(file, nullptr, [&](int done, int) {
        lastTold = done;
        return done < 3;
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(lastTold, 3) << "stopped at the row where it was told to";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
