// Every report of the program run on the records of small flocks, in every edition, and read as
// its pages show it: no figure or other value is cut at its column, and no title, heading,
// criteria line, column title or closing line is cut or drawn over another text, and each
// column title stands over its column, with each choice of the dialog's lists (the landscape
// page where the dialog offers it) and, in the association, for one flock; no axis label, title
// or legend of a chart is cut, and the preview its menu's "Imprimir" gives comes up on top of
// the chart and takes clicks; and the spreadsheet the report writes shows each column title whole.

#include "walk.h"

#include "kit/CutTextWatch.h"
#include "kit/MessageService.h"
#include "kit/SilentMessages.h"
#include "printing/FrmGraficoBase.h"
#include "dialogs/ReportDialog.h"
#include "shell/FrmMain.h"

#include "printing/ZtPreviewControl.h"
#include "printing/ZtPrn.h"
#include "kit/XlsxBook.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <map>

namespace {

// The faults among the texts a report's pages do not show whole, one line each.
QStringList cutPageFaults(const kit::CutTextWatch& watch, const kit::PageDoc& doc, const QString& where)
{
    QStringList out;
    for (const kit::CutText& c : watch.cuts(doc)) {
        if (!c.fault())
            continue;
        QString line = QStringLiteral("%1, page %2: %3 \"%4\"").arg(where).arg(c.page + 1).arg(kit::roleName(c.role), c.text);
        if (!c.over.isEmpty())
            line += QStringLiteral(" drawn over %1 \"%2\"").arg(kit::roleName(c.overRole), c.over);
        else
            line += QStringLiteral(" needs %1 mm, has %2 mm").arg(c.width / 10, 0, 'f', 1).arg(c.room.width() / 10, 0, 'f', 1);
        out << line;
    }
    return out;
}

// The column titles of a report's pages that do not stand over their columns. A title drawn in
// a cell spans that cell, and a reader takes it for the title of the data columns under the
// span: each data column of the rows that follow the titles (up to the next titles, or the
// first line after them that is no data) that the span reaches into lies inside it. A data
// cell that runs across a whole title is a line of its own, no column; a title set at a point
// (not in a cell) spans its text only and is not looked at.
QStringList offColumnTitles(const kit::PageDoc& doc, const QString& where)
{
    constexpr double kSlack = 1;   // a tenth of a millimetre
    QStringList out;
    for (int page = 0; page < doc.pageCount(); ++page) {
        std::vector<kit::PageOp> texts;
        for (kit::PageOp& op : doc.page(page))
            if (op.kind == kit::PageOp::Text && op.angle == 0) texts.push_back(std::move(op));
        std::stable_sort(texts.begin(), texts.end(), [](const kit::PageOp& a, const kit::PageOp& b) { return a.rect.top() < b.rect.top(); });
        std::vector<const kit::PageOp*> titles;
        bool dataSince = false;
        for (const kit::PageOp& op : texts) {
            if (op.role == kit::TextRole::ColumnTitle) {
                if (std::exchange(dataSince, false)) titles.clear();
                const bool atPoint = std::abs(op.rect.width() - QFontMetricsF(op.font).horizontalAdvance(op.text) - 1) < 0.05;
                if (!atPoint && !op.text.trimmed().isEmpty()) titles.push_back(&op);
            } else if (op.role != kit::TextRole::Data) {
                if (dataSince) titles.clear();
            } else if (!(op.flags & Qt::TextDontClip)) {
                dataSince = true;
                const auto runsAcross = [&op](const kit::PageOp* t) {
                    return op.rect.left() <= t->rect.left() + kSlack && op.rect.right() >= t->rect.right() - kSlack;
                };
                if (std::any_of(titles.begin(), titles.end(), runsAcross)) continue;   // a line of its own
                for (const kit::PageOp* t : titles) {
                    const QRectF& span = t->rect;
                    const QRectF& column = op.rect;
                    const double over = std::min(span.right(), column.right()) - std::max(span.left(), column.left());
                    const bool inside = column.left() >= span.left() - kSlack && column.right() <= span.right() + kSlack;
                    if (over <= kSlack || inside) continue;
                    out << QStringLiteral("%1, page %2: column title \"%3\" spans %4-%5 mm, its column %6-%7 mm")
                               .arg(where).arg(page + 1).arg(t->text.trimmed())
                               .arg(span.left() / 10, 0, 'f', 1).arg(span.right() / 10, 0, 'f', 1)
                               .arg(column.left() / 10, 0, 'f', 1).arg(column.right() / 10, 0, 'f', 1);
                }
            }
        }
    }
    out.removeDuplicates();
    return out;
}

// An XML Spreadsheet as the report engine writes it: column widths and cells with their styles.
struct WalkedSheet {
    struct Style {
        bool bold = false;
        double points = 10;
        QString align;       // "Left", "Right", "Center" or empty (text to the left)
        bool ruleAbove = false;
    };
    struct Cell {
        QString text;
        QString style;
        bool number = false;   // a number or a date
        bool date = false;
    };
    std::map<QString, Style> styles;
    std::map<int, double> widths;                    // points, by column from 1
    std::map<int, std::map<int, Cell>> rows;         // by row, then column
    QString error;

