/*
 * Converts between a QTextDocument and RTF text. Writer walks the blocks once, writing each
 * paragraph's control words and each fragment's character words while collecting fonts and
 * colours, then puts the font and colour tables in front of that body. Reader scans the RTF
 * character by character with a stack of group states; text is gathered in pending_ and inserted
 * with the current character format whenever a brace or control word arrives, and a paragraph's
 * block format is set when its \par is reached. read clears the document with undo off; plainText
 * gives back its input unchanged when that is not RTF.
 */
#include "common/Rtf.h"

#include "kit/Cp1252.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextOption>

#include <vector>

namespace rtf {

namespace {

// Layout lengths of the control are screen pixels at 96 per inch; RTF counts twips.
constexpr double kTwipsPerPixel = 15.0;
// The indent of a numbered or bulleted paragraph, the width its number takes.
constexpr int kListIndent = 360;
// The Unicode line separator, the in-paragraph line break of QTextDocument: the writer turns it
// into \line and the reader turns \line back into it.
constexpr char16_t kLineBreak = 0x2028;

// 1440 twips per inch over 96 pixels gives 15: a 24-pixel margin is 360 twips, and 360 twips read
// back as 24 pixels.
int twips(double pixels) { return qRound(pixels * kTwipsPerPixel); }
double pixels(int twips) { return twips / kTwipsPerPixel; }

QString familyOf(const QTextCharFormat& f, const QString& fallback)
{
    const QStringList families = f.fontFamilies().toStringList();
    // A format with no family, or with an empty first family, takes the fallback, the document's
    // default family.
    if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
    return fallback;
}

// ---------------------------------------------------------------- writer

struct ListWords {
    QTextListFormat::Style style;
    const char* word;
};
// Shared by writer and reader: each numbered list style and its RTF numbering keyword. Bullet
// styles are handled apart.
constexpr ListWords kListWords[] = {
    {QTextListFormat::ListDecimal, "pndec"},         {QTextListFormat::ListLowerAlpha, "pnlcltr"},
    {QTextListFormat::ListUpperAlpha, "pnucltr"},    {QTextListFormat::ListLowerRoman, "pnlcrm"},
    {QTextListFormat::ListUpperRoman, "pnucrm"},
};

bool isBullet(QTextListFormat::Style s)
{
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle || s == QTextListFormat::ListSquare;
}

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The three RTF special characters are escaped with a backslash so the reader takes them
        // as text.
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\t') {
            out += QLatin1String("\\tab ");
        } else if (u == kLineBreak || u == '\n') {
            out += QLatin1String("\\line ");
        } else if (u == 0xA0) {
            out += QLatin1String("\\~");
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else if (u < 0x20 || c == QChar::ObjectReplacementCharacter) {
            // Control characters and embedded objects have no place in a note.
        } else {
            const std::string ansi = kit::toAnsi(QString(c));
            if (ansi == "?") out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
            else out += QStringLiteral("\\'%1").arg(uint(static_cast<unsigned char>(ansi[0])), 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

class Writer {
public:
    explicit Writer(const QTextDocument& doc) : doc_(doc), defaultFamily_(doc.defaultFont().family())
    {
        // Registering the default family first makes it font 0, the font that \deff0 names.
        fontIndex(defaultFamily_);
    }

    QString run()
    {
        QString body;
        // The body is built first because it fills fonts_ and colours_, which the tables written
        // next must list in full.
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) body += paragraph(b);
        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab%1").arg(deftab());
        out += QLatin1String("{\\fonttbl");
        for (int i = 0; i < fonts_.size(); ++i)
            out += QStringLiteral("{\\f%1\\fnil\\fcharset%2 %3;}")
                       .arg(i)
                       .arg(fonts_[i] == symbolFont() ? 2 : 0)
                       .arg(escaped(fonts_[i]));
        out += QLatin1String("}\n");
        // The colour table is written only when some fragment used a colour. Its leading empty
        // entry is the automatic colour, which is why colourIndex adds one.
        if (!colours_.isEmpty()) {
            out += QLatin1String("{\\colortbl ;");
            for (const QColor& c : colours_)
                out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
            out += QLatin1String("}\n");
        }
        out += QLatin1String("\\viewkind4\\uc1\n");
        out += body;
        out += QLatin1String("}\n");
        return out;
    }

private:
    static QString symbolFont() { return QStringLiteral("Symbol"); }

    int deftab() const { return twips(doc_.defaultTextOption().tabStopDistance()); }

    int fontIndex(const QString& family)
    {
        int i = int(fonts_.indexOf(family));
        if (i < 0) {
            fonts_ << family;
            i = int(fonts_.size()) - 1;
        }
        return i;
    }

    int colourIndex(const QColor& c)
    {
        // Rebuilding the colour from its RGB value drops alpha and colour spec, so equal colours
        // share one table entry.
        const QColor plain = QColor::fromRgb(c.rgb());
        int i = int(colours_.indexOf(plain));
        if (i < 0) {
            colours_ << plain;
            i = int(colours_.size()) - 1;
        }
        return i + 1; // entry 0 is the automatic colour
    }

    QString listWords(const QTextBlock& b, const QTextList& list)
    {
        const QTextListFormat::Style style = list.format().style();
        if (isBullet(style)) {
            const int f = fontIndex(symbolFont());
            // A bullet paragraph is written as the Symbol font's \'b7 character, both as visible
            // \pntext and inside the \pn group.
            return QStringLiteral("{\\pntext\\f%1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf%1\\pnindent0{\\pntxtb\\'b7}}").arg(f);
        }
        // A numbered style missing from kListWords is written as decimal.
        const char* word = "pndec";
        for (const auto& w : kListWords)
            if (w.style == style) word = w.word;
        // The number as text too, for readers that do not number paragraphs themselves.
        return QStringLiteral("{\\pntext\\f0 %1\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\%2{\\pntxta.}}")
            .arg(escaped(list.itemText(b)), QLatin1String(word));
    }

    QString paragraph(const QTextBlock& b)
    {
        const QTextBlockFormat bf = b.blockFormat();
        QString out = QStringLiteral("\\pard");
        if (const QTextList* list = b.textList()) {
            out += listWords(b, *list);
            // The hanging indent leaves room for the number: a list indent of 2 with no margin
            // gives \fi-360\li720. The reader takes li minus 360 as the left margin and always
            // sets list indent 1.
            out += QStringLiteral("\\fi-%1\\li%2").arg(kListIndent).arg(kListIndent * qMax(1, list->format().indent()) +
                                                                        twips(bf.leftMargin()));
        } else {
            if (const int li = twips(bf.leftMargin())) out += QStringLiteral("\\li%1").arg(li);
            if (const int fi = twips(bf.textIndent())) out += QStringLiteral("\\fi%1").arg(fi);
        }
        if (const int ri = twips(bf.rightMargin())) out += QStringLiteral("\\ri%1").arg(ri);
        if (const int sb = twips(bf.topMargin())) out += QStringLiteral("\\sb%1").arg(sb);
        if (const int sa = twips(bf.bottomMargin())) out += QStringLiteral("\\sa%1").arg(sa);
        // Only the horizontal part of the alignment counts; left alignment is the RTF default and
        // adds nothing.
        switch (bf.alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignRight: out += QLatin1String("\\qr"); break;
        case Qt::AlignHCenter: out += QLatin1String("\\qc"); break;
        case Qt::AlignJustify: out += QLatin1String("\\qj"); break;
        default: break;
        }
        const double height = bf.lineHeight();
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // Proportional height is written in 240ths of a line: 150 % gives \sl360\slmult1; 100
            // % adds nothing.
            if (height != 100 && height > 0) out += QStringLiteral("\\sl%1\\slmult1").arg(qRound(240 * height / 100));
            break;
        // A fixed height is written as a negative \sl, and the reader turns a negative \sl back
        // into FixedHeight.
        case QTextBlockFormat::FixedHeight: out += QStringLiteral("\\sl-%1\\slmult0").arg(twips(height)); break;
        case QTextBlockFormat::MinimumHeight: out += QStringLiteral("\\sl%1\\slmult0").arg(twips(height)); break;
        default: break;
        }
        // The space ends the last control word so the paragraph's text cannot be read as part of
        // it.
        out += QLatin1Char(' ');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Each fragment sits in its own group, so its character words end with it and the next
            // fragment starts from the paragraph's state.
            if (f.isValid()) out += QLatin1Char('{') + characterWords(f.charFormat()) + QLatin1Char(' ') + escaped(f.text()) + QLatin1Char('}');
        }
        out += QLatin1String("\\par\n");
        return out;
    }

    QString characterWords(const QTextCharFormat& f)
    {
        // A fragment without its own point size takes the document's; \fs counts half points, so
        // 10.5 pt becomes \fs21.
        const double size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc_.defaultFont().pointSizeF();
        QString out = QStringLiteral("\\f%1\\fs%2").arg(fontIndex(familyOf(f, defaultFamily_))).arg(qRound(size * 2));
        // Any weight above Normal, not only Bold, is written as bold.
        if (f.fontWeight() > QFont::Normal) out += QLatin1String("\\b");
        if (f.fontItalic()) out += QLatin1String("\\i");
        if (f.fontUnderline()) out += QLatin1String("\\ul");
        if (f.fontStrikeOut()) out += QLatin1String("\\strike");
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) out += QLatin1String("\\super");
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) out += QLatin1String("\\sub");
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            out += QStringLiteral("\\cf%1").arg(colourIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            out += QStringLiteral("\\highlight%1").arg(colourIndex(f.background().color()));
        return out;
    }

