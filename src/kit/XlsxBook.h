#pragma once
// An in-memory workbook: what a report or a workbook helper puts in cells, formats and page
// settings, saved as a real .xlsx (libxlsxwriter) and read back from .xlsx (minizip and
// QXmlStreamReader) or from old .xls files (libfreexl, values only).

#include "kit/StepProgress.h"
#include "xbase/date.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kit {

// Border styles as the xlsx file numbers them (0 none, 1 thin, 2 medium, 3 dashed, 4 dotted,
// 5 thick, 6 double, 7 hair, ...).
struct XlsxStyle {
    enum HAlign { General = 0, Left, Centre, Right, Justify };
    enum VAlign { VDefault = 0, Top, VCentre, Bottom, VJustify };
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString fontName;
    double fontSize = 0;        // 0: the workbook's default
    int fontColor = -1;         // 0xRRGGBB, -1 automatic
    int hAlign = General;
    int vAlign = VDefault;
    bool wrap = false;
    QString numFormat;
    int fill = -1;              // 0xRRGGBB, -1 none
    int borderTop = 0, borderBottom = 0, borderLeft = 0, borderRight = 0;
    bool operator==(const XlsxStyle&) const = default;
};

struct XlsxCell {
    enum Type { Empty, String, Number, Date, Formula };
    Type type = Empty;
    QString text;       // String, Formula
    double number = 0;  // Number
    xbase::Date date;   // Date
    XlsxStyle style;
};

struct XlsxChart {
    enum Kind { Line, Column };
    Kind kind = Line;
    QString title;
    QString dataSheet;              // sheet that holds the values
    std::vector<QRect> series;      // one column range per series (1-based cells)
    QStringList seriesNames;
    std::optional<QRect> categories;
};

struct XlsxSheet {
    QString name;
    bool isChart = false;
    XlsxChart chart;                                  // the chart of a chart sheet
    std::map<std::pair<int, int>, XlsxCell> cells;    // (row, col), both from 1
    std::map<int, double> colWidths;                  // column -> width in characters
    std::map<int, double> rowHeights;                 // row -> height in points
    std::vector<QRect> merges;
    // Page setup.
    bool landscape = false;
    int fitWide = -1, fitTall = -1;                   // -1 not set, 0 automatic
    double marginLeft = -1, marginRight = -1, marginTop = -1, marginBottom = -1; // inches
    double marginHeader = -1, marginFooter = -1;
    QString header, footer;                           // &L &C &R codes
    std::optional<QRect> printArea;
    int repeatRowFirst = 0, repeatRowLast = 0, repeatColFirst = 0, repeatColLast = 0;
    bool centreH = false, centreV = false;
    bool hideZeros = false;
    XlsxCell& cell(int col, int row) { return cells[{row, col}]; }
    const XlsxCell* find(int col, int row) const;
    // The last row held.
    int lastRow() const;
    int lastCol() const;
};

class XlsxBook {
public:
    std::vector<XlsxSheet> sheets;
    int active = 0;

    XlsxSheet& addSheet(const QString& name, bool chartSheet = false);
    XlsxSheet* sheet(const QString& name);
    XlsxSheet* activeSheet();

    // Written beside the file and put in its place only when whole. `progress`, when given, is
    // told of each row of the worksheets, one sheet after another; `packing`, when given, of
    // the kilobytes of the file while it is packed (the total told as 0), and once more when it
    // is packed, before it is put in place. When either answers false nothing is written (a
    // previous file stays as it was) and this returns false. That last answer decides: once the
    // file is put in place nothing more is asked, and the save is done.
    bool save(const QString& fileName, QString* error = nullptr, const StepProgress& progress = {},
              const StepProgress& packing = {}) const;
    // .xls files go to libfreexl, everything else is read as .xlsx.
    bool load(const QString& fileName, QString* error = nullptr);
};

// A workbook of one worksheet written while its cells are still coming (a long report's rows,
// never all held at once), beside its file, then packed and put in its place by close(). Its
// cells are put from one thread at a time; handed from one thread to another, the first has
// finished with it (joined) before the second starts. Dropped unclosed, it leaves no file and a
// previous one as it was.
class XlsxSheetWriter {
public:
    XlsxSheetWriter(const QString& fileName, const QString& sheetName);
    ~XlsxSheetWriter();
    XlsxSheetWriter(const XlsxSheetWriter&) = delete;
    XlsxSheetWriter& operator=(const XlsxSheetWriter&) = delete;

    // False when the file beside its target could not be made.
    bool ok() const;
    // A style's number for put().
    int addStyle(const XlsxStyle& style);
    // A cell in its 1-based place, in the style of that number (the cell's own is not looked
    // at). A cell put again in one place replaces the first, but for an empty one in the plain
    // style: that puts nothing.
    void put(int col, int row, const XlsxCell& cell, int style);
    // The sheet's column widths and page setup (its cells are not looked at), written at close.
    XlsxSheet setup;
    // Packs the file and puts it in place, `packing` as for XlsxBook::save; false with `error`
    // on a failure, false alone when `packing` stopped it. Once only.
    bool close(QString* error = nullptr, const StepProgress& packing = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// "A1" names: columns 1-26 are A-Z, 27 AA and so on.
QString cellName(int col, int row);
QString columnName(int col);
// "B7", "$B$7"; false for anything else.
bool parseCellName(const QString& name, int& col, int& row);
// "A1:C9", "B3", "Sheet!A1:B2" (the sheet part is ignored) -> rectangle of 1-based cells.
bool parseRange(const QString& range, QRect& rect);

// Excel's day numbers (1900 system) and dates.
double dateToSerial(const xbase::Date& d);
xbase::Date serialToDate(double serial);
// Whether a number format shows a date.
bool isDateFormat(const QString& format);

} // namespace kit
