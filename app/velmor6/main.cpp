// Velmor6: the flock-book program of the association's farms and of its servers.
#include "shell/Main.h"

#include <QApplication>

void registerAllLaunchers();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VELMOR_VERSION));
    registerAllLaunchers();
    return shell::MAIN();
}
