/*
 * Reads and writes spreadsheet workbooks held as sheets of cells keyed by (row, column), both
 * 1-based. `save` writes a whole `XlsxBook` through libxlsxwriter into a file beside the target
 * and commits it only after packing succeeds. `XlsxSheetWriter` streams a single sheet cell by
 * cell, using the same format cache, cell writer, page setup and packing. `load` looks at the
 * first bytes of the file: a zip goes to an XML reader of the .xlsx parts, and anything else goes
 * to freexl. Work can be followed and stopped through `StepProgress`, told per row while writing
 * and as kilobytes while packing.
 */
#include "kit/XlsxBook.h"

#include "kit/FileBeside.h"
#include "kit/Zip.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <freexl.h>
#include <xlsxwriter.h>
#include <chrono>
#include <cmath>
#include <future>

namespace kit {

// ---------------------------------------------------------------------------------------------
// Cell names

QString columnName(int col)
{
    // Bijective base 26 with no zero digit. For 28: r=1 gives 'B', col becomes 1, then r=0 gives
    // 'A', so the name is "AB". For 26 the name is "Z", and 0 or less gives an empty name.
    QString s;
    while (col > 0) {
        int r = (col - 1) % 26;
        s.prepend(QChar('A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

// For example (3, 7) gives "C7".
QString cellName(int col, int row) { return columnName(col) + QString::number(row); }

bool parseCellName(const QString& name, int& col, int& row)
{
    // Accepts optional '$' markers, 1–3 letters and 1–7 digits, so "$B$12" gives column 2, row 12.
    // Letters are folded to upper case.
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    auto m = re.match(name.trimmed());
    if (!m.hasMatch())
        return false;
    int c = 0;
    for (QChar ch : m.captured(1).toUpper())
        c = c * 26 + (ch.unicode() - 'A' + 1);
    int r = m.captured(2).toInt();
    // Row 0, as in "A0", is refused, and col and row are left untouched.
    if (r < 1)
        return false;
    col = c;
    row = r;
    return true;
}

// "='Hoja 1'!B3:A1" loses the '=' and everything up to the last '!', then gives the rectangle from
// column 1, row 1 to column 2, row 3. In the QRect, x is the column and y is the row; right and
// bottom are inclusive.
bool parseRange(const QString& range, QRect& rect)
{
    QString r = range.trimmed();
    if (r.startsWith(QLatin1Char('=')))
        r.remove(0, 1);
    int bang = r.lastIndexOf(QLatin1Char('!'));
    if (bang >= 0)
        r = r.mid(bang + 1);
    const QStringList parts = r.split(QLatin1Char(':'));
    int c1, r1, c2, r2;
    if (parts.size() == 1) {
        if (!parseCellName(parts[0], c1, r1))
            return false;
        c2 = c1;
        r2 = r1;
    } else if (parts.size() == 2) {
        if (!parseCellName(parts[0], c1, r1) || !parseCellName(parts[1], c2, r2))
            return false;
    } else {
        return false;
    }
    // Normalised, so the two corners may come in either order.
    rect = QRect(QPoint(std::min(c1, c2), std::min(r1, r2)), QPoint(std::max(c1, c2), std::max(r1, r2)));
    return true;
}

double dateToSerial(const xbase::Date& d)
{
    // The serial counts days from the spreadsheet origin in the code: the day after the origin is
    // 1. An empty date gives 0.
    return d.empty() ? 0 : double(d - xbase::Date::fromYmd(1899, 12, 30));
}

xbase::Date serialToDate(double serial)
{
    // Serials below 1 give an empty date. The time-of-day fraction is dropped, so 45000.75 becomes
    // day 45000.
    if (serial < 1)
        return {};
    return xbase::Date::fromYmd(1899, 12, 30).addDays(int32_t(std::floor(serial)));
}

bool isDateFormat(const QString& format)
{
    // Text in quotes and sections in brackets are skipped, so literal words and colour or locale
    // codes cannot make a format look like a date.
    QString f;
    bool quoted = false, bracket = false;
    for (QChar ch : format) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (ch == QLatin1Char('['))
            bracket = true;
        else if (ch == QLatin1Char(']'))
            bracket = false;
        else if (!quoted && !bracket)
            f += ch.toLower();
    }
    // 'd' or 'y' means a date. A lone 'm' counts only when no '0' or '#' digit placeholder is
    // present: "mm/yyyy" is a date, "0.00" is not.
    return f.contains(QLatin1Char('d')) || f.contains(QLatin1Char('y'))
        || (f.contains(QLatin1Char('m')) && !f.contains(QLatin1Char('#')) && !f.contains(QLatin1Char('0')));
}

// ---------------------------------------------------------------------------------------------
// Model

const XlsxCell* XlsxSheet::find(int col, int row) const
{
    // Keys are (row, column), so iterating the map goes row by row.
    auto it = cells.find({row, col});
    return it == cells.end() ? nullptr : &it->second;
}

int XlsxSheet::lastRow() const
{
    // The largest key holds the last row because rows sort first. It is 0 for a sheet with no
    // cells, and row heights or merges without cells are not counted.
    const int held = cells.empty() ? 0 : cells.rbegin()->first.first;
    return held;
}

int XlsxSheet::lastCol() const
{
    // Columns are not ordered across rows, so every cell is scanned.
    int c = 0;
    for (const auto& [key, cell] : cells)
        c = std::max(c, key.second);
    return c;
}

XlsxSheet& XlsxBook::addSheet(const QString& name, bool chartSheet)
{
    XlsxSheet s;
    s.name = name;
    s.isChart = chartSheet;
    sheets.push_back(std::move(s));
    // The reference lives inside the vector, so it stays valid only until another sheet is added.
    return sheets.back();
}

XlsxSheet* XlsxBook::sheet(const QString& name)
{
    // The first sheet whose name matches case-insensitively wins.
    for (auto& s : sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

XlsxSheet* XlsxBook::activeSheet()
{
    if (active < 0 || active >= int(sheets.size()))
        return nullptr;
    return &sheets[size_t(active)];
}

// ---------------------------------------------------------------------------------------------
// Saving

// The formats of a workbook being written, each made once. (Named: a writer holds one.)
namespace xlsxout {

// Holds one libxlsxwriter format per distinct style, found by linear search. The formats belong to
// `wb` and live as long as it does.
struct FormatCache {
    lxw_workbook* wb;
    std::vector<std::pair<XlsxStyle, lxw_format*>> formats;

    lxw_format* get(const XlsxStyle& st, bool isDate)
    {
        XlsxStyle s = st;
        // A date without a number format gets dd/mm/yyyy so that it does not show as a serial
        // number. The substitution comes before the lookup, so a date cell and a plain cell with
        // the same style get different formats.
        if (isDate && s.numFormat.isEmpty())
            s.numFormat = QStringLiteral("dd/mm/yyyy");
        // The default style maps to no format (nullptr), which is libxlsxwriter's default.
        if (s == XlsxStyle())
            return nullptr;
        for (auto& [style, fmt] : formats)
            if (style == s)
                return fmt;
        lxw_format* f = workbook_add_format(wb);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (!s.fontName.isEmpty())
            format_set_font_name(f, s.fontName.toUtf8().constData());
        if (s.fontSize > 0)
            format_set_font_size(f, s.fontSize);
        // Colours of -1 or below mean unset; otherwise the value goes straight through as an RGB
        // integer.
        if (s.fontColor >= 0)
            format_set_font_color(f, lxw_color_t(s.fontColor));
        switch (s.hAlign) {
        case XlsxStyle::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case XlsxStyle::Centre: format_set_align(f, LXW_ALIGN_CENTER); break;
        case XlsxStyle::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case XlsxStyle::Justify: format_set_align(f, LXW_ALIGN_JUSTIFY); break;
        default: break;
        }
        switch (s.vAlign) {
        case XlsxStyle::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        case XlsxStyle::VCentre: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case XlsxStyle::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
        case XlsxStyle::VJustify: format_set_align(f, LXW_ALIGN_VERTICAL_JUSTIFY); break;
        default: break;
        }
        if (s.wrap)
            format_set_text_wrap(f);
        if (!s.numFormat.isEmpty())
            format_set_num_format(f, s.numFormat.toUtf8().constData());
        // A solid pattern is set because a background colour alone shows no fill.
        if (s.fill >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(s.fill));
        }
        // Border values go straight through as libxlsxwriter border styles; 0 means no border.
        if (s.borderTop)
            format_set_top(f, uint8_t(s.borderTop));
        if (s.borderBottom)
            format_set_bottom(f, uint8_t(s.borderBottom));
        if (s.borderLeft)
            format_set_left(f, uint8_t(s.borderLeft));
        if (s.borderRight)
            format_set_right(f, uint8_t(s.borderRight));
        // Cached under the style after any date substitution, which is the one later lookups
        // compare against.
        formats.emplace_back(s, f);
        return f;
    }
};

} // namespace xlsxout

using xlsxout::FormatCache;

namespace {

// A sheet "Ventas" with the rectangle from column 2, row 1 to column 2, row 10 gives
// "='Ventas'!$B$1:$B$10". Quotes inside the name are doubled, so "A'B" becomes 'A''B'.
QByteArray rangeFormula(const QString& sheet, const QRect& r)
{
    QString name = sheet;
    name.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString s = QStringLiteral("='%1'!$%2$%3:$%4$%5")
                    .arg(name, columnName(r.left()), QString::number(r.top()), columnName(r.right()),
                         QString::number(r.bottom()));
    return s.toUtf8();
}

void writeCell(lxw_worksheet* ws, int row, int col, const XlsxCell& c, lxw_format* f);
bool writeSetup(lxw_worksheet* ws, const XlsxSheet& s);

// The sheet's rows are steps `before` + their number of `total`; false when `progress` stopped
// the writing.
bool writeSheet(lxw_worksheet* ws, const XlsxSheet& s, FormatCache& cache, const StepProgress& progress, int before,
                int total)
{
    // Row heights are stored 1-based and written 0-based.
    for (const auto& [row, height] : s.rowHeights)
        worksheet_set_row(ws, lxw_row_t(row - 1), height, nullptr);
    // Merges are written before the cells and take the format of their top-left cell. The merge
    // puts an empty string in that cell, and the cell loop below then writes the cell's real value
    // over it.
    for (const QRect& m : s.merges) {
        const XlsxCell* c = s.find(m.left(), m.top());
        lxw_format* f = c ? cache.get(c->style, c->type == XlsxCell::Date) : nullptr;
        worksheet_merge_range(ws, lxw_row_t(m.top() - 1), lxw_col_t(m.left() - 1), lxw_row_t(m.bottom() - 1),
                              lxw_col_t(m.right() - 1), "", f);
    }
    int told = 0;
    // Each new row told as a step; false when the progress stopped the writing.
    const auto rowStarts = [&](int row) {
        if (!progress || row == told)
            return true;
        told = row;
        return progress(before + told, total);
    };
    for (const auto& [key, c] : s.cells) {
        if (!rowStarts(key.first))
            return false;
        writeCell(ws, key.first, key.second, c, cache.get(c.style, c.type == XlsxCell::Date));
    }
    // Column widths and page setup are written after the cells.
    return writeSetup(ws, s);
}

// A cell in its 1-based place.
void writeCell(lxw_worksheet* ws, int r, int c1, const XlsxCell& c, lxw_format* f)
{
    const auto row = lxw_row_t(r - 1);
    const auto col = lxw_col_t(c1 - 1);
    switch (c.type) {
    // An empty cell is written only when it has a format, as a styled blank.
    case XlsxCell::Empty:
        if (f)
            worksheet_write_blank(ws, row, col, f);
        break;
    case XlsxCell::String:
        worksheet_write_string(ws, row, col, c.text.toUtf8().constData(), f);
        break;
    case XlsxCell::Number:
        worksheet_write_number(ws, row, col, c.number, f);
        break;
    case XlsxCell::Date:
        if (c.date.empty()) {
            worksheet_write_blank(ws, row, col, f);
        } else {
            // Only the date is written; the time fields stay zero.
            lxw_datetime dt{c.date.year(), uint8_t(c.date.month()), uint8_t(c.date.day()), 0, 0, 0};
            worksheet_write_datetime(ws, row, col, &dt, f);
        }
        break;
    case XlsxCell::Formula: {
        // Written with a leading '=' whether or not the stored text has one; formulas read from
        // .xlsx have none.
        QString formula = c.text.startsWith(QLatin1Char('=')) ? c.text : QLatin1Char('=') + c.text;
        worksheet_write_formula(ws, row, col, formula.toUtf8().constData(), f);
        break;
    }
    }
}

// The sheet's column widths and page setup.
bool writeSetup(lxw_worksheet* ws, const XlsxSheet& s)
{
    for (const auto& [col, width] : s.colWidths)
        worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr);
    if (s.landscape)
        worksheet_set_landscape(ws);
    // -1 means unset. When only one direction is given, the other is passed as 0.
    if (s.fitWide >= 0 || s.fitTall >= 0)
        worksheet_fit_to_pages(ws, uint16_t(std::max(0, s.fitWide)), uint16_t(std::max(0, s.fitTall)));
    if (s.marginLeft >= 0 || s.marginRight >= 0 || s.marginTop >= 0 || s.marginBottom >= 0)
        worksheet_set_margins(ws, s.marginLeft, s.marginRight, s.marginTop, s.marginBottom);
    if (!s.header.isEmpty() || s.marginHeader >= 0) {
        // When only the header text is set, the header margin is 0.3.
        lxw_header_footer_options o{s.marginHeader >= 0 ? s.marginHeader : 0.3, nullptr, nullptr, nullptr};
        worksheet_set_header_opt(ws, s.header.toUtf8().constData(), &o);
    }
    if (!s.footer.isEmpty() || s.marginFooter >= 0) {
        lxw_header_footer_options o{s.marginFooter >= 0 ? s.marginFooter : 0.3, nullptr, nullptr, nullptr};
        worksheet_set_footer_opt(ws, s.footer.toUtf8().constData(), &o);
    }
    if (s.printArea)
        worksheet_print_area(ws, lxw_row_t(s.printArea->top() - 1), lxw_col_t(s.printArea->left() - 1),
                             lxw_row_t(s.printArea->bottom() - 1), lxw_col_t(s.printArea->right() - 1));
    // Repeated rows and columns are written only when the first one is positive; the last one is
    // taken as stored.
    if (s.repeatRowFirst > 0)
        worksheet_repeat_rows(ws, lxw_row_t(s.repeatRowFirst - 1), lxw_row_t(s.repeatRowLast - 1));
    if (s.repeatColFirst > 0)
        worksheet_repeat_columns(ws, lxw_col_t(s.repeatColFirst - 1), lxw_col_t(s.repeatColLast - 1));
    if (s.centreH)
        worksheet_center_horizontally(ws);
    if (s.centreV)
        worksheet_center_vertically(ws);
    if (s.hideZeros)
        worksheet_hide_zero(ws);
    return true;
}

} // namespace

namespace {

// Packs the book into the file beside its target and puts it in place; `packing` as for
// XlsxBook::save. The book is gone when this returns.
bool packAndPlace(lxw_workbook* wb, FileBeside& beside, const QString& fileName, QString* error,
                  const StepProgress& packing)
{
    lxw_error rc = LXW_NO_ERROR;
    if (!packing) {
        rc = workbook_close(wb);
    } else {
        // Packing a long sheet takes seconds: it runs aside while whoever shows the work is told
        // how far the file has grown. A stop cannot break the packing off; its file is dropped.
        std::future<lxw_error> packed = std::async(std::launch::async, [wb] { return workbook_close(wb); });
        const auto kilobytes = [&] { return int(QFileInfo(beside.path()).size() / 1024); };
        bool going = true;
        while (packed.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready)
            if (going)
                going = packing(kilobytes(), 0);
        rc = packed.get();
        // A last report with the final size still gives a chance to stop. A stop returns false
        // before `commit`, so the target is left as it was.
        if (!going || (rc == LXW_NO_ERROR && !packing(kilobytes(), 0)))
            return false;
    }
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    // Past the last question: a stop asked for from here on comes too late, as the file may
    // already be where the previous one was.
    if (!beside.commit()) {
        if (error)
            *error = QStringLiteral("No se puede crear el fichero ") + fileName;
        return false;
    }
    return true;
}

} // namespace

bool XlsxBook::save(const QString& fileName, QString* error, const StepProgress& progress,
                    const StepProgress& packing) const
{
    // Written beside the target and put in its place only when whole: a full disk must not
    // leave a cut workbook where the previous one was.
    FileBeside beside(fileName);
    if (!beside.ok()) {
        if (error)
            *error = QStringLiteral("No se puede crear el fichero ") + fileName;
        return false;
    }
    const QByteArray path = QFile::encodeName(beside.path());
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("No se puede crear el fichero ") + fileName;
        return false;
    }
    FormatCache cache{wb, {}};
    // The steps told are the rows of the worksheets, one after another.
    int rows = 0;
    // The total of steps is the sum of the last rows of the worksheets, matching the `written`
    // offsets below; chart sheets tell no rows.
    for (const XlsxSheet& s : sheets)
        if (!s.isChart)
            rows += s.lastRow();
    std::vector<QByteArray> keep;   // libxlsxwriter keeps some strings by pointer until close
    bool any = false;
    int written = 0;
    for (const XlsxSheet& s : sheets) {
        // Cut to 31 characters, the limit the format puts on sheet names. It is pushed before the
        // branch, so both sheet kinds use `keep.back()` for the name.
        keep.push_back(s.name.left(31).toUtf8());
        if (s.isChart) {
            lxw_chartsheet* cs = workbook_add_chartsheet(wb, keep.back().constData());
            // A sheet that libxlsxwriter refuses is skipped and does not set `any`.
            if (!cs)
                continue;
            // Any kind other than Column is drawn as a line chart.
            lxw_chart* chart = workbook_add_chart(wb, s.chart.kind == XlsxChart::Column ? LXW_CHART_COLUMN
                                                                                         : LXW_CHART_LINE);
            for (size_t i = 0; i < s.chart.series.size(); ++i) {
                // Every series refers to `dataSheet`. The category range is the same for all
                // series but is formatted again for each one.
                keep.push_back(rangeFormula(s.chart.dataSheet, s.chart.series[i]));
                const char* values = keep.back().constData();
                const char* cats = nullptr;
                if (s.chart.categories) {
                    keep.push_back(rangeFormula(s.chart.dataSheet, *s.chart.categories));
                    cats = keep.back().constData();
                }
                lxw_chart_series* series = chart_add_series(chart, cats, values);
                // Series names pair with series by index; series beyond the names stay unnamed.
                if (series && i < size_t(s.chart.seriesNames.size())) {
                    keep.push_back(s.chart.seriesNames[qsizetype(i)].toUtf8());
                    chart_series_set_name(series, keep.back().constData());
                }
            }
            if (!s.chart.title.isEmpty()) {
                keep.push_back(s.chart.title.toUtf8());
                chart_title_set_name(chart, keep.back().constData());
            }
            chartsheet_set_chart(cs, chart);
            any = true;
            continue;
        }
        lxw_worksheet* ws = workbook_add_worksheet(wb, keep.back().constData());
        if (!ws)
            continue;
        if (!writeSheet(ws, s, cache, progress, written, rows)) {
            // A stopped save frees the workbook without closing it, so nothing is packed and
            // nothing is committed.
            lxw_workbook_free(wb);
            return false;
        }
        written += s.lastRow();
        any = true;
    }
    // When no sheet could be added, an empty default sheet is added, so the file still has one.
    if (!any)
        workbook_add_worksheet(wb, nullptr);
    return packAndPlace(wb, beside, fileName, error, packing);
}

// ---------------------------------------------------------------------------------------------
// A sheet written as its cells come

struct XlsxSheetWriter::Impl {
    // `beside` is built from the file name here; `fileName` itself is set in the constructor body.
    explicit Impl(const QString& fileName) : beside(fileName) {}
    QString fileName;
    FileBeside beside;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    QByteArray name;   // libxlsxwriter keeps it by pointer until close
    FormatCache cache{nullptr, {}};
    // Indexed by the numbers `addStyle` returns.
    std::vector<XlsxStyle> styles;
    // Each style's format looked up on its first cell, a date's apart (it may take the date
    // format).
    std::vector<std::optional<lxw_format*>> formats;
};

// When any step fails, `wb` stays null: `ok` is then false, `put` writes nothing and `close`
// reports the error.
XlsxSheetWriter::XlsxSheetWriter(const QString& fileName, const QString& sheetName)
    : d_(std::make_unique<Impl>(fileName))
{
    d_->fileName = fileName;
    if (!d_->beside.ok())
        return;
    d_->wb = workbook_new(QFile::encodeName(d_->beside.path()).constData());
    if (!d_->wb)
        return;
    d_->cache.wb = d_->wb;
    d_->name = sheetName.left(31).toUtf8();
    d_->ws = workbook_add_worksheet(d_->wb, d_->name.constData());
    // A refused worksheet frees the workbook too, so `ok` turns false.
    if (!d_->ws) {
        lxw_workbook_free(d_->wb);
        d_->wb = nullptr;
    }
}

XlsxSheetWriter::~XlsxSheetWriter()
{
    // A writer dropped without `close` frees its workbook unwritten, so nothing is packed and
    // nothing is committed.
    if (d_->wb)
        lxw_workbook_free(d_->wb);
}

bool XlsxSheetWriter::ok() const { return d_->wb != nullptr; }

int XlsxSheetWriter::addStyle(const XlsxStyle& style)
{
    d_->styles.push_back(style);
    // Two format slots per style keep their contents as the vector grows; after the third style
    // there are 6.
    d_->formats.resize(2 * d_->styles.size());
    return int(d_->styles.size()) - 1;
}

void XlsxSheetWriter::put(int col, int row, const XlsxCell& c, int style)
{
    if (!d_->ws)
        return;
    const bool isDate = c.type == XlsxCell::Date;
    lxw_format* f = nullptr;
    // Style -1 or an unknown number uses the default style. That is no format, except for a date
    // cell, which gets dd/mm/yyyy.
    if (style >= 0 && size_t(style) < d_->styles.size()) {
        // The slot is 2*style, plus 1 for a date, so a date cell with style 2 uses slot 5.
        auto& known = d_->formats[2 * size_t(style) + isDate];
        if (!known)
            known = d_->cache.get(d_->styles[size_t(style)], isDate);
        f = *known;
    } else {
        f = d_->cache.get(XlsxStyle(), isDate);
    }
    writeCell(d_->ws, row, col, c, f);
}

bool XlsxSheetWriter::close(QString* error, const StepProgress& packing)
{
    if (!d_->wb) {
        if (error)
            *error = QStringLiteral("No se puede crear el fichero ") + d_->fileName;
        return false;
    }
    // Only the column widths and page setup of `setup` are written here.
    writeSetup(d_->ws, setup);
    // `wb` is cleared first, because `packAndPlace` closes or leaves the workbook and the
    // destructor must not free it again. A second `close` then reports an error.
    lxw_workbook* wb = std::exchange(d_->wb, nullptr);
    d_->ws = nullptr;
    return packAndPlace(wb, d_->beside, d_->fileName, error, packing);
}

// ---------------------------------------------------------------------------------------------
// Reading .xlsx

namespace {

class Zip {
public:
    explicit Zip(const QString& fileName) : reader_(fileName) {}
    bool ok() const { return reader_.ok(); }
    std::optional<QByteArray> read(const QString& name) { return reader_.read(name, false); }

private:
    kit::ZipReader reader_;
};

QString resolveTarget(const QString& target)
{
    // Relationship targets are relative to xl/. "/xl/worksheets/sheet1.xml" loses its slash,
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "../x" becomes "x".
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString t = target;
    QString base = QStringLiteral("xl/");
    while (t.startsWith(QStringLiteral("../"))) {
        t = t.mid(3);
        base.clear();
    }
    return base + t;
}

// These ids are the format's built-in date and time number formats.
bool builtinDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

bool loadXlsx(XlsxBook& book, const QString& fileName, QString* error)
{
    Zip zip(fileName);
    if (!zip.ok()) {
        if (error)
            *error = QStringLiteral("No se puede abrir el fichero ") + fileName;
        return false;
    }
    auto wbXml = zip.read(QStringLiteral("xl/workbook.xml"));
    // Only workbook.xml is required. Missing relationship, string or style parts just leave those
    // tables empty.
    if (!wbXml) {
        if (error)
            *error = QStringLiteral("El fichero no es un libro de Excel: ") + fileName;
        return false;
    }
    // Relationships: id -> part.
    QHash<QString, QString> rels;
    if (auto relXml = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader x(*relXml);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship"))
                rels.insert(x.attributes().value(QLatin1String("Id")).toString(),
                            resolveTarget(x.attributes().value(QLatin1String("Target")).toString()));
        }
    }
    // Shared strings.
    QStringList shared;
    // The strings are indexed in the order of their si elements. Each si joins all its t pieces,
    // which covers rich-text runs, and skips phonetic rPh runs.
    if (auto ssXml = zip.read(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(*ssXml);
        QString cur;
        bool inSi = false, inRph = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("si")) {
                    inSi = true;
                    cur.clear();
                } else if (x.name() == QLatin1String("rPh")) {
                    inRph = true;
                } else if (x.name() == QLatin1String("t") && inSi && !inRph) {
                    cur += x.readElementText();
                }
            } else if (x.isEndElement()) {
                if (x.name() == QLatin1String("si")) {
                    shared << cur;
                    inSi = false;
                } else if (x.name() == QLatin1String("rPh")) {
                    inRph = false;
                }
            }
        }
    }
    // Styles: which cell formats show dates, and their format codes.
    QHash<int, QString> numFmts;
    // The numFmtId of each xf in cellXfs, in order, indexed by a cell's s attribute. xf elements
    // outside cellXfs are not counted.
    std::vector<int> xfFmt;
    if (auto stXml = zip.read(QStringLiteral("xl/styles.xml"))) {
        QXmlStreamReader x(*stXml);
        bool inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("numFmt"))
                    numFmts.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                   x.attributes().value(QLatin1String("formatCode")).toString());
                else if (x.name() == QLatin1String("cellXfs"))
                    inXfs = true;
                else if (inXfs && x.name() == QLatin1String("xf"))
                    xfFmt.push_back(x.attributes().value(QLatin1String("numFmtId")).toInt());
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                inXfs = false;
            }
        }
    }
    // A custom code is judged by `isDateFormat`, and a built-in date id gets dd/mm/yyyy. `code` is
    // set only on these two paths.
    auto styleIsDate = [&](int xf, QString& code) {
        if (xf < 0 || xf >= int(xfFmt.size()))
            return false;
        int id = xfFmt[size_t(xf)];
        if (numFmts.contains(id)) {
            code = numFmts.value(id);
            return isDateFormat(code);
        }
        if (builtinDateFormat(id)) {
            code = QStringLiteral("dd/mm/yyyy");
            return true;
        }
        return false;
    };

    // The book is cleared only once the file has proved to be a workbook, so earlier failures
    // leave it untouched.
    book.sheets.clear();
    book.active = 0;
    QXmlStreamReader wx(*wbXml);
    struct Entry {
        QString name, part;
    };
    std::vector<Entry> entries;
    while (!wx.atEnd()) {
        wx.readNext();
        if (wx.isStartElement() && wx.name() == QLatin1String("sheet")) {
            QString rid;
            // The relationship id is found by its local name, whatever prefix the file gives it.
            for (const auto& a : wx.attributes())
                if (a.name() == QLatin1String("id"))
                    rid = a.value().toString();
            // An unknown relationship gives an empty part. Reading that part fails, and the sheet
            // stays empty.
            entries.push_back({wx.attributes().value(QLatin1String("name")).toString(), rels.value(rid)});
        } else if (wx.isStartElement() && wx.name() == QLatin1String("workbookView")) {
            book.active = wx.attributes().value(QLatin1String("activeTab")).toInt();
        }
    }
    for (const Entry& e : entries) {
        // A chart sheet is known only by its part path and is added without content.
        XlsxSheet& sheet = book.addSheet(e.name, e.part.contains(QStringLiteral("chartsheet")));
        if (sheet.isChart)
            continue;
        auto data = zip.read(e.part);
        if (!data)
            continue;
        QXmlStreamReader x(*data);
        // `autoRow` and `autoCol` place rows and cells that lack an r attribute: the next row
        // after the last one, and the next cell after the last one in the row.
        int col = 0, row = 0, autoRow = 0, autoCol = 0;
        QString type;
        int style = -1;
        QString value, inlineText, formula;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                if (n == QLatin1String("row")) {
                    autoRow = x.attributes().hasAttribute(QLatin1String("r"))
                                  ? x.attributes().value(QLatin1String("r")).toInt()
                                  : autoRow + 1;
                    autoCol = 0;
                } else if (n == QLatin1String("col")) {
                    int mn = x.attributes().value(QLatin1String("min")).toInt();
                    int mx = x.attributes().value(QLatin1String("max")).toInt();
                    // The file keeps the width with the cell padding; the user sees it without.
                    const double stored = x.attributes().value(QLatin1String("width")).toDouble();
                    const double px = std::round(stored * 7);
                    // Stored 10.7109375 gives round(74.98) = 75 px, and (75 − 5) / 7 = 10. Columns
                    // of 12 px or less are scaled by 12 instead. Columns past 256 are ignored.
                    const double w = px > 12 ? (px - 5) / 7 : px / 12;
                    for (int c = mn; c <= mx && c <= 256; ++c)
                        sheet.colWidths[c] = w;
                } else if (n == QLatin1String("c")) {
                    const auto ref = x.attributes().value(QLatin1String("r")).toString();
                    // A missing or unreadable reference places the cell right after the previous
                    // one in the current row.
                    if (ref.isEmpty() || !parseCellName(ref, col, row)) {
                        col = autoCol + 1;
                        row = autoRow;
                    }
                    autoCol = col;
                    type = x.attributes().value(QLatin1String("t")).toString();
                    style = x.attributes().hasAttribute(QLatin1String("s"))
                                ? x.attributes().value(QLatin1String("s")).toInt()
                                : -1;
                    // Cleared at each cell, so a value from the previous cell cannot carry over.
                    value.clear();
                    inlineText.clear();
                    formula.clear();
                } else if (n == QLatin1String("v")) {
                    value = x.readElementText();
                } else if (n == QLatin1String("f")) {
                    formula = x.readElementText();
                } else if (n == QLatin1String("t")) {
                    inlineText += x.readElementText();
                } else if (n == QLatin1String("mergeCell")) {
                    QRect r;
                    if (parseRange(x.attributes().value(QLatin1String("ref")).toString(), r))
                        sheet.merges.push_back(r);
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                XlsxCell c;
                if (type == QLatin1String("s")) {
                    int i = value.toInt();
                    c.type = XlsxCell::String;
                    // An index out of range still gives a string cell, with empty text.
                    c.text = i >= 0 && i < shared.size() ? shared[i] : QString();
                } else if (type == QLatin1String("inlineStr")) {
                    c.type = XlsxCell::String;
                    c.text = inlineText;
                } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                    c.type = XlsxCell::String;
                    c.text = value;
                } else if (type == QLatin1String("b")) {
                    // Booleans become the numbers 0 and 1.
                    c.type = XlsxCell::Number;
                    c.number = value.toDouble();
                } else if (!formula.isEmpty()) {
                    // Formulas are kept as such: their results are the spreadsheet program's.
                    c.type = XlsxCell::Formula;
                    // The formula is kept without its '=' and with no cached result; `writeCell`
                    // adds the '=' back on saving.
                    c.text = formula;
                } else if (!value.isEmpty()) {
                    QString code;
                    if (styleIsDate(style, code)) {
                        c.type = XlsxCell::Date;
                        // The format code is kept in the style so that the date looks the same
                        // when saved. Any time fraction is lost.
                        c.date = serialToDate(value.toDouble());
                        c.style.numFormat = code;
                    } else {
                        c.type = XlsxCell::Number;
                        c.number = value.toDouble();
                    }
                }
                // Cells with neither a value nor a formula, such as styled blanks, are not stored.
                if (c.type != XlsxCell::Empty)
                    sheet.cells[{row, col}] = c;
            }
        }
        if (x.hasError()) {
            if (error)
                *error = x.errorString();
            // An XML error stops the load and leaves the sheets read so far in the book.
            return false;
        }
    }
    // An activeTab past the last sheet falls back to the first.
    if (book.active >= int(book.sheets.size()))
        book.active = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading .xls

