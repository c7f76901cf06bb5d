// A program that starts as Velmor6 does, then says what it was given and whether its heap came
// in large pages: the tunables a program it started would inherit, its arguments, the large
// pages asked for 16 MB of small blocks (a report's cells) and its process number. A new block's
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
    for (size_t i = 0; i < (16u << 20) / 80; ++i) {
        char* p = static_cast<char*>(std::malloc(80));
        std::memset(p, 1, 80);
        blocks.push_back(p);
    }
    // Whether the mapping that holds the blocks was advised to the kernel as one for large
    // pages ("hg" among its flags): what the allocator does, whether or not the kernel then
    // finds the large pages.
    const auto at = reinterpret_cast<unsigned long>(blocks[blocks.size() / 2]);
    bool inside = false, advised = false;
    std::ifstream maps("/proc/self/smaps");
    for (std::string line; std::getline(maps, line);) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' '))
            inside = at >= from && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            advised = line.find(" hg") != std::string::npos;
    }
    std::printf("advised=%d\npid=%d\n", int(advised), int(::getpid()));
    for (char* p : blocks)
        std::free(p);
    return 0;
}
