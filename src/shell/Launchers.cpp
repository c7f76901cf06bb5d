#include "shell/Launchers.h"

#include <QHash>

namespace shell {

namespace {
QHash<QString, Launcher>& registry()
{
    static QHash<QString, Launcher> launchers;
    return launchers;
}
} // namespace

void registerLauncher(const QString& name, Launcher launcher) { registry().insert(name, std::move(launcher)); }

void registerLauncher(const QString& name, std::function<void(QWidget*)> launcher)
{
    registerLauncher(name, Launcher([fn = std::move(launcher)](QWidget* owner, const QString&) { fn(owner); }));
}

void registerLauncher(const QString& name, std::function<void()> launcher)
{
    registerLauncher(name, Launcher([fn = std::move(launcher)](QWidget*, const QString&) { fn(); }));
}

void unregisterLauncher(const QString& name) { registry().remove(name); }
void clearLaunchers() { registry().clear(); }

bool hasLauncher(const QString& name) { return registry().contains(name); }

bool runLauncher(const QString& name, QWidget* owner, const QString& argument)
{
    // A copy: the launcher may register or remove launchers while it runs.
    const Launcher fn = registry().value(name);
    if (!fn)
        return false;
    fn(owner, argument);
    return true;
}

QStringList registeredLaunchers()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

} // namespace shell
