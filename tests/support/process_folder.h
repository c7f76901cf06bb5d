#pragma once
// Folders that outlive a test: made once per test process, in the temporary folder the process
// started with, for what later tests of the same process reuse.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace velmortest {

// The temporary folder the process started with: a test that gives the program a temporary
// folder of its own for a while (TMPDIR) must not take with it what outlives the test.
inline const QString startTempPath = QDir::tempPath();

// A folder of this process, removed when it ends.
inline QString processFolder()
{
    static const QTemporaryDir dir(startTempPath + QStringLiteral("/velmor-test-XXXXXX"));
    return dir.path();
}

} // namespace velmortest
