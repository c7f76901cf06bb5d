#include "kit/PageTexts.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kit {

namespace {

// Past this many texts laid out the cache starts again: a document of endless different texts
// does not hold them all.
constexpr size_t kMostKept = 200000;

// The parts of the painter's unit in which it keeps a glyph's place.
constexpr int kFixed = 64;

// Whether drawText lays the text out as one plain line: no line breaks, tabs, mnemonics or
// length variants, no wrapping or justification, no decoration drawn beside the glyphs.
bool plainLine(const QPainter& painter, const QFont& font, int flags, const QString& text)
{
    constexpr int kOwnLayout = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextJustificationForced |
                               Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextExpandTabs | Qt::AlignJustify;
    if ((flags & kOwnLayout) || painter.layoutDirection() == Qt::RightToLeft)
        return false;
    if (font.underline() || font.overline() || font.strikeOut() || font.letterSpacing() != 0 || font.wordSpacing() != 0)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Letters of the scripts written from right to left and past them: the direction the
        // painter leaves to the text could turn the line.
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == u'&' || u == 0x9c || u >= 0x0590)
            return false;
    }
    return true;
}

} // namespace

// A text laid out on one line at the origin: its glyphs, its advance and the box its ink takes.
struct PageTexts::Shape {
    struct Run {
        quint32 font;   // into fonts_
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    QList<QGlyphRun> runs;
    std::vector<Run> parts;   // the runs' fonts, glyphs and positions, taken out once
    double advance = 0;
    QRectF ink;
};

// Where drawText puts a text in a rectangle of a size, from the rectangle's top left: the box it
// measures (xoff, yoff, width, height; the text is clipped when the box overruns the
// rectangle) and where the line starts.
struct PageTexts::Place {
    const Shape* shape = nullptr;   // null for an empty text, which draws nothing
    double xoff = 0, yoff = 0, width = 0, height = 0;
    double lineX = 0;
};

size_t PageTexts::Hash::operator()(const ShapeKey& k) const { return qHash(k.text, k.style); }

size_t PageTexts::Hash::operator()(const PlaceKey& k) const
{
    return qHash(k.text, k.style) ^ (std::hash<double>()(k.width) * 31 + std::hash<double>()(k.height) * 7 + size_t(k.flags));
}

PageTexts::PageTexts() = default;

PageTexts::~PageTexts() = default;

void PageTexts::begin(QPainter& painter)
{
    pending_.clear();
    // Laid out for the painter's device: its resolution may choose other font metrics.
    const QPaintDevice* device = painter.device();
    const double x = device ? device->logicalDpiX() : 0, y = device ? device->logicalDpiY() : 0;
    if (x != dpiX_ || y != dpiY_ || places_.size() > kMostKept) {
        places_.clear();
        shapes_.clear();
        fonts_.clear();
        enlarged_.clear();
        dpiX_ = x;
        dpiY_ = y;
    }
}

const PageTexts::Shape& PageTexts::shape(QPainter& painter, quint32 style, const QFont& font, const QString& text)
{
    auto it = shapes_.find(ShapeKey{style, text});
    if (it != shapes_.end())
        return *it->second;
    painter.setFont(font);
    // Laid out as drawText lays out a line: left to right, trailing blanks counted, no width.
    QTextLayout layout(text, painter.font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    auto shape = std::make_unique<Shape>();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (line.isValid()) {
        shape->advance = line.horizontalAdvance();
        shape->runs = layout.glyphRuns();
        // A blank (a space) draws nothing, yet a PDF would write its place and glyph: only the
        // glyphs with ink are kept for drawing.
        for (const QGlyphRun& run : shape->runs) {
            const QRawFont font = run.rawFont();
            Shape::Run& part = shape->parts.emplace_back(Shape::Run{fontId(font), {}, {}});
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const QRectF ink = font.boundingRect(glyphs[i]);
                if (ink.isEmpty())
                    continue;
                shape->ink |= ink.translated(positions[i]);
                part.glyphs.push_back(glyphs[i]);
                part.positions.push_back(positions[i]);
            }
        }
    }
    // The key keeps a text of its own: the one given may lie in a page's buffer.
    ShapeKey key{style, QString(text.constData(), text.size())};
    return *shapes_.emplace(std::move(key), std::move(shape)).first->second;
}

const PageTexts::Place& PageTexts::place(QPainter& painter, quint32 style, const QFont& font, const QRectF& rect,
                                         int flags, const QString& text)
{
    auto it = places_.find(PlaceKey{style, flags, rect.width(), rect.height(), text});
    if (it != places_.end())
        return *it->second;
    auto place = std::make_unique<Place>();
    if (!text.isEmpty()) {
        const Shape& s = shape(painter, style, font, text);
        place->shape = &s;
        painter.setFont(font);
        // drawText's own measure of the box, in a rectangle at the origin: its offsets depend on
        // the rectangle's size only.
        const QRectF box = painter.boundingRect(QRectF(QPointF(0, 0), rect.size()), flags, text);
        place->xoff = box.x();
        place->yoff = box.y();
        place->width = box.width();
        place->height = box.height();
        if (flags & Qt::AlignRight)
            place->lineX = rect.width() - s.advance;
        else if (flags & Qt::AlignHCenter)
            place->lineX = (rect.width() - s.advance) / 2;
    }
    PlaceKey key{style, flags, rect.width(), rect.height(), QString(text.constData(), text.size())};
    return *places_.emplace(std::move(key), std::move(place)).first->second;
}

bool PageTexts::draw(QPainter& painter, quint32 style, const QFont& font, const QPen& pen, const QRectF& rect,
                     int flags, const QString& text)
{
    if (!plainLine(painter, font, flags, text))
        return false;
    const Place& p = place(painter, style, font, rect, flags, text);
    // A text of blanks has no ink to show: clipped or not, it leaves the page as it was.
    if (!p.shape || p.shape->ink.isEmpty())
        return true;
    const QPointF origin(rect.x() + p.lineX, rect.y() + p.yoff);
    // The box drawText measures, placed as it places it: the text is clipped where it overruns
    // the rectangle, unless no ink of it lies outside.
    const QRectF box(rect.x() + p.xoff, rect.y() + p.yoff, p.width, p.height);
    if (!(flags & Qt::TextDontClip) && !rect.contains(box) && !rect.contains(p.shape->ink.translated(origin))) {
        flush(painter);
        painter.save();
        painter.setPen(pen);
        painter.setClipRect(rect, Qt::IntersectClip);
        for (const QGlyphRun& run : p.shape->runs)
            painter.drawGlyphRun(origin, run);
        painter.restore();
        strokeAfresh(painter);
        return true;
    }
    for (const Shape::Run& run : p.shape->parts) {
        if (run.glyphs.isEmpty())
            continue;
        auto at = std::find_if(pending_.begin(), pending_.end(),
                               [&](const Pending& q) { return q.style == style && q.font == run.font; });
        if (at == pending_.end())
            at = pending_.insert(pending_.end(), Pending{style, pen, run.font, {}, {}});
        at->glyphs += run.glyphs;
        for (const QPointF& pos : run.positions)
            at->positions.push_back(pos + origin);
    }
    return true;
}

void PageTexts::flush(QPainter& painter)
{
    if (pending_.empty())
        return;
    // A PDF takes each glyph's place as it is kept, in 64ths of the painter's unit, and writes
    // it in decimals: "19.4531250". Drawn in units of a 64th (with the font 64 times larger)
    // the same places are whole numbers, "1245", which are shorter to write and to compress,
    // and land on the same points of the paper.
    const QPaintEngine* engine = painter.paintEngine();
    const bool inFixed = engine && engine->type() == QPaintEngine::Pdf;
    const QTransform world = painter.worldTransform();
    if (inFixed)
        painter.setWorldTransform(QTransform::fromScale(1.0 / kFixed, 1.0 / kFixed) * world);
    for (Pending& q : pending_) {
        QGlyphRun run;
        if (inFixed) {
            run.setRawFont(enlarged(q.font));
            // Cut to the 64th as the painter cuts a place (towards zero).
            for (QPointF& pos : q.positions)
                pos = QPointF(std::trunc(pos.x() * kFixed), std::trunc(pos.y() * kFixed));
        } else {
            run.setRawFont(fonts_[q.font]);
        }
        run.setGlyphIndexes(q.glyphs);
        run.setPositions(q.positions);
        painter.setPen(q.pen);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    if (inFixed)
        painter.setWorldTransform(world);
    pending_.clear();
    strokeAfresh(painter);
}

const QRawFont& PageTexts::enlarged(quint32 font)
{
    if (enlarged_.size() < fonts_.size())
        enlarged_.resize(fonts_.size());
    QRawFont& big = enlarged_[font];
    if (!big.isValid()) {
        big = fonts_[font];
        big.setPixelSize(fonts_[font].pixelSize() * kFixed);
    }
    return big;
}

quint32 PageTexts::fontId(const QRawFont& font)
{
    const auto at = std::find(fonts_.begin(), fonts_.end(), font);
    if (at != fonts_.end())
        return quint32(at - fonts_.begin());
    fonts_.push_back(font);
    return quint32(fonts_.size() - 1);
}

void PageTexts::strokeAfresh(QPainter& painter)
{
    // The PDF engine strokes the next line with what drawing glyphs left in its stroker (a
    // hairline); a change of the hints has it take the painter's pen again.
    const bool on = painter.testRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing, !on);
    painter.setRenderHint(QPainter::TextAntialiasing, on);
}

} // namespace kit