    const QTextDocument& doc_;
    QString defaultFamily_;
    QStringList fonts_;
    QList<QColor> colours_;
};

// ---------------------------------------------------------------- reader

enum class Dest { Text, Skip, FontTable, ColourTable, Numbering };

// Character properties of a group. font is a number from the font table, -1 for none; fg and bg
// index the colour table, with 0 meaning the automatic colour.
struct CharState {
    int font = -1;
    double size = 0; // points; 0 leaves the document's size
    bool bold = false, italic = false, underline = false, strike = false;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    int fg = 0, bg = 0;
};

// Paragraph properties of a group, lengths in twips as read.
struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    int list = 0; // 0 none, else a QTextListFormat::Style
};

struct State {
    CharState c;
    ParaState p;
    Dest dest = Dest::Text;
    int uc = 1;
};

// Destinations whose contents are not the note's text: document properties, pictures,
// headers and footers, number texts that the paragraph numbering already gives, field codes
// (the field's result is read), list tables of newer writers.
const QSet<QString>& skippedDestinations()
{
    // Words that open one of these destinations put their group in Skip, and everything nested
    // inside is dropped with it.
    static const QSet<QString> names{
        QStringLiteral("stylesheet"), QStringLiteral("info"),      QStringLiteral("pict"),
        QStringLiteral("object"),     QStringLiteral("header"),    QStringLiteral("headerl"),
        QStringLiteral("headerr"),    QStringLiteral("headerf"),   QStringLiteral("footer"),
        QStringLiteral("footerl"),    QStringLiteral("footerr"),   QStringLiteral("footerf"),
        QStringLiteral("footnote"),   QStringLiteral("fldinst"),   QStringLiteral("pntext"),
        QStringLiteral("listtext"),   QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
        QStringLiteral("revtbl"),     QStringLiteral("rsidtbl"),   QStringLiteral("filetbl"),
        QStringLiteral("template"),   QStringLiteral("annotation"), QStringLiteral("atnid"),
        QStringLiteral("atnauthor"),  QStringLiteral("xe"),        QStringLiteral("tc"),
        QStringLiteral("txe"),        QStringLiteral("bkmkstart"), QStringLiteral("bkmkend"),
        QStringLiteral("shp"),        QStringLiteral("nonshppict"), QStringLiteral("pnseclvl"),
        QStringLiteral("author"),     QStringLiteral("operator"),  QStringLiteral("title"),
        QStringLiteral("subject"),    QStringLiteral("keywords"),  QStringLiteral("comment"),
        QStringLiteral("doccomm"),    QStringLiteral("company"),   QStringLiteral("pgdsctbl"),
        QStringLiteral("themedata"),  QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"),
        QStringLiteral("datastore"),  QStringLiteral("xmlnstbl"),  QStringLiteral("generator"),
        QStringLiteral("ud"),
    };
    return names;
}

