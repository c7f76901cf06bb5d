// One sample list through every back end: preview, PDF, .xlsx and XML Spreadsheet, and the
// spreadsheet program reading the same values from both spreadsheets.
#include "printing/VelmorPrn.h"
#include "printing/ZtFileExcel.h"
#include "printing/ZtPreviewControl.h"
#include "printing/ZtPrnExcel.h"
#include "printing/ZtPrnProgress.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Zip.h"
#include "support_prn.h"
#include "../kit/file_size_limit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QProcess>
#include <QTime>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <functional>
#include <set>

namespace {

class PrnOutput : public PrnTest {
protected:
    // The report written as .xlsx and as XML Spreadsheet (`name` and `name`_xml), both read
    // back by the spreadsheet program and saved in `format`: the two files it saved, the .xlsx's
    // first; empty when the program is missing.
    QStringList bothSpreadsheetsAs(const std::function<void(ZtPrnEngine&)>& report, const QString& name, const QString& format)
    {
        TZtPrnExcel xlsx;
        xlsx.cFileName = path(name + QStringLiteral(".xlsx"));
        report(xlsx);
        const QString xmlFile = path(name + QStringLiteral("_xml.Xml"));
        auto xml = VELMORPRN(xmlFile);
        report(*xml);
        const QString out = path(QStringLiteral("leidos"));
        if (!QDir().mkpath(out) || !sofficeConvert({xlsx.cFileName, xmlFile}, format, out)) return {};
        return {out + '/' + name + '.' + format, out + '/' + name + QStringLiteral("_xml.") + format};
    }
};

struct Fila {
    const char* oveja;
    xbase::Date fecha;
    double litros;
    const char* nota;
};

std::vector<Fila> filas(int n)
{
    std::vector<Fila> out;
    for (int i = 0; i < n; ++i)
        out.push_back({i % 2 ? "ES0002" : "ES0001", i % 5 ? xbase::Date::fromYmd(2024, 1 + i % 12, 1 + i % 28) : xbase::Date(),
                       i * 10.25 + (i % 3 ? 1000 : 0), i % 4 ? "Leche & queso <fresco>" : "sin nota"});
    return out;
}

// The sample list as a report dialog prints it.
void listado(ZtPrnEngine& prn, const std::vector<Fila>& datos)
{
    SETPRNDEF(prn, QStringLiteral("Granja de prueba"));
    prn.AbrePrint(QStringLiteral("Producción por oveja"), {QStringLiteral("Desde la fecha 01/01/24 hasta 31/12/24")},
                  [](ZtPrnEngine& p) {
                      p.ColLinea();
                      p.Bold(true);
                      p.ColPrint({"Oveja", "Fecha", "Litros", "Nota"});
                      p.Bold(false);
                      p.ColRaya();
                  });
    prn.nMargen = 10;
    prn.SetCols({28, 22, 24, 50});
    for (const Fila& f : datos) {
        prn.ColLinea();
        prn.ColPrintStr(QString::fromUtf8(f.oveja));
        prn.ColPrintDate(f.fecha);
        prn.Right();
        prn.ColPrintNum(f.litros, 2);
        prn.Left();
        prn.ColPrintStr(QString::fromUtf8(f.nota));
    }
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Total %1 controles").arg(datos.size()));
    prn.ClosePrint();
}

TEST_F(PrnOutput, PreviewShowsThePagesAndNavigates)
{
    TZtPrn prn;
    listado(prn, filas(150));
    ASSERT_EQ(ui.previews.size(), 1u);
    auto doc = ui.previews[0];
    ASSERT_GE(doc->pageCount(), 3);
    EXPECT_TRUE(findText(*doc, 1, QStringLiteral("Página: 2")));
    EXPECT_TRUE(findText(*doc, doc->pageCount() - 1, QStringLiteral("Total 150 controles")));

    ZtPreviewControl pv(doc);
    pv.resize(800, 600);
    // Its "Imprimir" button shows a printer, not the disk that saves.
    auto* imprimir = pv.findChild<QToolButton*>(QStringLiteral("oImprimir"));
    ASSERT_NE(imprimir, nullptr);
    EXPECT_EQ(imprimir->text(), QStringLiteral("Imprimir"));
    EXPECT_FALSE(imprimir->icon().isNull());
    EXPECT_NE(imprimir->icon().pixmap(24).toImage(), pv.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(24).toImage());
    EXPECT_EQ(pv.nPage, 1);
    EXPECT_FALSE(pv.actFirst()->isEnabled());
    EXPECT_FALSE(pv.actPrior()->isEnabled());
    EXPECT_TRUE(pv.actNext()->isEnabled());
    pv.Last();
    EXPECT_EQ(pv.nPage, doc->pageCount());
    EXPECT_FALSE(pv.actNext()->isEnabled());
    EXPECT_TRUE(pv.actPrior()->isEnabled());
    EXPECT_EQ(pv.pageLabel()->text(), QStringLiteral("Página %1 de %1").arg(doc->pageCount()));
    pv.Prior();
    EXPECT_EQ(pv.nPage, doc->pageCount() - 1);

    // Keys choose the fit modes; zoom steps go through the numeric entries.
    QKeyEvent keyT(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    QApplication::sendEvent(&pv, &keyT);
    EXPECT_EQ(pv.nZoomIndex, int(ZtPreviewControl::ZoomAlto));
    EXPECT_EQ(pv.zoomList()->currentText(), QStringLiteral("Alto de página"));
    pv.SetZoomIndex(3);   // "100"
    pv.ZoomIn();
    EXPECT_EQ(pv.zoomList()->currentText(), QStringLiteral("150"));
    pv.ZoomOut();
    pv.ZoomOut();
    EXPECT_EQ(pv.zoomList()->currentText(), QStringLiteral("50"));

    // An impossible range beeps and prints nothing.
    pv.Printer().setOutputFormat(QPrinter::PdfFormat);
    pv.Printer().setOutputFileName(path(QStringLiteral("rango.pdf")));
    EXPECT_FALSE(pv.PrintRange(0, 1));
    EXPECT_FALSE(pv.PrintRange(2, 1));
    EXPECT_FALSE(pv.PrintRange(1, doc->pageCount() + 1));
    EXPECT_EQ(ui.beeps, 3);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("rango.pdf"))));
    EXPECT_TRUE(pv.PrintRange(2, 3));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("rango.pdf"))));
}

