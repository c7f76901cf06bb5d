#pragma once
// Text with inline tags for the rich message boxes: <B></B>, <I></I>, <U></U> and a
// colour tag <#RRGGBB>, in any case. Tags take no room; a '<' that starts no tag is
// dropped.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace kit {

struct TextRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color; // invalid: the widget's text colour
};

// The runs of one line. Runs are split at every tag, so a run never holds a tag.
std::vector<TextRun> parseTagged(const QString& line);
// The line without its tags.
QString stripTags(const QString& line);
// Width in pixels of one tagged line in the given font.
int taggedWidth(const QString& line, const QFont& font);
// Splits at carriage-return line-feed pairs (a bare line feed too); a trailing empty piece is dropped.
QStringList splitTaggedLines(const QString& text);

// A label that draws tagged lines one under the other.
class TaggedLabel : public QWidget {
    Q_OBJECT
public:
    explicit TaggedLabel(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return lines_; }
    // Fixed line pitch in pixels; 0 uses the font's line spacing.
    void setLineHeight(int h) { lineHeight_ = h; update(); }
    int lineHeight() const;
    void setCentered(bool on) { centered_ = on; update(); }
    // Width of the widest line.
    int textWidth() const;
    // Resizes the label to its text.
    void adjustSize();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList lines_;
    int lineHeight_ = 0;
    bool centered_ = false;
};

} // namespace kit
