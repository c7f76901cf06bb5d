#include "kit/TitleBar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace kit {

namespace {

void widen(QWidget& window, int need)
{
    // A layout that fixes the window at its own size hint is made that wide itself.
    if (auto* box = qobject_cast<QBoxLayout*>(window.layout()); box && box->sizeConstraint() == QLayout::SetFixedSize) {
        const QMargins m = box->contentsMargins();
        if (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop) {
            box->addStrut(need - m.left() - m.right());
            box->activate();
            return;
        }
    }
    const int before = window.width();
    if (window.minimumWidth() == window.maximumWidth()) {
        if (before < need) window.setFixedWidth(need);
    } else {
        if (window.minimumWidth() < need) window.setMinimumWidth(need);
        if (window.maximumWidth() < need) window.setMaximumWidth(need);
        if (before < need) window.resize(need, window.height());
    }
    if (window.layout() || window.width() <= before) return;
    // Laid out by hand: the content moves to the middle. Newest first, so that a control that
    // follows another (a date field's button) is placed by its field last.
    const int shift = (window.width() - before) / 2;
    const QList<QWidget*> children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->isWindow()) (*it)->move((*it)->x() + shift, (*it)->y());
}

void fit(QWidget& window)
{
    const int need = titleWidth(window);
    if (window.minimumWidth() >= need && window.width() >= need) return;
    widen(window, need);
}

// Fits its window again when the window's title changes on screen.
class TitleWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isVisible()) fit(*w);
        return false;
    }
};

} // namespace

int titleWidth(const QWidget& window)
{
    const QString title = window.windowTitle().trimmed();
    if (title.isEmpty()) return 0;
    int text = 0;
    for (QFont font : {window.font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        font.setBold(true);
        text = std::max(text, QFontMetrics(font).horizontalAdvance(title));
    }
    return text + kTitleBarRoom;
}

void fitTitle(QWidget& window)
{
    if (!window.isWindow()) return; // shown inside another window: no title bar of its own
    static const QString watchName = QStringLiteral("velmorTitleWatch");
    if (!window.findChild<TitleWatch*>(watchName, Qt::FindDirectChildrenOnly)) {
        auto* watch = new TitleWatch(&window);
        watch->setObjectName(watchName);
        window.installEventFilter(watch);
    }
    fit(window);
}

} // namespace kit
