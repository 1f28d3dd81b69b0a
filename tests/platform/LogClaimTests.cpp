// The error-line rule of every test: error lines must be claimed, claims must come, and
// the broken-invariant check of Debug builds.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/log/Assert.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// The second engine is built while the first is still alive, so each error is logged with a
// different engine as the newest. Both engines are gone on return, and the claims must still see
// their lines.
void LogInTwoEngines() {
    Engine first;
    Debug::LogError("first engine: no storage for parts");
    Engine second;
    Debug::LogError("second engine: no task scheduler in the scene");
}

TEST(LogClaims, ClaimedLinesPass) {
    ExpectLogged("no storage for parts");
    // The pattern is matched against the formatted line, with its time stamp and level, and not
    // just the message.
    ExpectLoggedMatching("^\\[ *[0-9.]+\\] error: second engine: no task \\w+");
    LogInTwoEngines();
}

TEST(LogClaims, AnUnclaimedErrorFailsTheTest) {
    // CheckLoggedNow settles the claims inside the statement, where EXPECT_NONFATAL_FAILURE can
    // catch the result. The macro wants exactly one failure containing the given text.
    EXPECT_NONFATAL_FAILURE(
        {
            Engine e;
            Debug::LogError("No icon for: parts");
            CheckLoggedNow();
        },
        "error line the test did not claim: [     0.000] error: No icon for: parts");
}

TEST(LogClaims, EveryEngineAndTheEnginelessLogAreWatched) {
    EXPECT_NONFATAL_FAILURE(
        {
            ExpectLogged("first engine");
            LogInTwoEngines();
            CheckLoggedNow();
        },
        "second engine");
    EXPECT_NONFATAL_FAILURE(
        {
            Engine* current = Engine::Current();
            ASSERT_EQ(current, nullptr);  // the engines above are gone
            Debug::LogError("said with no engine");
            CheckLoggedNow();
        },
        "said with no engine");
}

TEST(LogClaims, AClaimThatNeverCameFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ExpectLogged("HackCollectorsCount");
            Engine e;
            Debug::LogError("something else");
            ExpectLogged("something else");
            CheckLoggedNow();
        },
        "claimed error line never came: \"HackCollectorsCount\"");
}

TEST(LogClaims, InfoAndWarningLinesNeedNoClaim) {
    Engine e;
    Debug::Log("a plain line");
    Debug::LogWarning("a warning");
    // Both lines are in the log, so they pass because of their level and not because they were
    // lost.
    EXPECT_EQ(e.log().lines().size(), 2u);
}

TEST(LogClaims, OneClaimCoversEveryMatchingLine) {
    Engine e;
    ExpectLogged("repeated");
    for (int i = 0; i < 3; ++i) Debug::LogError("repeated " + std::to_string(i));
}

#ifndef NDEBUG
TEST(AssertDeathTest, ABrokenInvariantStopsTheProgramNamingIt) {
    // In this style the child process runs the test binary afresh up to the death statement
    // instead of just forking, which suits a program that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ASH_ASSERT(1 + 1 == 3, "arithmetic holds"), "invariant broken: arithmetic holds \\(1 \\+ 1 == 3\\)");
    Engine e;
    EXPECT_DEATH(e.scene().EndBatch(), "EndBatch without its BeginBatch");
}
#else
TEST(AssertTest, ReleaseBuildsDoNotEvaluateTheCondition) {
    // The count stays 0 only if the macro drops the condition altogether, so an asserted condition
    // must not have side effects the program needs.
    int evaluated = 0;
    ASH_ASSERT(++evaluated > 0, "never evaluated");
    EXPECT_EQ(evaluated, 0);
}
#endif

}  // namespace
}  // namespace ash::test
