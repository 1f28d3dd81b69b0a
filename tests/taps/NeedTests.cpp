// What a container needs: the panel's choice of need, the requirement tests behind the
// outline colour, the skill-shortened opening and produce times, and paying a
// requirement asset from the storages.
#include "tests/taps/TapsTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

/// A town with a crowbar at level 1 and a workbench at level 2 (both craft items), a tool
/// storage holding one crowbar, a building material storage holding 10 and a parts storage
/// holding 2.
struct NeedTown : TapWorld {
    TapItem* crowbar = nullptr;
    TapItem* workbench = nullptr;
    StuffStorage* tools = nullptr;
    StuffStorage* materials = nullptr;
    StuffStorage* parts = nullptr;
    // Items and storages are created before Finish and stocked after it. Two gaps matter to the
    // tables below: the workbench exists as an item but lies in no storage, and no storage keeps
    // fuel.
    NeedTown() {
        crowbar = Item("Crowbar", ResourceType::crowbar, 1, {10, 0, 10});
        workbench = Item("Workbench", ResourceType::workbench, 2, {12, 0, 10});
        tools = Storage("Tools", ResourceType::buildingInstruments, {ResourceType::crowbar, ResourceType::axe});
        materials = Storage("Materials", ResourceType::buildingMaterialStorage, {ResourceType::buildingMaterial});
        parts = Storage("Parts", ResourceType::partsStorage, {ResourceType::parts});
        Finish();
        tools->ReceiveResource(ResourceType::crowbar, 1, false);
        materials->ReceiveResource(ResourceType::buildingMaterial, 10, false);
        parts->ReceiveResource(ResourceType::parts, 2, false);
    }
};

// One row: a need list and the choice expected for it. The shown fields are filled in whether or
// not something blocks, and fall back to none, 0, 0 when there is nothing to show.
struct ChoiceCase {
    const char* name;
    std::vector<NeedResource> list;
    bool blocked;
    ResourceType shown;
    int shownLevel;
    float shownCount;
};

// The rows fix the ranking: a need that is not met goes before one that is, and within that an
// item goes before stock, wherever each stands in the list. Entries of type none count as absent.
// With 10 building material held, asking for 10 passes and asking for 10.5 blocks, so counts are
// compared without rounding.
TEST(CalculateNeedResources, ChoosesWhatThePanelShows) {
    NeedTown w;
    // Item needs are judged by the item's level, not by stock: the workbench at level 2 meets a
    // need for level 2 although no storage holds one. CheckConditions, tested further down, judges
    // the same item differently.
    const std::vector<ChoiceCase> cases = {
        {"empty list", {}, false, ResourceType::none, 0, 0},
        {"only none entries", {Need(ResourceType::none, 3)}, false, ResourceType::none, 0, 0},
        {"item level met", {NeedItemAtLevel(ResourceType::crowbar, 1, 1)}, false, ResourceType::crowbar, 1, 1},
        {"item level too low", {NeedItemAtLevel(ResourceType::crowbar, 1, 2)}, true, ResourceType::crowbar, 2, 1},
        // items come first whatever their place in the list
        {"stock need before an item need",
         {Need(ResourceType::buildingMaterial, 5), NeedItemAtLevel(ResourceType::workbench, 1, 2)},
         false, ResourceType::workbench, 2, 1},
        {"second item blocks",
         {NeedItemAtLevel(ResourceType::workbench, 1, 1), NeedItemAtLevel(ResourceType::crowbar, 1, 3)},
         true, ResourceType::crowbar, 3, 1},
        // a blocking item hides the stock needs altogether
        {"item blocks before missing stock",
         {Need(ResourceType::parts, 50), NeedItemAtLevel(ResourceType::crowbar, 1, 2)},
         true, ResourceType::crowbar, 2, 1},
        {"stock held", {Need(ResourceType::buildingMaterial, 10)}, false, ResourceType::buildingMaterial, 0, 10},
        {"stock short", {Need(ResourceType::buildingMaterial, 10.5f)}, true, ResourceType::buildingMaterial, 0, 10.5f},
        {"second stock need short",
         {Need(ResourceType::buildingMaterial, 5), Need(ResourceType::parts, 3)},
         true, ResourceType::parts, 0, 3},
        {"met item shown over met stock",
         {Need(ResourceType::buildingMaterial, 5), NeedItemAtLevel(ResourceType::crowbar, 1, 1)},
         false, ResourceType::crowbar, 1, 1},
        {"met item, short stock: the stock blocks",
         {NeedItemAtLevel(ResourceType::crowbar, 1, 1), Need(ResourceType::parts, 9)},
         true, ResourceType::parts, 0, 9},
        {"a type nobody keeps", {Need(ResourceType::fuel, 1)}, true, ResourceType::fuel, 0, 1},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One town serves all rows, so the call must leave the stock alone: if it spent anything,
        // the later row asking for exactly 10 building material would fail.
        const NeedResourceChoice r = w.handler->CalculateNeedResources(c.list);
        EXPECT_EQ(r.blocking.has_value(), c.blocked);
        EXPECT_EQ(r.shown.collectablesItemCount.resourceType, c.shown);
        EXPECT_EQ(r.shown.needResourceLevel, c.shownLevel);
        EXPECT_FLOAT_EQ(r.shown.collectablesItemCount.count, c.shownCount);
        if (r.blocking) {
            EXPECT_EQ(r.blocking->collectablesItemCount.resourceType, c.shown);
        }
    }
}

