#pragma once
// Launchers by name: every menu entry, tool-bar button and hot key of the main window names
// the launcher of a screen or process instead of calling it, so that the shell does not
// depend on the subsystems that own the screens. Each subsystem registers its launchers once
// at start-up; an entry whose launcher is not registered stays in the menu, disabled.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace shell {

// The owner is the window that launched (the main window); the argument is the entry's
// parameter, empty for most launchers (the statistics entries give their mode, "1" to "3").
using Launcher = std::function<void(QWidget* owner, const QString& argument)>;

void registerLauncher(const QString& name, Launcher launcher);
void registerLauncher(const QString& name, std::function<void(QWidget* owner)> launcher);
void registerLauncher(const QString& name, std::function<void()> launcher);
void unregisterLauncher(const QString& name);
void clearLaunchers();

bool hasLauncher(const QString& name);
// Runs the launcher; false when none is registered under the name.
bool runLauncher(const QString& name, QWidget* owner = nullptr, const QString& argument = QString());

QStringList registeredLaunchers();

// Called after every change of the registry, so that buttons and entries follow it. Returns a
// handle for unwatchLaunchers.
int watchLaunchers(std::function<void()> onChange);
void unwatchLaunchers(int handle);

} // namespace shell