    explicit WalkedSheet(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot be read");
            return;
        }
        QXmlStreamReader x(&f);
        QString style;
        int row = 0, col = 0;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = x.attributes();
            const auto name = x.name();
            if (name == u"Style") {
                style = a.value(QLatin1String("ss:ID")).toString();
                styles[style];
            } else if (name == u"Alignment") {
                styles[style].align = a.value(QLatin1String("ss:Horizontal")).toString();
            } else if (name == u"Border") {
                if (a.value(QLatin1String("ss:Position")) == u"Top") styles[style].ruleAbove = true;
            } else if (name == u"Font") {
                styles[style].bold = a.value(QLatin1String("ss:Bold")) == u"1";
                if (a.hasAttribute(QLatin1String("ss:Size"))) styles[style].points = a.value(QLatin1String("ss:Size")).toDouble();
            } else if (name == u"Column") {
                widths[a.value(QLatin1String("ss:Index")).toInt()] = a.value(QLatin1String("ss:Width")).toDouble();
            } else if (name == u"Row") {
                row = a.value(QLatin1String("ss:Index")).toInt();
            } else if (name == u"Cell") {
                col = a.value(QLatin1String("ss:Index")).toInt();
                rows[row][col].style = a.value(QLatin1String("ss:StyleID")).toString();
            } else if (name == u"Data") {
                rows[row][col].number = a.value(QLatin1String("ss:Type")) != u"String";
                rows[row][col].date = a.value(QLatin1String("ss:Type")) == u"DateTime";
                rows[row][col].text = x.readElementText();
            }
        }
        if (x.hasError()) error = x.errorString();
    }

    bool empty(int row, int col) const
    {
        const auto r = rows.find(row);
        if (r == rows.end()) return true;
        const auto c = r->second.find(col);
        return c == r->second.end() || c->second.text.trimmed().isEmpty();
    }
    // A column the report did not size has the spreadsheet's standard width.
    double width(int col) const
    {
        const auto w = widths.find(col);
        return w == widths.end() ? 48 : w->second;
    }
    // The rows of the column titles: those between the heading's rule and the rule over the
    // first row under them (a title in up to three lines).
    std::vector<int> titleRows() const
    {
        int heading = 0;
        for (const auto& [row, cells] : rows)
            for (const auto& [col, cell] : cells)
                if (!heading && cell.style == u"LineaCabecera") heading = row;
        if (!heading) return {};
        for (int row = heading + 1; row <= heading + 4; ++row) {
            const auto r = rows.find(row);
            if (r == rows.end()) return {};
            for (const auto& [col, cell] : r->second) {
                const auto s = styles.find(cell.style);
                if (s != styles.end() && s->second.ruleAbove) {
                    std::vector<int> out;
                    for (int t = heading + 1; t < row; ++t) out.push_back(t);
                    return out;
                }
            }
        }
        return {};
    }
};

