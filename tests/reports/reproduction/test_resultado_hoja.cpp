// The lambing-season result in a workbook: every count and percentage is a number cell in
// the report's format, in the .xlsx and in the Excel button's XML Spreadsheet alike, while the
// page stays as it was.
#include "../report_fixture.h"

#include "../../printing/xlsx_cells.h"
#include "reports/reproduction/ResultadoParidera.h"

#include <QFile>

using namespace report_test;

namespace {

// Checks the lambing-season result report, built from the four births the fixture adds in March
// 2023. The test first reads the printed page. It then runs the report with Excel output on, which
// must open one .xlsx file, and runs it again to an .Xml path for the XML Spreadsheet. In both
// workbooks, each figure listed in kFiguras must be a number cell with the expected value and
// format. rightOf and expectFiguras locate each figure by the label cell beside it.
class ResultadoHoja : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A single male of insemination sold 30 days old, twin females of natural mating (one
        // died), an abortion.
        births({
            {.fechaParto = "10/03/23", .numProv = "000101", .sexo = "M", .madre = "ABAB000101", .padre = "IA0001",
             .nCrias = 1, .fechaBaja = "09/04/23", .motivos = "VENDIDO", .fechaCarne = "09/04/23"},
            {.fechaParto = "10/03/23", .numProv = "000102", .sexo = "H", .madre = "ABAB000102", .padre = "ABAB900001",
             .nCrias = 2, .fechaBaja = "20/03/23", .motivos = "MUERTO"},
            {.fechaParto = "10/03/23", .numProv = "000103", .sexo = "H", .madre = "ABAB000102", .padre = "ABAB900001",
             .nCrias = 2, .motivos = "REPOSICION"},
            {.fechaParto = "10/03/23", .numProv = "000104", .sexo = "H", .madre = "ABAB000103", .padre = "ABAB900002",
             .nCrias = 0},
        });
    }
    // The period 01/03/23–31/03/23 takes in every birth of 10/03/23 that SetUp adds.
    std::unique_ptr<TFrmLstResFecha> dialogo()
    {
        auto form = open<TFrmLstResFecha>();
        form->oDesde->setText("01/03/23");
        form->oHasta->setText("31/03/23");
        return form;
    }
};

// The cells right of the one that holds the label (blanks round it do not count).
std::vector<XlsxRawCell> rightOf(const std::map<QString, XlsxRawCell>& cells, const QString& label, int n)
{
    // Map order is by cell name, so the first matching label in that order wins. The first
    // character is taken as the column letter and the rest as the row; for example, a label in B7
    // with n=2 gives C7 and D7.
    for (const auto& [name, cell] : cells) {
        if (cell.value.trimmed() != label) continue;
        const QChar col = name[0];
        const QString row = name.mid(1);
        std::vector<XlsxRawCell> out;
        for (int i = 1; i <= n; ++i) {
            auto it = cells.find(QChar(col.unicode() + i) + row);
            // An absent cell becomes a default XlsxRawCell, so the checks fail on it instead of
            // reading past the map.
            out.push_back(it == cells.end() ? XlsxRawCell{} : it->second);
        }
        return out;
    }
    // The test fails here, but n empty cells are still returned so that the caller's back() has an
    // element.
    ADD_FAILURE() << "no cell holds " << label.toStdString();
    return std::vector<XlsxRawCell>(size_t(n));
}

struct Figura {
    const char* label;
    // value is the stored number text, with a dot for decimals and no thousands separator.
    int column;            // 1: the cell right of the label
    const char* value;
    const char* format;
};

// Worked examples: 1 abortion out of 3 gestations (2 lambings plus 1 abortion) gives 33.33, and 3
// lambs from 2 lambings gives a prolificacy of 1.5.
const Figura kFiguras[] = {
    {"Número de partos:", 1, "2", "#,##0"},
    {"Número de abortos:", 1, "1", "#,##0"},
    {"% de abortos:", 1, "33.33", "#,##0.00"},
    {"Machos:", 1, "1", "#,##0"},
    {"Hembras:", 1, "2", "#,##0"},
    {"Triples:", 1, "0", "#,##0"},
    {"Prolificidad:", 1, "1.5", "#,##0.00"},
    {"Muertos", 2, "1", "#,##0"},
    {"Muertos", 4, "33.33", "#,##0.00"},
    {"Total", 4, "100", "#,##0.00"},
    {"% Abortos", 2, "50", "#,##0.00"},
    {"% Abortos", 3, "33.33", "#,##0.00"},
    {"Mellizos", 3, "2", "#,##0"},
    {"Prolificidad", 1, "1", "#,##0.00"},
    {"Prolificidad", 3, "1.5", "#,##0.00"},
    {"Ventas", 1, "30", "#,##0"},
};

// numberType is the type tag each format gives a numeric cell: "n" in .xlsx and "Number" in XML
// Spreadsheet.
void expectFiguras(const std::map<QString, XlsxRawCell>& cells, const char* numberType)
{
    ASSERT_FALSE(cells.empty());
    for (const Figura& f : kFiguras) {
        SCOPED_TRACE(std::string(f.label) + " column " + std::to_string(f.column));
        // back() is the cell that lies `column` places to the right of the label.
        const XlsxRawCell c = rightOf(cells, QString::fromUtf8(f.label), f.column).back();
        EXPECT_EQ(c.type, QString::fromLatin1(numberType));
        EXPECT_EQ(c.value, QString::fromUtf8(f.value));
        EXPECT_EQ(c.format, QString::fromUtf8(f.format));
    }
}

TEST_F(ResultadoHoja, CountsAndPercentagesAreNumberCellsOfTheWorkbook)
{
    kit::ScriptedMessages msgs;
    auto form = dialogo();
    // The page is as it always was.
    const QStringList lines = pdfText(*form).split('\n');
    // The page prints decimal commas, while the cells keep a dot.
    for (const char* l : {"Número de abortos: 1 % de abortos: 33,33", "Otro tipo: 0 Prolificidad: 1,50",
                          "% Abortos 0,00 50,00 33,33", "Total 1 2 3 100,00"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(l))) << l << "\n" << lines.join('\n').toStdString();

    // lExcel is reset right after the run so that the later runs of this test are not sent to
    // Excel as well.
    prnEntorno().lExcel = true;
    const qsizetype before = ui.opened.size();
    run(*form, false);
    prnEntorno().lExcel = false;
    // Exactly one more opened file shows that the run produced its workbook; ui.errors explains
    // the failure otherwise.
    ASSERT_EQ(ui.opened.size(), before + 1) << ui.errors.join('\n').toStdString();
    ASSERT_TRUE(ui.opened.back().endsWith(".xlsx"));
    {
        SCOPED_TRACE("xlsx");
        expectFiguras(xlsxRawCells(ui.opened.back()), "n");
    }

    // Giving an .Xml path writes the XML Spreadsheet instead, which makes it the second file
    // opened.
    run(*form, path("resultado.Xml"));
    ASSERT_EQ(ui.opened.size(), before + 2);
    QFile xml(ui.opened.back());
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    SCOPED_TRACE("xml");
    expectFiguras(xmlSheetCells(xml.readAll()), "Number");
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
}

} // namespace
