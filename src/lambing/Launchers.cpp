/*
 * Registers each lambing screen's opening function with the shell under a text key that the main
 * window's entries look up, then installs the treatments hook. Each lambda only forwards to the
 * function of the same name as its key, so no screen opens until the shell calls its launcher. All
 * keys but one take only the parent widget; MNUNACEDITAR is built as a two-argument
 * shell::Launcher that also passes a string on. The hook is set in the same call, after the
 * launchers, so one call of registerLambingLaunchers readies both paths into the lambing screens.
 */
#include "lambing/Launchers.h"

#include "lambing/FrmNacAltaMadre.h"
#include "lambing/FrmNacAltaNumProv.h"
#include "lambing/FrmNacAltaZolta.h"
#include "lambing/FrmNacBajasEdit.h"
#include "lambing/FrmNacComentariosEdit.h"
#include "lambing/FrmNacDatosCarneEdit.h"
#include "lambing/FrmNacDefEdit.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/FrmNacAmamantadoraLotes.h"
#include "lambing/FrmNacSituacionSeleccionar.h"
#include "lambing/FrmNacTratOrdeno.h"
#include "lambing/FrmNacTratConCord.h"
#include "lambing/FrmNacTratNoPare.h"
#include "lambing/FrmNacTratSecas.h"
#include "lambing/FrmNacTratEnOrdeno.h"
#include "lambing/FrmNacTratProduccion.h"
#include "lambing/FrmNacTratCtrlLechero.h"
#include "lambing/FrmNacTratBajaParidera.h"
#include "lambing/FrmNacTratMachos.h"
#include "lambing/FrmNacTratHembras.h"
#include "lambing/FrmNacTratBorrar.h"
#include "lambing/FrmNacTratEsponja.h"
#include "lambing/FrmNacTratamientos.h"
#include "register/FrmGenOvejas.h"
#include "shell/Launchers.h"

// Each key string matches the name of the function its lambda calls, so a menu key can be traced
// to its screen by name; the order of the registrations carries no meaning here.
void registerLambingLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUNACALTANUMPROV"), Owned([](QWidget* w) { MNUNACALTANUMPROV(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACALTAMADRE"), Owned([](QWidget* w) { MNUNACALTAMADRE(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACALTAZOLTA"), Owned([](QWidget* w) { MNUNACALTAZOLTA(w); }));
    // The argument, when a caller gives one, is the mother whose lambings are browsed.
    shell::registerLauncher(QStringLiteral("MNUNACEDITAR"),
                            shell::Launcher([](QWidget* w, const QString& madre) { MNUNACEDITAR(w, madre); }));
    shell::registerLauncher(QStringLiteral("MNUNACCOMEN"), Owned([](QWidget* w) { MNUNACCOMEN(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACBAJA"), Owned([](QWidget* w) { MNUNACBAJA(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACSITUACIONSELECCIONAR"),
                            Owned([](QWidget* w) { MNUNACSITUACIONSELECCIONAR(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACAMAMANTADORALOTES"),
                            Owned([](QWidget* w) { MNUNACAMAMANTADORALOTES(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACDEF"), Owned([](QWidget* w) { MNUNACDEF(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACDATOSCARNE"), Owned([](QWidget* w) { MNUNACDATOSCARNE(w); }));
    // Each MNUNACTRAT key from here on forwards to the function of the same name, one for each
    // FrmNacTrat screen header included above.
    shell::registerLauncher(QStringLiteral("MNUNACTRATAMIENTOS"), Owned([](QWidget* w) { MNUNACTRATAMIENTOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATORDENO"), Owned([](QWidget* w) { MNUNACTRATORDENO(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATCONCORD"), Owned([](QWidget* w) { MNUNACTRATCONCORD(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATNOPARE"), Owned([](QWidget* w) { MNUNACTRATNOPARE(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATSECAS"), Owned([](QWidget* w) { MNUNACTRATSECAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATENORDENO"), Owned([](QWidget* w) { MNUNACTRATENORDENO(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATPRODUCCION"), Owned([](QWidget* w) { MNUNACTRATPRODUCCION(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATCTRLLECHERO"), Owned([](QWidget* w) { MNUNACTRATCTRLLECHERO(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATBAJAPARIDERA"), Owned([](QWidget* w) { MNUNACTRATBAJAPARIDERA(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATMACHOS"), Owned([](QWidget* w) { MNUNACTRATMACHOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATHEMBRAS"), Owned([](QWidget* w) { MNUNACTRATHEMBRAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATBORRAR"), Owned([](QWidget* w) { MNUNACTRATBORRAR(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATESPONJA"), Owned([](QWidget* w) { MNUNACTRATESPONJA(w); }));
    // The record viewer reaches the treatments of its animal through this hook.
    setTratamientosHook(showTreatments);
}
