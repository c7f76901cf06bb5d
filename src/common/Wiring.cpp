/*
 * Points the kit's failure teller at the error box through tableErrorLines, registers the notes
 * store's key function and keeps freed memory.
 */
#include "common/Wiring.h"

#include "common/Dbt.h"
#include "common/MsgBox.h"
#include "common/TableMessages.h"
#include "kit/FreedMemory.h"
#include "kit/MessageService.h"

namespace common {

void installWiring()
{
    kit::setFailureTeller([](const std::exception& e) { ERROR(tableErrorLines(e)); });
    registerDbtKeyFunction();
    kit::keepFreedMemory();
}

} // namespace common
