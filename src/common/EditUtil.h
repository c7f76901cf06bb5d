#pragma once
// Small behaviours of edits shared by the fields of the screens.

class QLineEdit;
class QWidget;

// Focuses the next control after `from` in the tab order that takes focus; false when none.
bool focusNextControl(QWidget* from);
// Whatever is typed or pasted into the edit becomes upper case.
void setUpperCase(QLineEdit* edit);
