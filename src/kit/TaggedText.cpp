/*
 * Splits tagged lines into runs of one style each, measures them and paints them in a label.
 * `parseTagged` walks a line once, and `matchTag` changes a copy of the running style at each tag
 * it recognises. `stripTags` and `taggedWidth` are built on those runs. `TaggedLabel` keeps only
 * the raw lines and parses each line again on every paint, drawing run after run from left to
 * right. The run fonts come from the widget's font with only bold, italic and underline changed.
 */
#include "kit/TaggedText.h"

#include <QFontMetrics>
#include <QPainter>

namespace kit {

namespace {

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'));
}

// Length of the tag that starts at i (0 when none), and its effect on the style.
int matchTag(const QString& s, int i, TextRun& style)
{
    // Compares case-insensitively the piece of tag length at i. `mid` stops at the end of the
    // line, so a tag cut short by the line end never matches.
    auto at = [&](const char* tag) {
        return s.mid(i, int(qstrlen(tag))).compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
    };
    // Each simple tag sets one flag through a pointer to member. A closing tag only clears the
    // flag and nothing counts depth, so in "<B><B>x</B>y" the y is plain.
    struct Simple { const char* tag; bool TextRun::*flag; bool value; };
    static const Simple simple[] = {
        {"<B>", &TextRun::bold, true},       {"</B>", &TextRun::bold, false},
        {"<I>", &TextRun::italic, true},     {"</I>", &TextRun::italic, false},
        {"<U>", &TextRun::underline, true},  {"</U>", &TextRun::underline, false},
    };
    for (const auto& t : simple)
        if (at(t.tag)) {
            style.*(t.flag) = t.value;
            return int(qstrlen(t.tag));
        }
    // A colour tag is exactly 9 characters, as in "<#FF0000>": the caller has already seen '<' at
    // i, '#' is at i+1, six hex digits follow, and '>' is at i+8. The size test keeps every index
    // in range.
    if (i + 9 <= s.size() && s[i + 1] == QLatin1Char('#') && s[i + 8] == QLatin1Char('>')) {
        bool ok = true;
        for (int k = i + 2; k < i + 8; ++k) ok = ok && isHex(s[k]);
        if (ok) {
            style.color = QColor(QLatin1Char('#') + s.mid(i + 2, 6));
            return 9;
        }
    }
    // 0 tells the caller that no tag starts here, and the '<' is then skipped.
    return 0;
}

QFont runFont(const QFont& base, const TextRun& r)
{
    QFont f(base);
    f.setBold(r.bold);
    f.setItalic(r.italic);
    f.setUnderline(r.underline);
    return f;
}

} // namespace

std::vector<TextRun> parseTagged(const QString& line)
{
    std::vector<TextRun> runs;
    TextRun current;
    // Only runs with text are kept, so tags next to each other make no empty runs and a line of
    // tags alone gives no runs.
    auto flush = [&] {
        if (!current.text.isEmpty()) runs.push_back(current);
        current.text.clear();
    };
    for (int i = 0; i < line.size();) {
        if (line[i] == QLatin1Char('<')) {
            // The tag changes a copy, because the text gathered so far must be flushed with the
            // old style. A '<' that starts no tag still flushes, so "a<b" gives two runs, "a" and
            // "b", with the same style.
            TextRun style = current;
            int n = matchTag(line, i, style);
            flush();
            current = style;
            current.text.clear();
            i += n > 0 ? n : 1;
            continue;
        }
        current.text += line[i++];
    }
    flush();
    return runs;
}

QString stripTags(const QString& line)
{
    QString out;
    for (const auto& r : parseTagged(line)) out += r.text;
    return out;
}

int taggedWidth(const QString& line, const QFont& font)
{
    int w = 0;
    for (const auto& r : parseTagged(line)) w += QFontMetrics(runFont(font, r)).horizontalAdvance(r.text);
    return w;
}

QStringList splitTaggedLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = t.split(QLatin1Char('\n'));
    // "a\n" gives one line, "a". The size guard keeps "" as one empty line, and "\n" becomes one
    // empty line too.
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

TaggedLabel::TaggedLabel(QWidget* parent) : QWidget(parent) {}

void TaggedLabel::setLines(const QStringList& lines)
{
    lines_ = lines;
    update();
}

int TaggedLabel::lineHeight() const { return lineHeight_ > 0 ? lineHeight_ : fontMetrics().height(); }

int TaggedLabel::textWidth() const
{
    int w = 0;
    for (const auto& l : lines_) w = std::max(w, taggedWidth(l, font()));
    return w;
}

// At least one line high, so a label with no lines is still one line tall.
void TaggedLabel::adjustSize() { resize(textWidth(), lineHeight() * int(std::max<qsizetype>(1, lines_.size()))); }

void TaggedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int pitch = lineHeight();
    int y = 0;
    for (const auto& line : lines_) {
        // Uses the same per-run measuring as the drawing below. A line wider than the widget gets
        // a negative x and is cut on both sides.
        int x = centered_ ? (width() - taggedWidth(line, font())) / 2 : 0;
        for (const auto& r : parseTagged(line)) {
            QFont f = runFont(font(), r);
            p.setFont(f);
            p.setPen(r.color.isValid() ? r.color : palette().color(QPalette::WindowText));
            QFontMetrics fm(f);
            // drawText takes a baseline, so the run's own ascent puts the top of the line at y.
            p.drawText(x, y + fm.ascent(), r.text);
            x += fm.horizontalAdvance(r.text);
        }
        // The pitch is the same for every line, whatever fonts its runs use.
        y += pitch;
    }
}

} // namespace kit
