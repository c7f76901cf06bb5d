#include "reader/Launchers.h"

#include "reader/FrmNacProcNumDuplicados.h"
#include "reader/FrmVarHerCorregirFechaPartos.h"
#include "reader/FrmVarImpLecturaSimple.h"
#include "reader/FrmVarImpMt.h"
#include "shell/Launchers.h"

void registerReaderLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUVARIMPMT"), Owned([](QWidget* w) { MNUVARIMPMT(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARIMPLECTURASIMPLE"), Owned([](QWidget* w) { MNUVARIMPLECTURASIMPLE(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCNUMDUPLICADOS"), Owned([](QWidget* w) { MNUNACPROCNUMDUPLICADOS(w); }));
    // Opened from the settings dialog.
    shell::registerLauncher(QStringLiteral("MNUVARHERCORREGIRFECHAPARTOS"),
                            Owned([](QWidget* w) { MNUVARHERCORREGIRFECHAPARTOS(w); }));
}
