#include "kit/CutTextWatch.h"

#include <algorithm>
#include <utility>

namespace kit {

namespace {
// Less than this (a hundredth of a millimetre) is no cut and no overlap: it does not show.
constexpr double kSlack = 0.1;
// Widths kept per font before they are forgotten: enough for a list's repeated texts.
constexpr qsizetype kMaxWidthsKept = 100000;

// Letters of the Latin alphabets only: no other font stands in for them, so none is wider
// than the font's widest.
bool latinOnly(const QString& text, qsizetype from, qsizetype end)
{
    const QChar* p = text.constData();
    for (qsizetype i = from; i < end; ++i)
        if (p[i].unicode() >= 0x250)
            return false;
    return true;
}
} // namespace

CutTextWatch::Measure::Measure(const QFont& f) : font(f), metrics(f), widest(metrics.maxWidth()) {}

double CutTextWatch::Measure::width(const QString& text)
{
    const auto it = widths.constFind(text);
    if (it != widths.cend())
        return *it;
    if (widths.size() >= kMaxWidthsKept)
        widths.clear();
    const double w = metrics.horizontalAdvance(text);
    widths.insert(text, w);
    return w;
}

CutTextWatch::CutTextWatch() : before_(setTextObserver(this)) {}

CutTextWatch::~CutTextWatch() { setTextObserver(before_); }

const std::vector<CutText>& CutTextWatch::cuts(const PageDoc& doc) const
{
    static const std::vector<CutText> none;
    const auto it = found_.find(&doc);
    return it == found_.end() ? none : it->second.cuts;
}

int CutTextWatch::dataCuts(const PageDoc& doc) const
{
    const auto it = found_.find(&doc);
    return it == found_.end() ? 0 : it->second.dataCuts;
}

std::vector<CutTextWatch::ChartCut> CutTextWatch::takeChartCuts() { return std::exchange(chartCuts_, {}); }

CutTextWatch::Measure& CutTextWatch::measureOf(const QFont& font)
{
    // A canvas keeps its font until it is set again: most texts ask for the font of the last.
    if (last_ && last_->font == font)
        return *last_;
    const auto it = std::find_if(measures_.begin(), measures_.end(), [&](const auto& m) { return m->font == font; });
    if (it != measures_.end())
        return *(last_ = it->get());
    measures_.push_back(std::make_unique<Measure>(font));
    return *(last_ = measures_.back().get());
}

void CutTextWatch::record(const PageCanvas& canvas, CutText cut)
{
    const PageDoc& doc = canvas.document();
    cut.page = doc.pageCount() - 1;
    Found& found = found_[&doc];
    if (cut.role == TextRole::Data && (cut.over.isEmpty() || cut.overRole == TextRole::Data)) {
        if (++found.dataCuts > kMaxDataCuts)
            return;
    }
    found.cuts.push_back(std::move(cut));
}

void CutTextWatch::pageBegun(const PageCanvas& canvas)
{
    shown_.clear();
    // A document's first page: whatever was noted under its address belonged to another.
    if (canvas.document().pageCount() == 1)
        found_[&canvas.document()] = Found();
}

void CutTextWatch::reach(Shown& s, double& left, double& right)
{
    // Trailing blanks take no room in the alignment; leading ones push the text on.
    const QString& t = s.text;
    const double width = s.measure->width(s.from == 0 && s.end == t.size() ? t : t.mid(s.from, s.end - s.from));
    const double lead = s.first > s.from ? s.measure->width(t.mid(s.from, s.first - s.from)) : 0;
    double x = s.rect.left();
    if (s.flags & Qt::AlignRight)
        x = s.rect.right() - width;
    else if (s.flags & Qt::AlignHCenter)
        x = s.rect.center().x() - width / 2;
    left = x + lead;
    right = x + width;
}

void CutTextWatch::makeExact(Shown& s)
{
    if (s.exact)
        return;
    double left, right;
    reach(s, left, right);
    if (!(s.flags & Qt::TextDontClip)) {
        left = std::max(left, s.rect.left());
        right = std::min(right, s.rect.right());
    }
    s.left = left;
    s.right = right;
    s.exact = true;
}

void CutTextWatch::pageText(const PageCanvas& canvas, const QRectF& rect, int flags, const QString& text)
{
    // A text laid out over several lines of its rectangle is the caller's to fit.
    if (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere))
        return;
    Measure& measure = measureOf(canvas.font());
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    const double h = canvas.lineHeight();
    double top = rect.top();
    if (flags & Qt::AlignBottom)
        top = rect.bottom() - h * double(lines);
    else if (flags & Qt::AlignVCenter)
        top = rect.center().y() - h * double(lines) / 2;
    const bool clipped = !(flags & Qt::TextDontClip);
    const double paper = canvas.paper().width();
    const bool onPaper = rect.left() >= -kSlack && rect.right() <= paper + kSlack;
    qsizetype next = 0;
    for (qsizetype n = 0; n < lines; ++n, top += h) {
        const qsizetype from = next;
        qsizetype stop = lines == 1 ? text.size() : text.indexOf(QLatin1Char('\n'), from);
        if (stop < 0)
            stop = text.size();
        next = stop + 1;
        qsizetype first = from, end = stop;
        while (first < end && text[first].isSpace())
            ++first;
        while (end > first && text[end - 1].isSpace())
            --end;
        if (first == end)
            continue;
        // The band of the letters without the line's leading: lines that touch do not meet.
        Shown s{top + h * 0.2, top + h * 0.8, rect.left(), rect.right(), false, text, from, first, end, rect, flags,
                canvas.role(), &measure};
        // A text that cannot be wider than its rectangle stays inside it: it is measured only
        // when another text comes near it.
        const bool fits = double(end - from) * measure.widest <= rect.width() && latinOnly(text, from, end);
        if (!fits || (!clipped && !onPaper)) {
            double left, right;
            reach(s, left, right);
            if (clipped) {
                if (left < rect.left() - kSlack || right > rect.right() + kSlack)
                    record(canvas, {0, s.line(), s.role, rect, right - left, {}, TextRole::Data});
            } else if (left < -kSlack || right > paper + kSlack) {
                record(canvas, {0, s.line(), s.role, QRectF(QPointF(0, 0), canvas.paper()), right - left, {}, TextRole::Data});
            }
            makeExact(s);
        }
        if (s.right > s.left)
            shown_.push_back(std::move(s));
    }
}

