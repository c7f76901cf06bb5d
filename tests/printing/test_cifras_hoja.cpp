// A report's figures on paper and in both workbooks: the page shows the number helpers' text,
// the sheets a number cell whose format shows the same figure, so that a clerk can add them up.
#include "printing/ZtFileExcel.h"
#include "printing/ZtPrnExcel.h"
#include "support_prn.h"
#include "xlsx_cells.h"

#include <cmath>
#include <functional>
#include <span>

namespace {

class CifrasHoja : public PrnTest {};

struct CifraCase {
    const char* label;
    std::function<void(ZtPrnEngine&)> print;
    const char* page;     // the text on the page; nullptr: nothing drawn
    const char* value;    // the cell's number; nullptr: no value
    const char* format;
};

const std::vector<CifraCase>& cifraCases()
{
    static const std::vector<CifraCase> cases{
        {"partos", [](ZtPrnEngine& p) { p.ColPrintCifra(240); }, "240", "240", "#,##0"},
        {"hembras", [](ZtPrnEngine& p) { p.ColPrintCifra(7462); }, "7.462", "7462", "#,##0"},
        // The cell holds the figure as printed, so that a sum matches the page's.
        {"prolificidad", [](ZtPrnEngine& p) { p.ColPrintCifra(200.0 / 98, 2); }, "2,04", "2.04", "#,##0.00"},
        {"abortos", [](ZtPrnEngine& p) { p.ColPrintCifra(0, 2); }, "0,00", "0", "#,##0.00"},
        {"negativa", [](ZtPrnEngine& p) { p.ColPrintCifra(-1234.56, 1); }, "-1.234,6", "-1234.6", "#,##0.0"},
        // The blank that keeps a figure off a box's rule stays on paper only.
        {"recuadro", [](ZtPrnEngine& p) { p.ColPrintCifra(12.5, 2, QStringLiteral(" ")); }, "12,50 ", "12.5", "#,##0.00"},
        {"media", [](ZtPrnEngine& p) { p.ColPrintNum(2.5, 2); }, "2,50", "2.5", "#,##0.00"},
        {"litros", [](ZtPrnEngine& p) { p.ColPrintNum(1051.25, 2); }, "1.051,25", "1051.25", "#,##0.00"},
        {"lista", [](ZtPrnEngine& p) { p.ColPrint({PrnValue::cifra(3, 0)}); }, "3", "3", "#,##0"},
        // Without decimals a fraction is rounded on paper, and the cell holds the rounded figure.
        {"redondeo", [](ZtPrnEngine& p) { p.ColPrintCifra(12.5); }, "13", "13", "#,##0"},
        {"ninguno", [](ZtPrnEngine& p) { p.ColPrintCifra(0); }, "0", "0", "#,##0"},
        // ColPrintNum leaves a zero blank on paper: the sheet too.
        {"vacia", [](ZtPrnEngine& p) { p.ColPrintNum(0.0, 2); }, nullptr, nullptr, nullptr},
    };
    return cases;
}

void cifrasList(ZtPrnEngine& prn)
{
    prn.AbrePrint(QStringLiteral("Cifras"));
    prn.SetCols({30, 25});
    for (const CifraCase& c : cifraCases()) {
        prn.ColLinea();
        prn.ColPrintStr(QString::fromUtf8(c.label));
        prn.Right();
        c.print(prn);
        prn.Left();
    }
    prn.ClosePrint();
}

// The column B cell of the row whose column A holds the label.
const XlsxRawCell* figureOf(const std::map<QString, XlsxRawCell>& cells, const char* label)
{
    for (const auto& [name, cell] : cells)
        if (name.startsWith(u'A') && cell.value == QString::fromUtf8(label)) {
            auto it = cells.find(QLatin1Char('B') + name.mid(1));
            return it == cells.end() ? nullptr : &it->second;
        }
    ADD_FAILURE() << "no row for " << label;
    return nullptr;
}

TEST_F(CifrasHoja, ThePageShowsTheFiguresAsBefore)
{
    TZtPrn prn;
    cifrasList(prn);
    ASSERT_EQ(ui.previews.size(), 1u);
    QStringList texts;
    for (const auto& op : textOps(*ui.previews[0], 0))
        texts << op.text;
    for (const CifraCase& c : cifraCases()) {
        if (c.page) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.page))) << c.label << ": " << texts.join('|').toStdString();
        }
    }
    // The blank zero draws nothing after its label.
    const qsizetype vacia = texts.indexOf(QStringLiteral("vacia"));
    ASSERT_GE(vacia, 0);
    for (qsizetype i = vacia + 1; i < texts.size(); ++i)
        EXPECT_TRUE(texts[i].trimmed().isEmpty()) << texts.join('|').toStdString();
}