// A PDF or a printer that cannot be written is said, not passed over in silence.
TEST_F(PrnOutput, PreviewSaysWhenThePdfOrThePrinterFails)
{
    TZtPrn prn;
    listado(prn, filas(3));
    ASSERT_EQ(ui.previews.size(), 1u);
    ZtPreviewControl pv(ui.previews[0]);
    const QString bad = path(QStringLiteral("no/existe/listado.pdf"));
    EXPECT_FALSE(pv.PrintPdf(bad));
    pv.Printer().setOutputFormat(QPrinter::PdfFormat);
    pv.Printer().setOutputFileName(bad);
    EXPECT_FALSE(pv.PrintRange(1, 1));
    EXPECT_EQ(ui.errors, (QStringList{QStringLiteral("Error al crear el fichero: ") + bad,
                                      QStringLiteral("No se ha podido imprimir el listado")}));
    EXPECT_TRUE(ui.opened.isEmpty());

    // A full disk: refused, and the PDF written before stays as it was.
    const QString pdf = path(QStringLiteral("listado.pdf"));
    writePrevious(pdf);
    bool escrito = true;
    {
        FileSizeLimit limit(300);
        escrito = pv.PrintPdf(pdf);
    }
    EXPECT_FALSE(escrito);
    EXPECT_EQ(ui.errors.value(2), QStringLiteral("Error al crear el fichero: ") + pdf);
    EXPECT_EQ(fileContents(pdf), QByteArray("anterior"));
}

// A report sent straight to the printer says so when no printer takes it.
TEST(PrnDirect, APrinterThatFailsIsSaid)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed: the report would really be printed";
    struct Errors : ZtPrnUi {
        QStringList errors;
        void error(const QString& t) override { errors << t; }
    } real;
    setZtPrnUi(&real);
    TZtPrn prn;
    prn.lPreview = false;
    prn.AbrePrint(QStringLiteral("Directo"));
    prn.SetCols({40});
    prn.PrintLinea(QStringLiteral("Total 3 corderos."));
    prn.ClosePrint();
    setZtPrnUi(nullptr);
    EXPECT_EQ(real.errors, QStringList{QStringLiteral("No se ha podido imprimir el listado")});
}

