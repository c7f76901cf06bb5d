// Every input kept under corpus/ (each one crashed, hung or broke a rule of the engine once,
// or seeds the fuzzers) runs through its target in every test run: only the engine's own
// errors may come out, and a sound file keeps its rules.

#include "targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* name;
    void (*run)(const uint8_t*, size_t);
};

class Corpus : public ::testing::TestWithParam<Target> {};

TEST_P(Corpus, EveryKeptInputRunsWithinTheEngineErrors)
{
    const fs::path dir = fs::path(VELMOR_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / GetParam().name;
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) inputs.push_back(e.path());
    ASSERT_FALSE(inputs.empty()) << dir;
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream in(input, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NO_THROW(GetParam().run(bytes.data(), bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Corpus,
                         ::testing::Values(Target{"dbf", fuzztargets::dbf}, Target{"cdx", fuzztargets::cdx},
                                           Target{"fpt", fuzztargets::fpt}, Target{"expr", fuzztargets::expr}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