// The returned type is the verdict: none means nothing is required, unacceptable means not met,
// and the need's own type means met. Here an item must also lie in a storage, so the workbench at
// level 2 fails a level 1 need that the panel's choice would accept.
TEST(RequirementTests, CheckConditionsLooksAtTheFirstNeedOfAType) {
    NeedTown w;
    auto asset = [](std::vector<NeedResource> needs) {
        auto so = std::make_shared<RequiredResourcesSO>();
        so->itemsList = std::move(needs);
        return so;
    };
    struct Case {
        const char* name;
        std::vector<NeedResource> needs;
        ResourceType expected;
    };
    // In the last row the none entry is passed over, parts pass with 2 of 2 held, and fuel is not
    // reached although no storage keeps it.
    const std::vector<Case> cases = {
        {"no needs", {}, ResourceType::none},
        {"none entries only", {Need(ResourceType::none, 1)}, ResourceType::none},
        {"tool in stock at its level", {NeedItemAtLevel(ResourceType::crowbar, 1, 1)}, ResourceType::crowbar},
        {"tool in stock, level too low", {NeedItemAtLevel(ResourceType::crowbar, 1, 2)}, ResourceType::unacceptable},
        {"stock held", {Need(ResourceType::buildingMaterial, 10)}, ResourceType::buildingMaterial},
        {"stock short", {Need(ResourceType::buildingMaterial, 11)}, ResourceType::unacceptable},
        // an item that exists but is not stored anywhere fails the stock test
        {"item never stored", {NeedItemAtLevel(ResourceType::workbench, 1, 1)}, ResourceType::unacceptable},
        // only the first need of a type counts
        {"first met, second not", {Need(ResourceType::none, 0), Need(ResourceType::parts, 2), Need(ResourceType::fuel, 9)},
         ResourceType::parts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto so = asset(c.needs);
        EXPECT_EQ(w.handler->CheckConditions(so.get()), c.expected);
    }
    // A missing asset reads as no requirement, the same answer as an empty list.
    EXPECT_EQ(w.handler->CheckConditions(nullptr), ResourceType::none);
}

// An item of the named type is judged by level: the workbench at level 2 passes for 2 and fails
// for 3. If no such item exists, the level is ignored and stock decides: parts pass at level 5
// because 2 are held, fuel fails even at level 0.
TEST(RequirementTests, CheckOtherConditionsLooksOnlyAtTheFirstLevelCondition) {
    NeedTown w;
    auto other = [](ResourceType t, int level) {
        NeedOtherResource o;
        o.needResource = t;
        o.needResourceLevel = level;
        return o;
    };
    struct Case {
        const char* name;
        std::vector<NeedOtherResource> list;
        ResourceType expected;
    };
    const std::vector<Case> cases = {
        {"none", {}, ResourceType::none},
        {"item at its level", {other(ResourceType::workbench, 2)}, ResourceType::workbench},
        {"item below its level", {other(ResourceType::workbench, 3)}, ResourceType::unacceptable},
        {"later conditions are not read", {other(ResourceType::workbench, 1), other(ResourceType::crowbar, 9)},
         ResourceType::workbench},
        {"no such item, one in stock", {other(ResourceType::parts, 5)}, ResourceType::parts},
        {"no such item, none in stock", {other(ResourceType::fuel, 0)}, ResourceType::unacceptable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto so = std::make_shared<RequiredResourcesSO>();
        so->needOtherResourceList = c.list;
        EXPECT_EQ(w.handler->CheckOtherConditions(so.get()), c.expected);
    }
}

// The time is base − base ÷ 5 × level, with a floor of 0.1 s. Looting at level 5 would give 10 −
// 10 = 0 and is lifted to 0.1; movement at level 1 gives 10 − 2 = 8. The floor holds without a
// skill too, as the base of 0 for Chop shows.
TEST(OpeningTimes, CalculateTimeUsesTheSkillOfTheAnimation) {
    NeedTown w;
    w.human->collectorCraftData->crowbarWorkingLevel = 2;
    w.human->collectorCraftData->lootingLevel = 5;
    w.human->collectorCraftData->movementLevel = 1;
    struct Case {
        float base;
        CollectAnimationType type;
        float expected;
    };
    const std::vector<Case> cases = {
        {10, CollectAnimationType::CrowbarWorking, 6},   // 10 − 10 ÷ 5 × 2
        {10, CollectAnimationType::Looting, 0.1f},       // all levels: at least 0.1 s
        {10, CollectAnimationType::Movement, 8},
        {10, CollectAnimationType::Chop, 10},            // no skill for chopping
        {10, CollectAnimationType::none, 10},
        {0, CollectAnimationType::Chop, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.type)) + " " + std::to_string(c.base));
        EXPECT_FLOAT_EQ(w.handler->CalculateTime(c.base, c.type), c.expected);
    }
}

