// The dump's log: the last N lines of the debug log, and how many came before them.

#include <gtest/gtest.h>

#include "content/Dump.h"
#include "platform/loop/Engine.h"

namespace ash {
namespace {

TEST(DumpLog, KeepsTheLastLinesAndSaysHowManyWereDropped) {
    struct Case {
        size_t capacity;
        int written;
        std::vector<std::string> kept;
        uint64_t dropped;
    };
    const Case cases[] = {
        {3, 2, {"line 0", "line 1"}, 0},
        {3, 5, {"line 2", "line 3", "line 4"}, 2},
        {1, 4, {"line 3"}, 3},
        {0, 2, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + " kept of " + std::to_string(c.written));
        Engine engine(EngineSettings{});
        engine.log().SetEcho(false);
        engine.log().SetCapacity(c.capacity);
        for (int i = 0; i < c.written; ++i) engine.log().Write(i, LogLevel::Info, "line " + std::to_string(i));
        nlohmann::json dump = BuildDump(engine);
        std::vector<std::string> texts;
        for (const auto& l : dump["log"]) texts.push_back(l["text"]);
        EXPECT_EQ(texts, c.kept);
        if (c.dropped == 0) EXPECT_FALSE(dump.contains("logDropped"));  // dumps of short runs stay as they were
        else EXPECT_EQ(dump["logDropped"], c.dropped);
        // The total covers every line written, so it equals the lines kept plus those dropped.
        EXPECT_EQ(engine.log().total(), static_cast<uint64_t>(c.written));
    }
}

TEST(DumpLog, ASmallerCapacityDropsTheOldestLinesAtOnce) {
    Engine engine(EngineSettings{});
    engine.log().SetEcho(false);
    for (int i = 0; i < 6; ++i) engine.log().Write(i, LogLevel::Warning, "w" + std::to_string(i));
    // No line is written after this call, so the trimming has to happen in SetCapacity itself: of
    // w0 to w5 only w4 and w5 stay, and the four removed count as dropped.
    engine.log().SetCapacity(2);
    ASSERT_EQ(engine.log().lines().size(), 2u);
    EXPECT_EQ(engine.log().lines().front().text, "w4");
    EXPECT_EQ(engine.log().dropped(), 4u);
}

}  // namespace
}  // namespace ash
