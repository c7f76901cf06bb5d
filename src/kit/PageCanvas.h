#pragma once
// Pages of a printed report kept as lists of drawing operations in tenths of a millimetre.
// Keeping our own display list (rather than painting straight on a printer) lets the same
// pages go to the preview, the printer and a PDF file, and lets tests see where things went.

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/StepProgress.h"

class QFile;
class QPainter;
class QPrinter;

namespace kit {

// What a text on a page is (below).
enum class TextRole : quint8;

// One drawing operation as the tests and outside readers see it; pages do not keep them in this
// form (see PageDoc).
struct PageOp {
    enum Kind { Text, Line, Rect, Image };
    Kind kind = Text;
    QRectF rect;      // Text, Rect, Image
    QLineF line;      // Line
    QString text;
    QFont font;
    int flags = 0;    // Qt alignment flags of a text
    double angle = 0; // a text turned so many degrees anticlockwise about the rectangle's top left
    QPen pen;
    QBrush brush;     // fill of a Rect (Qt::NoBrush for none)
    QImage image;
    TextRole role{};  // what a text is (a data value unless told)
};

using Page = std::vector<PageOp>;

// What a text on a page is. A title, a heading, a criteria line, a column title or a closing
// line is there to be read whole, running into the room beside it; a data value stays in its
// column, whole (see XZtPrn).
enum class TextRole : quint8 { Data, Title, Heading, Criteria, ColumnTitle, Closing };
QString roleName(TextRole role);

// A text that does not show whole on its page: wider than the room it was drawn in (and cut
// there), running off the paper, or drawn over another text.
struct CutText {
    int page = 0;           // from 0
    QString text;
    TextRole role = TextRole::Data;
    QRectF room;            // the rectangle it was drawn in (the paper for a text not cut)
    double width = 0;       // the width it needs
    QString over;           // the text it is drawn over; empty when it is only cut
    TextRole overRole = TextRole::Data;
    // Nothing on paper is to be cut; a data value drawn over another is the report's own
    // layout of its rows.
    bool fault() const { return role != TextRole::Data || over.isEmpty() || overRole != TextRole::Data; }
};

class PageCanvas;
class PageTexts;

// Someone who looks at the texts as they are laid out: the tests' and walks' check of texts
// not shown whole (see CutTextWatch). The program installs none, and then nothing is measured
// or kept for it.
class TextObserver {
public:
    virtual ~TextObserver() = default;
    // The canvas opened a page; its first page is a new document.
    virtual void pageBegun(const PageCanvas& canvas) = 0;
    // An unturned text drawn in `rect` with the canvas's font and role.
    virtual void pageText(const PageCanvas& canvas, const QRectF& rect, int flags, const QString& text) = 0;
    // The canvas's open page is whole.
    virtual void pageEnded(const PageCanvas& canvas) = 0;
    // A text of a chart window laid out in its box with these measures.
    virtual void chartText(const QString& chart, const QRectF& box, int flags, const QString& text,
                           const QFontMetricsF& metrics) = 0;
};

// The observer installed, or null.
TextObserver* textObserver();
// Installs an observer (null for none) and returns the one it replaces.
TextObserver* setTextObserver(TextObserver* observer);

// A long list runs to hundreds of thousands of lines, so a page keeps its operations packed:
// plain numbers, the texts in one buffer per page, and fonts, pens and brushes once for the
// whole document (a report uses a handful of them). A finished page is stored encoded (see
// PageCanvas.cpp: a list's cells repeat their columns, rows and styles, so a page takes a
// fifth of its packed size); with a spool file it goes there and is read back when it is
// drawn, so the pages take no memory at all.
class PageDoc {
public:
    PageDoc();
    ~PageDoc();
    PageDoc(const PageDoc&) = delete;
    PageDoc& operator=(const PageDoc&) = delete;

    QString title;
    QSizeF paper{2100, 2970};   // tenths of a millimetre
    int copies = 1;   // copies the printer makes of the document

    int pageCount() const { return int(pages_.size()); }
    // The operations of a page, unpacked; throws std::out_of_range for a page not there.
    Page page(int index) const;

private:
    friend class PageCanvas;
    friend bool renderPage(QPainter&, const PageDoc&, int, const QRectF&);

