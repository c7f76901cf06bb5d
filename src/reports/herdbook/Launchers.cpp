#include "reports/herdbook/Launchers.h"

#include "shell/Launchers.h"

void registerHerdbookLaunchers()
{
}
