#include "kit/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kit {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Blocks under 32 MB come from the program's own heap rather than a mapping of their own,
    // and up to 64 MB free at the heap's top stay there: a page's buffers are then the last
    // page's again.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

} // namespace kit