    struct Style {
        QFont font;
        QPen pen;
        QBrush brush;
        double angle = 0;
        TextRole role = TextRole::Data;   // a text's
    };
    struct PackedOp {
        double a = 0, b = 0, c = 0, d = 0;   // rectangle left, top, width, height; line x1, y1, x2, y2
        quint32 textStart = 0;
        quint32 textLength = 0;
        qint32 flags = 0;
        quint32 ref = 0;                     // into styles_, or into images_ for an Image
        quint8 kind = 0;
    };
    // The page being drawn holds its operations and text; a finished page holds them encoded,
    // in memory or in the spool file.
    struct PackedPage {
        std::vector<PackedOp> ops;
        QString text;
        std::string encoded;   // a finished page kept in memory
        qint64 spoolAt = -1;   // where the finished page is in the spool file, or -1
        quint32 spoolBytes = 0;
        bool finished() const { return spoolAt >= 0 || !encoded.empty(); }
    };

    PageOp unpack(const PackedPage& page, const PackedOp& op) const;
    // The page itself while it is drawn, else `scratch` decoded from memory or the spool.
    const PackedPage& load(int index, PackedPage& scratch, bool* readable = nullptr) const;
    // Encodes the page and sends it to the spool file, or keeps it encoded in memory when
    // there is none or the file cannot take it; the drawn operations and text are left in
    // `page` for the caller to reuse.
    void finish(PackedPage& page);
    // The page's encoded form into `out` (grown as needed, never shrunk); its length.
    static size_t encode(const PackedPage& page, std::string& out);
    // False when the data is not a whole page of this document.
    bool decode(const char* data, const char* end, PackedPage& out) const;

    std::vector<PackedPage> pages_;
    std::unique_ptr<QFile> spool_;   // open and nameless: it goes with the document
    qint64 spoolEnd_ = 0;            // the end of what was written to it
    mutable std::string buffer_;     // a page being encoded, or read back
    std::vector<Style> styles_;
    std::vector<QImage> images_;
    // The texts as laid out for drawing, kept from page to page.
    mutable std::unique_ptr<PageTexts> texts_;
};

// A font measured in tenths of a millimetre: its pixel size is the point size in those units.
QFont fontTenths(const QString& family, double points, bool bold = false);
double fontPoints(const QFont& font);

class PageCanvas {
public:
    explicit PageCanvas(QSizeF paperTenths = {2100, 2970});

    void setTitle(const QString& title) { doc_->title = title; }
    // Finished pages go to this file (an existing one is emptied), whose name is taken out of
    // its folder at once. Given before the first page. False, and the pages stay in memory,
    // when it cannot be opened or unnamed (the caller removes it then).
    bool setSpoolFile(const QString& fileName);
    QSizeF paper() const { return doc_->paper; }
    void setPaper(QSizeF paperTenths) { doc_->paper = paperTenths; }

    void beginPage();
    void endPage();
    bool pageOpen() const { return open_; }
    void abort();   // drops every page, and the spool file
    // Hands the document over to whoever holds it (a preview), so that its spool file goes
    // with them; the canvas goes on with an empty document of the same paper, in memory.
    void release();

    // Texts are measured and laid out without hinting, as a printer does: the preview shows
    // the widths the paper gets.
    void setFont(const QFont& font)
    {
        font_ = font;
        font_.setHintingPreference(QFont::PreferNoHinting);
        metrics_.reset();
        advances_ = nullptr;
        styleChanged();
    }
    const QFont& font() const { return font_; }
    void setPen(const QPen& pen) { pen_ = pen; styleChanged(); }
    const QPen& pen() const { return pen_; }
    void setBrush(const QBrush& brush) { brush_ = brush; styleChanged(); }
    const QBrush& brush() const { return brush_; }

    // What the texts drawn from now on are (data values unless told).
    void setRole(TextRole role)
    {
        if (role == role_) return;
        role_ = role;
        styleChanged();
    }
    TextRole role() const { return role_; }

    void drawText(const QRectF& rect, int flags, const QString& text);
    void drawText(const QPointF& topLeft, const QString& text);
    // The text laid out in a rectangle of width x height that is then turned about its top left.
    void drawTextTurned(const QRectF& rect, int flags, const QString& text, double angle);
    void drawLine(const QLineF& line);
    void drawRect(const QRectF& rect);
    void drawImage(const QRectF& rect, const QImage& image);

