#pragma once
// Rich text as the association's servers store their notes: RTF 1 in Windows-1252.
//
// The writer puts down what the notes editor offers (fonts, sizes, bold, italic, underline,
// strike-out, super- and subscript, text and highlight colours, alignment, indents, spacing,
// line spacing, the default tab stop, numbered and bulleted paragraphs, line breaks). The
// reader takes that back and also the notes written by other word processors: control words
// and destinations it does not know are passed over, so their text is never shown as garbage.

#include <QString>

class QTextDocument;

namespace rtf {

// The document as RTF; pure ASCII (everything else escaped).
QString write(const QTextDocument& doc);

// Replaces the document's contents with the RTF's. False when the text is not RTF ("{\rtf"
// missing); the document is then left as it was.
bool read(const QString& rtf, QTextDocument& doc);

// The plain text of an RTF note, paragraphs ended by "\n" (no trailing one). A text that is
// not RTF comes back as it is.
QString plainText(const QString& rtf);

} // namespace rtf
