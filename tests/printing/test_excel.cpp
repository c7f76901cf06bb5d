// Spreadsheet back ends and the workbook helper.
#include "printing/ZtExcel.h"
#include "printing/ZtFileExcel.h"
#include "printing/ZtPrnExcel.h"
#include "kit/XlsxBook.h"
#include "support_prn.h"
#include "../kit/file_size_limit.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The fixture adds nothing to PrnTest; the tests below use its ui recorder, its temporary
// directory with path(), and its writePrevious and fileContents helpers.
class Excel : public PrnTest {};

// Column letters count in base 26 with no zero digit: 26 is Z, 27 is AA (1×26+1), 52 is AZ
// (1×26+26), 702 is ZZ (26×26+26) and 703 is the first three-letter name, AAA.
TEST(ExcelNames, CellNamesAndBack)
{
    struct Case {
        int col, row;
        const char* name;
    };
    const std::vector<Case> cases{{1, 1, "A1"},     {26, 3, "Z3"},     {27, 10, "AA10"}, {52, 2, "AZ2"},
                                  {53, 2, "BA2"},   {702, 9, "ZZ9"},   {703, 1, "AAA1"}, {4, 65536, "D65536"}};
    for (const Case& c : cases) {
        // The free function and the static member of XZtPrnExcel must give the same name for every
        // case.
        EXPECT_EQ(ToNombreCelda(c.col, c.row), QString::fromLatin1(c.name));
        EXPECT_EQ(XZtPrnExcel::ToNombreCelda(c.col, c.row), QString::fromLatin1(c.name));
        // The pair compares as (column, row); the name is streamed so a failure shows which one
        // was read wrong.
        EXPECT_EQ(ToColRow(QString::fromLatin1(c.name)), std::make_pair(c.col, c.row)) << c.name;
    }
    // Dollar signs are dropped and lower-case letters are taken, so both spellings give column 2,
    // row 7.
    EXPECT_EQ(ToColRow(QStringLiteral("$B$7")), std::make_pair(2, 7));
    EXPECT_EQ(ToColRow(QStringLiteral("b7")), std::make_pair(2, 7));
    // Each malformed name gives (0, 0): empty text, digits before letters, letters with no row, a
    // zero or negative row, and a range.
    for (const char* bad : {"", "7B", "B", "B0", "B-1", "A1:B2"})
        EXPECT_EQ(ToColRow(QString::fromLatin1(bad)), std::make_pair(0, 0)) << bad;
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so 10 must convert to 28.3
    // itself.
    EXPECT_DOUBLE_EQ(MMTOPOINT(10), 28.3);
}

// The sample of the file back end: a title, a header line, three columns with a date, a number
// and a text that needs escaping, a rule and a totals line.
void sampleList(ZtPrnEngine& prn)
{
    // The lambda writes the column headings: a heading rule, the bold titles and a rule left
    // pending. In the golden they become row 4 (LineaCabecera), row 5 (s1) and the top border of
    // row 6.
    prn.AbrePrint(QStringLiteral("Partos <prueba>"), {QStringLiteral("Desde la fecha 01/01/24 hasta 31/12/24")},
                  [](ZtPrnEngine& p) {
                      p.ColLinea();
                      p.Bold(true);
                      p.ColPrint({"Fecha", "Litros", "Comentario"});
                      p.Bold(false);
                      p.ColRaya();
                  });
    // The golden still starts every cell at column 1, so this margin moves nothing in the XML
    // output.
    prn.nMargen = 10;
    // The XML back end scales each width by 5.35 points, so 36, 26 and 28 become the 192.6, 139.1
    // and 149.8 of the Column elements.
    prn.SetCols({36, 26, 28});
    prn.ColLinea();
    // The first data row takes the heading block's pending rule, so the date and the number get
    // the bordered styles s2 and s3 and the text gets Raya.
    prn.ColPrintDate(xbase::Date::fromYmd(2024, 2, 1));
    prn.ColPrintNum(1234.5, 2);
    prn.ColPrintStr(QStringLiteral("Leche & queso <fresco>"));
    prn.ColLinea();
    // An empty date is written as an empty String cell in Texto, not as a DateTime.
    prn.ColPrintDate(xbase::Date());
    // It is written as Number 7 in s4, the same number format as s3 without the border.
    prn.ColPrintNum(7.0, 2);
    // The blanks at both ends are trimmed in the file.
    prn.ColPrintStr(QStringLiteral("  sin fecha  "));
    // The rule stays pending until the next line. It then borders the totals row, and PrintLinea
    // fills the other two columns with " " cells in Raya so the rule runs across the table.
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Total 2 partos"));
    prn.ClosePrint();
}

