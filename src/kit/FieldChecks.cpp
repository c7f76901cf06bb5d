#include "kit/FieldChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace kit {

namespace {

// Kept on the field itself so that it goes away with it.
const char* const kLookupProperty = "_kit_lookup_buttons";

QList<QPointer<QWidget>> lookupList(const QWidget* field)
{
    return field->property(kLookupProperty).value<QList<QPointer<QWidget>>>();
}

bool contains(const std::vector<QPointer<QWidget>>& list, const QWidget* w)
{
    return std::any_of(list.begin(), list.end(), [w](const QPointer<QWidget>& p) { return p && p == w; });
}

// Swallows the mouse press that moved the focus to a control whose field refused to be
// left: the focus moves before the press is delivered, so the press must not reach it.
class SwallowPress : public QObject {
public:
    explicit SwallowPress(QWidget* target) : QObject(target), target_(target)
    {
        target->installEventFilter(this);
        // A focus move without a click (Tab, code) leaves nothing to swallow.
        QTimer::singleShot(0, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
        finish();
        return true;
    }

private:
    void finish()
    {
        if (target_) target_->removeEventFilter(this);
        target_ = nullptr;
        deleteLater();
    }
    QPointer<QWidget> target_;
};

} // namespace

void addLookupButton(QWidget* field, QWidget* button)
{
    auto list = lookupList(field);
    list.append(button);
    field->setProperty(kLookupProperty, QVariant::fromValue(list));
}

bool isLookupButton(QWidget* field, const QWidget* control)
{
    if (!field || !control) return false;
    for (const auto& p : lookupList(field))
        if (p && (p == control || p->isAncestorOf(control))) return true;
    return false;
}

std::vector<QWidget*> lookupButtons(QWidget* field)
{
    std::vector<QWidget*> out;
    for (const auto& p : lookupList(field))
        if (p) out.push_back(p);
    return out;
}

FieldChecks::FieldChecks(QObject* parent) : QObject(parent) {}

FieldChecks::Field& FieldChecks::Field::skipToward(QWidget* control)
{
    skip.emplace_back(control);
    return *this;
}

FieldChecks::Field& FieldChecks::Field::skipToward(std::initializer_list<QWidget*> controls)
{
    for (QWidget* c : controls) skip.emplace_back(c);
    return *this;
}

FieldChecks::Field& FieldChecks::check(QWidget* field, ExitCheck c)
{
    auto it = fields_.find(field);
    if (it == fields_.end()) {
        field->installEventFilter(this);
        connect(field, &QObject::destroyed, this, [this, field] { fields_.erase(field); });
        it = fields_.emplace(field, Field{}).first;
        it->second.widget = field;
    }
    it->second.check = std::move(c);
    return it->second;
}

void FieldChecks::remove(QWidget* field)
{
    if (fields_.erase(field)) field->removeEventFilter(this);
}

void FieldChecks::skipTowardAlways(QWidget* control) { always_.emplace_back(control); }

bool FieldChecks::skips(QWidget* field, const QWidget* next) const
{
    if (!next) return true;
    if (contains(always_, next) || isLookupButton(field, next)) return true;
    auto it = fields_.find(field);
    return it != fields_.end() && contains(it->second.skip, next);
}

bool FieldChecks::run(QWidget* field, QWidget* next)
{
    auto it = fields_.find(field);
    if (it == fields_.end() || !it->second.check) return true;
    ExitCheck check = it->second.check; // the check may replace itself
    return check(next);
}

bool FieldChecks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusOut || running_ || paused_) return false;
    auto* fe = static_cast<QFocusEvent*>(event);
    // The window losing the focus (a box opening, the user switching programs) is not
    // leaving the field.
    if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason) return false;
    auto* field = qobject_cast<QWidget*>(watched);
    QWidget* next = QApplication::focusWidget();
    if (!field || !next || next == field || next->window() != field->window()) return false;
    if (skips(field, next)) return false;

    running_ = true;
    QPointer<QWidget> guardField(field);
    QPointer<QWidget> guardNext(next);
    const bool ok = run(field, next);
    if (!ok && guardField) {
        // A click in progress on a button must not go through once the focus is back.
        if (guardNext) {
            if (auto* b = qobject_cast<QAbstractButton*>(guardNext.data())) b->setDown(false);
            new SwallowPress(guardNext);
        }
        if (guardField->isVisible() && guardField->isEnabled()) guardField->setFocus(Qt::OtherFocusReason);
    }
    running_ = false;
    return false;
}

} // namespace kit
