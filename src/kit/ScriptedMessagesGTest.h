#pragma once
// Include in a GoogleTest program: scripted message failures become test failures
// reported at the line of the test that made the expectation.

#include "kit/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace kit::detail {

inline const bool scriptedMessagesUseGTest = [] {
    ScriptedMessages::setDefaultFailureHandler([](const std::string& message, const char* file, int line) {
        ADD_FAILURE_AT(file, line) << message;
    });
    return true;
}();

} // namespace kit::detail
