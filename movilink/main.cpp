#include "FormPrincipal.h"
#include "Textos.h"
#include "dmLocal.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Movilink"));
    InstalaTextosQt(app);
    TdmLocal dm;
    const QString settings = SettingsFilePath(QCoreApplication::applicationFilePath(),
                                              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    TFormPrincipal window(dm, settings);
    window.FormCreate();
    return app.exec();
}
