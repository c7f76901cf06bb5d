/*
 * Registers each of these herd-book, genetics and replacement reports with the shell under a name
 * string, paired with a call that opens that report. Each name is spelled exactly like the
 * function it calls, and the call is a lambda that passes on the parent widget it receives. No
 * state is kept here, and registerHerdbookLaunchers must run before the shell can open any of
 * these reports by name. The order of the calls does not matter, because each one registers a
 * different name.
 */
#include "reports/herdbook/Launchers.h"

#include "reports/herdbook/FrmGenArbol.h"
#include "reports/herdbook/FrmGenBol.h"
#include "reports/herdbook/FrmGenBolMaedi.h"
#include "reports/herdbook/FrmGenInventario.h"
#include "reports/herdbook/FrmGenBolLstSangrarGenomica.h"
#include "reports/herdbook/FrmGenLstBajas.h"
#include "reports/herdbook/FrmGenLstDefecto.h"
#include "reports/herdbook/FrmGenLstDesc.h"
#include "reports/herdbook/FrmGenLstFun.h"
#include "reports/herdbook/FrmGenLstGen.h"
#include "reports/herdbook/FrmGenLstGraficoEdad.h"
#include "reports/herdbook/FrmGenLstMachos.h"
#include "reports/herdbook/FrmGenLstNotas.h"
#include "reports/herdbook/FrmGenLstNum.h"
#include "reports/herdbook/FrmGenLstVivas.h"
#include "reports/herdbook/FrmLstGeno.h"
#include "reports/herdbook/FrmLstRecria.h"
#include "shell/Launchers.h"

// A launcher for a new herd-book report goes in this function, as a name and a lambda that
// forwards the widget; a report left out of it cannot be reached through the shell by name.
void registerHerdbookLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUGENLSTGEN"), Owned([](QWidget* w) { MNUGENLSTGEN(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTFUN"), Owned([](QWidget* w) { MNUGENLSTFUN(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTBAJAS"), Owned([](QWidget* w) { MNUGENLSTBAJAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTMACHOS"), Owned([](QWidget* w) { MNUGENLSTMACHOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTDESC"), Owned([](QWidget* w) { MNUGENLSTDESC(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTNUM"), Owned([](QWidget* w) { MNUGENLSTNUM(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTVIVAS"), Owned([](QWidget* w) { MNUGENLSTVIVAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTNOTAS"), Owned([](QWidget* w) { MNUGENLSTNOTAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTDEFECTO"), Owned([](QWidget* w) { MNUGENLSTDEFECTO(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENARBOL"), Owned([](QWidget* w) { MNUGENARBOL(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTGRAFICOEDAD"), Owned([](QWidget* w) { MNUGENLSTGRAFICOEDAD(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLLST"), Owned([](QWidget* w) { MNUGENBOLLST(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLSIN"), Owned([](QWidget* w) { MNUGENBOLSIN(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLDUPL"), Owned([](QWidget* w) { MNUGENBOLDUPL(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLSINCROTAL"), Owned([](QWidget* w) { MNUGENBOLSINCROTAL(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLSAN"), Owned([](QWidget* w) { MNUGENBOLSAN(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLMAEDI"), Owned([](QWidget* w) { MNUGENBOLMAEDI(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLAGALAXIA"), Owned([](QWidget* w) { MNUGENBOLAGALAXIA(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLOVIS"), Owned([](QWidget* w) { MNUGENBOLOVIS(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLEVOL"), Owned([](QWidget* w) { MNUGENBOLEVOL(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENINVENTARIO"), Owned([](QWidget* w) { MNUGENINVENTARIO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTGENO"), Owned([](QWidget* w) { MNULSTGENO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACRECRIA"), Owned([](QWidget* w) { MNULSTNACRECRIA(w); }));
    // The rams and ewes lists are registered under two separate names, although the header serves
    // both with TFrmLstRecMachos and tells them apart by its sex argument, "M" or "H".
    shell::registerLauncher(QStringLiteral("MNULSTRECMACHOS"), Owned([](QWidget* w) { MNULSTRECMACHOS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRECHEMBRAS"), Owned([](QWidget* w) { MNULSTRECHEMBRAS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRECZOLTA"), Owned([](QWidget* w) { MNULSTRECZOLTA(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENBOLLSTSANGRARGENOMICA"),
                            Owned([](QWidget* w) { MNUGENBOLLSTSANGRARGENOMICA(w); }));
}
