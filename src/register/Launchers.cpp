#include "register/Launchers.h"

#include "common/LeeAnimal.h"
#include "register/FrmGenOvejas.h"
#include "shell/Launchers.h"

#include <QString>

void registerRegisterLaunchers()
{
    // The argument, when a caller gives one, is the animal to show.
    shell::registerLauncher(QStringLiteral("MNUGENOVEJAS"), [](QWidget*, const QString& codigo) { MNUGENOVEJAS(codigo); });
    // The main window's F5 passes "1": the animal found is opened, not only looked up.
    shell::registerLauncher(QStringLiteral("LEELUCERA"),
                            [](QWidget* owner, const QString& abrir) { LEELUCERA(owner, abrir == u"1"); });
    setAnimalRecordOpener([](const QString& codigo, const QString& fichero, QWidget*) {
        if (fichero == u"Genealogías" || fichero == u"Auxiliar" || fichero == u"Bajas") MNUGENOVEJAS(codigo);
    });
}
