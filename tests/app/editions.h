#pragma once
// The editions the program runs as: a farmer's folder of a dairy or a meat flock, and the
// association's folder of every flock under each of its modes (settings Zolta and Insemina).

#include <gtest/gtest.h>

#include <string>

namespace {

struct Edition {
    const char* name;
    const char* zolta;
    const char* insemina;
    int flock;  // the farmer's flock (1: meat); the association's folder names flock 0
    bool association;
};

const Edition kEditions[] = {
    {"FarmDairy", "0", "", 0, false},         {"FarmMeat", "0", "", 1, false},
    {"ServerDairy", "1", "I0", 0, true},      {"ServerMeat", "1", "IC", 1, true},
    {"InseminationDairy", "1", "L", 0, true}, {"InseminationMeat", "1", "C", 1, true},
};
inline std::string editionName(const ::testing::TestParamInfo<Edition>& info) { return info.param.name; }

} // namespace
