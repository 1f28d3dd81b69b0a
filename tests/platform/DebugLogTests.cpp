/*
 * Checks that the debug log keeps just its newest lines up to a capacity, in the order written,
 * while its total goes on counting the dropped ones. QuietLog builds a small log without echo, and
 * Texts flattens the kept lines so that a test can compare them in one step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/DebugLog.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

std::vector<std::string> Texts(const DebugLog& log) {
    std::vector<std::string> out;
    for (const LogLine& l : log.lines()) out.push_back(l.text);
    return out;
}

DebugLog QuietLog(size_t capacity) {
    DebugLog log;
    log.SetEcho(false);
    log.SetCapacity(capacity);
    return log;
}

TEST(DebugLog, OnceFullTheOldestLinesGoFirstAndTheRestKeepTheirOrder) {
    DebugLog log = QuietLog(3);
    for (int i = 1; i <= 2; ++i) log.Write(i, LogLevel::Info, std::to_string(i));
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"1", "2"}));
    test::ExpectLogged("8");  // the error line is the point of the test
    // Eight lines into room for three push out 1 to 5.
    for (int i = 3; i <= 8; ++i) log.Write(i, i == 8 ? LogLevel::Error : LogLevel::Info, std::to_string(i));
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"6", "7", "8"}));
    EXPECT_EQ(log.total(), 8u);
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines().front().text, "6");
    EXPECT_EQ(log.lines()[1].time, 7.0);
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
}

TEST(DebugLog, ShrinkingKeepsTheNewestAndGrowingKeepsEverything) {
    DebugLog log = QuietLog(4);
    for (int i = 1; i <= 6; ++i) log.Write(i, LogLevel::Info, std::to_string(i));  // ring turned: 3 4 5 6
    log.SetCapacity(2);
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"5", "6"}));
    log.Write(7, LogLevel::Info, "7");
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"6", "7"}));
    log.SetCapacity(5);
    for (int i = 8; i <= 10; ++i) log.Write(i, LogLevel::Info, std::to_string(i));
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"6", "7", "8", "9", "10"}));
    log.SetCapacity(0);  // none kept, every line still counted
    log.Write(11, LogLevel::Info, "11");
    EXPECT_TRUE(Texts(log).empty());
    EXPECT_EQ(log.total(), 11u);
}

}  // namespace
}  // namespace ash