// The preview window opens fitted to the page width it is shown at, not to the scroll area's
// size before it was laid out, and follows the window when it grows.
TEST_F(PrnOutput, PreviewWindowFitsThePageWidthWhenShown)
{
    TZtPrn prn;
    listado(prn, filas(10));
    ASSERT_EQ(ui.previews.size(), 1u);
    TZtPreviewWindow win(ui.previews[0]);
    win.show();
    QApplication::processEvents();
    auto* scroll = win.oPreview->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(win.oPreview->nZoomIndex, int(ZtPreviewControl::ZoomAncho));
    const auto fitted = [&] { return scroll->viewport()->width() - 8 - scroll->widget()->width(); };
    EXPECT_LE(std::abs(fitted()), 1) << scroll->widget()->width() << " px in " << scroll->viewport()->width();

    win.resize(1200, 900);
    QApplication::processEvents();
    EXPECT_LE(std::abs(fitted()), 1) << scroll->widget()->width() << " px in " << scroll->viewport()->width();
}

TEST_F(PrnOutput, SampleListInPdfAndBothSpreadsheets)
{
    const auto datos = filas(6);

    TZtPrn pdf;
    listado(pdf, datos);
    const QString pdfFile = path(QStringLiteral("listado.pdf"));
    ASSERT_EQ(ui.previews.size(), 1u);
    ASSERT_EQ(ztPrnPdf(pdfFile, *ui.previews.back()), PrnOutcome::Done);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& s : {QStringLiteral("Producción por oveja"), QStringLiteral("Página: 1"),
                                 QStringLiteral("Granja de prueba"), QStringLiteral("Leche & queso <fresco>"),
                                 QStringLiteral("1.051,25"), QStringLiteral("02/02/24"), QStringLiteral("Total 6 controles")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    } else {
        ADD_FAILURE() << "pdftotext is missing (scripts/setup installs poppler-utils)";
    }

    // A PDF that cannot be written says so instead of passing for done.
    {
        const QString bad = path(QStringLiteral("no-such-folder/listado.pdf"));
        EXPECT_EQ(ztPrnPdf(bad, *ui.previews.back()), PrnOutcome::Failed);
        EXPECT_FALSE(QFileInfo::exists(bad));
    }

    TZtPrnExcel xlsx;
    xlsx.cFileName = path(QStringLiteral("listado.xlsx"));
    listado(xlsx, datos);
    auto xml = VELMORPRN(path(QStringLiteral("listado_xml.Xml")));
    listado(*xml, datos);
    // Both go to the desktop's program once written.
    EXPECT_EQ(ui.opened, (QStringList{xlsx.cFileName, path(QStringLiteral("listado_xml.Xml"))}));

    const QStringList csv = sofficeCsv({xlsx.cFileName, path(QStringLiteral("listado_xml.Xml"))}, dir.path());
    ASSERT_EQ(csv.size(), 2);
    ASSERT_FALSE(csv[0].isEmpty()) << "the spreadsheet program did not read the .xlsx";
    ASSERT_FALSE(csv[1].isEmpty()) << "the spreadsheet program did not read the XML Spreadsheet";
    auto rows = [](const QString& text) {
        QStringList out;
        for (QString l : text.split(QLatin1Char('\n'))) {
            l.remove(QLatin1Char('"')).remove(QLatin1Char('\r'));
            out << l;
        }
        return out;
    };
    const QStringList a = rows(csv[0]), b = rows(csv[1]);
    // Title in A1, the criteria line on row 3, the company one row after it.
    EXPECT_TRUE(a.value(0).startsWith(QStringLiteral("Producción por oveja,")));
    EXPECT_TRUE(b.value(0).startsWith(QStringLiteral("Producción por oveja")));
    // From the headings down both spreadsheets hold the same values.
    const int start = int(a.indexOf(QRegularExpression(QStringLiteral("^Oveja,Fecha,Litros,Nota"))));
    ASSERT_GE(start, 0) << csv[0].toStdString();
    EXPECT_EQ(b.indexOf(QRegularExpression(QStringLiteral("^Oveja,Fecha,Litros,Nota"))), start);
    // Fields compared trimmed: the XML rule cells hold a blank. A zero the page leaves blank
    // is blank in both.
    auto campos = [](const QString& row) {
        QStringList f = row.split(QLatin1Char(','));
        for (QString& x : f)
            x = x.trimmed();
        return f;
    };
    for (int i = start; i < start + int(datos.size()) + 2; ++i)
        EXPECT_EQ(campos(a.value(i)), campos(b.value(i))) << "row " << i + 1;
    EXPECT_EQ(a.value(start + 1), QStringLiteral("ES0001,,,sin nota"));
    EXPECT_EQ(a.value(start + 2), QStringLiteral("ES0002,02/02/2024,\"1,010.25\",Leche & queso <fresco>").remove(QLatin1Char('"')));
    EXPECT_TRUE(a.value(start + int(datos.size()) + 1).startsWith(QStringLiteral("Total 6 controles")));
}

