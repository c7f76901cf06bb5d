#pragma once
// The keyboard order of a dialog whose buttons stand in a corner.

class QWidget;

namespace kit {

// Its fields in their order, then the default button, then its other buttons; the first field
// shown takes the focus, so that what the user types goes into it and Enter does not run the
// dialog with nothing typed.
void fieldsThenButtons(QWidget& form, QWidget* defaultButton);

} // namespace kit
