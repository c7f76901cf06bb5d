#include "reports/reproduction/Launchers.h"

#include "reports/reproduction/FrmLstNacVivos.h"
#include "reports/reproduction/FrmLstResGrafico.h"
#include "shell/Launchers.h"

void registerReproductionLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNULSTNACVIVOS"), Owned([](QWidget* w) { MNULSTNACVIVOS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESGRAFICO"), Owned([](QWidget* w) { MNULSTRESGRAFICO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESSERVERGRAFICO"), Owned([](QWidget* w) { MNULSTRESSERVERGRAFICO(w); }));
}
