// A long report's workbook (.xlsx) is written while the report still gives its rows; it holds
// what the same report's XML Spreadsheet holds, cell for cell, and a report that gives up after
// many rows leaves the previous workbook as it was.
#include "printing/ZtFileExcel.h"
#include "printing/ZtPrnProgress.h"
#include "kit/XlsxBook.h"
#include "support_prn.h"
#include "xlsx_cells.h"

#include <QDir>
#include <QFile>

namespace {

class HojaLarga : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        setZtPrnProgressDelay(0);
    }
    void TearDown() override
    {
        setZtPrnProgressDelay(-1);
        PrnTest::TearDown();
    }
};

// Many times the rows handed over at once: codes, figures, dates, bold rows, rules and lines of
// text; `giveUpAt` (0: never) the row where the report finds it has nothing to give after all.
void longList(ZtPrnEngine& prn, int rows, int giveUpAt = 0)
{
    ZtPrnSection().Run([&] {
        prn.nFilasPrevistas = rows;
        prn.SetCols({30, 20, 20, 25});
        prn.AbrePrint(QStringLiteral("Lista larga"), {QStringLiteral("Ganadería AA")});
        for (int i = 1; i <= rows; ++i) {
            if (i == giveUpAt)
                prn.CancelPrint(QStringLiteral("No hay datos"));
            prn.ColLinea();
            const bool bold = i % 97 == 0 && prn.Bold(true);
            prn.ColPrintStr(QStringLiteral("ES%1").arg(i, 8, 10, QLatin1Char('0')));
            prn.Right();
            prn.ColPrintCifra(i * 1.25, 2);
            prn.ColPrintDate(xbase::Date::fromYmd(2020, 1, 1).addDays(i));
            prn.Left();
            prn.ColPrintStr(i % 3 ? QString() : QStringLiteral("obs. %1").arg(i));
            if (i % 97 == 0)
                prn.Bold(bold);
            if (i % 250 == 0)
                prn.ColRaya();
            if (i % 400 == 0)
                prn.PrintLinea(QStringLiteral("Subtotal %1").arg(i));
        }
        prn.ColRaya();
        prn.PrintLinea(QStringLiteral("Total %1").arg(rows));
        prn.ClosePrint();
    });
}

TEST_F(HojaLarga, TheWorkbookHoldsWhatTheXmlSpreadsheetHolds)
{
    constexpr int kFilas = 1800;
    const QString xml = path(QStringLiteral("larga.Xml")), xlsx = path(QStringLiteral("larga.xlsx"));
    for (const QString& f : {xml, xlsx}) {
        TZtFileExcel prn;
        prn.New(f);
        longList(prn, kFilas);
    }
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::map<QString, XlsxRawCell> inXml = xmlSheetCells(f.readAll());
    const std::map<QString, XlsxRawCell> inBook = xlsxRawCells(xlsx);
    ASSERT_GT(inXml.size(), size_t(4 * kFilas));
    int compared = 0;
    for (const auto& [name, x] : inXml) {
        SCOPED_TRACE(name.toStdString());
        const auto it = inBook.find(name);
        if (x.type == u"String" && x.value.trimmed().isEmpty()) {
            EXPECT_TRUE(it == inBook.end() || it->second.value.isEmpty());
            continue;
        }
        ASSERT_NE(it, inBook.end());
        const XlsxRawCell& b = it->second;
        EXPECT_EQ(b.format, x.format);
        if (x.type == u"String") {
            EXPECT_EQ(b.type, QStringLiteral("s"));
            EXPECT_EQ(b.value, x.value);
        } else if (x.type == u"Number") {
            EXPECT_EQ(b.type, QStringLiteral("n"));
            EXPECT_EQ(b.value.toDouble(), x.value.toDouble());
        } else {
            ASSERT_EQ(x.type, QStringLiteral("DateTime"));
            EXPECT_EQ(b.type, QStringLiteral("n"));
            const xbase::Date d = xbase::Date::fromYmd(x.value.left(4).toInt(), x.value.mid(5, 2).toInt(), x.value.mid(8, 2).toInt());
            EXPECT_EQ(b.value.toDouble(), kit::dateToSerial(d));
        }
        ++compared;
    }
    // And the workbook holds nothing the XML does not.
    for (const auto& [name, b] : inBook)
        EXPECT_TRUE(b.value.isEmpty() || inXml.count(name)) << name.toStdString();
    EXPECT_GT(compared, 3 * kFilas);
}

TEST_F(HojaLarga, AReportThatGivesUpAfterManyRowsLeavesThePreviousWorkbook)
{
    const QString file = path(QStringLiteral("larga.xlsx"));
    writePrevious(file);
    TZtFileExcel prn;
    prn.New(file);
    longList(prn, 1800, 1500);
    EXPECT_EQ(fileContents(file), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("larga.xlsx")});
    EXPECT_EQ(ui.errors, QStringList{QStringLiteral("No hay datos")});
}

} // namespace
