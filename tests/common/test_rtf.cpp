// The RTF codec of the server notes: our documents come back as written, RTF of other word
// processors is read for its text and emphasis, and a real word processor reads ours.

#include "common/Rtf.h"
#include "../support/soffice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

#include <functional>

namespace {

// What a reader of the note sees: per paragraph its layout, per run of equal format its text
// and attributes.
QStringList describe(const QTextDocument& doc)
{
    // Builds a flat, comparable description. The first entry is the document's tab stop. Each
    // paragraph then adds one "P" line, and each run of equal character format within it adds one
    // indented line. Two documents that read the same to a user give equal lists.
    QStringList out;
    // A run that names no font family is reported under the document's default family, so a run
    // that spells out the default compares equal to one that inherits it.
    const QString defaultFamily = doc.defaultFont().family();
    // Rounded to whole units, so a tab distance that comes back slightly off after a round trip
    // still matches.
    out << QStringLiteral("tab %1").arg(qRound(doc.defaultTextOption().tabStopDistance()));
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const QTextList* list = b.textList();
        // The alignment is masked to its horizontal bits so vertical flags don't count. The
        // first-line indent of a list paragraph is reported as 0, so only indents outside lists
        // are compared. The list style is given as its enum value, or 0 when the paragraph is in
        // no list.
        out << QStringLiteral("P align=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6 lh=%7/%8 list=%9")
                   .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(f.leftMargin())
                   .arg(f.rightMargin())
                   .arg(list ? 0 : f.textIndent())
                   .arg(f.topMargin())
                   .arg(f.bottomMargin())
                   .arg(f.lineHeight())
                   .arg(f.lineHeightType())
                   .arg(list ? int(list->format().style()) : 0);
        // Each fragment is a maximal run of text sharing one character format, so a split or
        // merged run shows up as a different number of lines.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            const QStringList families = c.fontFamilies().toStringList();
            // The size falls back to the document's default when the run sets none. Bold counts as
            // any weight above Normal. Colours are empty unless the run sets them, so an explicit
            // black differs from no colour at all.
            out << QStringLiteral("  [%1] %2 %3 b%4 i%5 u%6 s%7 v%8 fg=%9 bg=%10")
                       .arg(it.fragment().text(), families.isEmpty() ? defaultFamily : families.first())
                       .arg(c.hasProperty(QTextFormat::FontPointSize) ? c.fontPointSize() : doc.defaultFont().pointSizeF())
                       .arg(c.fontWeight() > QFont::Normal)
                       .arg(c.fontItalic())
                       .arg(c.fontUnderline())
                       .arg(c.fontStrikeOut())
                       .arg(int(c.verticalAlignment()))
                       .arg(c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name() : QString())
                       .arg(c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color().name() : QString());
        }
    }
    return out;
}

// Builds a character format by letting the lambda set properties on a fresh one, so each styled
// insertText call in the cases stays on one line.
QTextCharFormat fmt(const std::function<void(QTextCharFormat&)>& set)
{
    QTextCharFormat f;
    set(f);
    return f;
}

// A named case whose build callback fills an empty document through a cursor; the same callback is
// never run twice on one document.
struct RoundTrip {
    const char* name;
    std::function<void(QTextCursor&)> build;
};

// The source and the read-back documents get the same default font, so runs that inherit it
// describe alike. The caller owns the returned document.
QTextDocument* newDocument()
{
    auto* doc = new QTextDocument;
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    return doc;
}

