// The one place where the screens of every subsystem give the main window their launchers.
// A menu entry stays disabled until its launcher is registered here.
#include "shell/Launchers.h"

void registerAllLaunchers()
{
}
