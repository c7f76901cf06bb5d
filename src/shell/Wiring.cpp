/*
 * Runs the common library's wiring first, then gives it the shell's table lookup, the common look,
 * and ABREAREA to reopen a table by its alias.
 */
#include "shell/Wiring.h"

#include "common/TableMessages.h"
#include "common/Wiring.h"
#include "common/ZipUtil.h"
#include "shell/Areas.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"

namespace shell {

void installWiring()
{
    common::installWiring();
    common::setTableLookup(&knownTableOf);
    installCommonLook();
    setReopenArea([](const QString& alias) { return ABREAREA(alias); });
}

} // namespace shell
