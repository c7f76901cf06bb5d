#pragma once
// What the scripts of the refused-write walk do on a window, each as its user does it and
// delivered as the program delivers an event: what escapes it goes to the program's own
// handler, as it would in the running program.

#include "kit/MessageService.h"
#include "shell/ErrorForm.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace refused_walk {

inline void asTheUser(QObject* receiver, const std::function<void()>& what)
{
    shell::deliverGuarded(receiver, nullptr, [&] {
        what();
        return true;
    });
    QCoreApplication::processEvents();
}

// A command of a screen's menu or tool bar taken; nothing when the screen has none of that name.
inline void command(QWidget& screen, const char* name)
{
    if (auto* a = screen.findChild<QAction*>(QLatin1String(name))) asTheUser(a, [a] { a->trigger(); });
}

// A button pressed; nothing when the window has none of that name that it shows (or will show:
// a dialog is met before it comes up).
inline void press(QWidget& window, const char* name)
{
    if (auto* b = window.findChild<QPushButton*>(QLatin1String(name)); b && b->isVisibleTo(&window)) asTheUser(b, [b] { b->click(); });
}

// An edit's text set, as pasted into it.
inline void fill(QWidget& window, const char* name, const QString& text)
{
    if (auto* e = window.findChild<QLineEdit*>(QLatin1String(name))) e->setText(text);
}

// Yes to a question that asks before it changes anything.
inline int yes(const kit::BoxSpec& b) { return b.resultOf(QStringLiteral("Si")); }

// A field of the record a table stands on, as text without its padding.
inline QString trimmed(xbase::WorkArea& area, const char* field) { return QString::fromStdString(area.getString(field)).trimmed(); }

} // namespace refused_walk