    // A row of a list is drawn after markRow(). When its last cell finds that the row and the
    // lines it goes on to cannot end on this page, liftRow() takes what was drawn since the mark
    // off the open page, and putRow(dy) draws it again, dy lower, on the page open then (after
    // its header). The observer hears of the row's texts only where they stay: those drawn
    // after the mark are told when the next row is marked, the page ends or the row is put.
    void markRow();
    void liftRow();
    void putRow(double dy);

    double textWidth(const QString& text) const;
    double lineHeight() const;
    double ascent() const;
    // Whether the text, without its trailing blanks, fits in `room`: the sum of its letters'
    // advances, each measured once per font, and the font engine only for a text near the
    // edge or out of the Latin alphabets.
    bool fits(const QString& text, double room) const;
    // The text cut to `room` with "…" at its end.
    QString elided(const QString& text, double room) const;

    std::shared_ptr<PageDoc> doc() const { return doc_; }
    const PageDoc& document() const { return *doc_; }

private:
    void styleChanged() { lastStyle_[0] = lastStyle_[1] = lastStyle_[2] = -1; }
    const QFontMetricsF& metrics() const;
    PageDoc::PackedPage& current();
    PageDoc::PackedOp& append(PageOp::Kind kind);
    quint32 styleOf(PageOp::Kind kind, double angle);
    std::shared_ptr<PageDoc> doc_;
    bool open_ = false;
    // The style index each kind of operation used last; a setter clears them.
    qint64 lastStyle_[3] = {-1, -1, -1};
    QFont font_;
    // The measures of font_, made when first asked for after a change of font.
    mutable std::optional<QFontMetricsF> metrics_;
    // What was measured of each font used: the advance of each letter of the first 256 (NaN
    // until measured), the widths of whole texts, its line height and ascent (NaN until
    // asked). A list asks for its line height at every row and goes back and forth between
    // its font and a smaller one for the values squeezed into their column; it measures the
    // same dates and codes row after row, and the font engine takes far longer to lay a text
    // out, or to be found for a font, than a measure takes to be found here.
    struct Advances {
        QFont font;
        double of[256];
        QHash<QString, double> texts;
        double lineHeight;
        double ascent;
    };
    Advances& advances() const;
    mutable std::vector<std::unique_ptr<Advances>> fontAdvances_;
    mutable Advances* advances_ = nullptr;
    QPen pen_;
    QBrush brush_;
    TextRole role_ = TextRole::Data;
    // A text drawn after the mark, as the observer is told of it.
    struct Heard {
        QRectF rect;
        int flags;
        QString text;
        QFont font;
        TextRole role;
    };
    // Tells the observer of the texts held back since the mark, and drops the mark.
    void tellHeard();
    bool marked_ = false;
    size_t markOps_ = 0;
    qsizetype markText_ = 0;
    std::vector<Heard> heard_;
    // A row lifted off its page, until it is put on the next one.
    std::vector<PageDoc::PackedOp> liftedOps_;
    QString liftedText_;
    std::vector<Heard> liftedHeard_;
    // The operations and text buffers of the last finished page, for the next one to fill.
    std::vector<PageDoc::PackedOp> spareOps_;
    QString spareText_;
};

// Draws one page scaled into the target rectangle (device units of the painter). False when
// the page could not be read back from its spool file (nothing of it is drawn then).
bool renderPage(QPainter& painter, const PageDoc& doc, int index, const QRectF& target);

// Prints pages from..to (1-based, inclusive), the document's copies of them; a page wider
// than high goes in landscape. False when a page could not be read back.
// Each page is scaled to the paper keeping its proportions and centred. A printer that writes
// a file writes it beside its target, put in place only when whole. `progress`, when given,
// is told of each page before it is drawn; when it answers false the job is aborted, nothing
// is left of a file (a previous one stays as it was), and this returns false.
bool printPages(QPrinter& printer, const PageDoc& doc, int from, int to, const StepProgress& progress = {});

// Writes every page into a PDF file, as printPages does.
bool writePdf(const QString& fileName, const PageDoc& doc, const StepProgress& progress = {});

} // namespace kit
