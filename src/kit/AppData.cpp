/*
 * Holds the process's single AppDataSlots, created on the first call.
 */
#include "kit/AppData.h"

namespace kit {

AppDataSlots& AppData()
{
    static AppDataSlots instance;
    return instance;
}

} // namespace kit
