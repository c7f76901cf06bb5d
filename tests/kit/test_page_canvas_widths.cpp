// The page canvas's measures: whatever it keeps of earlier measures, a text's width and fit, the
// line height and the ascent are those of the font in use at the time.
#include "kit/PageCanvas.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

// The font engine's measures of the font, unhinted as the canvas lays texts out.
QFontMetricsF engine(QFont font)
{
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font);
}

double engineWidth(const QFont& font, const QString& text) { return engine(font).horizontalAdvance(text); }

} // namespace

TEST(PageCanvasWidths, EachMeasureIsThatOfTheFontInUseAcrossChangesOfFont)
{
    QFont shrunk = kit::fontTenths(QStringLiteral("Arial"), 7.5);
    shrunk.setPixelSize(shrunk.pixelSize() - 3);   // a value squeezed into its column
    const QFont fonts[] = {kit::fontTenths(QStringLiteral("Arial"), 7.5), kit::fontTenths(QStringLiteral("Arial"), 10),
                           kit::fontTenths(QStringLiteral("Arial"), 7.5, true), shrunk};
    const QString texts[] = {QStringLiteral("12/03/25"), QStringLiteral("ES0123456789"), QStringLiteral("Peña ÑANDÚ"),
                             QStringLiteral("Ωμέγα"), QStringLiteral("Total 3 corderos.  "), QString()};
    kit::PageCanvas canvas;
    // Twice through the fonts: the second time every text was measured before in every font.
    for (int round = 0; round < 2; ++round) {
        for (const QFont& font : fonts) {
            canvas.setFont(font);
            EXPECT_DOUBLE_EQ(canvas.lineHeight(), engine(font).height()) << font.pixelSize();
            EXPECT_DOUBLE_EQ(canvas.ascent(), engine(font).ascent()) << font.pixelSize();
            for (const QString& text : texts) {
                SCOPED_TRACE(QStringLiteral("round %1, %2 px, \"%3\"").arg(round).arg(font.pixelSize()).arg(text).toStdString());
                const double width = engineWidth(font, text);
                EXPECT_DOUBLE_EQ(canvas.textWidth(text), width);
                const double trimmed = engineWidth(font, text.trimmed());
                EXPECT_TRUE(canvas.fits(text, trimmed));
                if (trimmed > 1) {
                    EXPECT_FALSE(canvas.fits(text, trimmed - 1));
                }
            }
        }
    }
    // More texts than a font keeps: the first ones are measured again, as they were.
    canvas.setFont(fonts[0]);
    for (int i = 0; i < 20000; ++i)
        canvas.textWidth(QString::number(i));
    for (const QString& text : texts)
        EXPECT_DOUBLE_EQ(canvas.textWidth(text), engineWidth(fonts[0], text)) << text.toStdString();
}
