#include "register/Launchers.h"

#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "register/FrmGenOtras.h"
#include "register/FrmGenOtrasLst.h"
#include "register/FrmGenOtrasReidentificar.h"
#include "register/FrmGenOtros2Bolo.h"
#include "register/FrmCarneFicha.h"
#include "register/FrmCarneProduccion.h"
#include "register/FrmGenOvejas.h"
#include "register/FrmProdFicha.h"
#include "register/FrmProdControles.h"
#include "register/FrmProducciones.h"
#include "shell/Launchers.h"

#include <QString>

void registerRegisterLaunchers()
{
    shell::registerLauncher(QStringLiteral("MNUGENOTRAS"),
                            shell::Launcher([](QWidget* owner, const QString& code) { MNUGENOTRAS(owner, code); }));
    // The second bolus of the ewe the register screen shows (nothing while it is closed).
    shell::registerLauncher(QStringLiteral("MNUGENOTROS2BOLO"), [](QWidget* owner, const QString&) {
        auto* screen = qobject_cast<TFrmGenOtras*>(owner);
        if (!screen) screen = qobject_cast<TFrmGenOtras*>(GETFORM(QStringLiteral("TFrmGenOtras")));
        MNUGENOTROS2BOLO(screen);
    });
    shell::registerLauncher(QStringLiteral("MNUGENOTRASLST"), [](QWidget* owner, const QString&) { MNUGENOTRASLST(owner); });
    shell::registerLauncher(QStringLiteral("MNUGENOTRASREIDENTIFICAR"),
                            [](QWidget* owner, const QString&) { MNUGENOTRASREIDENTIFICAR(owner); });
    // The argument, when a caller gives one, is the animal to show.
    shell::registerLauncher(QStringLiteral("MNUGENOVEJAS"), [](QWidget*, const QString& codigo) { MNUGENOVEJAS(codigo); });
    shell::registerLauncher(QStringLiteral("MNUPRODPRODUCCIONES"),
                            [](QWidget*, const QString& codigo) { MNUPRODPRODUCCIONES(codigo); });
    // The argument "code|dd/mm/yyyy" names a lactation: the ewe and her lambing date.
    shell::registerLauncher(QStringLiteral("MNUPRODCONTROLES"),
                            [](QWidget* owner, const QString& argumento) { MNUPRODCONTROLES(owner, argumento); });
    shell::registerLauncher(QStringLiteral("MNUCARNEPRODUCCION"),
                            [](QWidget*, const QString& codigo) { MNUCARNEPRODUCCION(codigo); });
    shell::registerLauncher(QStringLiteral("MNUPRODFICHA"),
                            [](QWidget* owner, const QString& codigo) { MNUPRODFICHA(owner, codigo); });
    shell::registerLauncher(QStringLiteral("MNUCARNEFICHA"), [](QWidget*, const QString& codigo) { MNUCARNEFICHA(codigo); });
    // "Buscar oveja" opens the animal it found: a registered one in the record viewer, a
    // non-registered ewe on her own screen.
    setAnimalRecordOpener([](const QString& codigo, const QString& fichero, QWidget* form) {
        if (fichero == u"Otras") MNUGENOTRAS(form, codigo);
        else if (fichero == u"Genealogías" || fichero == u"Auxiliar" || fichero == u"Bajas") MNUGENOVEJAS(codigo);
    });
}
