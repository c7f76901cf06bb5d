/*
 * Draws the program's icons and pictures in code. velmorPixmap looks names up in a cache and calls
 * draw, which picks a painter per name. Each painter fills a transparent pixmap with antialiased
 * shapes. Single-letter names and "C1" become coloured 32-pixel buttons, "Rabo" followed by a
 * number picks one of six tail frames, and any other unknown name gets a grey button with its
 * first two letters.
 */
#include "shell/Iconos.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace shell {

namespace {

// The box is inset 2 pixels on each side so the 1.5-pixel pen stays inside the pixmap: a 32 square
// gives a box from 2 to 30. The gradient runs from 40% lighter at the top to the colour at the
// bottom.
void roundedBase(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(QPen(colour.darker(150), 1.5));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 6, 6);
}

// The size is in pixels, so text scales with the pixmap rather than the screen's resolution.
void letter(QPainter& p, const QRectF& r, const QString& text, int size, const QColor& colour = Qt::white)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setBold(true);
    f.setPixelSize(size);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// The transparent fill means only the drawn shapes show over the button or menu behind them.
QPixmap blank(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap letterButton(const QString& text, const QColor& colour)
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    roundedBase(p, QRectF(0, 0, 32, 32), colour);
    // Two-letter texts such as "C1" get 13 pixels so they fit the 32-pixel button; single letters
    // get 20.
    letter(p, QRectF(0, 0, 32, 32), text, text.size() > 1 ? 13 : 20);
    return pm;
}

QPixmap magnifier()
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn first so the lens covers its inner end.
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(QPen(QColor(60, 60, 60), 2.5));
    p.setBrush(QColor(190, 225, 255));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    return pm;
}

QPixmap calculator()
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 50, 50), 1.5));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(5, 2, 22, 28), 3, 3);
    p.setBrush(QColor(200, 230, 200));
    p.drawRect(QRectF(8, 5, 16, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 235));
    // A 3 by 3 keypad, 6 pixels apart across and 5 down: the first key is at (8,14) and the last
    // at (20,24), ending at (24,27).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(8 + col * 6, 14 + row * 5, 4, 3));
    return pm;
}

QPixmap calendar(bool withPlus)
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 6, 24, 22));
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(4, 6, 24, 6));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(8, 16 + i * 4), QPointF(24, 16 + i * 4));
    // The blue sign sits over the lower right of the calendar.
    if (withPlus)
        letter(p, QRectF(14, 14, 18, 18), QStringLiteral("±"), 14, QColor(0, 80, 200));
    return pm;
}

QPixmap document(const QColor& mark, const QString& text)
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 3, 20, 26));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(9, 9 + i * 4), QPointF(23, 9 + i * 4));
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    // The badge is centred at (22,24) with radius 7, and its letter is centred in a 14-pixel
    // square around the same point.
    p.drawEllipse(QPointF(22, 24), 7, 7);
    letter(p, QRectF(15, 17, 14, 14), text, 9);
    return pm;
}

QPixmap arrowDevice(bool intoPc)
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The handheld reader.
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(240, 180, 40));
    p.drawRoundedRect(QRectF(3, 4, 12, 24), 3, 3);
    p.setBrush(QColor(40, 60, 40));
    p.drawRect(QRectF(5, 7, 8, 6));
    // The arrow, towards the computer or towards the reader.
    p.setPen(QPen(QColor(0, 110, 0), 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF a(17, 16), b(29, 16);
    p.drawLine(a, b);
    // Towards the computer, the tip is the right end (29,16) and the barbs go back to (24,11) and
    // (24,21); otherwise the tip is (17,16) with barbs to (22,11) and (22,21).
    const QPointF tip = intoPc ? b : a;
    const double dir = intoPc ? -1 : 1;
    p.drawLine(tip, tip + QPointF(5 * dir, -5));
    p.drawLine(tip, tip + QPointF(5 * dir, 5));
    return pm;
}

QPixmap door()
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 50, 20), 1.5));
    p.setBrush(QColor(160, 100, 50));
    p.drawRect(QRectF(5, 3, 16, 26));
    p.setBrush(QColor(240, 210, 60));
    p.drawEllipse(QPointF(18, 17), 1.5, 1.5);
    // A red arrow leaving the door to the right.
    p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 16), QPointF(29, 16));
    p.drawLine(QPointF(29, 16), QPointF(25, 12));
    p.drawLine(QPointF(29, 16), QPointF(25, 20));
    return pm;
}

QPixmap gear()
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 110, 120));
    // Eight teeth 45 degrees apart, turned about the centre set by translate. Each tooth spans 14
    // to 6 pixels from the centre, so the body of radius 10 covers its inner part.
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-3, -14, 6, 8));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 10, 10);
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(QPointF(0, 0), 4, 4);
    return pm;
}

QPixmap sheepHead()
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    // Five white fleece circles are drawn first, then the dark face over them.
    for (const QPointF c : {QPointF(10, 10), QPointF(22, 10), QPointF(8, 20), QPointF(24, 20), QPointF(16, 8)})
        p.drawEllipse(c, 7, 7);
    p.setBrush(QColor(50, 40, 35));
    p.drawEllipse(QPointF(16, 19), 7, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(13, 16), 1.5, 1.5);
    p.drawEllipse(QPointF(19, 16), 1.5, 1.5);
    return pm;
}

