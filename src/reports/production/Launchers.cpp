#include "reports/production/Launchers.h"

#include "reports/production/FrmProdCelulas.h"
#include "reports/production/FrmProdCtrlEmitir.h"
#include "reports/production/FrmProdHijas.h"
#include "reports/production/FrmProdPrimerParto.h"
#include "reports/production/FrmProdSinCtrl.h"
#include "shell/Launchers.h"

void registerProductionLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUPRODCTRLEMITIR"), Owned([](QWidget* w) { MNUPRODCTRLEMITIR(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODSINCTRL"), Owned([](QWidget* w) { MNUPRODSINCTRL(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODPRIMERPARTO"), Owned([](QWidget* w) { MNUPRODPRIMERPARTO(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODCELULAS"), Owned([](QWidget* w) { MNUPRODCELULAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODHIJAS"), Owned([](QWidget* w) { MNUPRODHIJAS(w); }));
}
