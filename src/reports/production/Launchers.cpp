#include "reports/production/Launchers.h"

#include "reports/production/FrmProdCtrlEmitir.h"
#include "shell/Launchers.h"

void registerProductionLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUPRODCTRLEMITIR"), Owned([](QWidget* w) { MNUPRODCTRLEMITIR(w); }));
}