QPixmap menuMark(const QColor& colour, const QString& text)
{
    QPixmap pm = blank(16, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    letter(p, QRectF(0, 0, 16, 16), text, 10);
    return pm;
}

// The flock's sheep, seen from its side, with room at the back for the swinging tail.
QPixmap background()
{
    QPixmap pm = blank(256, 201);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 140, 60, 90));
    p.drawEllipse(QRectF(10, 170, 236, 26));
    p.setPen(QPen(QColor(60, 50, 45), 6, Qt::SolidLine, Qt::RoundCap));
    for (const double x : {90.0, 115.0, 175.0, 200.0})
        p.drawLine(QPointF(x, 130), QPointF(x, 182));
    p.setPen(QPen(QColor(170, 170, 170), 1));
    p.setBrush(QColor(250, 250, 246));
    const QPointF fleece[] = {{95, 95}, {125, 80}, {160, 80}, {190, 92}, {205, 115}, {185, 135},
                              {150, 140}, {115, 138}, {85, 120}, {140, 110}, {170, 112}};
    for (const QPointF& c : fleece)
        p.drawEllipse(c, 30, 26);
    // Head and ear.
    p.setBrush(QColor(55, 45, 40));
    p.setPen(Qt::NoPen);
    QPainterPath head;
    head.addEllipse(QRectF(22, 55, 46, 38));
    head.addEllipse(QRectF(12, 75, 30, 24));
    p.drawPath(head);
    p.drawEllipse(QRectF(58, 52, 24, 12));
    return pm;
}

// Frame 0 hangs down; frames 1 to 5 swing it further up and out.
QPixmap tail(int frame)
{
    QPixmap pm = blank(64, 64);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8, 20);
    // Each frame turns the tail 12 degrees further anticlockwise about (8,20), so frame 5 is 60
    // degrees up from frame 0.
    p.rotate(-12.0 * frame);
    p.setPen(QPen(QColor(170, 170, 170), 1));
    p.setBrush(QColor(250, 250, 246));
    p.drawEllipse(QRectF(0, -6, 34, 14));
    p.drawEllipse(QRectF(22, -4, 18, 12));
    return pm;
}

QPixmap laugh()
{
    QPixmap pm = blank(17, 17);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QRectF(0.5, 0.5, 16, 16));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(5.5, 6), 1.2, 1.6);
    p.drawEllipse(QPointF(11.5, 6), 1.2, 1.6);
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc runs from 200 through 140 degrees to 340, the
    // lower part of the ellipse, giving a smile.
    p.drawArc(QRectF(4, 6, 9, 7), 200 * 16, 140 * 16);
    return pm;
}

QPixmap hat()
{
    QPixmap pm = blank(48, 48);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cone;
    cone.moveTo(6, 40);
    cone.quadTo(20, 10, 40, 6);
    cone.quadTo(36, 24, 42, 40);
    cone.closeSubpath();
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(210, 20, 20));
    p.drawPath(cone);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 36, 42, 9), 4, 4);
    p.drawEllipse(QPointF(40, 7), 5, 5);
    return pm;
}

QPixmap draw(const QString& name)
{
    // "C1" shares C's colour but shows both characters.
    static const QHash<QString, QColor> letters{
        {"C", QColor(40, 110, 200)},  {"N", QColor(60, 160, 60)},   {"T", QColor(200, 120, 30)},
        {"G", QColor(120, 80, 160)},  {"A", QColor(0, 140, 140)},   {"B", QColor(150, 60, 60)},
        {"O", QColor(110, 110, 110)}, {"P", QColor(30, 140, 90)},   {"C1", QColor(40, 110, 200)}};
    if (letters.contains(name))
        return letterButton(name, letters.value(name));
    if (name == u"Buscar32") return magnifier();
    if (name == u"Calculadora32") return calculator();
    if (name == u"CalcDias") return calendar(true);
    if (name == u"ParteIns") return document(QColor(40, 110, 200), QStringLiteral("I"));
    if (name == u"ResumenIns") return document(QColor(60, 160, 60), QStringLiteral("Σ"));
    if (name == u"DeGr") return arrowDevice(true);
    if (name == u"Agr") return arrowDevice(false);
    if (name == u"Salir32") return door();
    if (name == u"Config") return gear();
    if (name == u"Genealo32" || name == u"Velmor") return sheepHead();
    if (name == u"S-16") return menuMark(QColor(200, 60, 40), QStringLiteral("S"));
    if (name == u"C-16") return menuMark(QColor(40, 110, 200), QStringLiteral("C"));
    if (name == u"Velmorfondo98") return background();
    if (name == u"Risag") return laugh();
    if (name == u"Gorro") return hat();
    // The number after "Rabo" is clamped to the frames drawn: "Rabo3" gives 3, "Rabo9" gives 5,
    // and "Rabo" alone gives 0, since toInt returns 0.
    if (name.startsWith(u"Rabo")) return tail(qBound(0, name.mid(4).toInt(), 5));
    // Any other name gets a grey button showing its first two letters: "Xyz" shows "Xy" at 13
    // pixels.
    return letterButton(name.left(2), QColor(120, 120, 120));
}

} // namespace

QPixmap velmorPixmap(const QString& name)
{
    // The first call for a name draws the pixmap, and later calls return the stored one.
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, draw(name));
    return *it;
}

// The icon is built anew on each call from the cached pixmap.
QIcon velmorIcon(const QString& name) { return QIcon(velmorPixmap(name)); }

} // namespace shell
