/*
 * Helpers for line edits: moving focus to the next control that takes Tab, forcing upper case,
 * building edits of a set size and length, and measuring the width an edit needs to show a text.
 */
#include "common/EditUtil.h"

#include <QLineEdit>
#include <QStyle>
#include <QValidator>
#include <QWidget>

namespace {

// Never refuses a character; it rewrites the input in upper case, so typed and pasted text alike
// come out in capitals.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

bool focusNextControl(QWidget* from)
{
    if (!from)
        return false;
    // Walks the focus chain once around, stopping when it comes back to `from`.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // isVisibleTo the window skips controls hidden behind, for example, another page, even
        // while the window itself is shown.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(w->window())) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

void setUpperCase(QLineEdit* edit)
{
    // The validator is parented to the edit, so it is deleted together with the edit.
    if (edit)
        edit->setValidator(new UpperCaseValidator(edit));
}

QLineEdit* newEdit(QWidget* parent, const char* name, int width, int length)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->resize(width, 21);
    e->setMaxLength(length);
    return e;
}

QLineEdit* upperCaseEdit(QWidget* parent, const char* name, int x, int y, int width, int length)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, width, 20);
    e->setMaxLength(length);
    setUpperCase(e);
    return e;
}

int editWidthFor(const QLineEdit* edit, const QString& text)
{
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    // For example, text 60 pixels wide in a style whose frame is 2 needs 60 + 8 + 1 = 69 pixels,
    // plus any text and contents margins.
    return edit->fontMetrics().horizontalAdvance(text) + 2 * (frame + 2) + 1 + margins.left() + margins.right();
}