// Every figure's cell: a number ("n" in the .xlsx, "Number" in the XML file) holding the
// printed figure, in a format that shows it so; a blank zero has no value.
void expectFigureCells(const std::map<QString, XlsxRawCell>& cells, const QString& numberType)
{
    ASSERT_FALSE(cells.empty());
    for (const CifraCase& c : cifraCases()) {
        SCOPED_TRACE(c.label);
        const XlsxRawCell* cell = figureOf(cells, c.label);
        if (!c.value) {
            EXPECT_TRUE(!cell || cell->value.isEmpty());
            continue;
        }
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->type, numberType);
        EXPECT_EQ(cell->value, QString::fromUtf8(c.value));
        EXPECT_EQ(cell->format, QString::fromUtf8(c.format));
    }
}

TEST_F(CifrasHoja, TheXlsxHoldsNumberCellsInTheFiguresFormat)
{
    TZtPrnExcel prn;
    prn.cFileName = path(QStringLiteral("cifras.xlsx"));
    cifrasList(prn);
    ASSERT_EQ(prn.WrittenFile(), prn.cFileName);
    expectFigureCells(xlsxRawCells(prn.cFileName), QStringLiteral("n"));
}

TEST_F(CifrasHoja, TheXmlSpreadsheetHoldsNumberCellsInTheFiguresFormat)
{
    TZtFileExcel prn;
    const QString file = path(QStringLiteral("cifras.Xml"));
    prn.New(file);
    cifrasList(prn);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    expectFigureCells(xmlSheetCells(f.readAll()), QStringLiteral("Number"));
}

// A figure that is no number (a division by nothing the report did not guard) cannot be a
// number cell: both workbooks get it as the text the page shows, and stay readable.
TEST_F(CifrasHoja, AFigureThatIsNoNumberStaysAText)
{
    auto lista = [](ZtPrnEngine& prn) {
        prn.AbrePrint(QStringLiteral("Cifras"));
        prn.SetCols({30, 25});
        prn.ColLinea();
        prn.ColPrintStr(QStringLiteral("media"));
        prn.ColPrintCifra(std::nan(""), 2);
        prn.ClosePrint();
    };
    TZtPrnExcel xlsx;
    xlsx.cFileName = path(QStringLiteral("nan.xlsx"));
    lista(xlsx);
    const auto cells = xlsxRawCells(xlsx.cFileName);
    const XlsxRawCell* cell = figureOf(cells, "media");
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->type, QStringLiteral("n")) << cell->value.toStdString();

    TZtFileExcel xml;
    xml.New(path(QStringLiteral("nan.Xml")));
    lista(xml);
    QFile f(path(QStringLiteral("nan.Xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto xmlCells = xmlSheetCells(f.readAll());
    cell = figureOf(xmlCells, "media");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type, QStringLiteral("String")) << cell->value.toStdString();
}

// A number with more figures than the XML Spreadsheet writes (15): the workbook the same back end
// writes for a name ending in .xlsx holds the figure the XML holds, not the one given.
TEST_F(CifrasHoja, TheXmlBackEndsWorkbookHoldsTheFigureItsXmlHolds)
{
    for (const char* nombre : {"tercios.Xml", "tercios.xlsx"}) {
        SCOPED_TRACE(nombre);
        TZtFileExcel prn;
        const QString file = path(QString::fromUtf8(nombre));
        prn.New(file);
        prn.AbrePrint(QStringLiteral("Cifras"));
        prn.SetCols({30, 25});
        prn.ColLinea();
        prn.ColPrintStr(QStringLiteral("tercios"));
        prn.ColPrint(PrnValue(2.0 / 3));
        prn.ClosePrint();
        std::map<QString, XlsxRawCell> cells;
        if (file.endsWith(QStringLiteral(".xlsx"))) {
            cells = xlsxRawCells(file);
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            cells = xmlSheetCells(f.readAll());
        }
        const XlsxRawCell* cell = figureOf(cells, "tercios");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->value, QStringLiteral("0.666666666666667"));
    }
}

