#pragma once
// Pages of a printed report kept as lists of drawing operations in tenths of a millimetre.
// Keeping our own display list (rather than painting straight on a printer) lets the same
// pages go to the preview, the printer and a PDF file, and lets tests see where things went.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace kit {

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
};

using Page = std::vector<PageOp>;

struct PageDoc {
    QString title;
    QSizeF paper{2100, 2970};   // tenths of a millimetre
    std::vector<Page> pages;
    int copies = 1;   // copies the printer makes of the document
    int pageCount() const { return int(pages.size()); }
};

// A font measured in tenths of a millimetre: its pixel size is the point size in those units.
QFont fontTenths(const QString& family, double points, bool bold = false);
double fontPoints(const QFont& font);

class PageCanvas {
public:
    explicit PageCanvas(QSizeF paperTenths = {2100, 2970});

    void setTitle(const QString& title) { doc_->title = title; }
    QSizeF paper() const { return doc_->paper; }
    void setPaper(QSizeF paperTenths) { doc_->paper = paperTenths; }

    void beginPage();
    void endPage();
    bool pageOpen() const { return open_; }
    void abort();   // drops every page

    void setFont(const QFont& font) { font_ = font; }
    const QFont& font() const { return font_; }
    void setPen(const QPen& pen) { pen_ = pen; }
    const QPen& pen() const { return pen_; }
    void setBrush(const QBrush& brush) { brush_ = brush; }
    const QBrush& brush() const { return brush_; }

    void drawText(const QRectF& rect, int flags, const QString& text);
    void drawText(const QPointF& topLeft, const QString& text);
    // The text laid out in a rectangle of width x height that is then turned about its top left.
    void drawTextTurned(const QRectF& rect, int flags, const QString& text, double angle);
    void drawLine(const QLineF& line);
    void drawRect(const QRectF& rect);
    void drawImage(const QRectF& rect, const QImage& image);

    double textWidth(const QString& text) const;
    double lineHeight() const;

    std::shared_ptr<PageDoc> doc() const { return doc_; }

private:
    Page& current();
    std::shared_ptr<PageDoc> doc_;
    bool open_ = false;
    QFont font_;
    QPen pen_;
    QBrush brush_;
};

// Draws one page scaled into the target rectangle (device units of the painter).
void renderPage(QPainter& painter, const PageDoc& doc, int index, const QRectF& target);

// Prints pages from..to (1-based, inclusive), the document's copies of them; a page wider
// than high goes in landscape.
// Each page is scaled to the paper keeping its proportions and centred.
bool printPages(QPrinter& printer, const PageDoc& doc, int from, int to);

// Writes every page into a PDF file.
bool writePdf(const QString& fileName, const PageDoc& doc);

} // namespace kit
