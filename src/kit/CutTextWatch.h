#pragma once
// The check of texts not shown whole, for tests and walks: installed for its lifetime as the
// pages' and charts' text observer, it notes each text its rectangle cuts, that runs off the
// paper or that is drawn over another text of its page, and each chart text its box cuts.

#include "kit/PageCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace kit {

class CutTextWatch : public TextObserver {
public:
    CutTextWatch();
    ~CutTextWatch() override;
    CutTextWatch(const CutTextWatch&) = delete;
    CutTextWatch& operator=(const CutTextWatch&) = delete;

    // The texts of the document that do not show whole, in the order drawn: every one that is
    // not a data value, and the first kMaxDataCuts data values cut.
    const std::vector<CutText>& cuts(const PageDoc& doc) const;
    // Every data value cut in the document, noted or not.
    int dataCuts(const PageDoc& doc) const;
    static constexpr int kMaxDataCuts = 200;

    struct ChartCut {
        QString chart;   // the chart's title
        QString text;
        QSizeF need, room;   // pixels
    };
    // The chart texts cut since the last call, taken.
    std::vector<ChartCut> takeChartCuts();

    void pageBegun(const PageCanvas& canvas) override;
    void pageText(const PageCanvas& canvas, const QRectF& rect, int flags, const QString& text) override;
    void pageEnded(const PageCanvas& canvas) override;
    void chartText(const QString& chart, const QRectF& box, int flags, const QString& text,
                   const QFontMetricsF& metrics) override;

private:
    // A font's measures. A text no longer than its room times the widest letter of the font
    // needs no measuring; the widths measured are kept, as lists repeat their texts.
    struct Measure {
        explicit Measure(const QFont& font);
        double width(const QString& text);
        QFont font;
        QFontMetricsF metrics;
        double widest = 0;
        QHash<QString, double> widths;
    };
    // A line of a text as it shows: its band, and its reach along the line, exact or (until
    // another text comes near it) the room that holds it.
    struct Shown {
        double top, bottom, left, right;
        bool exact;
        QString text;            // the whole text drawn; the line is [from, end), its letters from `first`
        qsizetype from, first, end;
        QRectF rect;
        int flags;
        TextRole role;
        Measure* measure;
        QString line() const { return text.mid(first, end - first); }
    };
    struct Found {
        std::vector<CutText> cuts;
        int dataCuts = 0;
    };

    Measure& measureOf(const QFont& font);
    // The exact reach of the line: where it starts and ends on the page, before any cut.
    static void reach(Shown& s, double& left, double& right);
    void makeExact(Shown& s);
    void record(const PageCanvas& canvas, CutText cut);

    TextObserver* before_;
    std::vector<std::unique_ptr<Measure>> measures_;
    Measure* last_ = nullptr;
    std::map<const PageDoc*, Found> found_;
    std::vector<Shown> shown_;
    std::vector<ChartCut> chartCuts_;
};

} // namespace kit
