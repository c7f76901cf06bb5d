#pragma once
// Small behaviours of edits shared by the fields of the screens.

class QLineEdit;
class QString;
class QWidget;

// Focuses the next control after `from` in the tab order that takes focus; false when none.
bool focusNextControl(QWidget* from);
// Whatever is typed or pasted into the edit becomes upper case.
void setUpperCase(QLineEdit* edit);
// The width the edit needs to show `text` whole in its own font: the text, the two pixels a
// line edit keeps clear inside its frame on each side, the frame and the caret.
int editWidthFor(const QLineEdit* edit, const QString& text);
