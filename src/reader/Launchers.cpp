#include "reader/Launchers.h"

#include "reader/FrmNacProcNumDuplicados.h"
#include "reader/FrmVarEquCnf.h"
#include "reader/FrmVarEquFija.h"
#include "reader/FrmVarLstPrevia.h"
#include "reader/FrmVarHerCorregirFechaPartos.h"
#include "reader/FrmVarImpLecturaSimple.h"
#include "reader/FrmVarImpMt.h"
#include "shell/Launchers.h"

#include <utility>

void registerReaderLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUVARIMPMT"), Owned([](QWidget* w) { MNUVARIMPMT(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARIMPLECTURASIMPLE"), Owned([](QWidget* w) { MNUVARIMPLECTURASIMPLE(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCNUMDUPLICADOS"), Owned([](QWidget* w) { MNUNACPROCNUMDUPLICADOS(w); }));
    const std::pair<const char*, void (*)(QWidget*)> pantallas[] = {
        {"MNUVAREQUBASE", MNUVAREQUBASE},         {"MNUVAREQUPROD", MNUVAREQUPROD},
        {"MNUVAREQUDESV", MNUVAREQUDESV},         {"MNUVAREQUTRAT", MNUVAREQUTRAT},
        {"MNUVAREQUINSEM", MNUVAREQUINSEM},       {"MNUVAREQUCARNE", MNUVAREQUCARNE},
        {"MNUVAREQUMARCAR", MNUVAREQUMARCAR},     {"MNUVAREQUCROTAL", MNUVAREQUCROTAL},
        {"MNUVAREQUICELULAS", MNUVAREQUICELULAS}, {"MNUVAREQUCNF", MNUVAREQUCNF},
        {"MNUVARLSTORDENO", MNUVARLSTORDENO},     {"MNUVARLSTCONCORD", MNUVARLSTCONCORD},
        {"MNUVARLSTNOPARIDAS", MNUVARLSTNOPARIDAS}, {"MNUVARLSTTRAT", MNUVARLSTTRAT},
        {"MNUVARLSTEDAD", MNUVARLSTEDAD},
    };
    for (const auto& [nombre, lanzador] : pantallas)
        shell::registerLauncher(QLatin1String(nombre), Owned([f = lanzador](QWidget* w) { f(w); }));
    // Opened from the settings dialog.
    shell::registerLauncher(QStringLiteral("MNUVARHERCORREGIRFECHAPARTOS"),
                            Owned([](QWidget* w) { MNUVARHERCORREGIRFECHAPARTOS(w); }));
}
