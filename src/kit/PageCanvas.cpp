#include "kit/PageCanvas.h"

#include "kit/FileBeside.h"
#include "kit/PageTexts.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kit {

namespace {
constexpr double kTenthsPerPoint = 254.0 / 72.0;
// Read at every text drawn: a plain pointer, set by tests before they print.
TextObserver* installedObserver = nullptr;
} // namespace

TextObserver* textObserver() { return installedObserver; }

TextObserver* setTextObserver(TextObserver* next) { return std::exchange(installedObserver, next); }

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

// A finished page, encoded. The cells of a list repeat a handful of values: the left edges and
// widths of their columns, the top and height of their row, the style and alignment of the cell
// before. Each coordinate is looked up in a small table of the values met on the page, one table
// per coordinate, at a slot chosen by the value's bits: a hit is written as the slot's number, a
// miss as the value itself, which then takes the slot. The decoder keeps the same tables, so
// every value comes back bit for bit. The texts take one byte a character when they can.
//
//   page:      varint operations, varint characters, byte 0 (one byte a character) or 1 (UTF-16),
//              the operations, the characters
//   operation: byte (bits 0-1 the kind; 2: flags follow, else the previous operation's; 3: style
//              follows, else the previous one; 4: text start follows, else where the previous
//              text ended for a text and 0 otherwise; 5: text length follows, else 0), the
//              varints so announced, then for each of a, b, c, d a slot byte, with the value's
//              8 bytes after it when the byte is kNewValue.
namespace {

constexpr int kSlotBits = 6;
constexpr unsigned char kNewValue = 1u << kSlotBits;
// The most an operation takes: its byte, four varints of five bytes, four values of nine.
constexpr size_t kMaxOpBytes = 1 + 4 * 5 + 4 * 9;

struct ValueSlots {
    quint64 bits[4][1u << kSlotBits] = {};
    static unsigned slotOf(quint64 v) { return unsigned((v * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)); }
};

inline quint64 bitsOf(double d)
{
    quint64 v;
    std::memcpy(&v, &d, sizeof v);
    return v;
}

inline char* putVarint(char* p, quint32 v)
{
    while (v >= 0x80) {
        *p++ = char(v | 0x80);
        v >>= 7;
    }
    *p++ = char(v);
    return p;
}

// False at the end of the data or on a number longer than 32 bits.
inline bool getVarint(const char*& p, const char* end, quint32& v)
{
    v = 0;
    for (int shift = 0; shift < 35 && p < end; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= quint32(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

} // namespace

size_t PageDoc::encode(const PackedPage& page, std::string& out)
{
    const size_t count = page.ops.size();
    const qsizetype chars = page.text.size();
    const char16_t* text = reinterpret_cast<const char16_t*>(page.text.constData());
    char16_t wide = 0;
    for (qsizetype i = 0; i < chars; ++i)
        wide |= text[i];
    const bool narrow = wide < 0x100;
    const size_t bound = 16 + count * kMaxOpBytes + size_t(chars) * 2;
    if (out.size() < bound)
        out.resize(bound);
    char* p = out.data();
    p = putVarint(p, quint32(count));
    p = putVarint(p, quint32(chars));
    *p++ = narrow ? 0 : 1;
    ValueSlots seen;
    quint32 flags = 0, ref = 0, next = 0;
    for (const PackedOp& op : page.ops) {
        const bool isText = op.kind == PageOp::Text;
        unsigned char head = op.kind & 3;
        if (quint32(op.flags) != flags)
            head |= 4;
        if (op.ref != ref)
            head |= 8;
        if (op.textStart != (isText ? next : 0))
            head |= 16;
        if (isText || op.textLength != 0)
            head |= 32;
        *p++ = char(head);
        if (head & 4)
            p = putVarint(p, flags = quint32(op.flags));
        if (head & 8)
            p = putVarint(p, ref = op.ref);
        if (head & 16)
            p = putVarint(p, op.textStart);
        if (head & 32)
            p = putVarint(p, op.textLength);
        if (isText)
            next = op.textStart + op.textLength;
        const double values[4] = {op.a, op.b, op.c, op.d};
        for (int i = 0; i < 4; ++i) {
            const quint64 v = bitsOf(values[i]);
            const unsigned slot = ValueSlots::slotOf(v);
            if (seen.bits[i][slot] == v) {
                *p++ = char(slot);
            } else {
                *p++ = char(kNewValue);
                std::memcpy(p, &v, sizeof v);
                p += sizeof v;
                seen.bits[i][slot] = v;
            }
        }
    }
    if (narrow) {
        for (qsizetype i = 0; i < chars; ++i)
            *p++ = char(text[i]);
    } else {
        std::memcpy(p, text, size_t(chars) * 2);
        p += chars * 2;
    }
    return size_t(p - out.data());
}

bool PageDoc::decode(const char* p, const char* end, PackedPage& out) const
{
    quint32 count = 0, chars = 0;
    if (!getVarint(p, end, count) || !getVarint(p, end, chars) || p >= end)
        return false;
    const bool narrow = *p++ == 0;
    // Every operation takes at least five bytes: no more of them than the data holds.
    if (count > quint64(end - p) / 5 || chars > quint64(end - p))
        return false;
    out.ops.resize(count);
    ValueSlots seen;
    quint32 flags = 0, ref = 0, next = 0;
    for (PackedOp& op : out.ops) {
        if (p >= end)
            return false;
        const auto head = static_cast<unsigned char>(*p++);
        op.kind = head & 3;
        const bool isText = op.kind == PageOp::Text;
        if ((head & 4) && !getVarint(p, end, flags))
            return false;
        if ((head & 8) && !getVarint(p, end, ref))
            return false;
        op.flags = qint32(flags);
        op.ref = ref;
        op.textStart = isText ? next : 0;
        op.textLength = 0;
        if ((head & 16) && !getVarint(p, end, op.textStart))
            return false;
        if ((head & 32) && !getVarint(p, end, op.textLength))
            return false;
        if (quint64(op.textStart) + op.textLength > chars)
            return false;
        if (isText)
            next = op.textStart + op.textLength;
        if (op.kind == PageOp::Image ? op.ref >= images_.size() : op.ref >= styles_.size())
            return false;
        double* values[4] = {&op.a, &op.b, &op.c, &op.d};
        for (int i = 0; i < 4; ++i) {
            if (p >= end)
                return false;
            const auto slot = static_cast<unsigned char>(*p++);
            quint64 v;
            if (slot == kNewValue) {
                if (end - p < qsizetype(sizeof v))
                    return false;
                std::memcpy(&v, p, sizeof v);
                p += sizeof v;
                seen.bits[i][ValueSlots::slotOf(v)] = v;
            } else if (slot < kNewValue) {
                v = seen.bits[i][slot];
            } else {
                return false;
            }
            std::memcpy(values[i], &v, sizeof v);
        }
    }
    if (end - p != qsizetype(narrow ? chars : quint64(chars) * 2))
        return false;
    out.text.resize(qsizetype(chars));
    char16_t* text = reinterpret_cast<char16_t*>(out.text.data());
    if (narrow) {
        for (quint32 i = 0; i < chars; ++i)
            text[i] = static_cast<unsigned char>(p[i]);
    } else {
        std::memcpy(text, p, size_t(chars) * 2);
    }
    return true;
}

void PageDoc::finish(PackedPage& page)
{
    const size_t bytes = encode(page, buffer_);
    if (spool_) {
        const qint64 at = spoolEnd_;
        // Unbuffered and written at its end: a page costs one system call.
        if ((spool_->pos() == at || spool_->seek(at)) && spool_->write(buffer_.data(), qint64(bytes)) == qint64(bytes)) {
            page.spoolAt = at;
            page.spoolBytes = quint32(bytes);
            spoolEnd_ = at + qint64(bytes);
            return;
        }
        // A page that cannot be written whole stays in memory: nothing of it is lost.
        spool_->resize(at);
        spool_->seek(at);
    }
    page.encoded.assign(buffer_.data(), bytes);
}

const PageDoc::PackedPage& PageDoc::load(int index, PackedPage& scratch, bool* readable) const
{
    const PackedPage& page = pages_[size_t(index)];
    if (!page.finished())
        return page;
    scratch = PackedPage();
    const char* data = page.encoded.data();
    size_t size = page.encoded.size();
    bool ok = true;
    if (page.spoolAt >= 0) {
        size = page.spoolBytes;
        if (buffer_.size() < size)
            buffer_.resize(size);
        data = buffer_.data();
        ok = spool_->seek(page.spoolAt) && spool_->read(buffer_.data(), qint64(size)) == qint64(size);
    }
    if (!ok || !decode(data, data + size, scratch)) {
        qWarning("Página %d del listado ilegible en %s", index + 1,
                 spool_ ? qPrintable(spool_->fileName()) : "memoria");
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
    auto& page = doc_->pages_.emplace_back();
    // The buffers the last page grew: a list's pages are alike.
    page.ops.swap(spareOps_);
    page.text.swap(spareText_);
    open_ = true;
    if (installedObserver)
        installedObserver->pageBegun(*this);
}

void PageCanvas::endPage()
{
    tellHeard();
    if (open_ && !doc_->pages_.empty()) {
        if (installedObserver)
            installedObserver->pageEnded(*this);
        auto& page = doc_->pages_.back();
        doc_->finish(page);
        spareOps_.swap(page.ops);
        spareOps_.clear();
        spareText_.swap(page.text);
        spareText_.resize(0);
        page.ops = {};
        page.text = QString();
    }
    open_ = false;
}

void PageCanvas::abort()
{
    marked_ = false;
    heard_.clear();
    liftedOps_.clear();
    liftedText_.clear();
    liftedHeard_.clear();
    doc_->pages_.clear();
    doc_->spool_.reset();
    doc_->spoolEnd_ = 0;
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
    doc_->spoolEnd_ = 0;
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
    if (kind == PageOp::Text) {
        style.font = font_;
        style.role = role_;
    }
    style.pen = pen_;
    if (kind == PageOp::Rect)
        style.brush = brush_;
    style.angle = angle;
    auto& styles = doc_->styles_;
    auto it = std::find_if(styles.begin(), styles.end(), [&](const PageDoc::Style& s) {
        return s.angle == style.angle && s.role == style.role && s.font == style.font && s.pen == style.pen &&
               s.brush == style.brush;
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
    if (angle == 0 && installedObserver) {
        if (marked_)
            heard_.push_back({rect, flags, text, font_, role_});
        else
            installedObserver->pageText(*this, rect, flags, text);
    }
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

void PageCanvas::markRow()
{
    tellHeard();
    const auto& page = current();
    marked_ = true;
    markOps_ = page.ops.size();
    markText_ = page.text.size();
}

void PageCanvas::tellHeard()
{
    marked_ = false;
    if (heard_.empty())
        return;
    const QFont font = font_;
    const TextRole role = role_;
    for (const Heard& h : heard_) {
        if (h.font != font_)
            setFont(h.font);
        role_ = h.role;
        if (installedObserver)
            installedObserver->pageText(*this, h.rect, h.flags, h.text);
    }
    heard_.clear();
    if (font != font_)
        setFont(font);
    role_ = role;
    styleChanged();
}

void PageCanvas::liftRow()
{
    if (!marked_ || !open_)
        return;
    auto& page = doc_->pages_.back();
    liftedOps_.assign(page.ops.begin() + qsizetype(markOps_), page.ops.end());
    page.ops.resize(markOps_);
    for (PageDoc::PackedOp& op : liftedOps_)
        if (op.kind == quint8(PageOp::Text))
            op.textStart -= quint32(markText_);
    liftedText_ = page.text.mid(markText_);
    page.text.truncate(markText_);
    liftedHeard_ = std::exchange(heard_, {});
    marked_ = false;
}

void PageCanvas::putRow(double dy)
{
    markRow();
    auto& page = current();
    const auto base = quint32(page.text.size());
    page.text += liftedText_;
    for (PageDoc::PackedOp op : liftedOps_) {
        if (op.kind == quint8(PageOp::Text))
            op.textStart += base;
        op.b += dy;
        if (op.kind == quint8(PageOp::Line))
            op.d += dy;   // a line's second end
        page.ops.push_back(op);
    }
    for (Heard& h : liftedHeard_) {
        h.rect.translate(0, dy);
        heard_.push_back(std::move(h));
    }
    liftedOps_.clear();
    liftedText_.clear();
    liftedHeard_.clear();
}

void PageCanvas::drawText(const QPointF& topLeft, const QString& text)
{
    // Left-aligned and never cut: the room to the paper's edge lays it out as its own width
    // would, without measuring it.
    QRectF r(topLeft, QSizeF(std::max(0.0, doc_->paper.width() - topLeft.x()), lineHeight()));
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

QString roleName(TextRole role)
{
    switch (role) {
    case TextRole::Data: return QStringLiteral("data value");
    case TextRole::Title: return QStringLiteral("title");
    case TextRole::Heading: return QStringLiteral("heading");
    case TextRole::Criteria: return QStringLiteral("criteria line");
    case TextRole::ColumnTitle: return QStringLiteral("column title");
    case TextRole::Closing: return QStringLiteral("closing line");
    }
    return {};
}

const QFontMetricsF& PageCanvas::metrics() const
{
    if (!metrics_) metrics_.emplace(font_);
    return *metrics_;
}

double PageCanvas::textWidth(const QString& text) const
{
    // Kept for a few thousand texts a font: enough for the dates of years of a list.
    constexpr qsizetype kTexts = 16384;
    QHash<QString, double>& texts = advances().texts;
    if (const auto known = texts.constFind(text); known != texts.cend())
        return *known;
    if (texts.size() >= kTexts)
        texts.clear();
    const double width = metrics().horizontalAdvance(text);
    texts.insert(text, width);
    return width;
}

PageCanvas::Advances& PageCanvas::advances() const
{
    if (advances_)
        return *advances_;
    for (const auto& a : fontAdvances_)
        if (a->font == font_)
            return *(advances_ = a.get());
    auto a = std::make_unique<Advances>();
    a->font = font_;
    std::fill(std::begin(a->of), std::end(a->of), std::numeric_limits<double>::quiet_NaN());
    a->lineHeight = a->ascent = std::numeric_limits<double>::quiet_NaN();
    fontAdvances_.push_back(std::move(a));
    return *(advances_ = fontAdvances_.back().get());
}

bool PageCanvas::fits(const QString& text, double room) const
{
    // Less than a hundredth of a millimetre over does not show.
    constexpr double kSlack = 0.1;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    Advances& a = advances();
    const QChar* p = text.constData();
    double sum = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t u = p[i].unicode();
        if (u >= 256)
            return textWidth(text.left(end)) <= room + kSlack;
        double& w = a.of[u];
        if (std::isnan(w))
            w = metrics().horizontalAdvance(QChar(u));
        sum += w;
    }
    // Kerning only brings letters closer: the sum is the most the text takes.
    return sum <= room + kSlack || textWidth(text.left(end)) <= room + kSlack;
}

QString PageCanvas::elided(const QString& text, double room) const { return metrics().elidedText(text, Qt::ElideRight, room); }

double PageCanvas::lineHeight() const
{
    Advances& a = advances();
    if (std::isnan(a.lineHeight))
        a.lineHeight = metrics().height();
    return a.lineHeight;
}

double PageCanvas::ascent() const
{
    Advances& a = advances();
    if (std::isnan(a.ascent))
        a.ascent = metrics().ascent();
    return a.ascent;
}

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
    op.role = style.role;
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
    if (!doc.texts_)
        doc.texts_ = std::make_unique<PageTexts>();
    PageTexts& texts = *doc.texts_;
    texts.begin(painter);
    for (const PageDoc::PackedOp& op : page.ops) {
        const QRectF rect(op.a, op.b, op.c, op.d);
        switch (PageOp::Kind(op.kind)) {
        case PageOp::Text: {
            const PageDoc::Style& style = doc.styles_[op.ref];
            // The page's buffer outlives the drawing: no copy of the text.
            const QString text = QString::fromRawData(page.text.constData() + op.textStart, qsizetype(op.textLength));
            if (style.angle == 0 && texts.draw(painter, op.ref, style.font, style.pen, rect, op.flags, text))
                break;
            texts.flush(painter);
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
            texts.flush(painter);
            painter.setPen(doc.styles_[op.ref].pen);
            painter.drawLine(QLineF(op.a, op.b, op.c, op.d));
            break;
        case PageOp::Rect:
            texts.flush(painter);
            painter.setPen(doc.styles_[op.ref].pen);
            painter.setBrush(doc.styles_[op.ref].brush);
            painter.drawRect(rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageOp::Image:
            texts.flush(painter);
            painter.drawImage(rect, doc.images_[op.ref]);
            break;
        }
    }
    texts.flush(painter);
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

// The pages drawn on the printer: false when one could not be read back, or when `progress`
// stopped them (the job is aborted then).
bool paintPages(QPrinter& printer, const PageDoc& doc, int from, int to, const StepProgress& progress)
{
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
    const int total = rounds * (to - from + 1);
    for (int n = 0; n < total; ++n) {
        if (progress && !progress(n + 1, total)) {
            printer.abort();
            painter.end();
            return false;
        }
        const int i = from + n % (to - from + 1);
        if (n > 0)
            printer.newPage();
        QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        paper.moveTopLeft(QPointF(0, 0));
        readable = renderPage(painter, doc, i - 1, fitCentred(doc.paper, paper)) && readable;
    }
    return painter.end() && readable;
}
} // namespace

bool printPages(QPrinter& printer, const PageDoc& doc, int from, int to, const StepProgress& progress)
{
    if (from < 1 || to > doc.pageCount() || from > to)
        return false;
    const QString target = printer.outputFileName();
    if (target.isEmpty())
        return paintPages(printer, doc, from, to, progress);
    FileBeside beside(target);
    if (!beside.ok())
        return false;
    printer.setOutputFileName(beside.path());
    const bool painted = paintPages(printer, doc, from, to, progress);
    printer.setOutputFileName(target);
    if (!painted)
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

bool writePdf(const QString& fileName, const PageDoc& doc, const StepProgress& progress)
{
    if (doc.pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    // The size is given upright: printPages turns the page for a document wider than high, and
    // an already wide size would be turned back to upright.
    const QSizeF mm = doc.paper / 10.0;
    printer.setPageSize(QPageSize(QSizeF(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height())),
                                  QPageSize::Millimeter));
    return printPages(printer, doc, 1, doc.pageCount(), progress);
}

} // namespace kit
