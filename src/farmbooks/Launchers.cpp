/*
 * Registers the six register launchers with the shell under their menu names, each wrapping the
 * function of the same name in a std::function that receives the parent widget.
 */
#include "farmbooks/Launchers.h"

#include "farmbooks/FrmLibro.h"
#include "shell/Launchers.h"

// Must run before the shell looks up any of these names; each lambda passes the widget it receives
// straight to the register function.
void registerFarmbooksLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    using namespace farmbooks;
    shell::registerLauncher(QStringLiteral("MNULIBROALIMENTOS2013"), Owned([](QWidget* w) { MNULIBROALIMENTOS2013(w); }));
    shell::registerLauncher(QStringLiteral("MNULIBROMEDICAMENTOS2013"), Owned([](QWidget* w) { MNULIBROMEDICAMENTOS2013(w); }));
    shell::registerLauncher(QStringLiteral("MNULIBROPIENSOSMED2013"), Owned([](QWidget* w) { MNULIBROPIENSOSMED2013(w); }));
    shell::registerLauncher(QStringLiteral("MNULIBROALTASYBAJAS2013"), Owned([](QWidget* w) { MNULIBROALTASYBAJAS2013(w); }));
    // Registered without a menu entry: callers outside the menus reach them by name.
    shell::registerLauncher(QStringLiteral("MNULIBROENTREGAS"), Owned([](QWidget* w) { MNULIBROENTREGAS(w); }));
    shell::registerLauncher(QStringLiteral("MNULIBROALTASYBAJASLOTES"), Owned([](QWidget* w) { MNULIBROALTASYBAJASLOTES(w); }));
}
