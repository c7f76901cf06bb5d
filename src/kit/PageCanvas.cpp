#include "kit/PageCanvas.h"

#include "kit/FileBeside.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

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

PageDoc::PageDoc() = default;

PageDoc::~PageDoc() = default;

void PageDoc::spool(PackedPage& page)
{
    static_assert(std::is_trivially_copyable_v<PackedOp>);
    if (!spool_ || page.spoolAt >= 0)
        return;
    const qint64 at = spool_->size();
    const auto opBytes = qint64(page.ops.size() * sizeof(PackedOp));
    const auto textBytes = qint64(page.text.size() * sizeof(QChar));
    // A page that cannot be written whole stays in memory: nothing of it is lost.
    if (!spool_->seek(at)
        || spool_->write(reinterpret_cast<const char*>(page.ops.data()), opBytes) != opBytes
        || spool_->write(reinterpret_cast<const char*>(page.text.constData()), textBytes) != textBytes) {
        spool_->resize(at);
        return;
    }
    page.spoolAt = at;
    page.opCount = quint32(page.ops.size());
    page.textLength = quint32(page.text.size());
    std::vector<PackedOp>().swap(page.ops);
    page.text = QString();
}

const PageDoc::PackedPage& PageDoc::load(int index, PackedPage& scratch, bool* readable) const
{
    const PackedPage& page = pages_[size_t(index)];
    if (page.spoolAt < 0)
        return page;
    scratch = PackedPage();
    scratch.ops.resize(page.opCount);
    scratch.text.resize(qsizetype(page.textLength));
    const auto opBytes = qint64(page.opCount * sizeof(PackedOp));
    const auto textBytes = qint64(page.textLength * sizeof(QChar));
    if (!spool_->seek(page.spoolAt)
        || spool_->read(reinterpret_cast<char*>(scratch.ops.data()), opBytes) != opBytes
        || spool_->read(reinterpret_cast<char*>(scratch.text.data()), textBytes) != textBytes) {
        qWarning("Página %d del listado ilegible en %s", index + 1, qPrintable(spool_->fileName()));
        scratch = PackedPage();
        if (readable)
            *readable = false;
    }
    return scratch;
}

PageCanvas::PageCanvas(QSizeF paperTenths)
    : doc_(std::make_shared<PageDoc>()), font_(fontTenths(QStringLiteral("Arial"), 10)),
      pen_(Qt::black, 1), brush_(Qt::NoBrush)
{
    doc_->paper = paperTenths;
}

void PageCanvas::beginPage()
{
    if (open_)
        endPage();
    doc_->pages_.emplace_back();
    open_ = true;
}

void PageCanvas::endPage()
{
    if (open_ && !doc_->pages_.empty()) {
        auto& page = doc_->pages_.back();
        doc_->spool(page);
        // A closed page kept in memory takes no more operations: give back what growing it
        // reserved (a spooled page gave it all back).
        if (page.spoolAt < 0) {
            page.ops.shrink_to_fit();
            page.text.squeeze();
        }
    }
    open_ = false;
}

void PageCanvas::abort()
{
    doc_->pages_.clear();
    doc_->spool_.reset();
    open_ = false;
}

void PageCanvas::release()
{
    endPage();
    auto next = std::make_shared<PageDoc>();
    next->title = doc_->title;
    next->paper = doc_->paper;
    doc_ = std::move(next);
}

bool PageCanvas::setSpoolFile(const QString& fileName)
{
    if (!doc_->pages_.empty())
        return false;
    auto file = std::make_unique<QFile>(fileName);
    // Unbuffered, so that a write that fails (a full disk) says so at once and its page stays.
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    // Only the open file keeps it: it goes when the document does, even if the program
    // stops, and no other run can take it for a leftover.
    if (!QFile::remove(fileName))
        return false;
    doc_->spool_ = std::move(file);
    return true;
}