TEST(Rtf, DocumentsComeBackAsWritten)
{
    const RoundTrip cases[] = {
        {"attributes",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("normal "));
             c.insertText(QStringLiteral("negrita"), fmt([](auto& f) { f.setFontWeight(QFont::Bold); }));
             c.insertText(QStringLiteral("cursiva"), fmt([](auto& f) { f.setFontItalic(true); }));
             c.insertText(QStringLiteral("subrayado"), fmt([](auto& f) { f.setFontUnderline(true); }));
             c.insertText(QStringLiteral("tachado"), fmt([](auto& f) { f.setFontStrikeOut(true); }));
             // Superscript and subscript are checked on one-letter runs that sit between other
             // emphasis.
             c.insertText(QStringLiteral("2"), fmt([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }));
             c.insertText(QStringLiteral("i"), fmt([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }));
             c.insertText(QStringLiteral("courier"), fmt([](auto& f) {
                              f.setFontFamilies({QStringLiteral("Courier New")});
                              f.setFontPointSize(18);
                          }));
             // A size that is not a whole number checks that fractional point sizes come back
             // unchanged.
             c.insertText(QStringLiteral("medio"), fmt([](auto& f) { f.setFontPointSize(10.5); }));
         }},
        {"two colours",
         [](QTextCursor& c) {
             // The same red comes back after a different colour, so the third run must recover the
             // first run's colour and not the second's. The middle run has both foreground and
             // background set.
             c.insertText(QStringLiteral("rojo"), fmt([](auto& f) { f.setForeground(QColor(255, 0, 0)); }));
             c.insertText(QStringLiteral("resaltado"), fmt([](auto& f) {
                              f.setForeground(QColor(0, 0, 255));
                              f.setBackground(QColor(255, 255, 0));
                          }));
             c.insertText(QStringLiteral("rojo otra vez"), fmt([](auto& f) { f.setForeground(QColor(255, 0, 0)); }));
         }},
        {"text outside ASCII and the escapes",
         [](QTextCursor& c) {
             // Mixes letters outside ASCII with the characters RTF reserves: braces and backslash,
             // plus a tab that must stay a tab stop.
             c.insertText(QStringLiteral("Año ñandú 5 € ¿qué? Ω {llaves} \\barra\ttab"));
             // U+2028 is the line separator QTextDocument uses for a break inside one paragraph;
             // U+00A0 is a non-breaking space.
             c.insertText(QString(QChar(0x2028)) + QStringLiteral("salto\u00a0duro"));
         }},
        {"numbered and bulleted lists",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("antes"));
             // A plain insertBlock copies the current block format, so the new block stays in the
             // same list; "dos" is the second item of the decimal list.
             c.insertBlock();
             c.createList(QTextListFormat::ListDecimal);
             c.insertText(QStringLiteral("uno"));
             c.insertBlock();
             c.insertText(QStringLiteral("dos"));
             // A fresh block format carries no list, so "en medio" leaves the numbering.
             c.insertBlock(QTextBlockFormat());
             c.insertText(QStringLiteral("en medio"));
             c.insertBlock();
             c.createList(QTextListFormat::ListDisc);
             c.insertText(QStringLiteral("viñeta"));
             // The roman list starts directly after the bulleted item, with no plain paragraph
             // between, so two different lists abut.
             c.insertBlock(QTextBlockFormat());
             c.createList(QTextListFormat::ListUpperRoman);
             c.insertText(QStringLiteral("romano"));
         }},
        {"a paragraph with indents and spacing",
         [](QTextCursor& c) {
             QTextBlockFormat b;
             b.setAlignment(Qt::AlignJustify);
             b.setLeftMargin(40);
             b.setRightMargin(20);
             // A negative first-line indent gives a hanging first line inside the 40-unit left
             // margin.
             b.setTextIndent(-20);
             b.setTopMargin(12);
             b.setBottomMargin(6);
             // Together with the minimum height at 195 and the fixed height at 200, all three
             // line-height kinds are covered.
             b.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
             c.setBlockFormat(b);
             c.insertText(QStringLiteral("sangrado"));
             QTextBlockFormat centred;
             centred.setAlignment(Qt::AlignHCenter);
             centred.setLineHeight(20, QTextBlockFormat::MinimumHeight);
             c.insertBlock(centred);
             c.insertText(QStringLiteral("centrado"));
             QTextBlockFormat right;
             right.setAlignment(Qt::AlignRight);
             right.setLineHeight(30, QTextBlockFormat::FixedHeight);
             c.insertBlock(right);
             c.insertText(QStringLiteral("derecha"));
             // The empty last paragraph checks that a trailing empty block is neither lost nor
             // doubled.
             c.insertBlock(QTextBlockFormat());
             // The tab distance lives in the document's default text option, which describe
             // reports in its first entry.
             QTextOption o = c.document()->defaultTextOption();
             o.setTabStopDistance(60);
             c.document()->setDefaultTextOption(o);
         }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::unique_ptr<QTextDocument> doc(newDocument());
        QTextCursor c(doc.get());
        tc.build(c);
        const QString rtf = rtf::write(*doc);
        // Every character of the written RTF must be below 0x80, so anything outside ASCII has to
        // be escaped.
        for (QChar ch : rtf) ASSERT_LT(ch.unicode(), 0x80) << "the stored text must survive the DOS code page";
        std::unique_ptr<QTextDocument> back(newDocument());
        ASSERT_TRUE(rtf::read(rtf, *back));
        // The RTF is printed on failure so the differing output can be read.
        EXPECT_EQ(describe(*back), describe(*doc)) << rtf.toStdString();
        // Writing the read-back document must give the very same RTF, so reading our own output
        // loses nothing the writer uses.
        EXPECT_EQ(rtf::write(*back), rtf);
    }
}

