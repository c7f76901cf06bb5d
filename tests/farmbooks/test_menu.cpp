// The four registers of the main window's "Lib&ros" menu open their viewers.

#include "farmbooks/FrmLibro.h"
#include "farmbooks/Launchers.h"
#include "common/Helpers.h"
#include "shell/FileDat.h"
#include "shell/ShellUtils.h"

#include "../shell/shellwindow_fixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace {

TEST_F(ShellFolder, TheRegistersMenuOpensEachViewer)
{
    registerFarmbooksLaunchers();
    kit::ScriptedMessages msgs;
    shell::FrmMain& w = open();
    const QStringList entries{"Altas y bajas de animales", "Alimentos suministrados", "Medicamentos", "Piensos medicamentosos"};
    const QStringList captions{"Altas y bajas de animales", "Alimentos suministrados", "Libro de Medicamentos",
                               "Libro de Piensos Medicamentosos"};
    // A new folder has none of the registers' tables: each viewer makes its own, empty, and
    // opens on it without a word.
    for (int i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].toStdString());
        QAction* a = shell::findMenuPath(w.oMenu1, QStringLiteral("Libros\\\\") + entries[i]);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        msgs.verify();
        bool open = false;
        for (kit::TForm* form : kit::TForm::openForms())
            if (qobject_cast<farmbooks::TFrmLibro*>(form) && form->windowTitle() == captions[i] && form->isVisible()) open = true;
        EXPECT_TRUE(open) << captions[i].toStdString();
    }
    for (const char* file : {"LibroAltasBajas.dat", "LibroAlimentacion.dat", "LibroMedicamentos.dat", "LibroPiensos.dat"})
        EXPECT_TRUE(QFile::exists(QLatin1String(file))) << file;
    for (kit::TForm* form : kit::TForm::openForms())
        if (qobject_cast<farmbooks::TFrmLibro*>(form)) form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