// The column titles a spreadsheet cuts. A text wider than its column runs on into the empty
// cells on the side away from its alignment, as the spreadsheet program shows it, and is cut at
// the first cell that holds something (or at the sheet's left edge). Texts are measured in the
// sheet's font, Arial of the style's size, with the cell's margins.
QStringList cutSheetFaults(const WalkedSheet& sheet, const QString& where)
{
    constexpr double kCellMargins = 3;   // points, both sides together
    QStringList out;
    for (int row : sheet.titleRows()) {
        for (const auto& [col, cell] : sheet.rows.at(row)) {
            const QString text = cell.text.trimmed();
            if (text.isEmpty() || cell.number) continue;
            const WalkedSheet::Style style = sheet.styles.count(cell.style) ? sheet.styles.at(cell.style) : WalkedSheet::Style{};
            // Measured at four times the size, in pixels: a point is a pixel at 72 to the inch.
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(qMax(1, qRound(style.points * 4)));
            font.setBold(style.bold);
            font.setHintingPreference(QFont::PreferNoHinting);
            const double need = QFontMetricsF(font).horizontalAdvance(text) / 4 + kCellMargins;
            const bool toRight = style.align != u"Right", toLeft = style.align == u"Right" || style.align == u"Center";
            const double room = sheet.width(col);
            const double over = style.align == u"Center" ? (need - room) / 2 : need - room;
            bool cut = false;
            if (over > 0) {
                double right = 0, left = 0;
                for (int c = col + 1; toRight && right < over && sheet.empty(row, c) && c < col + 50; ++c) right += sheet.width(c);
                for (int c = col - 1; toLeft && left < over && c >= 1 && sheet.empty(row, c); --c) left += sheet.width(c);
                cut = (toRight && right < over) || (toLeft && left < over);
            }
            if (cut)
                out << QStringLiteral("%1, sheet row %2 column %3: column title \"%4\" needs %5 pt, has %6 pt")
                           .arg(where).arg(row).arg(col).arg(text).arg(need, 0, 'f', 1).arg(sheet.width(col), 0, 'f', 1);
        }
    }
    return out;
}

// The figures a report's pages print as data or closing values, as the number helpers write
// them, or the dates, as the lists print them.
QStringList pageValues(const kit::PageDoc& doc, std::optional<PrnValue> (*value)(const QString&))
{
    QStringList out;
    for (int page = 0; page < doc.pageCount(); ++page)
        for (const kit::PageOp& op : doc.page(page))
            if (op.kind == kit::PageOp::Text && (op.role == kit::TextRole::Data || op.role == kit::TextRole::Closing)
                && value(op.text))
                out << op.text.trimmed();
    return out;
}

// A workbook's cells as the page is compared with them: the texts of its text cells, its
// numbers as the sheet keeps them and its dates' days (yyyymmdd).
struct BookCells {
    QSet<QString> texts;
    QSet<QString> numbers;
    QSet<QString> dates;
    QString error;
};

BookCells bookCells(const QString& file)
{
    BookCells out;
    const auto number = [](double n) { return QString::number(n, 'g', 15); };
    if (file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        kit::XlsxBook book;
        if (!book.load(file, &out.error)) return out;
        for (const kit::XlsxSheet& sheet : book.sheets)
            for (const auto& [at, cell] : sheet.cells) {
                if (cell.type == kit::XlsxCell::String) out.texts << cell.text.trimmed();
                else if (cell.type == kit::XlsxCell::Number) out.numbers << number(cell.number);
                else if (cell.type == kit::XlsxCell::Date) out.dates << QString::fromStdString(cell.date.dtos());
            }
        return out;
    }
    const WalkedSheet sheet(file);
    out.error = sheet.error;
    for (const auto& [row, cells] : sheet.rows)
        for (const auto& [col, cell] : cells) {
            if (!cell.number) out.texts << cell.text.trimmed();
            else if (cell.date) out.dates << cell.text.left(10).remove(QLatin1Char('-'));
            else out.numbers << number(cell.text.toDouble());
        }
    return out;
}

// The figures of the page a workbook holds as texts, each once; the count of those it holds as
// numbers goes to `asNumbers`.
QStringList figuresAsTexts(const QStringList& figures, const BookCells& book, int& asNumbers)
{
    QStringList out;
    for (const QString& f : figures) {
        if (book.texts.contains(f)) out << f;
        else if (book.numbers.contains(QString::number(prnFigure(f)->shownNumber(), 'g', 15))) ++asNumbers;
    }
    out.removeDuplicates();
    return out;
}

