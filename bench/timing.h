#pragma once
// Timing of a benchmark's steps (milliseconds of a steady clock, one summary line a step) and the
// working copy of the server folder's tables that a writing benchmark works on.

#include "flockfolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;
inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// "<what>: N times: median .. ms, mean .. ms, 95% .. ms, max .. ms"
inline void printTimes(const char* what, std::vector<double> t)
{
    if (t.empty()) return;
    std::sort(t.begin(), t.end());
    double sum = 0;
    for (double x : t) sum += x;
    std::printf("%s: %zu times: median %.2f ms, mean %.2f ms, 95%% %.2f ms, max %.2f ms\n", what, t.size(),
                t[t.size() / 2], sum / double(t.size()), t[t.size() * 95 / 100], t.back());
}

// Lays the server folder out when it has no Genealo.dat yet, then copies the tables named (file
// stems, lower case) to "<folder><suffix>", made afresh, and returns that folder. The laid-out
// folder stays as it is for the other benchmarks.
inline std::filesystem::path workCopy(const std::string& folder, const std::string& suffix,
                                      const std::set<std::string>& tables)
{
    namespace fs = std::filesystem;
    if (!fs::exists(fs::path(folder) / "Genealo.dat")) {
        const auto start = Clock::now();
        layOutServerFolder(folder);
        std::printf("server folder laid out: %.1f s\n", ms(Clock::now() - start) / 1000);
    }
    const fs::path work = folder + suffix;
    fs::remove_all(work);
    fs::create_directories(work);
    for (const auto& f : fs::directory_iterator(folder)) {
        std::string stem = f.path().stem().string();
        std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (tables.count(stem)) fs::copy_file(f.path(), work / f.path().filename());
    }
    return work;
}

} // namespace bench