PageDoc::PackedPage& PageCanvas::current()
{
    // Drawing outside a page starts one, as a printer canvas would.
    if (!open_)
        beginPage();
    return doc_->pages_.back();
}

PageDoc::PackedOp& PageCanvas::append(PageOp::Kind kind)
{
    auto& ops = current().ops;
    ops.emplace_back();
    ops.back().kind = quint8(kind);
    return ops.back();
}

// Each kind keeps only what it draws with, as the unpacked operation had it: a text its font
// and pen, a line its pen, a rectangle its pen and brush.
quint32 PageCanvas::styleOf(PageOp::Kind kind, double angle)
{
    const bool cacheable = angle == 0 && kind != PageOp::Image;
    if (cacheable && lastStyle_[kind] >= 0)
        return quint32(lastStyle_[kind]);
    PageDoc::Style style;
    if (kind == PageOp::Text)
        style.font = font_;
    style.pen = pen_;
    if (kind == PageOp::Rect)
        style.brush = brush_;
    style.angle = angle;
    auto& styles = doc_->styles_;
    auto it = std::find_if(styles.begin(), styles.end(), [&](const PageDoc::Style& s) {
        return s.angle == style.angle && s.font == style.font && s.pen == style.pen && s.brush == style.brush;
    });
    if (it == styles.end())
        it = styles.insert(styles.end(), std::move(style));
    const auto index = quint32(it - styles.begin());
    if (cacheable)
        lastStyle_[kind] = index;
    return index;
}

void PageCanvas::drawText(const QRectF& rect, int flags, const QString& text)
{
    drawTextTurned(rect, flags, text, 0);
}

void PageCanvas::drawTextTurned(const QRectF& rect, int flags, const QString& text, double angle)
{
    const quint32 style = styleOf(PageOp::Text, angle);
    auto& page = current();
    auto& op = append(PageOp::Text);
    op.a = rect.x();
    op.b = rect.y();
    op.c = rect.width();
    op.d = rect.height();
    op.flags = flags;
    op.ref = style;
    op.textStart = quint32(page.text.size());
    op.textLength = quint32(text.size());
    page.text += text;
}

