// The requirement rules and opening numbers as free functions of the game context and
// the designer data: what they answer without a game context, how many survivors an
// opening sends, and how a skill shortens a time.
#include "producers/ContainerRequirements.h"
#include "producers/OpeningTime.h"
#include "tests/taps/TapsTestSupport.h"

namespace ash::test {
namespace {

// Calls the requirement rules and the opening numbers directly, without a tap or a panel in
// between. The first test passes a null game context, the second a small world holding a crowbar
// and some parts, and the last works on designer data and plain numbers alone. CheckConditions and
// CheckOtherConditions answer with a resource type, where none means nothing is in the way, while
// RequiredNeeds returns both what blocks and what to show. Each table below varies one input
// around a threshold, so a changed comparison or a changed order of checks shows up in a named
// case.
TEST(RequirementRules, WithoutAGameContextEveryNeedIsUnmet) {
    RequiredResourcesSO data;
    EXPECT_EQ(requirements::CheckConditions(nullptr, &data), ResourceType::none);
    EXPECT_EQ(requirements::CheckOtherConditions(nullptr, &data), ResourceType::none);
    EXPECT_FALSE(requirements::IsUnacceptable(nullptr, &data));
    EXPECT_EQ(requirements::CheckConditions(nullptr, nullptr), ResourceType::none);

    // Up to here both lists were empty and the answer was none. Now the data asks for something,
    // and with no context to prove it met, the answer turns to unacceptable.
    data.itemsList = {Need(ResourceType::none, 1), Need(ResourceType::parts, 2)};
    NeedOtherResource level;
    level.needResource = ResourceType::crowbar;
    level.needResourceLevel = 1;
    data.needOtherResourceList = {level};
    EXPECT_EQ(requirements::CheckConditions(nullptr, &data), ResourceType::unacceptable);
    EXPECT_EQ(requirements::CheckOtherConditions(nullptr, &data), ResourceType::unacceptable);
    EXPECT_TRUE(requirements::IsUnacceptable(nullptr, &data));

    // no craft items are known: the level condition counts as stock, and blocks
    const NeedResourceChoice c = requirements::RequiredNeeds(nullptr, &data);
    ASSERT_TRUE(c.blocking);
    EXPECT_EQ(c.shown.collectablesItemCount.resourceType, ResourceType::crowbar);
    // The condition's level 1 turns up twice, as a stock count of 1 and as the level itself.
    EXPECT_FLOAT_EQ(c.shown.collectablesItemCount.count, 1);
    EXPECT_EQ(c.shown.needResourceLevel, 1);
}

TEST(RequirementRules, RequiredNeedsFallsBackToStockWhenTheLevelsAreMet) {
    TapWorld w;
    w.Item("Crowbar", ResourceType::crowbar, 2, {10, 0, 10});
    StuffStorage* parts = w.Storage("Parts", ResourceType::partsStorage, {ResourceType::parts});
    w.Finish();
    parts->ReceiveResource(ResourceType::parts, 3, false);
    RequiredResourcesSO data;
    data.itemsList = {Need(ResourceType::parts, 3)};
    NeedOtherResource level;
    level.needResource = ResourceType::crowbar;
    level.needResourceLevel = 2;
    // The crowbar stands at level 2 and the stock at 3 parts, so a need of 2 or 3 respectively is
    // just met, and one more is short. In the third case both are short and the level is reported,
    // which fixes the order of the two checks.
    struct Case {
        const char* name;
        int crowbarLevelNeeded;
        float partsNeeded;
        bool withLevel;
        bool blocked;
        ResourceType shown;
    };
    for (const Case& k : {Case{"levels met, stock met: the level is shown", 2, 3, true, false, ResourceType::crowbar},
                          Case{"levels met, stock short: the stock blocks", 2, 4, true, true, ResourceType::parts},
                          Case{"a level short blocks first", 3, 4, true, true, ResourceType::crowbar},
                          Case{"no level condition: the stock is shown", 0, 3, false, false, ResourceType::parts}}) {
        SCOPED_TRACE(k.name);
        level.needResourceLevel = k.crowbarLevelNeeded;
        // Both branches name the vector type because a conditional expression cannot take a bare
        // pair of braces.
        data.needOtherResourceList = k.withLevel ? std::vector<NeedOtherResource>{level} : std::vector<NeedOtherResource>{};
        data.itemsList = {Need(ResourceType::parts, k.partsNeeded)};
        const NeedResourceChoice c = requirements::RequiredNeeds(w.main, &data);
        // The shown need is filled in whether or not something blocks, so it is compared in every
        // case.
        EXPECT_EQ(c.blocking.has_value(), k.blocked);
        EXPECT_EQ(c.shown.collectablesItemCount.resourceType, k.shown);
    }
}

TEST(OpeningNumbers, HackCollectorsCountAndShortenedTimes) {
    struct Count {
        const char* tag;  // none: absent
        int survivors;
    };
    // The number is cut to a whole one and never falls below one survivor: "2.7" gives 2, "0"
    // gives 1, and a missing tag or null data also gives 1.
    for (const Count& k : {Count{nullptr, 1}, Count{"0", 1}, Count{"2.7", 2}, Count{"3", 3}}) {
        RequiredResourcesSO data;
        if (k.tag) Tag(data.additionalParamsList, "HackCollectorsCount", k.tag);
        if (!k.tag) ExpectLogged("has no \"HackCollectorsCount\" tag (a number); it reads as none");
        EXPECT_EQ(requirements::HackCollectorsCount(&data), k.survivors) << (k.tag ? k.tag : "absent");
    }
    EXPECT_EQ(requirements::HackCollectorsCount(nullptr), 1);

    struct Time {
        float base;
        int skill;
        std::optional<float> levelCount;
        float seconds;
    };
    // The time shrinks by the skill's share of the levels: 10 seconds at skill 2 of 5 is 10 * (1 -
    // 2/5) = 6. Skill 5 of 5 would leave 0, so the floor of 0.1 applies, as it does to a base of
    // 0.05. A missing or zero level count leaves the base of 10 as it is.
    for (const Time& k : {Time{10, 2, 5.0f, 6}, Time{10, 0, 5.0f, 10}, Time{10, 5, 5.0f, 0.1f}, Time{10, 3, std::nullopt, 10},
                          Time{10, 3, 0.0f, 10}, Time{0.05f, 0, std::nullopt, 0.1f}})
        EXPECT_FLOAT_EQ(opening::ShortenedTime(k.base, k.skill, k.levelCount), k.seconds) << k.base << " " << k.skill;
}

}  // namespace
}  // namespace ash::test
