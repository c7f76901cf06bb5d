/*
 * Binds each menu name of the checks module to the function that opens its form, through
 * shell::registerLauncher. Each name is spelled exactly as the function it calls, so an entry can
 * be traced by reading either one. Nothing is opened here: a form is built only when its launcher
 * runs, and each form receives the widget the shell passes in.
 */
#include "checks/Launchers.h"

#include "checks/FrmCubTestAnimalesVendidos.h"
#include "checks/FrmCubTestDuplicadas.h"
#include "checks/FrmCubTestMachosCubiertos.h"
#include "checks/FrmCubTestMachosDeBaja.h"
#include "checks/FrmCubTestMachosNoInscritos.h"
#include "checks/FrmCubTestNoInscritas.h"
#include "checks/FrmCubTestOvejasDeBaja.h"
#include "checks/FrmCubTestPadres.h"
#include "checks/FrmHerDesasignarPadres.h"
#include "checks/FrmLstNacTest.h"
#include "checks/FrmLstNacTest5Meses.h"
#include "checks/FrmLstNacTestBajaCebo.h"
#include "checks/FrmLstNacTestBajaMotivo.h"
#include "checks/FrmLstNacTestDestete.h"
#include "checks/FrmLstNacTestDiasFechas.h"
#include "checks/FrmLstNacTestFechaCarne.h"
#include "checks/FrmLstNacTestInscritasOk.h"
#include "checks/FrmLstNacTestMachos.h"
#include "checks/FrmLstNacTestNumProvDuplicado.h"
#include "checks/FrmLstNacTestPadres.h"
#include "checks/FrmLstNacTestPartoBaja.h"
#include "checks/FrmLstTestAnimalesVendidos.h"
#include "checks/FrmLstTratTestAnimalesVendidos.h"
#include "checks/FrmLstTratTestDeBaja.h"
#include "checks/FrmLstTratTestDuplicados.h"
#include "checks/FrmLstTratTestMachos.h"
#include "checks/FrmNacProcCambiarBaja.h"
#include "checks/FrmNacProcCodMadres.h"
#include "checks/FrmNacProcDuplicados.h"
#include "checks/FrmNacProcNumDefDuplicado.h"
#include "checks/FrmNacProcPadresMN.h"
#include "checks/FrmNacProcRep10k.h"
#include "checks/FrmNacProcReposicion.h"
#include "checks/FrmVarCambiarCodigo.h"
#include "checks/FrmVarCnfNormalizar.h"
#include "checks/FrmVarHerDelProduc.h"
#include "shell/Launchers.h"

void registerChecksLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNULSTNACTEST"), Owned([](QWidget* w) { MNULSTNACTEST(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTEST5MESES"), Owned([](QWidget* w) { MNULSTNACTEST5MESES(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTDESTETE"), Owned([](QWidget* w) { MNULSTNACTESTDESTETE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTPARTOBAJA"), Owned([](QWidget* w) { MNULSTNACTESTPARTOBAJA(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTINSCRITASOK"), Owned([](QWidget* w) { MNULSTNACTESTINSCRITASOK(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTFECHACARNE"), Owned([](QWidget* w) { MNULSTNACTESTFECHACARNE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTMACHOS"), Owned([](QWidget* w) { MNULSTNACTESTMACHOS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTTESTANIMALESVENDIDOS"), Owned([](QWidget* w) { MNULSTTESTANIMALESVENDIDOS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTBAJAMOTIVO"), Owned([](QWidget* w) { MNULSTNACTESTBAJAMOTIVO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTPADRES"), Owned([](QWidget* w) { MNULSTNACTESTPADRES(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTNUMPROVDUPLICADO"), Owned([](QWidget* w) { MNULSTNACTESTNUMPROVDUPLICADO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTBAJACEBO"), Owned([](QWidget* w) { MNULSTNACTESTBAJACEBO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACTESTDIASFECHAS"), Owned([](QWidget* w) { MNULSTNACTESTDIASFECHAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBTESTNOINSCRITAS"), Owned([](QWidget* w) { MNUCUBTESTNOINSCRITAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBTESTMACHOSNOINSCRITOS"), Owned([](QWidget* w) { MNUCUBTESTMACHOSNOINSCRITOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBTESTMACHOSCUBIERTOS"), Owned([](QWidget* w) { MNUCUBTESTMACHOSCUBIERTOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBTESTDUPLICADAS"), Owned([](QWidget* w) { MNUCUBTESTDUPLICADAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBTESTANIMALESVENDIDOS"), Owned([](QWidget* w) { MNUCUBTESTANIMALESVENDIDOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBTESTMACHOSDEBAJA"), Owned([](QWidget* w) { MNUCUBTESTMACHOSDEBAJA(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBTESTOVEJASDEBAJA"), Owned([](QWidget* w) { MNUCUBTESTOVEJASDEBAJA(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBTESTPADRES"), Owned([](QWidget* w) { MNUCUBTESTPADRES(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTTRATTESTDUPLICADOS"), Owned([](QWidget* w) { MNULSTTRATTESTDUPLICADOS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTTRATTESTDEBAJA"), Owned([](QWidget* w) { MNULSTTRATTESTDEBAJA(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTTRATTESTMACHOS"), Owned([](QWidget* w) { MNULSTTRATTESTMACHOS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTTRATTESTANIMALESVENDIDOS"), Owned([](QWidget* w) { MNULSTTRATTESTANIMALESVENDIDOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCREPOSICION"), Owned([](QWidget* w) { MNUNACPROCREPOSICION(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCPADRESMN"), Owned([](QWidget* w) { MNUNACPROCPADRESMN(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCCODMADRES"), Owned([](QWidget* w) { MNUNACPROCCODMADRES(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCNUMDEFDUPLICADO"), Owned([](QWidget* w) { MNUNACPROCNUMDEFDUPLICADO(w); }));
    shell::registerLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"), Owned([](QWidget* w) { MNUVARCAMBIARCODIGO(w); }));
    // Opens the normalisation of the lamb and treatment records declared in FrmVarCnfNormalizar.h.
    shell::registerLauncher(QStringLiteral("MNUVARCNFNORMALIZAR"), Owned([](QWidget* w) { MNUVARCNFNORMALIZAR(w); }));
    // Has the missing recordings table made before its form opens, and returns without a form if
    // that step fails.
    shell::registerLauncher(QStringLiteral("MNUVARHERDELPRODUC"), Owned([](QWidget* w) { MNUVARHERDELPRODUC(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCREP10K"), Owned([](QWidget* w) { MNUNACPROCREP10K(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCCAMBIARBAJA"), Owned([](QWidget* w) { MNUNACPROCCAMBIARBAJA(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCDUPLICADOS"), Owned([](QWidget* w) { MNUNACPROCDUPLICADOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUHERDESASIGNARPADRES"), Owned([](QWidget* w) { MNUHERDESASIGNARPADRES(w); }));
}