void PageCanvas::drawText(const QPointF& topLeft, const QString& text)
{
    QRectF r(topLeft, QSizeF(textWidth(text) + 1, lineHeight()));
    drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void PageCanvas::drawLine(const QLineF& line)
{
    const quint32 style = styleOf(PageOp::Line, 0);
    auto& op = append(PageOp::Line);
    op.a = line.x1();
    op.b = line.y1();
    op.c = line.x2();
    op.d = line.y2();
    op.ref = style;
}

void PageCanvas::drawRect(const QRectF& rect)
{
    const quint32 style = styleOf(PageOp::Rect, 0);
    auto& op = append(PageOp::Rect);
    op.a = rect.x();
    op.b = rect.y();
    op.c = rect.width();
    op.d = rect.height();
    op.ref = style;
}

void PageCanvas::drawImage(const QRectF& rect, const QImage& image)
{
    auto& op = append(PageOp::Image);
    op.a = rect.x();
    op.b = rect.y();
    op.c = rect.width();
    op.d = rect.height();
    op.ref = quint32(doc_->images_.size());
    doc_->images_.push_back(image);
}

const QFontMetricsF& PageCanvas::metrics() const
{
    if (!metrics_) metrics_.emplace(font_);
    return *metrics_;
}

double PageCanvas::textWidth(const QString& text) const { return metrics().horizontalAdvance(text); }

double PageCanvas::lineHeight() const { return metrics().height(); }

PageOp PageDoc::unpack(const PackedPage& page, const PackedOp& packed) const
{
    PageOp op;
    op.kind = PageOp::Kind(packed.kind);
    if (op.kind == PageOp::Line)
        op.line = QLineF(packed.a, packed.b, packed.c, packed.d);
    else
        op.rect = QRectF(packed.a, packed.b, packed.c, packed.d);
    if (op.kind == PageOp::Image) {
        op.image = images_[packed.ref];
        return op;
    }
    const Style& style = styles_[packed.ref];
    op.text = page.text.mid(qsizetype(packed.textStart), qsizetype(packed.textLength));
    op.font = style.font;
    op.flags = packed.flags;
    op.angle = style.angle;
    op.pen = style.pen;
    op.brush = style.brush;
    return op;
}

Page PageDoc::page(int index) const
{
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("PageDoc::page");
    PackedPage scratch;
    const PackedPage& packed = load(index, scratch);
    Page out;
    out.reserve(packed.ops.size());
    for (const PackedOp& op : packed.ops)
        out.push_back(unpack(packed, op));
    return out;
}

bool renderPage(QPainter& painter, const PageDoc& doc, int index, const QRectF& target)
{
    if (index < 0 || index >= doc.pageCount())
        return false;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / doc.paper.width(), target.height() / doc.paper.height());
    painter.setClipRect(QRectF(QPointF(0, 0), doc.paper));
    PageDoc::PackedPage scratch;
    bool readable = true;
    const PageDoc::PackedPage& page = doc.load(index, scratch, &readable);
    for (const PageDoc::PackedOp& op : page.ops) {
        const QRectF rect(op.a, op.b, op.c, op.d);
        switch (PageOp::Kind(op.kind)) {
        case PageOp::Text: {
            const PageDoc::Style& style = doc.styles_[op.ref];
            // The page's buffer outlives the drawing: no copy of the text.
            const QString text = QString::fromRawData(page.text.constData() + op.textStart, qsizetype(op.textLength));
            painter.setFont(style.font);
            painter.setPen(style.pen);
            if (style.angle != 0) {
                painter.save();
                painter.translate(rect.topLeft());
                painter.rotate(-style.angle);
                painter.drawText(QRectF(QPointF(0, 0), rect.size()), op.flags, text);
                painter.restore();
            } else {
                painter.drawText(rect, op.flags, text);
            }
            break;
        }
        case PageOp::Line:
            painter.setPen(doc.styles_[op.ref].pen);
            painter.drawLine(QLineF(op.a, op.b, op.c, op.d));
            break;
        case PageOp::Rect:
            painter.setPen(doc.styles_[op.ref].pen);
            painter.setBrush(doc.styles_[op.ref].brush);
            painter.drawRect(rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageOp::Image:
            painter.drawImage(rect, doc.images_[op.ref]);
            break;
        }
    }
    painter.restore();
    return readable;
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
    bool readable = true;
    for (int n = 0; n < rounds * (to - from + 1); ++n) {
        const int i = from + n % (to - from + 1);
        if (n > 0)
            printer.newPage();
        QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        paper.moveTopLeft(QPointF(0, 0));
        readable = renderPage(painter, doc, i - 1, fitCentred(doc.paper, paper)) && readable;
    }
    return painter.end() && readable;
}

bool writePdf(const QString& fileName, const PageDoc& doc)
{
    if (doc.pageCount() == 0)
        return false;
    FileBeside beside(fileName);
    if (!beside.ok())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(beside.path());
    // The size is given upright: printPages turns the page for a document wider than high, and
    // an already wide size would be turned back to upright.
    const QSizeF mm = doc.paper / 10.0;
    printer.setPageSize(QPageSize(QSizeF(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height())),
                                  QPageSize::Millimeter));
    if (!printPages(printer, doc, 1, doc.pageCount()))
        return false;
    // The printer does not tell a write cut short by a full disk: a whole PDF ends with its
    // end-of-file mark.
    QFile written(beside.path());
    if (!written.open(QIODevice::ReadOnly) || !written.seek(std::max<qint64>(0, written.size() - 32))
        || !written.readAll().trimmed().endsWith("%%EOF"))
        return false;
    written.close();
    return beside.commit();
}

} // namespace kit
