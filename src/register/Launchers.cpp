#include "register/Launchers.h"

#include "common/LeeAnimal.h"
#include "register/FrmGenOtras.h"
#include "shell/Launchers.h"

void registerRegisterLaunchers()
{
    shell::registerLauncher(QStringLiteral("MNUGENOTRAS"),
                            shell::Launcher([](QWidget* owner, const QString& code) { MNUGENOTRAS(owner, code); }));
    // "Buscar oveja" opens a non-registered ewe it found on her own screen.
    setAnimalRecordOpener([](const QString& code, const QString& fichero, QWidget* form) {
        if (fichero == u"Otras") MNUGENOTRAS(form, code);
    });
}
