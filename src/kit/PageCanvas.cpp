#include "kit/PageCanvas.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {
constexpr double kTenthsPerPoint = 254.0 / 72.0;
}

QFont fontTenths(const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPixelSize(std::max(1, int(std::lround(points * kTenthsPerPoint))));
    f.setBold(bold);
    return f;
}

double fontPoints(const QFont& font)
{
    return font.pixelSize() > 0 ? std::round(font.pixelSize() / kTenthsPerPoint) : font.pointSizeF();
}

PageCanvas::PageCanvas(QSizeF paperTenths)
    : doc_(std::make_shared<PageDoc>()), font_(fontTenths(QStringLiteral("Arial"), 10)),
      pen_(Qt::black, 1), brush_(Qt::NoBrush)
{
    doc_->paper = paperTenths;
}

void PageCanvas::beginPage()
{
    doc_->pages.emplace_back();
    open_ = true;
}

void PageCanvas::endPage() { open_ = false; }

void PageCanvas::abort()
{
    doc_->pages.clear();
    open_ = false;
}

Page& PageCanvas::current()
{
    // Drawing outside a page starts one, as a printer canvas would.
    if (!open_)
        beginPage();
    return doc_->pages.back();
}

void PageCanvas::drawText(const QRectF& rect, int flags, const QString& text)
{
    PageOp op;
    op.kind = PageOp::Text;
    op.rect = rect;
    op.flags = flags;
    op.text = text;
    op.font = font_;
    op.pen = pen_;
    current().push_back(std::move(op));
}

void PageCanvas::drawTextTurned(const QRectF& rect, int flags, const QString& text, double angle)
{
    drawText(rect, flags, text);
    current().back().angle = angle;
}

void PageCanvas::drawText(const QPointF& topLeft, const QString& text)
{
    QRectF r(topLeft, QSizeF(textWidth(text) + 1, lineHeight()));
    drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void PageCanvas::drawLine(const QLineF& line)
{
    PageOp op;
    op.kind = PageOp::Line;
    op.line = line;
    op.pen = pen_;
    current().push_back(std::move(op));
}

void PageCanvas::drawRect(const QRectF& rect)
{
    PageOp op;
    op.kind = PageOp::Rect;
    op.rect = rect;
    op.pen = pen_;
    op.brush = brush_;
    current().push_back(std::move(op));
}

void PageCanvas::drawImage(const QRectF& rect, const QImage& image)
{
    PageOp op;
    op.kind = PageOp::Image;
    op.rect = rect;
    op.image = image;
    current().push_back(std::move(op));
}

double PageCanvas::textWidth(const QString& text) const
{
    return QFontMetricsF(font_).horizontalAdvance(text);
}

double PageCanvas::lineHeight() const { return QFontMetricsF(font_).height(); }

void renderPage(QPainter& painter, const PageDoc& doc, int index, const QRectF& target)
{
    if (index < 0 || index >= doc.pageCount())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / doc.paper.width(), target.height() / doc.paper.height());
    painter.setClipRect(QRectF(QPointF(0, 0), doc.paper));
    for (const PageOp& op : doc.pages[size_t(index)]) {
        switch (op.kind) {
        case PageOp::Text:
            painter.setFont(op.font);
            painter.setPen(op.pen);
            if (op.angle != 0) {
                painter.save();
                painter.translate(op.rect.topLeft());
                painter.rotate(-op.angle);
                painter.drawText(QRectF(QPointF(0, 0), op.rect.size()), op.flags, op.text);
                painter.restore();
            } else {
                painter.drawText(op.rect, op.flags, op.text);
            }
            break;
        case PageOp::Line:
            painter.setPen(op.pen);
            painter.drawLine(op.line);
            break;
        case PageOp::Rect:
            painter.setPen(op.pen);
            painter.setBrush(op.brush);
            painter.drawRect(op.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageOp::Image:
            painter.drawImage(op.rect, op.image);
            break;
        }
    }
    painter.restore();
}

namespace {
QRectF fitCentred(const QSizeF& page, const QRectF& paper)
{
    QSizeF s = page.scaled(paper.size(), Qt::KeepAspectRatio);
    return QRectF(paper.left() + (paper.width() - s.width()) / 2,
                  paper.top() + (paper.height() - s.height()) / 2, s.width(), s.height());
}
} // namespace

bool printPages(QPrinter& printer, const PageDoc& doc, int from, int to)
{
    if (from < 1 || to > doc.pageCount() || from > to)
        return false;
    const auto orientation = doc.paper.width() > doc.paper.height() ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait;
    printer.setPageOrientation(orientation);
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    // The printer makes the copies where it can; elsewhere the pages are sent again. A PDF
    // file holds the document once.
    int rounds = 1;
    if (doc.copies > 1 && printer.outputFormat() == QPrinter::NativeFormat) {
        printer.setCopyCount(doc.copies);
        if (!printer.supportsMultipleCopies())
            rounds = doc.copies;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int n = 0; n < rounds * (to - from + 1); ++n) {
        const int i = from + n % (to - from + 1);
        if (n > 0)
            printer.newPage();
        QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        paper.moveTopLeft(QPointF(0, 0));
        renderPage(painter, doc, i - 1, fitCentred(doc.paper, paper));
    }
    return painter.end();
}

bool writePdf(const QString& fileName, const PageDoc& doc)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    // The size is given upright: printPages turns the page for a document wider than high, and
    // an already wide size would be turned back to upright.
    const QSizeF mm = doc.paper / 10.0;
    printer.setPageSize(QPageSize(QSizeF(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height())),
                                  QPageSize::Millimeter));
    if (doc.pageCount() == 0)
        return false;
    return printPages(printer, doc, 1, doc.pageCount());
}

} // namespace kit