// The same for the dates of the page: those the workbook holds as texts, each once; the count of
// those it holds as dates goes to `asDates`.
QStringList datesAsTexts(const QStringList& dates, const BookCells& book, int& asDates)
{
    QStringList out;
    for (const QString& d : dates) {
        if (book.texts.contains(d)) out << d;
        else if (book.dates.contains(QString::fromStdString(prnDate(d)->date().dtos()))) ++asDates;
    }
    out.removeDuplicates();
    return out;
}

// A chart that comes up is drawn, and the labels it could not show whole are noted under the
// launcher; it is then put on screen as the program shows it, modal, and printed from its menu.
// Every report dialog is run with each choice of its lists, for one flock in the association,
// and into its spreadsheet.
class CutTextsCheck : public walk::Check {
public:
    CutTextsCheck() : walk::Check("cut texts") {}

    void starts(QWidget&) override
    {
        auto area = xbase::WorkArea::open(FILEDAT("GENEALO").cFileDat, {true, true, ""});
        area->goTop();
        ewe_ = area->eof() ? QString() : QString::fromStdString(area->getString("IDENTIFIC")).trimmed();
    }

    void dialog(QDialog& dialog, const QString&) override
    {
        auto* chart = qobject_cast<TFrmGraficoBase*>(&dialog);
        if (!chart) return;
        ++charts_;
        watch_.takeChartCuts();
        chart->grab();
        for (const auto& cut : watch_.takeChartCuts())
            fault(QStringLiteral("chart \"%1\": \"%2\" needs %3 x %4 px, has %5 x %6")
                      .arg(cut.chart, cut.text)
                      .arg(std::ceil(cut.need.width()))
                      .arg(std::ceil(cut.need.height()))
                      .arg(cut.room.width())
                      .arg(cut.room.height()));
        printFromMenu(*chart);
    }