void CutTextWatch::pageEnded(const PageCanvas& canvas)
{
    std::sort(shown_.begin(), shown_.end(),
              [](const Shown& a, const Shown& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    const auto meet = [](const Shown& a, const Shown& b) { return std::min(a.right, b.right) - std::max(a.left, b.left) > kSlack; };
    for (size_t i = 0; i < shown_.size(); ++i) {
        for (size_t j = i + 1; j < shown_.size() && shown_[j].top < shown_[i].bottom; ++j) {
            if (!meet(shown_[i], shown_[j]))
                continue;
            makeExact(shown_[i]);
            makeExact(shown_[j]);
            const Shown& a = shown_[i];
            const Shown& b = shown_[j];
            if (!meet(a, b))
                continue;
            // The one that is not a data value is named first: it is the one at fault.
            const bool swap = a.role == TextRole::Data && b.role != TextRole::Data;
            const Shown& x = swap ? b : a;
            const Shown& y = swap ? a : b;
            record(canvas, {0, x.line(), x.role, QRectF(x.left, x.top, x.right - x.left, x.bottom - x.top),
                            x.right - x.left, y.line(), y.role});
        }
    }
    shown_.clear();
}

void CutTextWatch::chartText(const QString& chart, const QRectF& box, int flags, const QString& text,
                             const QFontMetricsF& metrics)
{
    const QString shown = text.trimmed();
    if ((flags & Qt::TextDontClip) || shown.isEmpty())
        return;
    const double width = metrics.horizontalAdvance(shown);
    if (width > box.width() || metrics.height() > box.height() + 1)
        chartCuts_.push_back({chart, shown, QSizeF(width, metrics.height()), box.size()});
}

} // namespace kit