// The header's date is the program's day, taken by each report (a session that runs past
// midnight prints the new day), followed by the time of day.
TEST_F(PrnOutput, TheHeaderCarriesTheProgramsDateAndTime)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext is missing (scripts/setup installs poppler-utils)";
    const QRegularExpression stamp(QStringLiteral("(\\d\\d/\\d\\d/\\d\\d)\\s+(\\d\\d:\\d\\d)"));
    struct Case {
        xbase::Date day;
        const char* shown;
    };
    for (const Case& c : {Case{xbase::Date::fromYmd(2031, 3, 4), "04/03/31"}, Case{xbase::Date::fromYmd(2031, 3, 5), "05/03/31"}}) {
        kit::FixedToday today(c.day);
        const QString before = QTime::currentTime().toString(QStringLiteral("hh:mm"));
        TZtPrn pdf;
        const QString pdfFile = path(QString::fromLatin1(c.shown).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".pdf"));
        SETPRNDEF(pdf, QStringLiteral("Granja de prueba"));
        pdf.lHora = true;
        pdf.AbrePrint(QStringLiteral("Producción por oveja"));
        pdf.PrintLinea(QStringLiteral("Sin controles"));
        pdf.ClosePrint();
        const QString after = QTime::currentTime().toString(QStringLiteral("hh:mm"));
        ASSERT_FALSE(ui.previews.empty());
        ASSERT_EQ(ztPrnPdf(pdfFile, *ui.previews.back()), PrnOutcome::Done);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpressionMatch m = stamp.match(text.section(QLatin1Char('\n'), 0, 0));
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        EXPECT_EQ(m.captured(1), QLatin1String(c.shown));
        EXPECT_TRUE(m.captured(2) == before || m.captured(2) == after) << m.captured(2).toStdString();
    }
}

