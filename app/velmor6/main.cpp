// Velmor6: the flock-book program of the association's farms and of its servers.
#include "Lanzadores.h"
#include "kit/HeapPages.h"
#include "kit/QtSpanish.h"
#include "register/FrmNP_Notas.h"
#include "shell/ErrorForm.h"
#include "shell/Main.h"

int main(int argc, char** argv)
{
    kit::backHeapWithLargePages(argv);
    // Errors that escape an event handler reach the error dialog and the error history.
    shell::TVelmorApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VELMOR_VERSION));
    shell::installErrorHandler(app);
    kit::installQtSpanish(app);
    registerAllLaunchers();
    // The server editions edit notes as formatted text.
    installNotasServer();
    return shell::MAIN();
}