TEST(Rtf, ForeignDocumentsAreReadForTheirText)
{
    // Each case gives RTF from other writers as Latin-1 text and the plain text expected from it.
    const struct {
        const char* name;
        const char* rtf;
        QString text;
    } cases[] = {
        {"an unknown destination group is skipped whole",
         R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\*\midestino texto {\anidado oculto}}Visible\par})", "Visible"},
        {"known destinations without their own text",
         R"({\rtf1{\info{\title Titulo}{\author Alguien}}{\stylesheet{\s0 Normal;}}{\header cabecera}A{\field{\*\fldinst HYPERLINK "x"}{\fldrslt B}}C\par})",
         "ABC"},
        {"an unknown control word keeps the text after it", R"({\rtf1 \desconocido12 texto\par})", "texto"},
        {"escapes and unicode with its fallback", R"({\rtf1\ansi\uc1 a\'f1o \u8364\'80 \u-3913? \~x\emdash\par})",
         QStringLiteral("año € \uf0b7  x\u2014")}, // the plain text has a plain space for \~
        {"paragraphs, line breaks and the closing \\par",
         "{\\rtf1 uno\\line dos\\par\n\\par tres\\par\n}", QStringLiteral("uno\ndos\n\ntres")},
        {"number texts of the paragraph numbering are not text",
         R"({\rtf1{\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}\fi-360\li360 item\par})", "item"},
        {"table cells keep apart", R"({\rtf1\trowd\cellx1000\cellx2000 uno\cell dos\cell\row tres\par})",
         QStringLiteral("uno\tdos\t\ntres")},
        {"binary data is skipped", "{\\rtf1 {\\*\\blipuid x}{\\pict\\bin4 {}}\\}a\\par}", "a"},
        {"a text that is not RTF stays as it is", "nota antigua\r\nsin formato", "nota antigua\r\nsin formato"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(rtf::plainText(QString::fromLatin1(tc.rtf)).toStdString(), tc.text.toStdString());
    }

    // The numbering group makes a list even when the writer says nothing else about it.
    QTextDocument doc;
    // The \pn group alone sets lower-letter numbering for the paragraphs that follow.
    ASSERT_TRUE(rtf::read(QStringLiteral("{\\rtf1{\\*\\pn\\pnlvlbody\\pnlcltr}a\\par b\\par\\pard c\\par}"), doc));
    ASSERT_EQ(doc.blockCount(), 3);
    ASSERT_NE(doc.begin().textList(), nullptr);
    EXPECT_EQ(doc.begin().textList()->format().style(), QTextListFormat::ListLowerAlpha);
    // Both numbered paragraphs share one list object rather than starting a new list each.
    EXPECT_EQ(doc.begin().next().textList(), doc.begin().textList());
    EXPECT_EQ(doc.lastBlock().textList(), nullptr) << "\\pard ends the numbering";
    // Text without an RTF header makes read return false; the next check shows the document keeps
    // its previous content.
    EXPECT_FALSE(rtf::read(QStringLiteral("texto"), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a\nb\nc")) << "a failed read leaves the document alone";
}

// ---------------------------------------------------------------- a real word processor

class RtfPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The peer tests need the word processor on the PATH; without it they are skipped instead
        // of failing.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            GTEST_SKIP() << "soffice (libreoffice-writer) is not installed";
        ASSERT_TRUE(dir_.isValid());
    }
    // Converts a file in the word processor; the converted file's path, empty on failure.
    QString convert(const QString& file, const QString& inFilter, const QString& target, const QString& extension)
    {
        // The converted file is expected in the temporary directory under the input's base name
        // with the new extension, for example "peer.html" to "peer.rtf". The result is empty if
        // the call fails or that file is not there.
        if (!sofficeConvert({file}, target, dir_.path(), inFilter)) return {};
        const QString out = dir_.filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + extension);
        return QFile::exists(out) ? out : QString();
    }
    // Writes the bytes into the temporary directory and returns the path. The file is closed, and
    // so flushed, when f goes out of scope, before any conversion reads it. A failed open is
    // recorded but the path is still returned.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir_.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    static QString readAll(const QString& file)
    {
        // Decodes as UTF-8; a file that can't be opened gives an empty string.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The format of the first run that holds the text.
    static QTextCharFormat formatOf(const QTextDocument& doc, const QString& text)
    {
        // Matches on containment, so if emphasis is lost and a word merges into a wider run, the
        // run is still found and the attribute checks fail.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().text().contains(text)) return it.fragment().charFormat();
        // A non-fatal failure, returning a blank format so the remaining checks still run and
        // report.
        ADD_FAILURE() << "no run holds " << text.toStdString();
        return {};
    }
    // Shared by both directions, so the peer's RTF read by us and our RTF read by the peer must
    // carry the same emphasis.
    static void expectEmphasis(const QTextDocument& doc)
    {
        EXPECT_GT(formatOf(doc, QStringLiteral("negrita")).fontWeight(), QFont::Normal);
        EXPECT_TRUE(formatOf(doc, QStringLiteral("cursiva")).fontItalic());
        // Cursiva must not be bold, so bold must end with its own run.
        EXPECT_FALSE(formatOf(doc, QStringLiteral("cursiva")).fontWeight() > QFont::Normal);
        EXPECT_EQ(formatOf(doc, QStringLiteral("rojo")).foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(formatOf(doc, QStringLiteral("azul")).foreground().color(), QColor(0, 0, 255));
    }

    // Removed with its files when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(RtfPeer, ItsRtfIsReadWithTextEmphasisAndColours)
{
    // The letters outside ASCII and the euro sign are given as UTF-8 bytes, matching the page's
    // declared charset.
    const QString html = write(QStringLiteral("peer.html"),
                               "<html><head><meta charset=\"utf-8\"></head><body>"
                               "<p>Hola <b>negrita</b> y <i>cursiva</i>, <span style=\"color:#ff0000\">rojo</span> y "
                               "<span style=\"color:#0000ff\">azul</span>: \xc3\xb1" "and\xc3\xba 5 \xe2\x82\xac</p>"
                               "<p>Segundo p\xc3\xa1rrafo</p></body></html>");
    const QString rtfFile = convert(html, QStringLiteral("HTML (StarWriter)"), QStringLiteral("rtf:Rich Text Format"),
                                    QStringLiteral("rtf"));
    ASSERT_FALSE(rtfFile.isEmpty()) << "the word processor made no RTF";
    QFile f(rtfFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte of the file to one character, the same way the foreign cases feed RTF
    // to plainText.
    const QString rtf = QString::fromLatin1(f.readAll());
    QTextDocument doc;
    ASSERT_TRUE(rtf::read(rtf, doc));
    EXPECT_EQ(doc.toPlainText().toStdString(), "Hola negrita y cursiva, rojo y azul: ñandú 5 €\nSegundo párrafo");
    expectEmphasis(doc);
}

TEST_F(RtfPeer, ItReadsOurRtfWithTheSameTextAndEmphasis)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Hola "));
    c.insertText(QStringLiteral("negrita"), fmt([](auto& f) { f.setFontWeight(QFont::Bold); }));
    c.insertText(QStringLiteral(" y "));
    c.insertText(QStringLiteral("cursiva"), fmt([](auto& f) { f.setFontItalic(true); }));
    c.insertText(QStringLiteral(", "));
    c.insertText(QStringLiteral("rojo"), fmt([](auto& f) { f.setForeground(QColor(255, 0, 0)); }));
    c.insertText(QStringLiteral(" y "));
    c.insertText(QStringLiteral("azul"), fmt([](auto& f) { f.setForeground(QColor(0, 0, 255)); }));
    c.insertText(QStringLiteral(": ñandú 5 €"));
    c.insertBlock();
    c.insertText(QStringLiteral("Segundo párrafo"));
    // Our RTF is pure ASCII (checked in the round-trip test), so converting it to Latin-1 loses
    // nothing.
    const QString ours = write(QStringLiteral("nuestra.rtf"), rtf::write(doc).toLatin1());
    const QString expected = QStringLiteral("Hola negrita y cursiva, rojo y azul: ñandú 5 €\nSegundo párrafo");

    const QString txt = convert(ours, QString(), QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"));
    ASSERT_FALSE(txt.isEmpty()) << "the word processor made no text file";
    QString text = readAll(txt);
    // The text export may start with a byte-order mark and use CR LF line ends; removing both and
    // trimming leaves only the content to compare.
    text.remove(QChar(0xFEFF)).remove(QLatin1Char('\r'));
    EXPECT_EQ(text.trimmed().toStdString(), expected.toStdString());

    // HTML is the second route because its emphasis and colours can be read back through
    // QTextDocument's HTML import.
    const QString htmlFile = convert(ours, QString(), QStringLiteral("html:HTML (StarWriter)"), QStringLiteral("html"));
    ASSERT_FALSE(htmlFile.isEmpty()) << "the word processor made no HTML";
    QTextDocument html;
    html.setHtml(readAll(htmlFile));
    EXPECT_EQ(html.toPlainText().trimmed().toStdString(), expected.toStdString());
    expectEmphasis(html);
}

} // namespace