bool loadXls(XlsxBook& book, const QString& fileName, QString* error)
{
    const void* handle = nullptr;
    int rc = freexl_open(QFile::encodeName(fileName).constData(), &handle);
    // Some workbooks (with chart sheets) come back as success without a handle.
    if (rc != FREEXL_OK || !handle) {
        if (handle)
            freexl_close(handle);
        if (error)
            *error = QStringLiteral("No se puede leer el libro ") + fileName;
        return false;
    }
    book.sheets.clear();
    book.active = 0;
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, i, &name);
        // The sheet is added before it is selected, so a sheet that cannot be read stays as an
        // empty sheet and later sheets keep their positions.
        XlsxSheet& sheet = book.addSheet(QString::fromUtf8(name ? name : ""));
        if (freexl_select_active_worksheet(handle, i) != FREEXL_OK)
            continue;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
            continue;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                // Cells freexl cannot read are skipped.
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                    continue;
                XlsxCell cell;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    cell.type = XlsxCell::Number;
                    cell.number = v.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.type = XlsxCell::Number;
                    cell.number = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    cell.type = XlsxCell::String;
                    cell.text = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME: {
                    // Only the first ten characters, the date, are used. With the dashes removed
                    // they go to `fromDtos`, so a time part is dropped.
                    QString t = QString::fromUtf8(v.value.text_value).left(10);
                    cell.type = XlsxCell::Date;
                    cell.date = xbase::Date::fromDtos(t.remove(QLatin1Char('-')).toStdString());
                    cell.style.numFormat = QStringLiteral("dd/mm/yyyy");
                    break;
                }
                // Times have no date part and are kept as text.
                case FREEXL_CELL_TIME:
                    cell.type = XlsxCell::String;
                    cell.text = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    // Empty and other cell kinds are not stored.
                    continue;
                }
                // freexl counts from 0; the model counts from 1.
                sheet.cells[{int(r) + 1, int(c) + 1}] = cell;
            }
        }
    }
    freexl_close(handle);
    return true;
}

} // namespace

bool XlsxBook::load(const QString& fileName, QString* error)
{
    if (!QFileInfo::exists(fileName)) {
        if (error)
            *error = QStringLiteral("No se encuentra el fichero ") + fileName;
        return false;
    }
    QFile f(fileName);
    QByteArray magic;
    // When the file cannot be opened, `magic` stays empty and `loadXls` reports the failure.
    if (f.open(QIODevice::ReadOnly))
        magic = f.read(4);
    // "PK" starts a zip archive, which means .xlsx; anything else is taken as an .xls file.
    if (magic.startsWith("PK"))
        return loadXlsx(*this, fileName, error);
    return loadXls(*this, fileName, error);
}

} // namespace kit
