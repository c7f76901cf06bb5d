#include "shell/Launchers.h"

#include "common/MsgBox.h"
#include "common/TableMessages.h"
#include "xbase/error.h"

#include <QHash>

namespace shell {

namespace {
QHash<QString, Launcher>& registry()
{
    static QHash<QString, Launcher> launchers;
    return launchers;
}

QHash<int, std::function<void()>>& watchers()
{
    static QHash<int, std::function<void()>> fns;
    return fns;
}

void changed()
{
    // A copy: a watcher may stop watching while it runs.
    const auto fns = watchers();
    for (const auto& fn : fns)
        fn();
}

} // namespace

void registerLauncher(const QString& name, Launcher launcher)
{
    registry().insert(name, std::move(launcher));
    changed();
}

void registerLauncher(const QString& name, std::function<void(QWidget*)> launcher)
{
    registerLauncher(name, Launcher([fn = std::move(launcher)](QWidget* owner, const QString&) { fn(owner); }));
}

void registerLauncher(const QString& name, std::function<void()> launcher)
{
    registerLauncher(name, Launcher([fn = std::move(launcher)](QWidget*, const QString&) { fn(); }));
}

void unregisterLauncher(const QString& name)
{
    if (registry().remove(name))
        changed();
}

void clearLaunchers()
{
    registry().clear();
    changed();
}

bool hasLauncher(const QString& name) { return registry().contains(name); }

bool runLauncher(const QString& name, QWidget* owner, const QString& argument)
{
    // A copy: the launcher may register or remove launchers while it runs.
    const Launcher fn = registry().value(name);
    if (!fn)
        return false;
    // What stops a screen from opening on its tables is said in a box, as other missing data
    // is, and the screen stays closed, instead of the error window meant for faults of the
    // program: a register not brought in, a file damaged or in use. A table of the program's
    // own that is missing is made, empty, and the screen opens on it.
    common::sayingTableErrors([&] { fn(owner, argument); }, true);
    return true;
}

QStringList registeredLaunchers()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

int watchLaunchers(std::function<void()> onChange)
{
    static int last = 0;
    watchers().insert(++last, std::move(onChange));
    return last;
}

void unwatchLaunchers(int handle) { watchers().remove(handle); }

} // namespace shell
