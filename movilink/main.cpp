/*
 * Starts the Qt application, makes the shared state and works out the settings file path from the
 * program's location and the user's configuration folder. It then opens the main window, whose
 * FormCreate runs before the event loop starts.
 */
#include "FormPrincipal.h"
#include "dmLocal.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Movilink"));
    TdmLocal dm;
    const QString settings = SettingsFilePath(QCoreApplication::applicationFilePath(),
                                              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    TFormPrincipal window(dm, settings);
    window.FormCreate();
    return app.exec();
}
