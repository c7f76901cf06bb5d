// A program that starts as Velmor6 does, then says what it was given and whether its heap came
// in large pages: the tunables a program it started would inherit, its arguments, the large
// pages under 64 MB of small blocks (a report's cells) and its process number. A new block's
// first byte shows the user's own tunables at work.
#include "kit/HeapPages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    kit::backHeapWithLargePages(argv);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("tunables=%s\n", tunables ? tunables : "(none)");
    for (int i = 1; i < argc; ++i)
        std::printf("arg=%s\n", argv[i]);
    // A new block's first byte: the allocator's own, or what glibc.malloc.perturb fills it with.
    // (Larger than the blocks a thread keeps at hand, which are given back untouched.)
    unsigned char* fresh = static_cast<unsigned char*>(std::malloc(60000));
    std::printf("fresh=%d\n", int(fresh[30000]));
    std::free(fresh);
    std::vector<char*> blocks;
    for (size_t i = 0; i < (64u << 20) / 80; ++i) {
        char* p = static_cast<char*>(std::malloc(80));
        std::memset(p, 1, 80);
        blocks.push_back(p);
    }
    long hugeKb = -1;
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("AnonHugePages:", 0) == 0)
            hugeKb = std::atol(line.c_str() + 14);
    std::printf("hugepages_kb=%ld\npid=%d\n", hugeKb, int(::getpid()));
    for (char* p : blocks)
        std::free(p);
    return 0;
}