// The divisor comes from the survivor's parameter list. With the list cleared the bonus is
// dropped: 4 s stays 4 s, where a count of 5 would give 4 − 4 ÷ 5 × 3 = 1.6 s.
TEST(OpeningTimes, WithoutLevelCountSkillsGiveNoBonusAndSayWhy) {
    NeedTown w;
    w.human->SOData->additionalParamsList.clear();
    w.human->collectorCraftData->crowbarWorkingLevel = 3;
    EXPECT_FLOAT_EQ(w.handler->CalculateTime(4, CollectAnimationType::CrowbarWorking), 4);
    ExpectLogged("levelCount");
}

TEST(OpeningTimes, CurrentItemCopyShortensItsTimeAndScalesItsMaximum) {
    NeedTown w;
    w.Frames(1);
    w.human->collectorCraftData->crowbarWorkingLevel = 1;
    TestContainer* box = nullptr;
    {
        // a container added after start-up: its copy must not change the designer data
        w.engine->scene().BeginBatch();
        box = w.Container("Box", {3, 0, 3});
        w.engine->scene().EndBatch();
    }
    box->SOData->itemsList[0].produceTime = 5;
    box->SOData->itemsList[0].maxProduceCount = 4;
    // Set while isMaxCountDependsOnLevel is still off, so the unchanged maximum of 4 in the first
    // copy shows that the level alone scales nothing. With the flag on it becomes 4 × 3 = 12.
    box->level = 3;

    auto plain = w.handler->GetCurrentItemChangeProduceTime(box, ResourceType::buildingMaterial);
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->produceTime, 4);  // 5 − 5 ÷ 5 × 1
    EXPECT_FLOAT_EQ(plain->maxProduceCount, 4);

    box->isMaxCountDependsOnLevel = true;
    auto scaled = w.handler->GetCurrentItemChangeProduceTime(box, ResourceType::buildingMaterial);
    ASSERT_TRUE(scaled);
    EXPECT_FLOAT_EQ(scaled->maxProduceCount, 12);
    // The designer data must come through both calls unchanged. If 4 s or 12 were written back,
    // each further call would shorten and multiply them again.
    EXPECT_FLOAT_EQ(box->SOData->itemsList[0].produceTime, 5);  // a copy
    EXPECT_FLOAT_EQ(box->SOData->itemsList[0].maxProduceCount, 4);
    EXPECT_FALSE(w.handler->GetCurrentItemChangeProduceTime(box, ResourceType::food));
}

// The payment takes what it can and does not check first whether all needs are covered: 10 − 4
// leaves 6 building material, 5 parts from a stock of 2 stop at 0, and fuel, which has no storage,
// is logged and skipped. Callers that want all or nothing must test the requirement beforehand.
TEST(Payments, SpendResourceRequiredSOPaysEveryNeedFromItsStorage) {
    NeedTown w;
    RequiredResourcesSO so;
    so.itemsList = {Need(ResourceType::buildingMaterial, 4), Need(ResourceType::parts, 5), Need(ResourceType::fuel, 1)};
    w.handler->SpendResourceRequiredSO(&so);
    EXPECT_FLOAT_EQ(w.materials->GetStorageFillingSpace(ResourceType::buildingMaterial), 6);
    EXPECT_FLOAT_EQ(w.parts->GetStorageFillingSpace(ResourceType::parts), 0);  // never below 0
    ExpectLogged("no storage keeps fuel");
}

}  // namespace
}  // namespace ash::test
