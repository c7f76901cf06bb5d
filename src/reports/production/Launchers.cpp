#include "reports/production/Launchers.h"

#include "shell/Launchers.h"

void registerProductionLaunchers()
{
}
