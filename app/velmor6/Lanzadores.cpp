// The one place where the screens of every subsystem give the main window their launchers.
// A menu entry stays disabled until its launcher is registered here.
#include "Lanzadores.h"

#include "checks/Launchers.h"
#include "common/LeeAnimal.h"
#include "shell/SysInfo.h"
#include "common/ZipUtil.h"
#include "exchange/Launchers.h"
#include "lambing/Launchers.h"
#include "mating/Launchers.h"
#include "reader/Launchers.h"
#include "register/Launchers.h"
#include "reports/herdbook/Launchers.h"
#include "reports/production/Launchers.h"
#include "reports/reproduction/Launchers.h"
#include "farmbooks/Launchers.h"
#include "shell/ErrorForm.h"
#include "shell/FrmVarCnf.h"
#include "shell/FrmVarGanaderia.h"
#include "shell/Launchers.h"
#include "shell/TblMachos.h"
#include "shell/VarBackup.h"

// Registers the shell's own screens first and then calls each subsystem's registration function.
// The lambdas come in three shapes (no arguments, the owner widget, or the owner plus a string
// argument), so each launcher receives only what its screen function uses.
void registerAllLaunchers()
{
    using shell::registerLauncher;
    // MNUVARCNF and ZTINFOSYSTEM take no owner, so their lambdas take no arguments and ignore
    // whatever widget the caller has.
    registerLauncher(QStringLiteral("MNUVARCNF"), [] { MNUVARCNF(); });
    registerLauncher(QStringLiteral("MNUVARGANADERIA"), [](QWidget* owner) { MNUVARGANADERIA(owner); });
    registerLauncher(QStringLiteral("TBLMACHOS"), [](QWidget* owner) { TBLMACHOS(owner); });
    registerLauncher(QStringLiteral("VERERRORESHST"), [](QWidget* owner) { VERERRORESHST(owner); });
    registerLauncher(QStringLiteral("ZTINFOSYSTEM"), [] { ZTINFOSYSTEM(); });
    // F5 opens the found animal's record; the tool-bar button only finds it.
    registerLauncher(QStringLiteral("LEELUCERA"),
                     [](QWidget* owner, const QString& abrir) { LEELUCERA(owner, abrir == u"1"); });
    // The backup and special-restore screens are both opened with the calling widget as owner.
    registerLauncher(QStringLiteral("VARIOSBACKUP"), [](QWidget* owner) { VARIOSBACKUP(owner); });
    registerLauncher(QStringLiteral("VARIOSRESTOREESPECIAL"), [](QWidget* owner) { VARIOSRESTOREESPECIAL(owner); });
    // The owner is dropped and only the string argument is passed on, as the file whose version is
    // shown.
    registerLauncher(QStringLiteral("ZTUPDATESHOWVERSION"),
                     [](QWidget*, const QString& file) { ZTUPDATESHOWVERSION(file); });
    // Each of these adds the launchers of one subsystem's screens, declared in that subsystem's
    // Launchers.h.
    registerLambingLaunchers();
    registerRegisterLaunchers();
    registerReproductionLaunchers();
    registerHerdbookLaunchers();
    registerProductionLaunchers();
    registerExchangeLaunchers();
    registerMatingLaunchers();
    registerFarmbooksLaunchers();
    registerReaderLaunchers();
    registerChecksLaunchers();
}
