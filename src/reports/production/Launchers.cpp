#include "reports/production/Launchers.h"

#include "reports/production/FrmCarneLstMadGarvenza.h"
#include "reports/production/FrmLstMadDesvieje.h"
#include "reports/production/FrmLstMadDesviejeCarne.h"
#include "reports/production/FrmLstMadIndice.h"
#include "reports/production/FrmLstMadProdCarne.h"
#include "reports/production/FrmLstMadProduccion.h"
#include "shell/Launchers.h"

void registerProductionLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNULSTMADDESVIEJE"), Owned([](QWidget* w) { MNULSTMADDESVIEJE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADPRODUCCION"), Owned([](QWidget* w) { MNULSTMADPRODUCCION(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADPRODCARNE"), Owned([](QWidget* w) { MNULSTMADPRODCARNE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADDESVIEJECARNE"), Owned([](QWidget* w) { MNULSTMADDESVIEJECARNE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADINDICE"), Owned([](QWidget* w) { MNULSTMADINDICE(w); }));
    shell::registerLauncher(QStringLiteral("MNUCARNELSTMADGARVENZA"), std::function<void()>([] { MNUCARNELSTMADGARVENZA(); }));
}