// A text the list prints as the number helpers write figures ("8.501", "14,62") is a number in
// every workbook, as a spreadsheet program takes it when typed, and one it prints as a date
// ("01/02/24", "01/02/2024") is a date cell in the format the page shows it; a code, a number
// or date written some other way, a longer text holding a date, and the column titles keep
// their text.
enum class Celda { Texto, Numero, Fecha };

struct TextoCase {
    const char* label;
    const char* text;
    Celda celda = Celda::Texto;
    const char* value = nullptr;    // the number, or the date's day as yyyy-mm-dd
    const char* format = nullptr;
};

const std::vector<TextoCase>& textoCases()
{
    static const std::vector<TextoCase> cases{
        {"vendidos", "8.501", Celda::Numero, "8501", "#,##0"},
        {"porcentaje", "14,62", Celda::Numero, "14.62", "#,##0.00"},
        {"grande", "1.234.567,5", Celda::Numero, "1234567.5", "#,##0.0"},
        {"medio", "0,5", Celda::Numero, "0.5", "#,##0.0"},
        {"ninguno", "0", Celda::Numero, "0", "#,##0"},
        {"bajas", "-3", Celda::Numero, "-3", "#,##0"},
        {"punto", "1.5"},
        {"sin miles", "12345"},
        // A leading zero makes a code, however short.
        {"ganaderia", "0012"},
        {"lote", "01"},
        {"parcela", "007"},
        {"corral", "012"},
        {"crotal", "ES0123"},
        {"fecha", "01/02/24", Celda::Fecha, "2024-02-01", "dd/mm/yyyy"},
        {"fecha larga", "01/02/2024", Celda::Fecha, "2024-02-01", "dd/mm/yyyy"},
        // Two-digit years in the program's window, 1990 to 2089; the cell shows all four.
        {"ventana fin", "31/12/89", Celda::Fecha, "2089-12-31", "dd/mm/yyyy"},
        {"ventana inicio", "01/01/90", Celda::Fecha, "1990-01-01", "dd/mm/yyyy"},
        {"dia corto", "1/2/24"},
        {"guiones", "01-02-24"},
        {"sin dia", "30/02/24"},
        {"mes 13", "01/13/24"},
        {"con texto", "Parto 01/02/24"},
        {"tanto", "45%"},
    };
    return cases;
}

// Column titles: over the figures in the page header, and a block's own titles among the rows.
const std::pair<const char*, const char*> kTitulos[] = {{"Motivo", "1"}, {"Lote", "2"}, {"Desde", "01/02/24"}};

