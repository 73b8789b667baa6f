// Test entry point for the window suites: the program's own application
// class, so that its last-resort error handling is what the tests run under,
// and the boxes and file dialogs scripted, so that no test waits on one.
#include "gui/dialogs.h"
#include "gui/errorguard.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with nothing shown and no answer left by another.
class FreshDialogs : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        tanko::dialogs::setScripted(true);
        tanko::dialogs::takeShown();
        tanko::dialogs::dropUnusedAnswers();
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Tests never need a display; this also covers test discovery at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tanko::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDialogs);
    return RUN_ALL_TESTS();
}