// The file must match byte for byte. s1 to s4 are named in the order the rows first need each
// combination: bold headings, bordered date, bordered number, plain number. The Styles list itself
// does not keep that order.
const char* kGolden = R"(<?xml version="1.0" encoding="UTF-8"?>
<?mso-application progid="Excel.Sheet"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:o="urn:schemas-microsoft-com:office:office"
 xmlns:x="urn:schemas-microsoft-com:office:excel"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:html="http://www.w3.org/TR/REC-html40">
 <Styles>
  <Style ss:ID="Cabecera">
   <Alignment ss:Horizontal="Left" ss:Vertical="Bottom"/>
   <Font ss:FontName="Arial" ss:Size="12" ss:Bold="1"/>
  </Style>
  <Style ss:ID="Texto">
   <Alignment ss:Horizontal="Left" ss:Vertical="Bottom"/>
  </Style>
  <Style ss:ID="TextoDcha">
   <Alignment ss:Horizontal="Right" ss:Vertical="Bottom"/>
  </Style>
  <Style ss:ID="TextoCenter">
   <Alignment ss:Horizontal="Center" ss:Vertical="Bottom"/>
  </Style>
  <Style ss:ID="s1">
   <Alignment ss:Vertical="Bottom"/>
   <Font ss:Bold="1"/>
  </Style>
  <Style ss:ID="s4">
   <Alignment ss:Vertical="Bottom"/>
   <NumberFormat ss:Format="#,##0.00"/>
  </Style>
  <Style ss:ID="LineaCabecera">
   <Borders>
    <Border ss:Position="Top" ss:LineStyle="Continuous" ss:Weight="2"/>
   </Borders>
  </Style>
  <Style ss:ID="Raya">
   <Borders>
    <Border ss:Position="Top" ss:LineStyle="Continuous" ss:Weight="1"/>
   </Borders>
  </Style>
  <Style ss:ID="s2">
   <Alignment ss:Vertical="Bottom"/>
   <Borders>
    <Border ss:Position="Top" ss:LineStyle="Continuous" ss:Weight="1"/>
   </Borders>
   <NumberFormat ss:Format="dd/mm/yyyy"/>
  </Style>
  <Style ss:ID="s3">
   <Alignment ss:Vertical="Bottom"/>
   <Borders>
    <Border ss:Position="Top" ss:LineStyle="Continuous" ss:Weight="1"/>
   </Borders>
   <NumberFormat ss:Format="#,##0.00"/>
  </Style>
 </Styles>
 <Worksheet ss:Name="Hoja 1">
  <Table>
   <Column ss:Index="1" ss:AutoFitWidth="0" ss:Width="192.6"/>
   <Column ss:Index="2" ss:AutoFitWidth="0" ss:Width="139.1"/>
   <Column ss:Index="3" ss:AutoFitWidth="0" ss:Width="149.8"/>
   <Row ss:Index="1">
    <Cell ss:Index="1" ss:StyleID="Cabecera"><Data ss:Type="String">Partos &lt;prueba&gt;</Data></Cell>
   </Row>
   <Row ss:Index="3">
    <Cell ss:Index="1" ss:StyleID="Texto"><Data ss:Type="String">Desde la fecha 01/01/24 hasta 31/12/24</Data></Cell>
   </Row>
   <Row ss:Index="4">
    <Cell ss:Index="1" ss:StyleID="LineaCabecera"><Data ss:Type="String"></Data></Cell>
    <Cell ss:Index="2" ss:StyleID="LineaCabecera"><Data ss:Type="String"></Data></Cell>
    <Cell ss:Index="3" ss:StyleID="LineaCabecera"><Data ss:Type="String"></Data></Cell>
   </Row>
   <Row ss:Index="5">
    <Cell ss:Index="1" ss:StyleID="s1"><Data ss:Type="String">Fecha</Data></Cell>
    <Cell ss:Index="2" ss:StyleID="s1"><Data ss:Type="String">Litros</Data></Cell>
    <Cell ss:Index="3" ss:StyleID="s1"><Data ss:Type="String">Comentario</Data></Cell>
   </Row>
   <Row ss:Index="6">
    <Cell ss:Index="1" ss:StyleID="s2"><Data ss:Type="DateTime">2024-02-01T00:00:00.000</Data></Cell>
    <Cell ss:Index="2" ss:StyleID="s3"><Data ss:Type="Number">1234.5</Data></Cell>
    <Cell ss:Index="3" ss:StyleID="Raya"><Data ss:Type="String">Leche &amp; queso &lt;fresco&gt;</Data></Cell>
   </Row>
   <Row ss:Index="7">
    <Cell ss:Index="1" ss:StyleID="Texto"><Data ss:Type="String"></Data></Cell>
    <Cell ss:Index="2" ss:StyleID="s4"><Data ss:Type="Number">7</Data></Cell>
    <Cell ss:Index="3" ss:StyleID="Texto"><Data ss:Type="String">sin fecha</Data></Cell>
   </Row>
   <Row ss:Index="8">
    <Cell ss:Index="1" ss:StyleID="Raya"><Data ss:Type="String">Total 2 partos</Data></Cell>
    <Cell ss:Index="2" ss:StyleID="Raya"><Data ss:Type="String"> </Data></Cell>
    <Cell ss:Index="3" ss:StyleID="Raya"><Data ss:Type="String"> </Data></Cell>
   </Row>
  </Table>
 </Worksheet>
