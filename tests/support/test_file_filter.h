#pragma once
// A test program holds the tests of every test_*.cpp file of its folder; ctest runs it once per
// file with "--test-file=test_x.cpp", which keeps only the tests written in that file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace velmortest {

// Takes "--test-file=NAME" out of the arguments and returns NAME (empty when not given).
inline std::string takeTestFileArgument(int& argc, char** argv)
{
    static const char prefix[] = "--test-file=";
    std::string name;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0)
            name = argv[i] + sizeof prefix - 1;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return name;
}

// Narrows the run to the tests of the file named; false (with a message) when it holds none, so
// that a misspelt or emptied file never passes by running nothing.
inline bool selectTestFile(const std::string& name)
{
    if (name.empty()) return true;
    const auto sameFile = [&](const char* path) {
        const std::string p = path ? path : "";
        const auto slash = p.find_last_of("/\\");
        return p.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, name) == 0;
    };
    std::string filter;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        std::string names;
        int inFile = 0;
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (!sameFile(info.file())) continue;
            ++inFile;
            names += std::string(names.empty() ? "" : ":") + suite.name() + "." + info.name();
        }
        if (inFile == 0) continue;
        // A suite written whole in the file is named once.
        if (inFile == suite.total_test_count()) names = std::string(suite.name()) + ".*";
        filter += (filter.empty() ? "" : ":") + names;
    }
    if (filter.empty()) {
        std::fprintf(stderr, "No hay pruebas del fichero %s en este programa\n", name.c_str());
        return false;
    }
    GTEST_FLAG_SET(filter, filter);
    return true;
}

// The program's exit status: a run in which no test failed but some test was skipped ends with
// kSkippedRun, the tests' SKIP_RETURN_CODE (cmake/Velmor.cmake), so that ctest lists the file as
// skipped rather than passed.
constexpr int kSkippedRun = 77;

inline int runStatus(int allTestsResult)
{
    return allTestsResult == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? kSkippedRun
                                                                                             : allTestsResult;
}

} // namespace velmortest
