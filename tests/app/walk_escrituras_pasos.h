#pragma once
// What the scripts of the refused-write walk do on a window, each as its user does it and
// delivered as the program delivers an event: what escapes it goes to the program's own
// handler, as it would in the running program. A window that lacks what a step uses (a field,
// a button it shows, a command) is no window its user could do the step on: the step stops
// there with a MissingInStep, which the walk reports as a fault of the step.

#include "kit/MessageService.h"
#include "shell/ErrorForm.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>

namespace refused_walk {

// What a step's window lacks, said as "no button oAceptar".
struct MissingInStep : std::logic_error {
    using std::logic_error::logic_error;
};

// The child of that name and kind of a step's window; a MissingInStep when there is none.
template <class T>
T& partOf(QWidget& window, const char* kind, const QString& name)
{
    if (auto* child = window.findChild<T*>(name)) return *child;
    throw MissingInStep(std::string("no ") + kind + " " + name.toStdString());
}

inline void asTheUser(QObject* receiver, const std::function<void()>& what)
{
    shell::deliverGuarded(receiver, nullptr, [&] {
        what();
        return true;
    });
    QCoreApplication::processEvents();
}

// A command of a screen's menu or tool bar taken.
inline void command(QWidget& screen, const char* name)
{
    auto& a = partOf<QAction>(screen, "command", QLatin1String(name));
    if (!a.isEnabled()) throw MissingInStep(std::string("command ") + name + " disabled");
    asTheUser(&a, [&a] { a.trigger(); });
}

// A button pressed, one the window shows (or will show: a dialog is met before it comes up).
inline void press(QWidget& window, const QString& name)
{
    auto& b = partOf<QPushButton>(window, "button", name);
    if (!b.isVisibleTo(&window)) throw MissingInStep("button " + name.toStdString() + " hidden");
    if (!b.isEnabled()) throw MissingInStep("button " + name.toStdString() + " disabled");
    asTheUser(&b, [&b] { b.click(); });
}
inline void press(QWidget& window, const char* name) { press(window, QLatin1String(name)); }

// An edit's text set, as pasted into it, or a list's choice made.
inline void fill(QWidget& window, const QString& name, const QString& text)
{
    if (auto* e = window.findChild<QLineEdit*>(name)) {
        e->setText(text);
        return;
    }
    auto& list = partOf<QComboBox>(window, "field", name);
    list.setCurrentText(text);
    if (!list.isEditable() && list.currentText() != text)
        throw MissingInStep("no choice \"" + text.toStdString() + "\" in " + name.toStdString());
}
inline void fill(QWidget& window, const char* name, const QString& text) { fill(window, QLatin1String(name), text); }

// Yes to a question that asks before it changes anything.
inline int yes(const kit::BoxSpec& b) { return b.resultOf(QStringLiteral("Si")); }

// A field of the record a table stands on, as text without its padding.
inline QString trimmed(xbase::WorkArea& area, const char* field) { return QString::fromStdString(area.getString(field)).trimmed(); }

} // namespace refused_walk