</Workbook>
)";

// The sample goes through the XML back end and the whole file is compared with kGolden.
TEST_F(Excel, XmlSpreadsheetOfAThreeColumnReport)
{
    TZtFileExcel prn;
    prn.New(path(QStringLiteral("Partos.Xml")));
    sampleList(prn);
    QFile f(path(QStringLiteral("Partos.Xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both sides become std::string so that gtest prints the two texts when they differ.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), std::string(kGolden));
    // Exactly one progress caption is recorded for the whole export.
    EXPECT_EQ(ui.captions, QStringList{QStringLiteral("Exportando a Excel")});
    EXPECT_TRUE(ui.opened.isEmpty());   // lOpenFile is off unless the factory sets it
}

// A rule followed by a row: the row's cells carry the top border, and the columns left empty
// get blanks in "Raya" at the next row, so the rule runs across.
TEST_F(Excel, XmlRuleRunsAcrossTheRowAfterIt)
{
    TZtFileExcel prn;
    prn.New(path(QStringLiteral("Raya.Xml")));
    // The assertions below expect "a", "b" and "c" on rows 1, 2 and 3, so no title row is held in
    // aFilas here.
    prn.nModoCab = 0;
    prn.AbrePrint(QStringLiteral("Raya"));
    prn.SetCols({10, 10, 10});
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("a"));
    // The rule lands on the next row written, row 2, not on row 1 where ColRaya was called.
    prn.ColRaya();
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("b"));
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("c"));
    // aFilas is keyed by row, then by column; each cell holds a value and a style name.
    const auto& filas = prn.oHoja->aFilas;
    // Row 2 has three cells although only column 1 got a value, because the empty columns were
    // filled in to carry the rule.
    ASSERT_EQ(filas.at(2).size(), 3u);
    EXPECT_EQ(filas.at(2).at(1).cEstilo, QStringLiteral("Raya"));   // a text cell with the border
    EXPECT_EQ(filas.at(2).at(3).cEstilo, QStringLiteral("Raya"));
    EXPECT_EQ(filas.at(2).at(3).cValor, QStringLiteral(" "));
    // The rows before and after the rule keep the plain Texto style.
    EXPECT_EQ(filas.at(1).at(1).cEstilo, QStringLiteral("Texto"));
    EXPECT_EQ(filas.at(3).at(1).cEstilo, QStringLiteral("Texto"));
    // A rule still pending at the end becomes a row of its own.
    prn.ColRaya();
    prn.ClosePrint();
    QFile f(path(QStringLiteral("Raya.Xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    // The searched text includes the newline and the four-space indent, so it depends on the
    // file's exact layout.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Row ss:Index=\"4\">\n    <Cell ss:Index=\"1\" ss:StyleID=\"Raya\">")));
}

TEST_F(Excel, XmlCancelWritesNothing)
{
    TZtFileExcel prn;
    const QString file = path(QStringLiteral("Nada.Xml"));
    prn.New(file);
    ZtPrnSection s;
    // Run returns false when CancelPrint ends the section; the lambda captures prn by reference,
    // so the cancel reaches the back end that holds the file name.
    EXPECT_FALSE(s.Run([&] {
        prn.AbrePrint(QStringLiteral("Nada"));
        prn.CancelPrint(QStringLiteral("No hay datos con las condiciones indicadas"));
    }));
    // The cancel came before ClosePrint, and no file exists afterwards, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(file));
    // The cancel message is reported exactly once.
    EXPECT_EQ(ui.errors, QStringList{QStringLiteral("No hay datos con las condiciones indicadas")});
}

// Reports that open with blank lines (IncRow before the first row) still get their header and
// column headings, as on paper; and a list without a heading block keeps its heading rule.
TEST_F(Excel, BlankLinesBeforeTheFirstRowKeepTheHeader)
{
    // XML layout: title on row 1, header line on row 3 and heading rule on row 4, with no column
    // headings. IncRow(2) therefore pushes the first data row to 7.
    TZtFileExcel xml;
    xml.New(path(QStringLiteral("Blancos.Xml")));
    xml.AbrePrint(QStringLiteral("Resultado"), {QStringLiteral("Paridera 2024")});
    xml.SetCols({10, 10});
    // No row has been written yet; the title and header must not be pushed down by these blank
    // lines.
    xml.IncRow(2);
    xml.ColLinea();
    xml.ColPrintStr(QStringLiteral("x"));
    const auto& filas = xml.oHoja->aFilas;
    ASSERT_TRUE(filas.count(1));
    EXPECT_EQ(filas.at(1).at(1).cValor, QStringLiteral("Resultado"));
    ASSERT_TRUE(filas.count(3));
    EXPECT_EQ(filas.at(3).at(1).cValor, QStringLiteral("Paridera 2024"));
    ASSERT_TRUE(filas.count(4));
    // Both columns of row 4 carry the heading rule.
    for (int c : {1, 2}) EXPECT_EQ(filas.at(4).at(c).cEstilo, QStringLiteral("LineaCabecera")) << c;
    ASSERT_TRUE(filas.count(7));
    EXPECT_EQ(filas.at(7).at(1).cValor, QStringLiteral("x"));
    xml.ClosePrint();

    // The .xlsx back end puts its headings on row 5, so after IncRow(2) "x" lands on row 8.
    TZtPrnExcel xlsx;
    xlsx.cFileName = path(QStringLiteral("blancos.xlsx"));
    xlsx.AbrePrint(QStringLiteral("Resultado"), {QStringLiteral("Paridera 2024")},
                   [](ZtPrnEngine& p) { p.ColLinea(); p.ColPrint({"Concepto", "Valor"}); });
    xlsx.SetCols({10, 10});
    xlsx.IncRow(2);
    xlsx.ColLinea();
    xlsx.ColPrintStr(QStringLiteral("x"));
    // find takes (column, row) and returns a pointer, null for an absent cell, hence the ASSERT
    // before each dereference.
    ASSERT_TRUE(xlsx.oHoja->find(1, 1));
    EXPECT_EQ(xlsx.oHoja->find(1, 1)->text, QStringLiteral("Resultado"));
    ASSERT_TRUE(xlsx.oHoja->find(1, 5));
    EXPECT_EQ(xlsx.oHoja->find(1, 5)->text, QStringLiteral("Concepto"));
    ASSERT_TRUE(xlsx.oHoja->find(1, 8));
    EXPECT_EQ(xlsx.oHoja->find(1, 8)->text, QStringLiteral("x"));
    xlsx.ClosePrint();
}

// Columns declared before the report is opened (the rams table does so) still size the sheet.
TEST_F(Excel, ColumnsDeclaredBeforeOpeningSizeTheSheet)
{
    // The same widths, declared before AbrePrint, must reach both back ends.
    TZtFileExcel xml;
    xml.New(path(QStringLiteral("Antes.Xml")));
    xml.SetCols({8, 22});
    xml.AbrePrint(QStringLiteral("Tabla de Machos"));
    // 8 × 5.35 = 42.8 and 22 × 5.35 = 117.7 points, keyed by 1-based column.
    EXPECT_EQ(xml.oHoja->aAnchos, (std::map<int, double>{{1, 42.8}, {2, 117.7}}));
    xml.ClosePrint();

    TZtPrnExcel xlsx;
    xlsx.cFileName = path(QStringLiteral("antes.xlsx"));
    xlsx.SetCols({8, 22});
    xlsx.AbrePrint(QStringLiteral("Tabla de Machos"));
    ASSERT_EQ(xlsx.oHoja->colWidths.size(), 2u);
    // The .xlsx sheet keeps the widths as given, with no scaling.
    EXPECT_DOUBLE_EQ(xlsx.oHoja->colWidths.at(1), 8);
    EXPECT_DOUBLE_EQ(xlsx.oHoja->colWidths.at(2), 22);
    xlsx.ClosePrint();
}

// A full disk while writing the XML or the .xlsx file says so once, opens nothing and keeps the
// file the report wrote before.
TEST_F(Excel, SpreadsheetThatCannotBeWrittenKeepsThePreviousFile)
{
    const struct {
        const char* name;
        // make fills two outputs: a plain pointer used as ZtPrnEngine, and the unique_ptr that
        // keeps the object alive for one loop pass.
        std::function<void(ZtPrnEngine*&, std::unique_ptr<ZtPrnEngine>&, const QString&)> make;
    } backEnds[] = {
        {"Lleno.Xml",
         [](ZtPrnEngine*& prn, std::unique_ptr<ZtPrnEngine>& owner, const QString& file) {
             auto xml = std::make_unique<TZtFileExcel>();
             xml->New(file);
             // The pointer is taken before the move; moving the unique_ptr leaves the object where
             // it is, so prn stays valid.
             prn = xml.get();
             owner = std::move(xml);
         }},
        {"lleno.xlsx",
         [](ZtPrnEngine*& prn, std::unique_ptr<ZtPrnEngine>& owner, const QString& file) {
             auto xlsx = std::make_unique<TZtPrnExcel>();
             xlsx->cFileName = file;
             prn = xlsx.get();
             owner = std::move(xlsx);
         }},
    };
    for (const auto& b : backEnds) {
        SCOPED_TRACE(b.name);
        // ui is shared by both passes, so its errors and opened files are cleared before each back
        // end.
        ui.errors.clear();
        ui.opened.clear();
        const QString file = path(QString::fromLatin1(b.name));
        // The file starts out holding "anterior", which must survive the failed write.
        writePrevious(file);
        ZtPrnEngine* prn = nullptr;
        std::unique_ptr<ZtPrnEngine> owner;
        b.make(prn, owner, file);
        prn->AbrePrint(QStringLiteral("Disco lleno"));
        prn->SetCols({10});
        prn->ColLinea();
        prn->ColPrintStr(QStringLiteral("x"));
        {
            // The 200 limit covers only ClosePrint, where the file is written; the earlier calls
            // run without it.
            FileSizeLimit limit(200);
            prn->ClosePrint();
        }
        // Exactly one error is expected; if not, every error is joined into the failure message.
        ASSERT_EQ(ui.errors.size(), 1) << ui.errors.join(" / ").toStdString();
        // dynamic_cast tells the .xlsx back end apart, which must report no written file. For the
        // XML back end the message text itself is checked.
        if (auto* xlsx = dynamic_cast<TZtPrnExcel*>(prn)) EXPECT_TRUE(xlsx->WrittenFile().isEmpty());
        else EXPECT_EQ(ui.errors.front(), QStringLiteral("No se puede grabar el fichero ") + file);
        EXPECT_TRUE(ui.opened.isEmpty());
        EXPECT_EQ(fileContents(file), QByteArray("anterior"));
    }
}

TEST(ExcelEscape, StrHtmlEscapesMarkup)
{
    // The five markup characters become &amp;, &lt;, &gt;, &quot; and &apos;.
    EXPECT_EQ(XZtFileExcel::StrHtml(QStringLiteral("a&b<c>\"d'")), QStringLiteral("a&amp;b&lt;c&gt;&quot;d&apos;"));
    // The control character 0x01 is dropped, not escaped.
    EXPECT_EQ(XZtFileExcel::StrHtml(QStringLiteral("x\x01y")), QStringLiteral("xy"));
    // Non-ASCII letters pass through unchanged.
    EXPECT_EQ(XZtFileExcel::StrHtml(QStringLiteral("Año ñ")), QStringLiteral("Año ñ"));
}

// The .xlsx back end: header cells, borders and typed values, read back from the file.
TEST_F(Excel, XlsxHeaderAndCells)
{
    const QString file = path(QStringLiteral("cuatro.xlsx"));
    TZtPrnExcel prn;
    prn.cFileName = file;
    // The header-line list is empty; the lambda writes a rule and four titles.
    prn.AbrePrint(QStringLiteral("Cuatro columnas"), {}, [](ZtPrnEngine& p) {
        p.ColLinea();
        p.ColPrint({"A", "B", "C", "D"});
    });
    prn.SetCols({20, 20, 20, 30});
    prn.ColLinea();
    // Written with ColPrintStr, "0123" stays a String and keeps its leading zero.
    prn.ColPrintStr(QStringLiteral("0123"));
    prn.ColPrintNum(1234.5, 2);
    prn.ColPrintDate(xbase::Date::fromYmd(2024, 2, 1));
    // A zero number writes no cell at all: D6 is absent below.
    prn.ColPrintNum(0.0);
    prn.ColLinea();
    // PrnValues chooses the cell type per value: the text "12" reads back as a Number in A7,
    // unlike "0123" above.
    prn.ColPrint(PrnValues{QStringLiteral("12"), 3.5, xbase::Date::fromYmd(2023, 12, 31), QStringLiteral("texto")});
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Total 2"));
    prn.ClosePrint();
    // WrittenFile holds the name after a good write and is empty after a failed one, as the
    // full-disk test checks.
    ASSERT_EQ(prn.WrittenFile(), file);

    kit::XlsxBook book;
    QString err;
    ASSERT_TRUE(book.load(file, &err)) << err.toStdString();
    const kit::XlsxSheet& s = book.sheets.at(0);
    // An A1 name goes through ToColRow and is looked up; the result is null when the cell is
    // absent.
    auto cell = [&](const char* n) { auto [c, r] = ToColRow(QString::fromLatin1(n)); return s.find(c, r); };
    ASSERT_TRUE(cell("A1"));
    EXPECT_EQ(cell("A1")->text, QStringLiteral("Cuatro columnas"));
    ASSERT_TRUE(cell("D1"));
    EXPECT_EQ(cell("D1")->type, kit::XlsxCell::String);
    // D1 joins cFecha and cHora with two spaces; the expression pins them to groups of two digits.
    EXPECT_EQ(cell("D1")->text, prn.cFecha + QStringLiteral("  ") + prn.cHora);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d$")).match(cell("D1")->text).hasMatch());
    // No header lines nor company: the heading rule under row 3, headings on row 5.
    EXPECT_EQ(cell("A5")->text, QStringLiteral("A"));
    EXPECT_FALSE(cell("A4"));
    EXPECT_EQ(cell("A6")->type, kit::XlsxCell::String);
    EXPECT_EQ(cell("A6")->text, QStringLiteral("0123"));
    EXPECT_EQ(cell("B6")->type, kit::XlsxCell::Number);
    EXPECT_DOUBLE_EQ(cell("B6")->number, 1234.5);
    EXPECT_EQ(cell("C6")->type, kit::XlsxCell::Date);
    EXPECT_EQ(cell("C6")->date, xbase::Date::fromYmd(2024, 2, 1));
    // The zero written with ColPrintNum left this cell out.
    EXPECT_FALSE(cell("D6"));
    EXPECT_EQ(cell("A7")->type, kit::XlsxCell::Number);
    EXPECT_DOUBLE_EQ(cell("B7")->number, 3.5);
    EXPECT_EQ(cell("C7")->date, xbase::Date::fromYmd(2023, 12, 31));
    EXPECT_EQ(cell("A8")->text, QStringLiteral("Total 2"));
    // Column 4 keeps its declared 30.
    EXPECT_DOUBLE_EQ(s.colWidths.at(4), 30);
}

TEST_F(Excel, XlsxBordersOfHeaderAndRule)
{
    TZtPrnExcel prn;
    prn.cFileName = path(QStringLiteral("b.xlsx"));
    // A company enlarges the header: lines on rows 3 and 4, a skipped row, then the company on 6.
    prn.cEmpresa = QStringLiteral("Granja");
    prn.AbrePrint(QStringLiteral("Bordes"), {QStringLiteral("L1"), QStringLiteral("L2")});
    prn.SetCols({10, 10});
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("x"));
    prn.ColRaya();
    // Lines on rows 3 and 4, one row skipped, the company on 6 with the medium rule under it.
    EXPECT_EQ(prn.oHoja->find(1, 3)->text, QStringLiteral("L1"));
    EXPECT_EQ(prn.oHoja->find(1, 4)->text, QStringLiteral("L2"));
    EXPECT_EQ(prn.oHoja->find(1, 6)->text, QStringLiteral("Granja"));
    // The company rule is a bottom border of weight 2, found in column 2 as well, so it spans the
    // columns.
    EXPECT_EQ(prn.oHoja->find(2, 6)->style.borderBottom, 2);
    EXPECT_EQ(prn.oHoja->find(1, 8)->text, QStringLiteral("x"));
    // The XML back end borders the top of the next row; here ColRaya sets a bottom border of
    // weight 1 on the row just written, row 8.
    EXPECT_EQ(prn.oHoja->find(2, 8)->style.borderBottom, 1);
    prn.ClosePrint();
}

TEST_F(Excel, XlsxCancelQuitsWithoutAFile)
{
    TZtPrnExcel prn;
    prn.cFileName = path(QStringLiteral("nunca.xlsx"));
    ZtPrnSection s;
    EXPECT_FALSE(s.Run([&] {
        prn.AbrePrint(QStringLiteral("Nunca"));
        prn.SetCols({10});
        prn.ColLinea();
        // There is no message: Run still returns false, but no error is reported and no file is
        // created.
        prn.CancelPrint();
    }));
    EXPECT_FALSE(QFileInfo::exists(prn.cFileName));
    EXPECT_TRUE(ui.errors.isEmpty());
}

// The helper: writes a workbook with formats, reads it back, and reads old .xls files.
TEST_F(Excel, WorkbookHelperRoundTrip)
{
    // x writes the workbook and y reads it back.
    TZtExcel x;
    x.NuevaHoja(QStringLiteral("Datos"));
    // One PrnValues fills a row to the right of the anchor: C1 and D1.
    x.Datos(QStringLiteral("C1"), PrnValues{QStringLiteral("Edad"), QStringLiteral("Nº partos")});
    // A vector of PrnValues fills rows downward from the anchor, here C2:D3.
    x.Datos(QStringLiteral("C2"), std::vector<PrnValues>{{2.5, 3}, {4.25, 0}});
    x.Datos(QStringLiteral("A5"), PrnValues{xbase::Date::fromYmd(2020, 5, 17), QStringLiteral("ES0001")});
    // The format is given with a dot for thousands and a comma for decimals, and is stored with
    // the two swapped, as checked on x below.
    x.Formato(QStringLiteral("C2:C3"), QStringLiteral("#.##0,00"));
    // Only the columns of the range count: C to H, so column 8 reads back as 20.
    x.AnchoColumna(QStringLiteral("C1:H1"), 20);
    x.Alineacion(QStringLiteral("C1:D1"), QStringLiteral("D"));
    x.Bordes(QStringLiteral("A"), QStringLiteral("C1:D3"), 2);
    x.FuenteNegrita(QStringLiteral("C1:D1"));
    x.Fondo(QStringLiteral("A1"), 6);
    x.CombinarCeldas(QStringLiteral("A1:B1"));
    x.Orientacion(QStringLiteral("H"));
    x.MargenIzquierdo(20);
    x.Cabecera(QStringLiteral("Pruebas & más"));
    // The formula source is kept; the CSV below shows it in column E.
    x.Formula(QStringLiteral("E2"), QStringLiteral("=C2*2"));
    const QString file = path(QStringLiteral("libro.xlsx"));
    // On failure, cError holds the reason, streamed into the message.
    ASSERT_TRUE(x.Graba(file)) << x.cError.toStdString();

    TZtExcel y;
    ASSERT_TRUE(y.AbreFichero(file)) << y.cError.toStdString();
    EXPECT_EQ(y.oHoja->name, QStringLiteral("Datos"));
    EXPECT_EQ(y.DevuelveC(QStringLiteral("D1")), QStringLiteral("Nº partos"));
    EXPECT_DOUBLE_EQ(y.DevuelveN(QStringLiteral("C3")), 4.25);
    EXPECT_DOUBLE_EQ(y.DevuelveN(QStringLiteral("D2")), 3);
    EXPECT_EQ(y.DevuelveD(QStringLiteral("A5")), xbase::Date::fromYmd(2020, 5, 17));
    EXPECT_EQ(y.DevuelveC(QStringLiteral("B5")), QStringLiteral("ES0001"));
    // Each typed getter gives its empty value for a cell of another type: no text for a number, 0
    // for a text.
    EXPECT_EQ(y.DevuelveC(QStringLiteral("C2")), QString());        // a number is no text
    EXPECT_DOUBLE_EQ(y.DevuelveN(QStringLiteral("B5")), 0);         // a text is no number
    // A number read as a date may either be refused or taken as a serial day count, which for 2.5
    // falls in 1900; the test accepts both.
    EXPECT_TRUE(y.DevuelveD(QStringLiteral("C2")).empty() || y.DevuelveD(QStringLiteral("C2")).year() == 1900);
    // A cell never written reads back as a null variant.
    EXPECT_TRUE(y.Devuelve(QStringLiteral("Z99")).isNull());
    // Column H, the end of the C1:H1 range, got width 20.
    EXPECT_DOUBLE_EQ(y.oHoja->colWidths.at(8), 20);
    // The standard width would show the date as "###"; a date in the standard font takes 10.5.
    EXPECT_GE(y.oHoja->colWidths[1], 10.5);
    EXPECT_EQ(y.oHoja->merges.size(), 1u);
    // This checks the writer x: find(3, 2) is cell C2, holding the stored format.
    EXPECT_EQ(x.oHoja->find(3, 2)->style.numFormat, QStringLiteral("#,##0.00"));

    // Saving under an old .xls name keeps the real format in the name.
    ASSERT_TRUE(y.Graba(path(QStringLiteral("viejo.xls"))));
    // Graba swaps the .xls suffix for .xlsx and records the real name in cFichero.
    EXPECT_EQ(y.cFichero, path(QStringLiteral("viejo.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(y.cFichero));

    ASSERT_TRUE(y.GrabaCsv(path(QStringLiteral("libro.csv"))));
    QFile csv(path(QStringLiteral("libro.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The CSV lines end in CR LF.
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
    // Columns A and B are written empty. The trailing comma is column E, which the formula fills
    // on the next line.
    EXPECT_EQ(lines.value(0), QStringLiteral(",,Edad,Nº partos,"));
    // Numbers come out with a dot and no thousands separator, whatever the cell format; the
    // formula comes out as its source text.
    EXPECT_EQ(lines.value(1), QStringLiteral(",,2.5,3,=C2*2"));
}

// The helper's text copies on a full disk: refused, and the previous copy stays.
TEST_F(Excel, HelperTextCopyThatCannotBeWrittenKeepsThePreviousFile)
{
    const QString file = path(QStringLiteral("lleno.csv"));
    writePrevious(file);
    TZtExcel x;
    x.NuevaHoja(QStringLiteral("Datos"));
    std::vector<PrnValues> filas;
    // A hundred rows of a name and a number far exceed the 200 limit.
    for (int i = 0; i < 100; ++i) filas.push_back({QStringLiteral("Oveja %1").arg(i), double(i)});
    x.Datos(QStringLiteral("A1"), filas);
    bool grabado = true;
    {
        FileSizeLimit limit(200);
        grabado = x.GrabaCsv(file);
    }
    // GrabaCsv reports the failure only through its return value.
    EXPECT_FALSE(grabado);
    EXPECT_EQ(fileContents(file), QByteArray("anterior"));
}

TEST_F(Excel, HelperSheetsAndMissingFiles)
{
    TZtExcel x;
    // A missing file returns false and leaves a reason in cError.
    EXPECT_FALSE(x.AbreFichero(path(QStringLiteral("no-existe.xlsx"))));
    EXPECT_FALSE(x.cError.isEmpty());
    x.NuevaHoja(QStringLiteral("Uno"));
    x.NuevaHoja(QStringLiteral("Dos"));
    x.Hoja(QStringLiteral("Uno"));
    // Hoja("Uno") made Uno active, so Medio goes at index 1, ahead of Dos.
    x.NuevaHoja(QStringLiteral("Medio"));   // after the active sheet
    ASSERT_EQ(x.oExcel->sheets.size(), 3u);
    EXPECT_EQ(x.oExcel->sheets[1].name, QStringLiteral("Medio"));
    // Sheet names match regardless of case.
    EXPECT_TRUE(x.Hoja(QStringLiteral("dos")));
    // An unknown name returns false.
    EXPECT_FALSE(x.Hoja(QStringLiteral("Tres")));
    x.Datos(QStringLiteral("A4"), std::vector<PrnValues>{{1}, {2}, {3}});
    // Clear empties every cell of the range, A4 and A5 here; A6, outside it, keeps 3.
    x.Clear(QStringLiteral("A4:B5"));
    EXPECT_TRUE(x.Devuelve(QStringLiteral("A4")).isNull());
    EXPECT_DOUBLE_EQ(x.DevuelveN(QStringLiteral("A6")), 3);
}

// LibreOffice reads what the helper writes, also the template layout with its chart sheet,
// and an .xls made from it comes back through the .xls reader.
TEST_F(Excel, SpreadsheetProgramReadsHelperWorkbooks)
{
    TZtExcel x;
    // The template holds a Datos sheet for the figures and a Gráfico sheet with the chart; both
    // are used below.
    x.NewChartTemplate(TZtExcel::ChartLine);
    x.Hoja(QStringLiteral("Datos"));
    x.Datos(QStringLiteral("A1"), PrnValues{QStringLiteral("Ganadería AB ")});
    x.Datos(QStringLiteral("A3"), std::vector<PrnValues>{{QString(), QStringLiteral("Ganadería"), QStringLiteral("Asociación")},
                                                         {QStringLiteral("2021"), 1.5, 1.25},
                                                         {QStringLiteral("2022"), 1.75, 1.5}});
    // B3:C5 has two columns, so there are two series, named from the range's first row, B3 and C3.
    x.SetChartSource(QStringLiteral("B3:C5"));
    x.SetChartCategories(QStringLiteral("A4:A5"));
    x.SetChartTitle(QStringLiteral("Gráfico comparativo de prolificidad"));
    const QString file = path(QStringLiteral("plantilla.xlsx"));
    // The file is saved before a series is deleted, so the copy LibreOffice reads still holds
    // both.
    ASSERT_TRUE(x.Graba(file)) << x.cError.toStdString();
    const auto& chart = x.oExcel->sheet(QStringLiteral("Gráfico"))->chart;
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.seriesNames, (QStringList{QStringLiteral("Ganadería"), QStringLiteral("Asociación")}));
    // One of the two series goes; chart is a reference, so its count drops to 1 at once.
    x.DeleteChartSeries(2);
    EXPECT_EQ(chart.series.size(), 1u);

    // The file is converted by LibreOffice; the result holds one CSV text per input, empty when
    // conversion failed.
    const QStringList csv = sofficeCsv({file}, dir.path());
    ASSERT_EQ(csv.size(), 1);
    ASSERT_FALSE(csv[0].isEmpty()) << "soffice did not convert the workbook";
    // Quotes are stripped so that fields compare as plain text.
    const QStringList lines = QString(csv[0]).remove(QLatin1Char('"')).split(QLatin1Char('\n'));
    // The trailing blank in A1 survives, and the line runs to column C.
    EXPECT_EQ(lines.value(0).trimmed(), QStringLiteral("Ganadería AB ,,"));
    EXPECT_EQ(lines.value(3).trimmed(), QStringLiteral("2021,1.5,1.25"));

    // An .xls made by the spreadsheet program is read through the .xls reader (which does not
    // take workbooks with chart sheets, so the data sheet goes alone).
    TZtExcel plano;
    plano.NuevaHoja(QStringLiteral("Datos"));
    plano.Datos(QStringLiteral("A3"), std::vector<PrnValues>{{QString(), QStringLiteral("Ganadería")},
                                                             {QStringLiteral("2021"), 1.5},
                                                             {xbase::Date::fromYmd(2022, 3, 4), 1.75}});
    ASSERT_TRUE(plano.Graba(path(QStringLiteral("plano.xlsx"))));
    // plano.xls is written into the same directory, where AbreFichero opens it.
    ASSERT_TRUE(sofficeConvert({path(QStringLiteral("plano.xlsx"))}, QStringLiteral("xls"), dir.path()));
    TZtExcel v;
    ASSERT_TRUE(v.AbreFichero(path(QStringLiteral("plano.xls")))) << v.cError.toStdString();
    ASSERT_TRUE(v.Hoja(QStringLiteral("Datos")));
    EXPECT_EQ(v.DevuelveC(QStringLiteral("B3")), QStringLiteral("Ganadería"));
    EXPECT_DOUBLE_EQ(v.DevuelveN(QStringLiteral("B4")), 1.5);
    // "2021" was written as text and stays text through both conversions.
    EXPECT_EQ(v.DevuelveC(QStringLiteral("A4")), QStringLiteral("2021"));
    EXPECT_EQ(v.DevuelveD(QStringLiteral("A5")), xbase::Date::fromYmd(2022, 3, 4));

}

} // namespace
