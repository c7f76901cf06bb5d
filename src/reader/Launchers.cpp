#include "reader/Launchers.h"

#include "reader/FrmVarImpMt.h"
#include "shell/Launchers.h"

void registerReaderLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUVARIMPMT"), Owned([](QWidget* w) { MNUVARIMPMT(w); }));
}