namespace FILE_LOCAL {
class Reader {
public:
    Reader(const QString& rtf, QTextDocument& doc) : s_(rtf), doc_(doc), cursor_(&doc) {}

    void run()
    {
        // The base state for text outside any group; popped when the document's own group closes.
        stack_.push_back(State{});
        const qsizetype n = s_.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar ch = s_[i];
            if (ch == QLatin1Char('{')) {
                // Text before the brace is flushed first so it keeps the outer group's format; the
                // new group starts as a copy of the outer one.
                flush();
                stack_.push_back(stack_.back());
                star_ = false;
                skip_ = 0;
                ++i;
            } else if (ch == QLatin1Char('}')) {
                flush();
                closeGroup();
                skip_ = 0;
                ++i;
                // Anything after the brace that closes the document's group is ignored.
                if (stack_.empty()) break; // the document's own group closed
            } else if (ch == QLatin1Char('\\')) {
                i = control(i + 1);
            } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
                // Raw line ends in RTF are layout of the file, not text.
                ++i;
            } else {
                character(ch);
                ++i;
            }
        }
        // When the document's group closed, the stack is empty; a fresh base state lets the final
        // flush and paragraph find a top state.
        if (stack_.empty()) stack_.push_back(State{});
        flush();
        // A last paragraph not ended by \par still gets its properties when it holds text (a
        // block's length counts its separator, so 1 means empty).
        if (!needBlock_ && cursor_.block().length() > 1) applyParagraph(stack_.back().p);
        // The default tab width from \deftab applies to the whole document, in pixels.
        if (deftab_ > 0) {
            QTextOption o = doc_.defaultTextOption();
            o.setTabStopDistance(pixels(deftab_));
            doc_.setDefaultTextOption(o);
        }
    }

