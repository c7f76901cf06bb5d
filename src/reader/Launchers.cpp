/*
 * Makes the reader exchange screens reachable by name: each menu key is registered with the
 * shell's launcher table together with a callable that passes the given parent widget on to the
 * screen's entry function of the same name.
 */
#include "reader/Launchers.h"

#include "reader/FrmNacProcNumDuplicados.h"
#include "reader/FrmVarEquCnf.h"
#include "reader/FrmVarEquFija.h"
#include "reader/FrmVarLstPrevia.h"
#include "reader/FrmVarHerCorregirFechaPartos.h"
#include "reader/FrmVarImpLecturaSimple.h"
#include "reader/FrmVarImpMt.h"
#include "shell/Launchers.h"

// Each registration wraps its lambda in an explicit std::function taking the QWidget*, so every
// launcher reaches registerLauncher as the same callable type; the widget received is forwarded
// unchanged, so each screen opens with whatever parent the caller gives.
void registerReaderLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    // The key strings are spelled exactly as the functions they launch, so a menu key can be
    // traced to its screen by name; renaming a function without its key, or the reverse, leaves
    // the two out of step.
    shell::registerLauncher(QStringLiteral("MNUVARIMPMT"), Owned([](QWidget* w) { MNUVARIMPMT(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARIMPLECTURASIMPLE"), Owned([](QWidget* w) { MNUVARIMPLECTURASIMPLE(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCNUMDUPLICADOS"), Owned([](QWidget* w) { MNUNACPROCNUMDUPLICADOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUBASE"), Owned([](QWidget* w) { MNUVAREQUBASE(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUPROD"), Owned([](QWidget* w) { MNUVAREQUPROD(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUDESV"), Owned([](QWidget* w) { MNUVAREQUDESV(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUTRAT"), Owned([](QWidget* w) { MNUVAREQUTRAT(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUINSEM"), Owned([](QWidget* w) { MNUVAREQUINSEM(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUCARNE"), Owned([](QWidget* w) { MNUVAREQUCARNE(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUMARCAR"), Owned([](QWidget* w) { MNUVAREQUMARCAR(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUCROTAL"), Owned([](QWidget* w) { MNUVAREQUCROTAL(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUICELULAS"), Owned([](QWidget* w) { MNUVAREQUICELULAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREQUCNF"), Owned([](QWidget* w) { MNUVAREQUCNF(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARLSTORDENO"), Owned([](QWidget* w) { MNUVARLSTORDENO(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARLSTCONCORD"), Owned([](QWidget* w) { MNUVARLSTCONCORD(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARLSTNOPARIDAS"), Owned([](QWidget* w) { MNUVARLSTNOPARIDAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARLSTTRAT"), Owned([](QWidget* w) { MNUVARLSTTRAT(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARLSTEDAD"), Owned([](QWidget* w) { MNUVARLSTEDAD(w); }));
    // Opened from the settings dialog.
    shell::registerLauncher(QStringLiteral("MNUVARHERCORREGIRFECHAPARTOS"),
                            Owned([](QWidget* w) { MNUVARHERCORREGIRFECHAPARTOS(w); }));
}
