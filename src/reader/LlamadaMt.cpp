/*
 * Runs the configured reader's exchange tool and waits for it: LLAMADAMT reads the MoviDef
 * setting, shows a waiting notice, minimises the main window, starts the program readerTool finds,
 * keeps events flowing until it exits, then restores the window and removes the notice.
 */
#include "reader/LlamadaMt.h"

#include "common/ModelosLector.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/Form.h"
#include "kit/Settings.h"
#include "shell/ShellUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace reader {

// Tries the model's own tool name first and then zolta, each matched case-insensitively among the
// executable files of the local datos folder; model number 0 or no match gives an empty path.
QString readerTool(const QString& moviDef)
{
    const ModeloLector& modelo = MODELOLECTOR(moviDef);
    if (modelo.nModelo == 0)
        return QString();
    QStringList names;
    if (*modelo.cHerramienta) names << QLatin1String(modelo.cHerramienta);
    names << QStringLiteral("zolta");
    const QDir datos(kit::localPath(QStringLiteral("datos")));
    const QFileInfoList files = datos.entryInfoList(QDir::Files | QDir::Executable);
    for (const QString& name : names)
        for (const QFileInfo& f : files)
            if (f.fileName().compare(name, Qt::CaseInsensitive) == 0)
                return f.absoluteFilePath();
    return QString();
}

} // namespace reader

bool LLAMADAMT(const QString& modo, const QString& espera)
{
    const QString movi = LOADCNFPRG(QStringLiteral("MoviDef")).trimmed();
    // Setting 4 runs no tool: in mode C the user is only told where to load the equivalences.
    if (movi == u"4") {
        if (modo == u"C")
            MSGAVISO(QStringLiteral("Cargar las equivalencias en el lector desde el programa Dravilon"));
        return true;
    }
    NoticeRef notice = AVISO(espera.isEmpty() ? QStringLiteral("Esperando al lector") : espera);
    QWidget* main = kit::mainForm();
    // A maximised window must come back maximised, not at its normal size.
    const Qt::WindowStates antes = main ? main->windowState() & ~Qt::WindowMinimized : Qt::WindowStates();
    if (main)
        main->showMinimized();
    shell::LECTORDEMORA();
    const QString tool = reader::readerTool(movi);
    // With no tool found nothing is started, yet the window is still restored and true returned,
    // as on every other path.
    if (!tool.isEmpty()) {
        QProcess process;
        process.setWorkingDirectory(QFileInfo(tool).absolutePath());
        process.start(tool, {});
        // The windows stay painted while the tool runs.
        if (process.waitForStarted())
            while (!process.waitForFinished(50))
                QCoreApplication::processEvents();
    }
    if (main) {
        main->setWindowState(antes);
        main->show();
    }
    ARESTORE(notice);
    return true;
}
