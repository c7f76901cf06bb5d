#include "lambing/Launchers.h"

#include "lambing/FrmNacAltaMadre.h"
#include "lambing/FrmNacAltaNumProv.h"
#include "lambing/FrmNacAltaZolta.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/FrmNacTratamientos.h"
#include "register/FrmGenOvejas.h"
#include "shell/Launchers.h"

void registerLambingLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNUNACALTANUMPROV"), Owned([](QWidget* w) { MNUNACALTANUMPROV(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACALTAMADRE"), Owned([](QWidget* w) { MNUNACALTAMADRE(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACALTAZOLTA"), Owned([](QWidget* w) { MNUNACALTAZOLTA(w); }));
    // The argument, when a caller gives one, is the mother whose lambings are browsed.
    shell::registerLauncher(QStringLiteral("MNUNACEDITAR"),
                            shell::Launcher([](QWidget* w, const QString& madre) { MNUNACEDITAR(w, madre); }));
    shell::registerLauncher(QStringLiteral("MNUNACTRATAMIENTOS"), Owned([](QWidget* w) { MNUNACTRATAMIENTOS(w); }));
    // The record viewer reaches the treatments of its animal through this hook.
    setTratamientosHook([](QWidget* owner, const QString& codigo, xbase::Date fecha, const QString& tratamiento) {
        TFrmNacTratamientos* form = tratamientosForm(owner);
        if (!form) return false;
        const bool found = form->SeekTratamiento(codigo, fecha, tratamiento);
        form->ShowDatos();
        form->show();
        form->raise();
        form->activateWindow();
        return found;
    });
}
