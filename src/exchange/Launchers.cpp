/*
 * Registers each exchange screen and process with the shell under a fixed name, so a main-window
 * entry, a start-up switch, a settings dialog or an outside library can start it by that string
 * alone. Each registration wraps one screen function in a lambda of one of three forms: one taking
 * the parent widget, one taking nothing, and one taking the widget and a program name. The
 * function only fills the shell's registry and runs none of the launchers itself.
 */
#include "exchange/Launchers.h"

#include "exchange/FrmLstInsResMadreIA.h"
#include "exchange/FrmVarCnfUpdateCni.h"
#include "exchange/FrmVarExpControladores.h"
#include "exchange/FrmVarExpInetZol.h"
#include "exchange/FrmVarExpJunta.h"
#include "exchange/FrmVarExpVelmorita.h"
#include "exchange/FrmVarExpSegInetZol.h"
#include "exchange/FrmVarExpUniversidad.h"
#include "exchange/FrmVarExpZolta.h"
#include "exchange/FrmVarImpInsemina.h"
#include "exchange/FrmVarImpInet.h"
#include "exchange/FrmVarImpPartos.h"
#include "exchange/FrmVarImpVelmorita.h"
#include "exchange/FrmVarImpZolta.h"
#include "exchange/FrmVarRestore.h"
#include "exchange/UpdateVersion.h"
#include "shell/Launchers.h"

// Every lambda forwards to a function from one of the headers above. The name strings are what
// callers look up, so renaming one breaks whoever asks for it by the old name.
void registerExchangeLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    // Owned wraps each lambda as std::function<void(QWidget*)>, so these entries register with an
    // explicit widget-taking signature, unlike the no-argument restore and the two program-name
    // entries.
    shell::registerLauncher(QStringLiteral("MNUVARIMPZOLTA"), Owned([](QWidget* w) { MNUVARIMPZOLTA(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARIMPINET"), Owned([](QWidget* w) { MNUVARIMPINET(w); }));
    shell::registerLauncher(QStringLiteral("VARIOSRESTORE"), Owned([](QWidget* w) { VARIOSRESTORE(w); }));
    // The developer utilities library finds the restore by this name.
    shell::registerLauncher(QStringLiteral("RESTOREFROMDLL"), std::function<void()>([] { RESTOREFROMDLL(); }));
    shell::registerLauncher(QStringLiteral("MNUVAREXPINETZOLTA"), Owned([](QWidget* w) { MNUVAREXPINETZOLTA(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREXPSEGINETZOL"), Owned([](QWidget* w) { MNUVAREXPSEGINETZOL(w); }));
    // The main window's "Actualizar Velmor" gives the program's name ("Velmor6", "VelmorServer").
    shell::registerLauncher(QStringLiteral("UPDATECOGERVERSION"), [](QWidget*, const QString& programa) {
        // An empty program name falls back to "Velmor6", so a caller that gives none checks that
        // program's descriptor with the default connection file and no executable name.
        UPDATECOGERVERSION(programa.isEmpty() ? QStringLiteral("Velmor6") : programa);
    });
    shell::registerLauncher(QStringLiteral("UPDATEVERPREVIAS"), [](QWidget*, const QString& programa) {
        // The same fallback as above. UPDATEVERPREVIAS ignores the name and only shows an error,
        // so the value has no effect there.
        UPDATEVERPREVIAS(programa.isEmpty() ? QStringLiteral("Velmor6") : programa);
    });
    shell::registerLauncher(QStringLiteral("MNUVAREXPUNIVERSIDAD"), Owned([](QWidget* w) { MNUVAREXPUNIVERSIDAD(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTINSRESMADREIA"), Owned([](QWidget* w) { MNULSTINSRESMADREIA(w); }));
    // The start-up switch /CARNE_EXPORTAR_RESULTADOS_IA runs the export by this name.
    shell::registerLauncher(QStringLiteral("CARNE_EXPORTAR_RESULTADOS_IA"),
                            Owned([](QWidget* w) { CARNE_EXPORTAR_RESULTADOS_IA(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARIMPINSEM"), Owned([](QWidget* w) { MNUVARIMPINSEM(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARIMPPARTOS"), Owned([](QWidget* w) { MNUVARIMPPARTOS(w); }));
    // No entry of the main window: these stay for callers outside the program.
    shell::registerLauncher(QStringLiteral("MNUVAREXPCONTROLADORES"), Owned([](QWidget* w) { MNUVAREXPCONTROLADORES(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREXPZOLTA"), Owned([](QWidget* w) { MNUVAREXPZOLTA(w); }));
    shell::registerLauncher(QStringLiteral("MNUEXPTOVELMORITA"), Owned([](QWidget* w) { MNUEXPTOVELMORITA(w); }));
    shell::registerLauncher(QStringLiteral("MNUEXPTOVELMORITAINET"), Owned([](QWidget* w) { MNUEXPTOVELMORITAINET(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARIMPVELMORITA"), Owned([](QWidget* w) { MNUVARIMPVELMORITA(w); }));
    shell::registerLauncher(QStringLiteral("MNUVAREXPJUNTA"), Owned([](QWidget* w) { MNUVAREXPJUNTA(w); }));
    // The settings dialog's "Actualizar configuración eMail" finds the refresh by its class name.
    shell::registerLauncher(QStringLiteral("TFrmVarCnfUpdateCni"),
                            Owned([](QWidget* w) { exchange::refreshConnectionFiles(w); }));
}
