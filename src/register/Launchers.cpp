#include "register/Launchers.h"

#include "common/LeeAnimal.h"
#include "register/FrmGenOtras.h"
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
