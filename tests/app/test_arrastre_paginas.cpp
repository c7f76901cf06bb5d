// The walk's page check finds a page that starts with words carried from a row of the page
// before: the walks' folders never bring a page's end among a row's carried lines, so the check
// is proven here on pages laid out by hand.

#include "walk.h"

#include "kit/PageCanvas.h"

#include <gtest/gtest.h>

namespace {

// A list of two columns: a code, and a text that goes on below its row in the same room.
constexpr double kCodeLeft = 100, kCodeWidth = 300, kTextLeft = 450, kTextWidth = 900, kLine = 40;

struct Line {
    QString code;  // empty: a line that carries the text alone
    QString text;
};

struct Case {
    const char* what;
    std::vector<Line> first, second;  // the lines of each page, under the header (empty: none)
    int faults;
};

std::shared_ptr<kit::PageDoc> laidOut(const std::vector<std::vector<Line>>& pages)
{
    kit::PageCanvas canvas;
    canvas.setFont(kit::fontTenths(QStringLiteral("Arial"), 9));
    for (const auto& lines : pages) {
        canvas.beginPage();
        canvas.setRole(kit::TextRole::Title);
        canvas.drawText(QRectF(kCodeLeft, 100, 1500, kLine), Qt::AlignLeft, QStringLiteral("Listado de prueba"));
        canvas.setRole(kit::TextRole::Data);
        double top = 200;
        for (const Line& l : lines) {
            if (!l.code.isEmpty()) canvas.drawText(QRectF(kCodeLeft, top, kCodeWidth, kLine), Qt::AlignLeft, l.code);
            if (!l.text.isEmpty()) canvas.drawText(QRectF(kTextLeft, top, kTextWidth, kLine), Qt::AlignLeft, l.text);
            top += kLine;
        }
        canvas.endPage();
    }
    return canvas.doc();
}

TEST(CarriedAtTop, APageThatStartsWithARowsCarriedWordsIsFound)
{
    const Case cases[] = {
        {"the page ends after the row's first line", {{"A1", "corta"}, {"A2", "palabra1 palabra2"}}, {{"", "palabra3"}, {"A3", "corta"}}, 1},
        {"the page ends among the carried lines",
         {{"A1", "corta"}, {"A2", "palabra1 palabra2"}, {"", "palabra3"}},
         {{"", "palabra4"}, {"A3", "corta"}},
         1},
        {"the row moved whole to the next page", {{"A1", "corta"}}, {{"A2", "palabra1 palabra2"}, {"", "palabra3"}, {"A3", "corta"}}, 0},
        {"a line alone in another room", {{"A1", "corta"}, {"A2", "palabra1"}}, {{"Total 2", ""}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto doc = laidOut({c.first, c.second});
        const QStringList found = walk::carriedAtTop(*doc, QStringLiteral("prueba: "));
        EXPECT_EQ(found.size(), c.faults) << found.join(u'\n').toStdString();
        if (c.faults > 0 && !found.isEmpty()) {
            EXPECT_TRUE(found.front().contains(QStringLiteral("page 2"))) << found.front().toStdString();
        }
    }
}

} // namespace
