#pragma once
// Small behaviours of edits shared by the fields of the screens.

class QLineEdit;
class QString;
class QWidget;

// Focuses the next control after `from` in the tab order that takes focus; false when none.
bool focusNextControl(QWidget* from);
// Whatever is typed or pasted into the edit becomes upper case.
void setUpperCase(QLineEdit* edit);
// A new edit on the parent named `name`, `width` wide and 21 high, for at most `length`
// characters.
QLineEdit* newEdit(QWidget* parent, const char* name, int width, int length);
// A new upper-case edit on the parent for at most `length` characters, `width` wide and 20 high
// at (x, y), named `name`.
QLineEdit* upperCaseEdit(QWidget* parent, const char* name, int x, int y, int width, int length);
// The width the edit needs to show `text` whole in its own font: the text, the two pixels a
// line edit keeps clear inside its frame on each side, the frame and the caret.
int editWidthFor(const QLineEdit* edit, const QString& text);
