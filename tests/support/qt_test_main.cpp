// Test entry for tests that need a Qt application (run offscreen).
#include "layer_wiring.h"
#include "test_file_filter.h"
#include "unfinished_close.h"

#include <QApplication>

// Runs the tests under a Qt application, after removing the test-file argument and wiring the
// layers.
int main(int argc, char** argv)
{
    // A platform already set in QT_QPA_PLATFORM is kept; otherwise offscreen is used, so no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Taken out first, so neither QApplication nor gtest receives it.
    const std::string file = velmortest::takeTestFileArgument(argc, argv);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    velmortest::wireLinkedLayers();
    velmortest::catchUnfinishedCloses();
    if (!velmortest::selectTestFile(file)) return 1;
    return velmortest::runStatus(RUN_ALL_TESTS());
}
