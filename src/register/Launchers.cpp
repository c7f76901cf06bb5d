#include "register/Launchers.h"

#include "common/LeeAnimal.h"
#include "register/FrmGenOtras.h"
#include "register/FrmGenOvejas.h"
#include "shell/Launchers.h"

#include <QString>

void registerRegisterLaunchers()
{
    shell::registerLauncher(QStringLiteral("MNUGENOTRAS"),
                            shell::Launcher([](QWidget* owner, const QString& code) { MNUGENOTRAS(owner, code); }));
    // The argument, when a caller gives one, is the animal to show.
    shell::registerLauncher(QStringLiteral("MNUGENOVEJAS"), [](QWidget*, const QString& codigo) { MNUGENOVEJAS(codigo); });
    // "Buscar oveja" opens the animal it found: a registered one in the record viewer, a
    // non-registered ewe on her own screen.
    setAnimalRecordOpener([](const QString& codigo, const QString& fichero, QWidget* form) {
        if (fichero == u"Otras") MNUGENOTRAS(form, codigo);
        else if (fichero == u"Genealogías" || fichero == u"Auxiliar" || fichero == u"Bajas") MNUGENOVEJAS(codigo);
    });
}
