#pragma once
// The usage line of a benchmark called without the arguments it needs: none of them starts a
// run into a folder of its own choosing.

#include <cstdio>

namespace bench {

// True, after "uso: <usage>" on stderr, when fewer than `needed` arguments follow the program's
// name; the program then ends with exit code 2.
inline bool lacksArguments(int argc, int needed, const char* usage)
{
    if (argc > needed) return false;
    std::fprintf(stderr, "uso: %s\n", usage);
    return true;
}

} // namespace bench
