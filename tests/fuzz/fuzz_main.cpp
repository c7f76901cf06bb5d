// libFuzzer entry of one target; FUZZ_TARGET names it (dbf, cdx, fpt or expr).

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzztargets::FUZZ_TARGET(data, size);
    return 0;
}
