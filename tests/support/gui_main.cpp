// Test entry point for the window suites: the program's own application
// class, so that its last-resort error handling is what the tests run under.
#include "gui/errorguard.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Tests never need a display; this also covers test discovery at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tanko::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
