// The preview and the PDF file draw a text as wide as the page engine measured it when it laid
// the page out: a title that fits its room on the screen fits it on paper, and a text the engine
// found too wide is just as wide in both.
#include "kit/PageCanvas.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct MeasuredText {
    double points;
    bool bold;
    QString text;
};

const MeasuredText kMeasuredTexts[] = {
    {7.5, false, QStringLiteral("Ptos")},
    {7.5, true, QStringLiteral("9 madres con corderos machos")},
    {8, false, QStringLiteral("No válidas")},
    {10, false, QStringLiteral("Total: 63.787 Ovejas")},
    {12, true, QStringLiteral("Resumen de inseminaciones por ganadería")},
};

constexpr double kMeasureLeft = 200, kMeasureTop = 200, kMeasureRowStep = 100;   // tenths of a millimetre

// A page with each text set at its measured width, one to a row; the widths measured.
std::shared_ptr<kit::PageDoc> measuredPage(std::vector<double>& widths, int clipFlags)
{
    kit::PageCanvas canvas;
    canvas.beginPage();
    double y = kMeasureTop;
    for (const MeasuredText& t : kMeasuredTexts) {
        canvas.setFont(kit::fontTenths(QStringLiteral("Arial"), t.points, t.bold));
        const double w = canvas.textWidth(t.text);
        widths.push_back(w);
        canvas.drawText(QRectF(kMeasureLeft, y, w, canvas.lineHeight()), Qt::AlignLeft | Qt::AlignTop | clipFlags, t.text);
        y += kMeasureRowStep;
    }
    canvas.endPage();
    return canvas.doc();
}

// Where each word of a PDF page lies, as poppler reads the file: {text, left, right} in points.
struct PdfWord {
    QString text;
    double left, right;
};
std::vector<PdfWord> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return {};
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    std::vector<PdfWord> out;
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    for (auto m = word.globalMatch(xml); m.hasNext();) {
        const auto w = m.next();
        out.push_back({w.captured(3), w.captured(1).toDouble(), w.captured(2).toDouble()});
    }
    return out;
}

// In the PDF each word begins and ends where the engine's measure puts it.
TEST(PdfMeasure, EachWordEndsWhereThePageEngineMeasuredIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext is missing (scripts/setup installs poppler-utils)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<double> widths;
    const auto doc = measuredPage(widths, 0);
    const QString pdf = dir.filePath(QStringLiteral("medida.pdf"));
    ASSERT_TRUE(kit::writePdf(pdf, *doc));
    const std::vector<PdfWord> words = pdfWords(pdf);
    constexpr double kPointsPerTenth = 72.0 / 254.0;
    size_t at = 0;
    for (const MeasuredText& t : kMeasuredTexts) {
        SCOPED_TRACE(t.text.toStdString());
        kit::PageCanvas measure;
        measure.setFont(kit::fontTenths(QStringLiteral("Arial"), t.points, t.bold));
        qsizetype from = 0;
        for (const QString& w : t.text.split(QLatin1Char(' '))) {
            ASSERT_LT(at, words.size());
            EXPECT_EQ(words[at].text, w);
            const double left = kMeasureLeft + measure.textWidth(t.text.left(from));
            const double right = kMeasureLeft + measure.textWidth(t.text.left(from + w.size()));
            EXPECT_NEAR(words[at].left, left * kPointsPerTenth, 0.2) << w.toStdString();
            EXPECT_NEAR(words[at].right, right * kPointsPerTenth, 0.2) << w.toStdString();
            from += w.size() + 1;
            ++at;
        }
    }
    EXPECT_EQ(at, words.size());
}

// On the screen, at the zooms the preview offers, a text shows within the width the page
// engine measured for it: nothing of it is drawn past its box (a pixel of an edge's shading
// aside).
TEST(PdfMeasure, ThePreviewDrawsATextWithinItsMeasuredWidth)
{
    std::vector<double> widths;
    const auto doc = measuredPage(widths, Qt::TextDontClip);
    for (const double zoom : {0.5, 1.0, 1.5, 2.0}) {
        SCOPED_TRACE(zoom);
        // A page at 96 pixels to the inch times the zoom.
        const double scale = 96.0 / 254.0 * zoom;
        const QSizeF size = doc->paper * scale;
        QImage image(size.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            ASSERT_TRUE(kit::renderPage(painter, *doc, 0, QRectF(QPointF(0, 0), size)));
        }
        for (size_t i = 0; i < widths.size(); ++i) {
            SCOPED_TRACE(kMeasuredTexts[i].text.toStdString());
            const int top = int((kMeasureTop + kMeasureRowStep * double(i)) * scale);
            const int bottom = int((kMeasureTop + kMeasureRowStep * double(i + 1)) * scale);
            const int right = int(std::ceil((kMeasureLeft + widths[i]) * scale)) + 1;
            int inside = 0, past = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 160) ++(x > right ? past : inside);
            EXPECT_GT(inside, 10);
            EXPECT_EQ(past, 0);
        }
    }
}

} // namespace
