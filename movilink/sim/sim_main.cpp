// Runs the simulated reader so the program can be tried without a reader at hand:
// point the port setting at the device it prints.
#include "SimReader.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

static volatile std::sig_atomic_t done = 0;

int main()
{
    std::signal(SIGINT, [](int) { done = 1; });
    std::signal(SIGTERM, [](int) { done = 1; });
    SimReader reader;
    reader.setReadings({"[P|982000123456789|20240312|0815|101|1|102|0|||N|5]",
                        "[C|982000123456790|20240313|0900|12|01|||]",
                        "[T|982000123456791|20240314|1010|07|3]",
                        "[L|982000123456792|20240315|1120]"});
    reader.setEquivalences({{"982000123456789", "OVEJA 0001"}, {"982000123456790", "OVEJA 0002"}});
    std::printf("Reader on %s (Ctrl+C ends)\n", reader.portName().c_str());
    std::fflush(stdout);
    while (!done)
        pause();
    return 0;
}
