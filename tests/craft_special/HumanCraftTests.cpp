// Survivor skill upgrades: which skill rises, the food each upgrade costs, what the rest of
// the game hears, and that survivors work faster with the new skills.
#include "craft/HumanCraft.h"
#include "survivors/HumanCollector.h"
#include "tests/craft_special/SpecialTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// Flattens the eight skills into one list so a test can compare them all at once. The order here
// is what SkillCase::index counts in: Movement is 0, Craft 1, up to Expedition at 7. Reordering
// the list means renumbering the cases below.
std::vector<int> AllSkills(const CollectorCraftData& d) {
    return {d.movementLevel,       d.craftLevel,           d.lootingLevel,         d.shovelWorkingLevel,
            d.crowbarWorkingLevel, d.picklockWorkingLevel, d.canisterWorkingLevel, d.expeditionLevel};
}

/// A survivor item whose upgrades cost 5 food × 2 per level, and a food storage with 30.
class HumanCraftScene : public SpecialScene {
protected:
    HumanCraft* human = nullptr;
    StuffStorage* food = nullptr;

    // The item starts at level 1 while its skills start at 0, so a price taken from the item's
    // level would differ from one taken from a fresh skill. The stock is delivered only after
    // End(), once the storage is part of the finished scene. With false, `food` stays null.
    void Build(bool withFoodStorage = true) {
        Begin();
        human = AddItem<HumanCraft>("Human", ResourceType::human, 1, {Need(ResourceType::food, 5)});
        // Doubles the price with each level: 5, 10, 20, then 40 food for levels 0 to 3.
        human->SOData->craftParams.coef = 2.0f;
        if (withFoodStorage) food = AddStorage("FoodStorage", {ResourceType::food});
        End();
        if (food) food->ReceiveResource(ResourceType::food, 30, true);
    }
    // Needs the storage from Build(true); after Build(false) the pointer is null.
    float FoodLeft() const { return food->GetAlreadyCollectedResource(ResourceType::food); }
};

struct SkillCase {
    CollectAnimationType type;
    size_t index;  ///< position in AllSkills
};

class SkillUpgrade : public HumanCraftScene, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillUpgrade, RaisesOnlyTheMatchingSkill) {
    Build();
    // Refers to the item's own data, so the assignment below sets the item's skills and the raised
    // value is later read back through the same reference.
    CollectorCraftData& d = *human->collectorCraftData;
    d = CollectorCraftData{1, 2, 3, 4, 5, 6, 7, 8};  // distinct, so a wrong field shows
    std::vector<int> expected = AllSkills(d);
    // For Looting, index 2 goes from 3 to 4 and the other seven values stay, so one comparison
    // catches both a missed raise and a raise of some other skill. The same entry is then the
    // expected currentTypeLevel, the level after the upgrade.
    expected[GetParam().index] += 1;

    // With spending off the whole stock of 30 must remain, although this upgrade has a price.
    human->ImproveCollectorsLevel(GetParam().type, false);

