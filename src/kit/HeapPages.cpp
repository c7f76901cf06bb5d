#include "kit/HeapPages.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#define VELMOR_HEAP_PAGES 1
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#undef VELMOR_HEAP_PAGES
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#undef VELMOR_HEAP_PAGES
#endif
#endif

namespace kit {

#ifdef VELMOR_HEAP_PAGES
namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kSetting = "glibc.malloc.hugetlb";
// Set only between the two starts: the tunables the program was given ("=" and their text), or
// "-" when it was given none.
constexpr const char* kGiven = "VELMOR_TUNABLES_DADOS";

// "always [madvise] never": large pages are offered unless "never" is the one chosen.
bool largePagesOffered()
{
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    return std::getline(f, modes) && modes.find('[') != std::string::npos && modes.find("[never]") == std::string::npos;
}

void giveBack(const char* given)
{
    if (given[0] == '=')
        ::setenv(kTunables, given + 1, 1);
    else
        ::unsetenv(kTunables);
    ::unsetenv(kGiven);
}

} // namespace
#endif

void backHeapWithLargePages(char** argv)
{
#ifdef VELMOR_HEAP_PAGES
    if (const char* given = std::getenv(kGiven)) {
        // The second start: the allocator has read its setting.
        giveBack(std::string(given).c_str());
        return;
    }
    const char* tunables = std::getenv(kTunables);
    if ((tunables && std::strstr(tunables, kSetting)) || !argv || !argv[0] || !largePagesOffered())
        return;
    const std::string given = tunables ? std::string("=") + tunables : std::string("-");
    const std::string wanted = (tunables && *tunables ? std::string(tunables) + ":" : std::string()) + kSetting + "=1";
    if (::setenv(kGiven, given.c_str(), 1) != 0 || ::setenv(kTunables, wanted.c_str(), 1) != 0) {
        giveBack(given.c_str());
        return;
    }
    ::execv("/proc/self/exe", argv);
    // Not restarted: on as it is.
    giveBack(given.c_str());
#else
    (void)argv;
#endif
}

} // namespace kit
