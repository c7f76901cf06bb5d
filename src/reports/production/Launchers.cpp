#include "reports/production/Launchers.h"

#include "reports/production/FrmLstMadCtrlLechero.h"
#include "reports/production/FrmLstTrat.h"
#include "shell/Launchers.h"

void registerProductionLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNULSTTRAT"), Owned([](QWidget* w) { MNULSTTRAT(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADCTRLLECHERO"), Owned([](QWidget* w) { MNULSTMADCTRLLECHERO(w); }));
}