    EXPECT_EQ(AllSkills(d), expected);
    EXPECT_EQ(human->currentTypeLevel, expected[GetParam().index]);
    EXPECT_EQ(human->currentActionType, GetParam().type);
    EXPECT_EQ(FoodLeft(), 30.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Skills, SkillUpgrade,
    ::testing::Values(SkillCase{CollectAnimationType::Movement, 0}, SkillCase{CollectAnimationType::Craft, 1},
                      SkillCase{CollectAnimationType::Looting, 2}, SkillCase{CollectAnimationType::ShovelWorking, 3},
                      SkillCase{CollectAnimationType::CrowbarWorking, 4},
                      SkillCase{CollectAnimationType::PicklockWorking, 5},
                      SkillCase{CollectAnimationType::CanisterWorking, 6},
                      SkillCase{CollectAnimationType::Expedition, 7}),
    [](const ::testing::TestParamInfo<SkillCase>& info) {
        // The skill's enum name becomes the test's suffix. GoogleTest requires these suffixes to
        // be unique, so each type can appear only once in the list above.
        return std::string(EnumName(info.param.type));
    });

struct PriceCase {
    const char* name;
    CollectAnimationType type;
    int skillBefore;  ///< the upgraded skill's level before (every skill starts there)
    bool spendResources;
    float foodLeft;  ///< of 30
};

class UpgradePrice : public HumanCraftScene, public ::testing::WithParamInterface<PriceCase> {};

// Craft at level 2 costs 5 × 2² = 20 and leaves 10; priced by the level it reaches, it would cost
// 40 and leave 0. At level 3 the price of 40 exceeds the 30 in stock, and the storage ends at 0,
// not below.
TEST_P(UpgradePrice, PaysTheOldLevelsFoodPrice) {
    const PriceCase& c = GetParam();
    Build();
    CollectorCraftData& d = *human->collectorCraftData;
    // All eight skills share one level so that the Chop case is conclusive: a price read from any
    // skill at level 2 would be 20 and leave 10, while the level-0 price of 5 leaves 25.
    d = CollectorCraftData{c.skillBefore, c.skillBefore, c.skillBefore, c.skillBefore,
                           c.skillBefore, c.skillBefore, c.skillBefore, c.skillBefore};
    human->ImproveCollectorsLevel(c.type, c.spendResources);
    EXPECT_EQ(FoodLeft(), c.foodLeft);
}

// price of level L: ⌈5 × 2^L⌉
INSTANTIATE_TEST_SUITE_P(
    Rules, UpgradePrice,
    ::testing::Values(
        // an action without a skill raises nothing and pays the level-0 price, whatever the skills are
        PriceCase{"ChopPaysLevelZero", CollectAnimationType::Chop, 2, true, 25},
        PriceCase{"LootingWithoutSpending", CollectAnimationType::Looting, 0, false, 30},
        PriceCase{"FirstMovementLevel", CollectAnimationType::Movement, 0, true, 25},
        PriceCase{"CraftPaysTheLevelItLeaves", CollectAnimationType::Craft, 2, true, 10},
        PriceCase{"PriceAboveStockEmptiesIt", CollectAnimationType::Craft, 3, true, 0}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

TEST_F(HumanCraftScene, ChopRaisesNoSkill) {
    Build();
    CollectorCraftData& d = *human->collectorCraftData;
    d = CollectorCraftData{2, 2, 2, 2, 2, 2, 2, 2};
    // A marker that matches no skill here: an upgrade that wrote the field would most likely leave
    // 2, 3 or 0, so a surviving 7 shows it was not touched.
    human->currentTypeLevel = 7;
    human->ImproveCollectorsLevel(CollectAnimationType::Chop, true);
    EXPECT_EQ(AllSkills(d), std::vector<int>(8, 2));
    EXPECT_EQ(human->currentActionType, CollectAnimationType::Chop);
    EXPECT_EQ(human->currentTypeLevel, 7);  // left from the last real upgrade
}

// Everything is checked right after the call with no engine step in between, so the whole upgrade
// has to finish inside ImproveCollectorsLevel.
TEST_F(HumanCraftScene, UpgradeReportsItselfCraftedWithoutLevelOrTimer) {
    Build();
    std::vector<std::string> heard;
    // Writes the three events into one shared list, which makes their relative order testable.
    // Events that carry an item are also compared with the expected one, so a report about another
    // item shows up as a different text.
    struct Listener {
        std::vector<std::string>* heard;
        HumanCraft* expected;
        void Complete() { heard->push_back("OnAssemblingComplete"); }
        void Sent(ItemImprovement* item) { heard->push_back(item == expected ? "SendItem(this)" : "SendItem(other)"); }
        void Crafted(ItemImprovement* item) { heard->push_back(item == expected ? "OnItemCrafted" : "OnItemCrafted(other)"); }
    } listener{&heard, human};
    // These subscriptions come after Build(), when Main has already made its own; the expected
    // order below depends on that.
    human->OnAssemblingComplete.Subscribe(&listener, &Listener::Complete);
    human->OnAssemblingCompleteSendItem.Subscribe(&listener, &Listener::Sent);
    mainCtx->OnItemCrafted.Subscribe(&listener, &Listener::Crafted);

    human->ImproveCollectorsLevel(CollectAnimationType::Looting, true);

    // Main hears the item first (it subscribed when it collected the craft items)
    EXPECT_EQ(heard, (std::vector<std::string>{"OnAssemblingComplete", "OnItemCrafted", "SendItem(this)"}));
    EXPECT_EQ(human->level, 1);
    EXPECT_FALSE(human->craftTimer.isTimerActive);
    EXPECT_FALSE(human->isInImproveProgress);
}

// A missing storage costs the upgrade nothing but a log line: expeditionLevel still goes from 0 to
// 1. FoodLeft() can't be used here.
TEST_F(HumanCraftScene, WithoutFoodStorageTheSkillStillRisesAndTheMissingStorageIsLogged) {
    Build(false);
    human->ImproveCollectorsLevel(CollectAnimationType::Expedition, true);
    EXPECT_EQ(human->collectorCraftData->expeditionLevel, 1);
    ExpectLogged("no storage keeps food");
}

// The level comes from the argument: level 1 costs 5 × 2 = 10 and leaves 20. The skills are still
// at 0, whose price of 5 would leave 25.
TEST_F(HumanCraftScene, ClearNeedResourcesTakesTheGivenLevelsPrice) {
    Build();
    human->ClearNeedResources(1);
    EXPECT_EQ(FoodLeft(), 20.0f);
}

TEST_F(HumanCraftScene, SurvivorsCraftFasterWithTheRaisedSkill) {
    Begin();
    human = AddItem<HumanCraft>("Human", ResourceType::human, 1);
    // Both literals of a pair decay to const char*, so the two pairs have the same type, as the
    // braced list requires.
    for (auto [tag, value] : {std::pair{"levelCount", "5"}, std::pair{"maxMovementSpeed", "2"}}) {
        AdditionalParameters p;
        p.paramName = tag;
        p.value = value;
        human->SOData->additionalParamsList.push_back(p);
    }
    auto* survivor = Object("Survivor", survivors)->AddComponent<HumanCollector>();
    End();

    EXPECT_FLOAT_EQ(survivor->GetCraftTime(10), 10.0f);
    human->ImproveCollectorsLevel(CollectAnimationType::Craft, false);
    // The second raise brings craftLevel to 2 of the 5 levels set above. The expected time of 6
    // equals 10 × (1 − 2/5), against the unchanged 10 at level 0.
    human->ImproveCollectorsLevel(CollectAnimationType::Craft, false);
    EXPECT_FLOAT_EQ(survivor->GetCraftTime(10), 6.0f);
}

TEST_F(HumanCraftScene, DumpShowsTheSkillsAndTheLastUpgrade) {
    Build();
    human->ImproveCollectorsLevel(CollectAnimationType::PicklockWorking, false);
    // Movement comes last on purpose: currentActionType must name it and not PicklockWorking,
    // though both skills now stand at 1.
    human->ImproveCollectorsLevel(CollectAnimationType::Movement, false);
    nlohmann::json out;
    human->DumpState(out);
    EXPECT_EQ(out["collectorCraftData"], nlohmann::json::parse(R"({"movementLevel":1,"craftLevel":0,"lootingLevel":0,
        "shovelWorkingLevel":0,"crowbarWorkingLevel":0,"picklockWorkingLevel":1,"canisterWorkingLevel":0,
        "expeditionLevel":0})"));
    // the next upgrade of a skill at level 1 costs ⌈5 × 2⌉, at level 0 ⌈5⌉
    EXPECT_EQ(out["upgradeFoodPrices"]["Movement"], 10.0);
    EXPECT_EQ(out["upgradeFoodPrices"]["PicklockWorking"], 10.0);
    EXPECT_EQ(out["upgradeFoodPrices"]["Looting"], 5.0);
    // One price for each of the eight skills, so an action without a skill, such as Chop, gets no
    // entry.
    EXPECT_EQ(out["upgradeFoodPrices"].size(), 8u);
    EXPECT_EQ(out["currentActionType"], "Movement");
    EXPECT_EQ(out["currentTypeLevel"], 1);
    EXPECT_EQ(out["level"], 1);
}

TEST_F(SpecialScene, HumanCraftCopyHasItsOwnSkills) {
    Begin();
    GameObject* tpl = scene().CreateTemplateObject("HumanTemplate");
    auto* original = tpl->AddComponent<HumanCraft>();
    // Set before the copy is made: the copy must start from 3, and raising it to 4 must leave the
    // template at 3. If both objects shared one data object, the last check would read 4.
    original->collectorCraftData->lootingLevel = 3;
    End();
    GameObject* copy = scene().Instantiate(tpl, craftFolder->transform());
    auto* human = copy->GetComponent<HumanCraft>();
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->collectorCraftData->lootingLevel, 3);
    human->ImproveCollectorsLevel(CollectAnimationType::Looting, false);
    EXPECT_EQ(original->collectorCraftData->lootingLevel, 3);
}

}  // namespace
}  // namespace ash::test
