#pragma once
// Include in a GoogleTest program: scripted message failures become test failures
// reported at the line of the test that made the expectation, and texts print readably.

#include "kit/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>

namespace kit::detail {

inline const bool scriptedMessagesUseGTest = [] {
    ScriptedMessages::setDefaultFailureHandler([](const std::string& message, const char* file, int line) {
        ADD_FAILURE_AT(file, line) << message;
    });
    return true;
}();

} // namespace kit::detail

namespace kit {

// For a test about what a run leaves rather than what it shows (a run on a full drive, whose
// failure may be told in several boxes): a box the script does not expect gets its default
// answer without failing the test; every other failure of the script still does.
inline void tolerateUnexpectedBoxes(ScriptedMessages& msgs)
{
    msgs.setFailureHandler([](const std::string& message, const char* file, int line) {
        if (message.rfind("unexpected box", 0) != 0) ADD_FAILURE_AT(file, line) << message;
    });
}

} // namespace kit

// Readable texts in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i) *os << (i ? ", " : "") << '"' << l[i].toStdString() << '"';
    *os << '}';
}
