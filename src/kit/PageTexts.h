#pragma once
// The texts of printed pages drawn from glyphs laid out once. QPainter::drawText(rect, flags,
// text) lays a text out at every call and, for a text whose line box overruns its rectangle,
// saves the painter, clips and restores it; on a PDF each of those is written out. The cells of
// a list repeat their texts, so each text is laid out once per style, and its place in a
// rectangle once per flags and size, the way drawText places it. A text that drawText clips is
// clipped the same way unless its ink lies inside the rectangle (then the clip changes
// nothing). Texts of one style are drawn together, in one run of glyphs, until something else
// is drawn.

#include <QGlyphRun>
#include <QPen>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

namespace kit {

class PageTexts {
public:
    PageTexts();
    ~PageTexts();

    // Starts drawing on a painter: what was laid out for another kind of device is forgotten.
    void begin(QPainter& painter);
    // The text as painter.drawText(rect, flags, text) draws it with `font` and `pen`, `style`
    // naming the pair. False, and nothing drawn, for a text it does not lay out (several lines,
    // tabs, mnemonics, wrapping, decorated fonts): the caller draws that one.
    bool draw(QPainter& painter, quint32 style, const QFont& font, const QPen& pen, const QRectF& rect, int flags,
              const QString& text);
    // Draws the texts held back; before anything else is drawn and at the end of a page.
    void flush(QPainter& painter);

private:
    struct Shape;
    struct Place;
    struct ShapeKey {
        quint32 style;
        QString text;
        bool operator==(const ShapeKey&) const = default;
    };
    struct PlaceKey {
        quint32 style;
        int flags;
        double width, height;
        QString text;
        bool operator==(const PlaceKey&) const = default;
    };
    struct Hash {
        size_t operator()(const ShapeKey& k) const;
        size_t operator()(const PlaceKey& k) const;
    };
    const Shape& shape(QPainter& painter, quint32 style, const QFont& font, const QString& text);
    static void strokeAfresh(QPainter& painter);
    const Place& place(QPainter& painter, quint32 style, const QFont& font, const QRectF& rect, int flags,
                       const QString& text);

    std::unordered_map<ShapeKey, std::unique_ptr<Shape>, Hash> shapes_;
    std::unordered_map<PlaceKey, std::unique_ptr<Place>, Hash> places_;
    double dpiX_ = 0, dpiY_ = 0;
    // The fonts the texts were laid out in, each once; a shape's runs name them by index.
    std::vector<QRawFont> fonts_;
    // Each of them 64 times larger (see flush), made when first drawn on a PDF.
    std::vector<QRawFont> enlarged_;
    quint32 fontId(const QRawFont& font);
    const QRawFont& enlarged(quint32 font);
    // The glyphs held back, by style and font, in the order they came.
    struct Pending {
        quint32 style;
        QPen pen;
        quint32 font;   // into fonts_
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Pending> pending_;
};

} // namespace kit
