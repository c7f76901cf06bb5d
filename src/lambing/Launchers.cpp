#include "lambing/Launchers.h"

#include "lambing/FrmNacAltaMadre.h"
#include "lambing/FrmNacAltaNumProv.h"
#include "lambing/FrmNacAltaZolta.h"
#include "shell/Launchers.h"

void registerLambingLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUNACALTANUMPROV"), Owned([](QWidget* w) { MNUNACALTANUMPROV(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACALTAMADRE"), Owned([](QWidget* w) { MNUNACALTAMADRE(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACALTAZOLTA"), Owned([](QWidget* w) { MNUNACALTAZOLTA(w); }));
}
