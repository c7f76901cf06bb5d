#pragma once
// Every test program fails the test that lets a table or work area go with changes its close()
// never wrote: the program would lose them, or a failed write of them, without a word.

#include "xbase/dbf.h"

#include <gtest/gtest.h>

namespace velmortest {

inline void failUnfinishedClose(const std::string& path)
{
    ADD_FAILURE() << path << " was destroyed with changes not written by its close()";
}

inline void catchUnfinishedCloses() { xbase::setUnfinishedCloseHook(&failUnfinishedClose); }

} // namespace velmortest