    void screen(kit::TForm& f) override
    {
        auto* report = qobject_cast<reports::ReportDialog*>(&f);
        if (!report) return;
        const QString name = walk->launcher;
        walk::WalkPrn& prn = walk->prn;
        ++reports_;
        if (report->oDesde) report->oDesde->setText(QStringLiteral("01/01/24"));
        if (report->oHasta) report->oHasta->setText(QStringLiteral("31/12/26"));
        // A report of one animal (its pedigree, its offspring) on the flock's first ewe.
        if (auto* oveja = report->findChild<QLineEdit*>(QStringLiteral("oOveja"))) oveja->setText(ewe_);
        const QPointer<reports::ReportDialog> alive(report);
        const auto emite = [&](const QVariant& salida, const QString& where) {
            try {
                report->Imprimir(salida);
            } catch (const std::exception& e) {
                fault(where + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
            }
            QCoreApplication::processEvents();
        };
        QStringList figures, dates;   // those of the pages its workbook is written with
        const auto pages = [&](const QString& where) {
            const auto shown = prn.previews.size();
            emite(false, where);
            for (auto i = shown; i < prn.previews.size(); ++i) {
                for (const QString& c : cutPageFaults(watch_, *prn.previews[i], where)) fault(c);
                for (const QString& c : offColumnTitles(*prn.previews[i], where)) fault(c);
                for (const QString& c : walk::carriedAtTop(*prn.previews[i], where)) fault(c);
                if (where == name) {
                    figures += pageValues(*prn.previews[i], prnFigure);
                    dates += pageValues(*prn.previews[i], prnDate);
                }
                landscape_ += prn.previews[i]->paper.width() > prn.previews[i]->paper.height();
            }
            prn.previews.resize(shown);
            return bool(alive);
        };
        if (!pages(name)) return;
        // Each choice of the dialog's lists in turn, the others left as they come: the landscape
        // page where the dialog offers it, the detailed list, every grouping.
        for (QComboBox* combo : report->findChildren<QComboBox*>()) {
            if (!combo->isVisibleTo(report) || !combo->isEnabled()) continue;
            const int initial = combo->currentIndex();
            for (int i = 0; i < combo->count(); ++i) {
                if (i == initial) continue;
                combo->setCurrentIndex(i);
                ++choices_;
                if (!pages(QStringLiteral("%1 (%2 \"%3\")").arg(name, combo->objectName(), combo->itemText(i)))) return;
            }
            combo->setCurrentIndex(initial);
        }
        // In the association's editions, one flock's report beside the whole association's.
        if (report->oGanaderia && report->oGanaderia->isVisibleTo(report)) {
            report->oGanaderia->setText(QStringLiteral("AA"));
            if (!pages(name + QStringLiteral(" (flock AA)"))) return;
            report->oGanaderia->clear();
        }
        // The spreadsheet the Excel button writes.
        const QString xml = QStringLiteral("%1/%2.Xml").arg(QDir::currentPath(), name);
        const auto opened = prn.opened.size();
        emite(xml, name + QStringLiteral(" (spreadsheet)"));
        // Every workbook written holds as a number each figure its pages print, and as a date
        // each date.
        for (auto i = opened; i < prn.opened.size(); ++i) {
            const BookCells book = bookCells(prn.opened[i]);
            if (!book.error.isEmpty()) fault(QStringLiteral("(workbook %1): %2").arg(QFileInfo(prn.opened[i]).fileName(), book.error));
            const QStringList texts = figuresAsTexts(figures, book, figuresAsNumbers_);
            if (!texts.isEmpty())
                fault(QStringLiteral("(workbook %1): %2 figures of the page are texts, such as \"%3\"")
                          .arg(QFileInfo(prn.opened[i]).fileName()).arg(texts.size()).arg(texts.mid(0, 5).join(QStringLiteral("\", \""))));
            const QStringList dateTexts = datesAsTexts(dates, book, datesAsDates_);
            if (!dateTexts.isEmpty())
                fault(QStringLiteral("(workbook %1): %2 dates of the page are texts, such as \"%3\"")
                          .arg(QFileInfo(prn.opened[i]).fileName()).arg(dateTexts.size()).arg(dateTexts.mid(0, 5).join(QStringLiteral("\", \""))));
            ++workbooks_;
        }
        if (!QFile::exists(xml)) return;
        ++sheets_;
        const WalkedSheet sheet(xml);
        if (!sheet.error.isEmpty()) fault(QStringLiteral("(spreadsheet): ") + sheet.error);
        titledSheets_ += !sheet.titleRows().empty();
        for (const QString& c : cutSheetFaults(sheet, name + QStringLiteral(" (spreadsheet)"))) fault(c);
    }

    void ends() override
    {
        // The walk met what it looks at.
        const struct {
            const char* what;
            int met, least;
        } met[] = {{"reports", reports_, 21}, {"choices", choices_, 21}, {"spreadsheets", sheets_, 11},
                   {"spreadsheets with column titles", titledSheets_, 6}, {"charts", charts_, 1},
                   {"chart previews", chartPreviews_, 1}, {"landscape pages", landscape_, 1},
                   {"workbooks opened", workbooks_, 11}, {"figures held as numbers", figuresAsNumbers_, 100},
                   {"dates held as dates", datesAsDates_, 100}};
        for (const auto& m : met)
            if (m.met < m.least) walkFault(QStringLiteral("the walk met %1 %2, fewer than %3").arg(m.met).arg(QLatin1String(m.what)).arg(m.least));
    }

private:
    // Right click, "Imprimir": the preview is the active window and its "Salir" closes it while
    // the chart is still open.
    void printFromMenu(TFrmGraficoBase& chart)
    {
        const QString where = QStringLiteral("chart \"") + chart.cTitulo + QStringLiteral("\" printed: ");
        chart.setWindowModality(Qt::ApplicationModal);
        chart.show();
        QApplication::setActiveWindow(&chart);
        QCoreApplication::processEvents();
        const QPoint at = chart.rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, chart.mapToGlobal(at));
        QCoreApplication::sendEvent(&chart, &click);
        QAction* imprimir = nullptr;
        for (QMenu* menu : chart.findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (menu->isVisible() && a->text() == u"Imprimir") imprimir = a;
        const auto before = QApplication::topLevelWidgets();
        if (!imprimir) {
            fault(where + QStringLiteral("no \"Imprimir\" in its menu"));
        } else {
            walk->prn.shown = true;
            imprimir->trigger();
            walk->prn.shown = false;
        }
        for (QMenu* menu : chart.findChildren<QMenu*>()) menu->close();
        QCoreApplication::processEvents();
        QPointer<TZtPreviewWindow> preview;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TZtPreviewWindow*>(w); p && p->isVisible() && !before.contains(w)) preview = p;
        if (imprimir && !preview) fault(where + QStringLiteral("no preview"));
        if (preview) {
            ++chartPreviews_;
            if (QGuiApplication::focusWindow() != preview->windowHandle())
                fault(where + QStringLiteral("the preview is not the active window"));
            QToolButton* salir = nullptr;
            for (auto* b : preview->findChildren<QToolButton*>())
                if (b->defaultAction() && b->defaultAction()->text() == u"Salir") salir = b;
            // Through the window system, which drops a click on a window that a modal one blocks.
            if (salir)
                QTest::mouseClick(preview->windowHandle(), Qt::LeftButton, {}, salir->mapTo(preview, salir->rect().center()));
            QCoreApplication::processEvents();
            if (!salir || (preview && preview->isVisible())) fault(where + QStringLiteral("the preview's Salir does nothing"));
            if (preview) preview->close();
        }
        chart.hide();
        chart.setWindowModality(Qt::NonModal);
        QCoreApplication::processEvents();
    }

