/*
 * Rebuilds a dialog's tab chain so its fields come first, then the default button, then the
 * dialog's other push buttons, and puts the focus in the first field the user can reach. It reads
 * the current focus chain once, sorts it into the new order and links each widget to the next with
 * setTabOrder.
 */
#include "kit/FocusOrder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace kit {

void fieldsThenButtons(QWidget& form, QWidget* defaultButton)
{
    std::vector<QWidget*> chain;
    // Only widgets of this window that take Tab focus; the walk ends on coming back to the form or
    // on a null link.
    for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain())
        if (w->window() == &form && (w->focusPolicy() & Qt::TabFocus)) chain.push_back(w);
    // The dialog's own buttons, not those among its fields.
    const auto isButton = [&](QWidget* w) { return w->parentWidget() == &form && qobject_cast<QPushButton*>(w); };
    std::vector<QWidget*> order;
    for (QWidget* w : chain)
        if (!isButton(w)) order.push_back(w);
    // The default button is placed only when it was in the chain, so a hidden or foreign one is
    // never linked in.
    if (defaultButton && std::find(chain.begin(), chain.end(), defaultButton) != chain.end()) order.push_back(defaultButton);
    for (QWidget* w : chain)
        if (isButton(w) && w != defaultButton) order.push_back(w);
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    for (QWidget* w : order) {
        // Check boxes and radio buttons count as fields; any other button never takes the first
        // focus.
        const bool field = !qobject_cast<QAbstractButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        if (field && w->isVisibleTo(&form) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace kit