TEST_F(CifrasHoja, FiguresAndDatesPrintedAsTextsAreNumbersAndDatesCodesStayTexts)
{
    auto lista = [](ZtPrnEngine& prn) {
        prn.AbrePrint(QStringLiteral("Textos"), {}, [](ZtPrnEngine& p) {
            p.ColLinea();
            p.ColPrintStr({QString::fromUtf8(kTitulos[0].first), QString::fromUtf8(kTitulos[0].second)});
        });
        prn.SetCols({30, 25});
        for (const TextoCase& c : textoCases()) {
            prn.ColLinea();
            prn.ColPrintStr(QString::fromUtf8(c.label));
            prn.Right();
            prn.ColPrintStr(QString::fromUtf8(c.text));
            prn.Left();
        }
        const PrnText kind = prn.SetTextKind(PrnText::ColumnTitle);
        for (const auto& [titulo, texto] : std::span(kTitulos).subspan(1)) {
            prn.ColLinea();
            prn.ColPrintStr({QString::fromUtf8(titulo), QString::fromUtf8(texto)});
        }
        prn.SetTextKind(kind);
        prn.ClosePrint();
    };
    struct Libro {
        const char* what;
        std::function<std::map<QString, XlsxRawCell>(const QString&)> write;
        QString number;
        QString date;
        // A date cell's value for the day yyyy-mm-dd.
        std::function<QString(const QString&)> dateValue;
    };
    const auto xlsx = [&](std::unique_ptr<ZtPrnEngine> prn, const QString& file) {
        lista(*prn);
        return xlsxRawCells(file);
    };
    const auto serial = [](const QString& dia) {
        const xbase::Date d = xbase::Date::fromDtos(QString(dia).remove(QLatin1Char('-')).toStdString());
        return QString::number(d - xbase::Date::fromYmd(1899, 12, 30));
    };
    const auto iso = [](const QString& dia) { return dia + QStringLiteral("T00:00:00.000"); };
    const Libro libros[] = {
        {"the Excel button's workbook",
         [&](const QString& f) {
             auto prn = std::make_unique<TZtFileExcel>();
             prn->New(f + ".xlsx");
             return xlsx(std::move(prn), f + ".xlsx");
         },
         QStringLiteral("n"), QStringLiteral("n"), serial},
        {"the XML Spreadsheet",
         [&](const QString& f) {
             TZtFileExcel prn;
             prn.New(f + ".Xml");
             lista(prn);
             QFile file(f + ".Xml");
             return file.open(QIODevice::ReadOnly) ? xmlSheetCells(file.readAll()) : std::map<QString, XlsxRawCell>{};
         },
         QStringLiteral("Number"), QStringLiteral("DateTime"), iso},
        {"the Excel mode's workbook",
         [&](const QString& f) {
             auto prn = std::make_unique<TZtPrnExcel>();
             prn->cFileName = f + ".xlsx";
             prn->lOpenFile = false;
             return xlsx(std::move(prn), f + ".xlsx");
         },
         QStringLiteral("n"), QStringLiteral("n"), serial},
    };
    int n = 0;
    for (const Libro& libro : libros) {
        SCOPED_TRACE(libro.what);
        const auto cells = libro.write(path(QStringLiteral("textos%1").arg(++n)));
        ASSERT_FALSE(cells.empty());
        for (const TextoCase& c : textoCases()) {
            SCOPED_TRACE(c.label);
            const XlsxRawCell* cell = figureOf(cells, c.label);
            ASSERT_NE(cell, nullptr);
            if (c.celda == Celda::Numero) {
                EXPECT_EQ(cell->type, libro.number);
                EXPECT_EQ(cell->value, QString::fromUtf8(c.value));
                EXPECT_EQ(cell->format, QString::fromUtf8(c.format));
            } else if (c.celda == Celda::Fecha) {
                EXPECT_EQ(cell->type, libro.date);
                EXPECT_EQ(cell->value, libro.dateValue(QString::fromUtf8(c.value)));
                EXPECT_EQ(cell->format, QString::fromUtf8(c.format));
            } else {
                EXPECT_NE(cell->type, libro.number);
                EXPECT_NE(cell->type, libro.date);
                EXPECT_EQ(cell->value, QString::fromUtf8(c.text));
            }
        }
        // A column title is a title, whatever it reads.
        for (const auto& [titulo, texto] : kTitulos) {
            SCOPED_TRACE(titulo);
            const XlsxRawCell* cell = figureOf(cells, titulo);
            ASSERT_NE(cell, nullptr);
            EXPECT_NE(cell->type, libro.number);
            EXPECT_NE(cell->type, libro.date);
            EXPECT_EQ(cell->value, QString::fromUtf8(texto));
        }
    }
}

} // namespace