    kit::CutTextWatch watch_;
    QString ewe_;
    int reports_ = 0, choices_ = 0, landscape_ = 0, sheets_ = 0, titledSheets_ = 0, charts_ = 0, chartPreviews_ = 0;
    int workbooks_ = 0, figuresAsNumbers_ = 0, datesAsDates_ = 0;
};

} // namespace

namespace walk {

// The pages that start with words carried from a row of the page before: under the header,
// a first line with one text alone, in the room of the last column of a row that ends the
// page before it (itself or through the lines it carried on to).
QStringList carriedAtTop(const kit::PageDoc& doc, const QString& where)
{
    using Line = std::vector<kit::PageOp>;
    // A page's data texts by line, each from the left; a text set smaller on its row's baseline
    // is of that row.
    const auto linesOf = [&doc](int page) {
        Line texts;
        for (kit::PageOp& op : doc.page(page))
            if (op.kind == kit::PageOp::Text && op.angle == 0 && op.role == kit::TextRole::Data && !op.text.trimmed().isEmpty())
                texts.push_back(std::move(op));
        std::stable_sort(texts.begin(), texts.end(), [](const kit::PageOp& a, const kit::PageOp& b) { return a.rect.top() < b.rect.top(); });
        std::vector<Line> out;
        for (kit::PageOp& op : texts) {
            if (out.empty() || op.rect.top() >= out.back().front().rect.top() + out.back().front().rect.height() / 2)
                out.emplace_back();
            out.back().push_back(std::move(op));
        }
        for (Line& line : out)
            std::sort(line.begin(), line.end(), [](const kit::PageOp& a, const kit::PageOp& b) { return a.rect.left() < b.rect.left(); });
        return out;
    };
    const auto sameRoom = [](const kit::PageOp& a, const kit::PageOp& b) {
        return std::abs(a.rect.left() - b.rect.left()) < 0.5 && std::abs(a.rect.width() - b.rect.width()) < 0.5;
    };
    QStringList out;
    std::vector<Line> before;
    for (int page = 0; page < doc.pageCount(); ++page) {
        std::vector<Line> lines = linesOf(page);
        if (!lines.empty() && lines.front().size() == 1 && !before.empty()) {
            const kit::PageOp& first = lines.front().front();
            for (auto l = before.rbegin(); l != before.rend() && sameRoom(l->back(), first); ++l)
                if (l->size() > 1) {
                    out << QStringLiteral("%1, page %2 starts with \"%3\", carried from the row \"%4\" of the page before")
                               .arg(where).arg(page + 1).arg(first.text, l->front().text);
                    break;
                }
        }
        before = std::move(lines);
    }
    return out;
}

std::unique_ptr<Check> cutTextsCheck() { return std::make_unique<CutTextsCheck>(); }

} // namespace walk
