#pragma once
// The resident memory peak of one run of a benchmark's step.

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// Starts a new peak (VmHWM) from what the process holds now: memory freed by the runs before is
// given back to the system first.
inline void resetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The resident peak since the last reset, in MB; the process's peak where it cannot be reset.
inline long runPeakMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

} // namespace bench
