// Velmor6: the flock-book program of the association's farms and of its servers.
#include "kit/QtSpanish.h"
#include "shell/ErrorForm.h"
#include "shell/Main.h"

void registerAllLaunchers();

int main(int argc, char** argv)
{
    // Errors that escape an event handler reach the error dialog and the error history.
    shell::TVelmorApplication app(argc, argv);
    shell::installErrorHandler(app);
    QApplication::setApplicationVersion(QStringLiteral(VELMOR_VERSION));
    kit::installQtSpanish(app);
    registerAllLaunchers();
    return shell::MAIN();
}
