#include "reports/production/Launchers.h"

#include "reports/production/FrmLstMadDesvieje.h"
#include "reports/production/FrmLstMadProduccion.h"
#include "shell/Launchers.h"

void registerProductionLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNULSTMADDESVIEJE"), Owned([](QWidget* w) { MNULSTMADDESVIEJE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADPRODUCCION"), Owned([](QWidget* w) { MNULSTMADPRODUCCION(w); }));
}
