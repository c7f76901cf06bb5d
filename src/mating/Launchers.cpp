#include "mating/Launchers.h"

#include "mating/FrmCalcCubricion.h"
#include "mating/FrmCalcCubricionGan.h"
#include "mating/FrmCalcFechas.h"
#include "mating/FrmCubAlta.h"
#include "mating/FrmCubEdit.h"
#include "shell/Launchers.h"

void registerMatingLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUCUBCUBRICION"), Owned([](QWidget* w) { MNUCUBCUBRICION(w); }));
    shell::registerLauncher(QStringLiteral("CALCULADORAFECHAS"), [] { CALCULADORAFECHAS(); });
    shell::registerLauncher(QStringLiteral("CALCULADORACUBRICION"), [] { CALCULADORACUBRICION(); });
    shell::registerLauncher(QStringLiteral("CALCULADORACUBRICIONGAN"), [] { CALCULADORACUBRICIONGAN(); });
    shell::registerLauncher(QStringLiteral("MNUCUBEDICION"), Owned([](QWidget* w) { MNUCUBEDICION(w); }));
}