private:
    State& top() { return stack_.back(); }

    void closeGroup()
    {
        const State closed = stack_.back();
        stack_.pop_back();
        // The numbering group describes the paragraph it stands in.
        if (closed.dest == Dest::Numbering && !stack_.empty()) stack_.back().p.list = closed.p.list;
    }

    qsizetype control(qsizetype i)
    {
        const qsizetype n = s_.size();
        if (i >= n) return i;
        const QChar c = s_[i];
        if (isAsciiLetter(c)) {
            const qsizetype start = i;
            while (i < n && isAsciiLetter(s_[i])) ++i;
            const QString word = s_.mid(start, i - start);
            bool hasParam = false;
            int param = 0;
            const qsizetype numStart = i;
            if (i < n && s_[i] == QLatin1Char('-')) ++i;
            while (i < n && s_[i].isDigit() && s_[i].unicode() < 0x80) ++i;
            if (i > numStart && !(i == numStart + 1 && s_[numStart] == QLatin1Char('-'))) {
                hasParam = true;
                param = s_.mid(numStart, i - numStart).toInt();
            } else {
                i = numStart;
            }
            // One space after a control word is its delimiter and is consumed, not text.
            if (i < n && s_[i] == QLatin1Char(' ')) ++i;
            if (word == QLatin1String("bin") && hasParam) {
                flush();
                // \binN is followed by N raw bytes, skipped whole so they are never read as
                // control words or text.
                return qMin(n, i + qMax(0, param)); // binary data is never text
            }
            // Pending text goes in before the word acts, so a change such as \b0 affects only what
            // follows.
            flush();
            controlWord(word, hasParam, param);
            return i;
        }
        if (c == QLatin1Char('\'')) {
            if (i + 2 < n) {
                bool ok = false;
                // \'e9 is read as byte 0xE9 and decoded through CP1252. With fewer than two
                // characters left or bad hex, only the quote is consumed and the rest is read as
                // text.
                const int byte = s_.mid(i + 1, 2).toInt(&ok, 16);
                if (ok) {
                    character(kit::fromAnsi(std::string(1, char(byte))).at(0));
                    return i + 3;
                }
            }
            return i + 1;
        }
        if (c == QLatin1Char('*')) {
            star_ = true;
            return i + 1;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) character(c);
        else if (c == QLatin1Char('~')) character(QChar(0xA0));
        else if (c == QLatin1Char('_')) character(QLatin1Char('-'));
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) controlWord(QStringLiteral("par"), false, 0);
        return i + 1;
    }

    static bool isAsciiLetter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    }

    void controlWord(const QString& w, bool hasParam, int param)
    {
        State& st = top();
        if (star_) {
            star_ = false;
            // \*\pn in text opens the numbering; any other starred destination is dropped whether
            // the reader knows its word or not.
            st.dest = (w == QLatin1String("pn") && st.dest == Dest::Text) ? Dest::Numbering : Dest::Skip;
            return;
        }
        // A skipped group ignores every word; nested groups inherit Skip because each new group
        // copies its outer state.
        if (st.dest == Dest::Skip) return;
        if (w == QLatin1String("rtf")) return;
        if (w == QLatin1String("pn") && st.dest == Dest::Text) {
            st.dest = Dest::Numbering;
            return;
        }
        if (skippedDestinations().contains(w)) {
            st.dest = Dest::Skip;
            return;
        }
        if (w == QLatin1String("fonttbl")) {
            st.dest = Dest::FontTable;
            return;
        }
        if (w == QLatin1String("colortbl")) {
            st.dest = Dest::ColourTable;
            return;
        }
        // "\b" and "\b1" switch a property on, "\b0" switches it off.
        const bool on = !hasParam || param != 0;
        switch (st.dest) {
        case Dest::FontTable:
            if (w == QLatin1String("f")) {
                // \fN starts a font entry; its name is gathered by character() until the closing
                // ';'.
                fontNumber_ = param;
                fontName_.clear();
            }
            return;
        case Dest::ColourTable:
            // Colour components are clamped to 0 to 255; an entry that sets none stays unset.
            if (w == QLatin1String("red")) colour_.setRed(qBound(0, param, 255));
            else if (w == QLatin1String("green")) colour_.setGreen(qBound(0, param, 255));
            else if (w == QLatin1String("blue")) colour_.setBlue(qBound(0, param, 255));
            else return;
            colourSet_ = true;
            return;
        case Dest::Numbering:
            if (w == QLatin1String("pnlvlblt")) st.p.list = QTextListFormat::ListDisc;
            else if (w == QLatin1String("pnlvlbody") && !st.p.list) st.p.list = QTextListFormat::ListDecimal;
            else if (w == QLatin1String("pntxta") || w == QLatin1String("pntxtb")) st.dest = Dest::Skip;
            else
                for (const auto& lw : kListWords)
                    if (w == QLatin1String(lw.word)) st.p.list = lw.style;
            return;
        case Dest::Skip: return;
        case Dest::Text: break;
        }

        CharState& c = st.c;
        ParaState& p = st.p;
        if (w == QLatin1String("par")) {
            endParagraph();
        } else if (w == QLatin1String("line")) {
            character(QChar(kLineBreak));
        } else if (w == QLatin1String("tab") || w == QLatin1String("cell")) {
            // The cells of a table row keep apart as tabbed text.
            character(QLatin1Char('\t'));
        } else if (w == QLatin1String("row")) {
            endParagraph();
        } else if (w == QLatin1String("u") && hasParam) {
            character(QChar(char16_t(param < 0 ? param + 65536 : param)));
            skip_ = st.uc;
        } else if (w == QLatin1String("uc")) {
            st.uc = qMax(0, param);
        } else if (w == QLatin1String("emdash")) {
            character(QChar(0x2014));
        } else if (w == QLatin1String("endash")) {
            character(QChar(0x2013));
        } else if (w == QLatin1String("bullet")) {
            character(QChar(0x2022));
        } else if (w == QLatin1String("lquote")) {
            character(QChar(0x2018));
        } else if (w == QLatin1String("rquote")) {
            character(QChar(0x2019));
        } else if (w == QLatin1String("ldblquote")) {
            character(QChar(0x201C));
        } else if (w == QLatin1String("rdblquote")) {
            character(QChar(0x201D));
        } else if (w == QLatin1String("deff")) {
            // \deff sets the font that \plain returns to, and the current font.
            deff_ = param;
            c.font = param;
        } else if (w == QLatin1String("deftab")) {
            deftab_ = param;
        } else if (w == QLatin1String("plain")) {
            // \plain resets every character property and takes the default font from \deff.
            c = CharState{};
            c.font = deff_;
        } else if (w == QLatin1String("pard")) {
            p = ParaState{};
        } else if (w == QLatin1String("b")) {
            c.bold = on;
        } else if (w == QLatin1String("i")) {
            c.italic = on;
        } else if (w == QLatin1String("ulnone")) {
            c.underline = false;
        } else if (w.startsWith(QLatin1String("ul")) && w != QLatin1String("ulc")) {
            c.underline = on;
        } else if (w == QLatin1String("strike") || w == QLatin1String("striked")) {
            c.strike = on;
        } else if (w == QLatin1String("super")) {
            c.vertical = QTextCharFormat::AlignSuperScript;
        } else if (w == QLatin1String("sub")) {
            c.vertical = QTextCharFormat::AlignSubScript;
        } else if (w == QLatin1String("nosupersub")) {
            c.vertical = QTextCharFormat::AlignNormal;
        } else if (w == QLatin1String("f")) {
            c.font = param;
        } else if (w == QLatin1String("fs")) {
            // Half points to points: \fs24 is 12 pt; \fs0 leaves the document's size.
            c.size = param > 0 ? param / 2.0 : 0;
        } else if (w == QLatin1String("cf")) {
            c.fg = param;
        } else if (w == QLatin1String("highlight") || w == QLatin1String("cb") || w == QLatin1String("chcbpat")) {
            c.bg = param;
        } else if (w == QLatin1String("ql")) {
            p.align = Qt::AlignLeft;
        } else if (w == QLatin1String("qr")) {
            p.align = Qt::AlignRight;
        } else if (w == QLatin1String("qc")) {
            p.align = Qt::AlignHCenter;
        } else if (w == QLatin1String("qj")) {
            p.align = Qt::AlignJustify;
        } else if (w == QLatin1String("li")) {
            p.li = param;
        } else if (w == QLatin1String("ri")) {
            p.ri = param;
        } else if (w == QLatin1String("fi")) {
            p.fi = param;
        } else if (w == QLatin1String("sb")) {
            p.sb = param;
        } else if (w == QLatin1String("sa")) {
            p.sa = param;
        } else if (w == QLatin1String("sl")) {
            p.sl = param;
        } else if (w == QLatin1String("slmult")) {
            p.slmult = on;
        }
    }

    void character(QChar ch)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (top().dest) {
        case Dest::Text: pending_ += ch; return;
        case Dest::FontTable:
            if (ch == QLatin1Char(';')) {
                // A font entry is stored under its number with the name trimmed:
                // "{\f1\fnil\fcharset0 Arial;}" gives font 1, "Arial".
                fonts_.insert(fontNumber_, fontName_.trimmed());
                fontName_.clear();
            } else {
                fontName_ += ch;
            }
            return;
        case Dest::ColourTable:
            if (ch == QLatin1Char(';')) {
                // An entry with no components, such as the leading ';' of the usual table, is
                // stored as an invalid colour; charFormat ignores it, as it does index 0.
                colours_.push_back(colourSet_ ? colour_ : QColor());
                colour_ = QColor(0, 0, 0);
                colourSet_ = false;
            }
            return;
        default: return;
        }
    }

    QTextCharFormat charFormat() const
    {
        const CharState& c = stack_.back().c;
        QTextCharFormat f;
        // An unknown font number sets no family, leaving the document's default.
        if (fonts_.contains(c.font)) f.setFontFamilies(QStringList{fonts_.value(c.font)});
        if (c.size > 0) f.setFontPointSize(c.size);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        f.setVerticalAlignment(c.vertical);
        // A colour index outside the table, 0 or naming an unset entry, adds no colour.
        if (c.fg > 0 && c.fg < int(colours_.size()) && colours_[c.fg].isValid()) f.setForeground(colours_[c.fg]);
        if (c.bg > 0 && c.bg < int(colours_.size()) && colours_[c.bg].isValid()) f.setBackground(colours_[c.bg]);
        return f;
    }

    void flush()
    {
        if (pending_.isEmpty()) return;
        ensureBlock();
        cursor_.insertText(pending_, charFormat());
        pending_.clear();
    }

    // A paragraph ended by \par gets its successor only when more follows, so the \par that
    // closes the last paragraph adds no empty one.
    void ensureBlock()
    {
        if (!needBlock_) return;
        // The new block starts with empty formats; its own paragraph format is set when its \par
        // or the end of the text is reached.
        cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        needBlock_ = false;
    }

    void endParagraph()
    {
        flush();
        ensureBlock();
        // The properties current at \par describe the paragraph it ends, so they go on the block
        // just finished.
        applyParagraph(top().p);
        needBlock_ = true;
    }

    void applyParagraph(const ParaState& p)
    {
        QTextBlockFormat bf;
        bf.setAlignment(p.align);
        bf.setRightMargin(pixels(p.ri));
        bf.setTopMargin(pixels(p.sb));
        bf.setBottomMargin(pixels(p.sa));
        if (p.list) {
            // The list draws its number in the first 360 twips, so only the indent beyond them
            // becomes the margin: \li720 gives 24 pixels, \li360 none. \fi is not applied in a
            // list.
            bf.setLeftMargin(pixels(qMax(0, p.li - kListIndent)));
        } else {
            bf.setLeftMargin(pixels(p.li));
            bf.setTextIndent(pixels(p.fi));
        }
        // \sl360\slmult1 becomes 150 %; a positive \sl without \slmult is a minimum height, a
        // negative one a fixed height of its absolute value.
        if (p.sl > 0 && p.slmult) bf.setLineHeight(p.sl * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0) bf.setLineHeight(pixels(p.sl), QTextBlockFormat::MinimumHeight);
        else if (p.sl < 0) bf.setLineHeight(pixels(-p.sl), QTextBlockFormat::FixedHeight);
        cursor_.setBlockFormat(bf);
        if (!p.list) {
            // A paragraph outside a list breaks the chain, so a list after it starts numbering
            // again.
            lastList_ = nullptr;
            return;
        }
        const auto style = QTextListFormat::Style(p.list);
        if (lastList_ && lastList_->format().style() == style) {
            // Consecutive paragraphs of one style join the same QTextList, so their numbering
            // continues.
            lastList_->add(cursor_.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(style);
            lf.setIndent(1);
            lastList_ = cursor_.createList(lf);
        }
    }

    // A reference to the caller's text, which must outlive the Reader; read() uses the Reader only
    // within its call.
    const QString& s_;
    QTextDocument& doc_;
    QTextCursor cursor_;
    std::vector<State> stack_;
    QString pending_;
    bool needBlock_ = false;
    bool star_ = false;
    int skip_ = 0;
    int deff_ = -1;
    int deftab_ = 0;
    QHash<int, QString> fonts_;
    int fontNumber_ = 0;
    QString fontName_;
    std::vector<QColor> colours_; // entry 0 is normally the automatic colour
    QColor colour_{0, 0, 0};
    bool colourSet_ = false;
    QTextList* lastList_ = nullptr;
};
} // namespace FILE_LOCAL

// Leading whitespace is allowed before the "{\rtf" opening.
bool isRtf(const QString& text) { return text.trimmed().startsWith(QLatin1String("{\\rtf")); }

} // namespace

QString write(const QTextDocument& doc) { return Writer(doc).run(); }

bool read(const QString& rtf, QTextDocument& doc)
{
    if (!isRtf(rtf)) return false;
    const bool undo = doc.isUndoRedoEnabled();
    // Undo is off while loading so clearing and filling the document add no undo steps; the
    // previous setting is restored after.
    doc.setUndoRedoEnabled(false);
    doc.clear();
    FILE_LOCAL::Reader(rtf, doc).run();
    doc.setUndoRedoEnabled(undo);
    return true;
}

QString plainText(const QString& rtf)
{
    QTextDocument doc;
    // Text that is not RTF comes back as it is, taken as plain text already.
    if (!read(rtf, doc)) return rtf;
    return doc.toPlainText();
}

} // namespace rtf