// The first sheet's rows as the spreadsheet program holds them (read back from its flat
// OpenDocument file): each cell "float:<value>", "date:<yyyy-mm-dd>" or its text, trailing
// empty cells left out.
std::vector<QStringList> typedRows(const QString& fods)
{
    QFile f(fods);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fods.toStdString();
    std::vector<QStringList> rows;
    QXmlStreamReader r(&f);
    QString cell;
    int repeat = 1;
    while (!r.atEnd()) {
        r.readNext();
        const auto name = r.name();
        if (r.isStartElement()) {
            if (name == u"table" && !rows.empty()) break;
            if (name == u"table-row") rows.emplace_back();
            if (name == u"table-cell" || name == u"covered-table-cell") {
                const auto a = r.attributes();
                const QString type = a.value(QLatin1String("office:value-type")).toString();
                repeat = std::min(20, std::max(1, a.value(QLatin1String("table:number-columns-repeated")).toInt()));
                cell = type == u"float" ? QStringLiteral("float:") + a.value(QLatin1String("office:value")).toString()
                       : type == u"date" ? QStringLiteral("date:") + a.value(QLatin1String("office:date-value")).left(10).toString()
                                         : QString();
            }
            if (name == u"p" && cell.isEmpty()) cell = r.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (r.isEndElement() && (name == u"table-cell" || name == u"covered-table-cell")) {
            for (int i = 0; i < repeat; ++i) rows.back() << cell;
            cell.clear();
        } else if (r.isEndElement() && name == u"table-row") {
            while (!rows.back().isEmpty() && rows.back().last().isEmpty()) rows.back().removeLast();
        }
    }
    return rows;
}

// Values a report puts as numbers and dates reach the spreadsheet as numbers and dates, from
// the .xlsx and from the XML Spreadsheet alike; texts stay texts.
TEST_F(PrnOutput, TypedValuesAreNumbersAndDatesInBothSpreadsheets)
{
    auto lista = [](ZtPrnEngine& prn) {
        SETPRNDEF(prn, QStringLiteral("Granja de prueba"));
        prn.AbrePrint(QStringLiteral("Valores"));
        prn.SetCols({28, 22, 24, 20});
        prn.ColLinea();
        prn.ColPrint({"ES0001", 1051.25, xbase::Date::fromYmd(2024, 2, 2), xbase::Date()});
        prn.ColLinea();
        prn.Right();
        prn.ColPrint({"0123", 7, xbase::Date::fromYmd(2031, 12, 31), "queso"});
        prn.ClosePrint();
    };
    const QStringList read = bothSpreadsheetsAs(lista, QStringLiteral("valores"), QStringLiteral("fods"));
    ASSERT_EQ(read.size(), 2) << "the spreadsheet program is missing (scripts/setup installs libreoffice-calc)";
    const std::vector<QStringList> a = typedRows(read[0]);
    const std::vector<QStringList> b = typedRows(read[1]);
    auto rowOf = [](const std::vector<QStringList>& rows, const QString& first) {
        for (const QStringList& r : rows)
            if (r.value(0) == first) return r;
        return QStringList();
    };
    const QStringList first{QStringLiteral("ES0001"), QStringLiteral("float:1051.25"), QStringLiteral("date:2024-02-02")};
    const QStringList second{QStringLiteral("0123"), QStringLiteral("float:7"), QStringLiteral("date:2031-12-31"),
                             QStringLiteral("queso")};
    for (const auto* rows : {&a, &b}) {
        EXPECT_EQ(rowOf(*rows, QStringLiteral("ES0001")), first);
        EXPECT_EQ(rowOf(*rows, QStringLiteral("0123")), second);
    }
}

// The rows a workbook has a rule between, as the spreadsheet program reads it back: row r
// stands for the line under row r, drawn as its bottom border or as the next row's top border.
std::set<int> ruledLines(const QString& xlsx)
{
    kit::ZipReader zip(xlsx);
    const QByteArray styles = zip.read(QStringLiteral("xl/styles.xml")).value_or(QByteArray());
    const QByteArray sheet = zip.read(QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray());
    EXPECT_FALSE(styles.isEmpty() || sheet.isEmpty()) << xlsx.toStdString();

    struct Edges {
        bool top = false, bottom = false;
    };
    std::vector<Edges> borders;
    std::vector<int> xfBorder;
    QXmlStreamReader r(styles);
    bool inBorders = false, inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        const auto name = r.name();
        if (r.isStartElement()) {
            if (name == u"borders") inBorders = true;
            else if (name == u"cellXfs") inCellXfs = true;
            else if (inBorders && name == u"border") borders.push_back({});
            else if (inBorders && (name == u"top" || name == u"bottom") && !r.attributes().value(QLatin1String("style")).isEmpty()
                     && r.attributes().value(QLatin1String("style")) != u"none")
                (name == u"top" ? borders.back().top : borders.back().bottom) = true;
            else if (inCellXfs && name == u"xf") xfBorder.push_back(r.attributes().value(QLatin1String("borderId")).toInt());
        } else if (r.isEndElement()) {
            if (name == u"borders") inBorders = false;
            else if (name == u"cellXfs") inCellXfs = false;
        }
    }

    std::set<int> lines;
    QXmlStreamReader c(sheet);
    int row = 0;
    while (!c.atEnd()) {
        c.readNext();
        if (!c.isStartElement()) continue;
        if (c.name() == u"row") row = c.attributes().value(QLatin1String("r")).toInt();
        if (c.name() != u"c") continue;
        const int xf = c.attributes().value(QLatin1String("s")).toInt();
        const int border = xf < int(xfBorder.size()) ? xfBorder[size_t(xf)] : 0;
        if (border >= int(borders.size())) continue;
        if (borders[size_t(border)].top) lines.insert(row - 1);
        if (borders[size_t(border)].bottom) lines.insert(row);
    }
    return lines;
}

TEST_F(PrnOutput, BothSpreadsheetsRuleTheSameRows)
{
    const auto datos = filas(3);
    // Both read back by the spreadsheet program and saved in one format.
    const QStringList read =
        bothSpreadsheetsAs([&](ZtPrnEngine& prn) { listado(prn, datos); }, QStringLiteral("reglas"), QStringLiteral("xlsx"));
    ASSERT_EQ(read.size(), 2) << "the spreadsheet program is missing (scripts/setup installs libreoffice-calc)";
    const std::set<int> a = ruledLines(read[0]);
    const std::set<int> b = ruledLines(read[1]);
    // Under the header block (company on row 5), under the headings (row 7) and above the
    // totals (under the last of the three rows, row 10).
    EXPECT_EQ(a, (std::set<int>{5, 7, 10}));
    EXPECT_EQ(b, a);
}

} // namespace

