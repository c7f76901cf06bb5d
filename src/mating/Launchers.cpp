#include "mating/Launchers.h"

#include "mating/FrmCubAlta.h"
#include "mating/FrmCubEdit.h"
#include "shell/Launchers.h"

void registerMatingLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUCUBCUBRICION"), Owned([](QWidget* w) { MNUCUBCUBRICION(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBEDICION"), Owned([](QWidget* w) { MNUCUBEDICION(w); }));
}
