// A finishing step (a close, a last commit) run where nothing may be thrown: whatever it throws is
// told once, in words, and the caller learns that the step failed.

#include "kit/MessageService.h"
#include "kit/ScriptedMessagesGTest.h"
#include "xbase/error.h"
#include "xbase/firstfailure.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct NotAStdException {};

TEST(FinishTelling, WhateverTheStepThrowsIsToldOnce)
{
    struct Case {
        const char* what;
        std::function<void()> step;
        const char* told; // null: nothing to tell
    };
    const Case cases[] = {
        {"a step that ends well", [] {}, nullptr},
        {"a refused write", [] { throw xbase::FileRefused("Error escribiendo el fichero a.dat"); },
         "Error escribiendo el fichero a.dat"},
        {"an error of no code of ours", [] { throw NotAStdException{}; }, "Excepción desconocida"},
        {"a bare value", [] { throw 42; }, "Excepción desconocida"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::ScriptedMessages msgs;
        if (c.told) msgs.expectError(QString::fromUtf8(c.told));
        EXPECT_EQ(kit::finishTelling(c.step), c.told == nullptr);
        msgs.verify();
    }
}

// The first of several failures kept by the caller is told, once; none says nothing.
TEST(FinishTelling, AKeptFailureIsToldOnceAndNoneIsNotTold)
{
    xbase::FirstFailure closes;
    {
        kit::ScriptedMessages msgs;
        EXPECT_TRUE(kit::tellFailure(closes.first()));
        msgs.verify();
    }
    closes.run([] {});
    closes.run([] { throw xbase::FileRefused("Error escribiendo el fichero a.ind"); });
    closes.run([] { throw xbase::FileRefused("Error escribiendo el fichero a.dat"); });
    kit::ScriptedMessages msgs;
    msgs.expectError("Error escribiendo el fichero a.ind");
    EXPECT_FALSE(kit::tellFailure(closes.first()));
    msgs.verify();
}

} // namespace
