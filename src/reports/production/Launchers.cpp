#include "reports/production/Launchers.h"

#include "reports/production/FrmCarneDesc.h"
#include "reports/production/FrmLstResValoracion.h"
#include "reports/production/FrmLstServerHijasValoradas.h"
#include "reports/production/FrmProdDesc.h"
#include "reports/production/FrmProdLstVg.h"
#include "reports/production/FrmProdVgCarne.h"
#include "shell/Launchers.h"

void registerProductionLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUPRODLSTVG"), Owned([](QWidget* w) { MNUPRODLSTVG(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODVGCARNE"), Owned([](QWidget* w) { MNUPRODVGCARNE(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODDESC"), Owned([](QWidget* w) { MNUPRODDESC(w); }));
    shell::registerLauncher(QStringLiteral("MNUCARBEDESC"), Owned([](QWidget* w) { MNUCARBEDESC(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTSERVERHIJASVALORADAS"),
                            Owned([](QWidget* w) { MNULSTSERVERHIJASVALORADAS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESVALORACION"), Owned([](QWidget* w) { MNULSTRESVALORACION(w); }));
}
