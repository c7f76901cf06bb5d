// A sheet written as its cells come (a long report's rows, from a thread of their own) is the
// same file as the same cells held in a book and saved; one dropped or stopped while it packs
// leaves the previous file as it was, and once the new file is in place the save is done.
#include "kit/XlsxBook.h"
#include "kit/Zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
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

// The cells put from another thread, one after another; `twice`: each put first as a draft.
bool written(const QString& file, const kit::StepProgress& packing = {}, bool twice = false)
{
    kit::XlsxSheetWriter w(file, QStringLiteral("Hoja 1"));
    if (!w.ok())
        return false;
    std::thread([&w, twice] {
        std::vector<int> numbers;
        for (const kit::XlsxStyle& st : styles())
            numbers.push_back(w.addStyle(st));
        kit::XlsxCell wrong;
        wrong.type = kit::XlsxCell::String;
        wrong.text = QStringLiteral("borrador");
        for (const Given& g : cells())
            if (twice)
                w.put(g.col, g.row, wrong, numbers[1]);
        for (const Given& g : cells())
            w.put(g.col, g.row, g.cell, numbers[size_t(g.style)]);
    }).join();
    w.setup.colWidths[1] = 12;
    w.setup.landscape = true;
    return w.close(nullptr, packing);
}

// The parts of the archive that hold the cells and their formats.
std::tuple<QByteArray, QByteArray, QByteArray> parts(const QString& file)
{
    kit::ZipReader zip(file);
    return {zip.read(QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray()),
            zip.read(QStringLiteral("xl/styles.xml")).value_or(QByteArray()),
            zip.read(QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray())};
}

TEST(XlsxWriter, ASheetWrittenAsItsCellsComeIsTheSameFileAsOneHeld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("held.xlsx")), b = dir.filePath(QStringLiteral("written.xlsx"));
    ASSERT_TRUE(held().save(a));
    ASSERT_TRUE(written(b));
    const auto [sheetA, stylesA, stringsA] = parts(a);
    const auto [sheetB, stylesB, stringsB] = parts(b);
    ASSERT_FALSE(sheetA.isEmpty());
    EXPECT_EQ(sheetB, sheetA);
    EXPECT_EQ(stylesB, stylesA);
    EXPECT_EQ(stringsB, stringsA);

    // Read back, the date given in a style that also holds a figure is a date.
    kit::XlsxBook back;
    ASSERT_TRUE(back.load(b));
    const kit::XlsxCell* date = back.sheets.at(0).find(3, 1);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->type, kit::XlsxCell::Date);
    EXPECT_EQ(date->date, xbase::Date::fromYmd(2024, 3, 9));

    // A cell put again holds the second (the draft's text stays in the shared strings only);
    // an empty one in the plain style puts nothing, so the draft stays there.
    const QString c = dir.filePath(QStringLiteral("twice.xlsx"));
    ASSERT_TRUE(written(c, {}, true));
    kit::XlsxBook first, second;
    ASSERT_TRUE(first.load(a));
    ASSERT_TRUE(second.load(c));
    for (const Given& g : cells()) {
        if (g.cell.type == kit::XlsxCell::Empty && g.style == 0)
            continue;
        SCOPED_TRACE(kit::cellName(g.col, g.row).toStdString());
        const kit::XlsxCell* x = first.sheets.at(0).find(g.col, g.row);
        const kit::XlsxCell* y = second.sheets.at(0).find(g.col, g.row);
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (x) {
            EXPECT_EQ(y->type, x->type);
            EXPECT_EQ(y->text, x->text);
            EXPECT_EQ(y->number, x->number);
            EXPECT_EQ(y->date, x->date);
            EXPECT_EQ(y->style.bold, x->style.bold);
        }
    }
}

TEST(XlsxWriter, OneDroppedOrStoppedLeavesThePreviousFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("libro.xlsx"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    const auto unchanged = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("anterior"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "a half file left beside";
    };
    {
        SCOPED_TRACE("dropped unclosed");
        kit::XlsxSheetWriter w(file, QStringLiteral("Hoja 1"));
        ASSERT_TRUE(w.ok());
        w.put(1, 1, cells().front().cell, w.addStyle(kit::XlsxStyle()));
    }
    unchanged();
    {
        SCOPED_TRACE("stopped while packing");
        int told = 0;
        EXPECT_FALSE(written(file, [&](int, int) { return ++told < 1; }));
        EXPECT_GE(told, 1);
    }
    unchanged();
}

// The last question is asked before the new file is put in place: a stop that would come once
// it is there is never asked for, and the save is done.
TEST(XlsxWriter, OnceTheFileIsInPlaceNoStopIsAskedFor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("libro.xlsx"));
    const struct {
        const char* what;
        std::function<bool(const kit::StepProgress&)> save;
    } ways[] = {
        {"a book held", [&](const kit::StepProgress& packing) { return held().save(file, nullptr, {}, packing); }},
        {"a sheet written as its cells come", [&](const kit::StepProgress& packing) { return written(file, packing); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        const auto inPlace = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) && f.readAll() != QByteArray("anterior");
        };
        int asked = 0, askedInPlace = 0;
        // Stops the save whenever the file it is asked about is already in place.
        const bool saved = way.save([&](int, int) {
            ++asked;
            if (!inPlace())
                return true;
            ++askedInPlace;
            return false;
        });
        EXPECT_GE(asked, 1);
        EXPECT_EQ(askedInPlace, 0);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(inPlace());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("libro.xlsx")});
    }
}

} // namespace
