// Test entry for the tests that need no Qt application.
#include "layer_wiring.h"
#include "test_file_filter.h"
#include "unfinished_close.h"

int main(int argc, char** argv)
{
    const std::string file = velmortest::takeTestFileArgument(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    velmortest::wireLinkedLayers();
    velmortest::catchUnfinishedCloses();
    if (!velmortest::selectTestFile(file)) return 1;
    return velmortest::runStatus(RUN_ALL_TESTS());
}
