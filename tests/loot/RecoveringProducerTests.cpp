// Producers that refill or shrink visibly: crop beds and other recovering props, the
// checkpoint's goods and one-time sources whose props vanish one per portion.
#include <gmock/gmock.h>

#include "LootTestSupport.h"
#include "producers/ICheckpointPanel.h"
#include "producers/KPPResourceProducer.h"
#include "producers/NotRecoveryDestroyResource.h"
#include "producers/PropFolder.h"
#include "producers/RecoverableResourceProducer.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Stands in for the checkpoint's trade panel.
class PanelSpy : public Behaviour, public ICheckpointPanel {
    ASH_COMPONENT(PanelSpy)
public:
    // Keeps the calls in order, so a test can require that the maximum is set before the slider is
    // refreshed, and can count refills by the list's length.
    std::vector<std::string> calls;
    void SetMaxCount() override { calls.push_back("SetMaxCount"); }
    void OnSliderChanged() override { calls.push_back("OnSliderChanged"); }
};

// A crop bed with two prop sets of 8, one per level. A unit of food takes 0.2 s, so the tests run
// 0.25 s after a portion before counting props.
class CropBedTest : public ::testing::Test {
protected:
    LootWorld w;
    RecoverableResourceProducer* bed = nullptr;
    std::vector<GameObject*> sets;
    void Make(int level, bool dependsOnLevel, bool enabled = true, float recovery = 10.0f) {
        bed = w.Producer<RecoverableResourceProducer>("Bed", ProducerSO("BedSO", {Output(ResourceType::food, 1, 3, 0.2f)}, recovery),
                                                      enabled);
        bed->level = level;
        bed->isMaxCountDependsOnLevel = dependsOnLevel;
        for (int i = 0; i < 2; ++i) {
            sets.push_back(w.Props("Level" + std::to_string(i + 1), bed->gameObject(), 8));
            // Starts with the props hidden, so those found shown after w.Finish() were shown by
            // the bed itself.
            props::HideAll(sets.back());
            bed->resourceFoldersList.push_back(Ref<GameObject>(sets.back()));
        }
        w.Finish();
    }
    // Just requests the portion; props and stock change once the caller has run the engine past
    // the produce time.
    void Take(float n) { bed->GetResource(ResourceType::food, n, nullptr, nullptr); }
};

TEST_F(CropBedTest, ShowsTheSetOfItsLevelWithLevelTimesTheFoodMaximum) {
    Make(2, true);
    EXPECT_FALSE(sets[0]->activeSelf());
    EXPECT_TRUE(sets[1]->activeSelf());
    EXPECT_EQ(bed->resourceItemsFolder.get(), sets[1]);
    // Level 2 times the food maximum of 3 gives 6 of the 8 props.
    EXPECT_EQ(props::ShownCount(sets[1]), 6);
}

TEST_F(CropBedTest, ALevelBeyondTheListTakesTheLastSetAndADisabledBedShowsNone) {
    Make(5, false);
    // Level 5 is past the end of a list of two, so the choice is held at the last entry instead of
    // reading beyond it.
    EXPECT_EQ(bed->resourceItemsFolder.get(), sets[1]);
    bed->isEnable = false;
    // Chooses the set again after the switch-off. The enabled flag is taken into account here, so
    // both set objects end up inactive.
    bed->SetResourceItemsFolder();
    EXPECT_FALSE(sets[0]->activeSelf());
    EXPECT_FALSE(sets[1]->activeSelf());
}

TEST_F(CropBedTest, HidesAPropPerStartedUnitStaysVisibleWhenDryAndRefillsItsLevelProps) {
    Make(2, true);
    Take(1);
    w.Run(0.25);
    EXPECT_EQ(props::ShownCount(sets[1]), 5);
    // level 2 holds 6; portions are at most 1
    for (int i = 0; i < 5; ++i) {
        Take(1);
        w.Run(0.25);
    }
    EXPECT_FLOAT_EQ(bed->GetRemainResourceCount(ResourceType::food), 0.0f);
    EXPECT_FALSE(bed->isEnable);
    EXPECT_TRUE(bed->gameObject()->activeSelf()) << "a dry bed stays visible";
    EXPECT_EQ(props::ShownCount(sets[1]), 0);

    // The last portion ended about 0.05 s before the loop did, so 10 s more is enough to pass the
    // 10 s recovery time.
    w.Run(10.0);
    EXPECT_TRUE(bed->isEnable);
    EXPECT_FLOAT_EQ(bed->GetRemainResourceCount(ResourceType::food), 6.0f) << "nothing given any more";
    EXPECT_EQ(props::ShownCount(sets[1]), 6) << "level 2 × food maximum 3";
    EXPECT_THAT(w.OfferedBy(bed), ElementsAre(ResourceType::food));
}

TEST_F(CropBedTest, AFractionalPortionHidesAPropPerStartedUnit) {
    Make(2, true);
    // A portion is capped by produceCount, which is 1 in this fixture. Raising it to 3 lets the
    // request for 2.5 through whole.
    bed->SOData->itemsList[0].produceCount = 3;
    Take(2.5f);
    w.Run(0.25);
    // 2.5 units count as 3 started ones, so 6 - 3 = 3 props remain.
    EXPECT_EQ(props::ShownCount(sets[1]), 3);
}

TEST_F(CropBedTest, ThePortionHookReplacesThePropHiding) {
    Make(1, false);
    // Make left this set's props hidden. They are shown here so that a prop hidden by the portion
    // would lower the count from 8.
    props::ShowAll(sets[0]);
    std::vector<ResourceType> hooked;
    bed->action = [&](const ProduceResource& item) { hooked.push_back(item.produceResourceType); };
    Take(1);
    w.Run(0.25);
    EXPECT_THAT(hooked, ElementsAre(ResourceType::food));
    EXPECT_EQ(props::ShownCount(sets[0]), 8);
}

TEST_F(CropBedTest, WithoutALevelDependencyTheRefillShowsEveryProp) {
    Make(1, false, true, 1.0f);
    // Fewer props than the 3 units in stock: the count goes 2, 1, 0, and the third portion finds
    // none left to hide. After the refill 8 shows that every prop returns, not just the 2 shown
    // before or the 3 in stock.
    props::ShowFirst(sets[0], 2);
    for (int i = 0; i < 3; ++i) {
        Take(1);
        w.Run(0.25);
    }
    EXPECT_EQ(props::ShownCount(sets[0]), 0);
    w.Run(1.0);
    EXPECT_EQ(props::ShownCount(sets[0]), 8);
}

TEST(CropBedFailureTest, ALevelDependentBedWithoutFoodLogsAndShowsNothing) {
    LootWorld w;
    auto* bed = w.Producer<RecoverableResourceProducer>("Bed", ProducerSO("BedSO", {Output(ResourceType::parts, 1, 3)}));
    // The number of props is worked out from the food maximum, and this bed offers parts alone, so
    // there is no number to show.
    bed->isMaxCountDependsOnLevel = true;
    GameObject* set = w.Props("Set", bed->gameObject(), 4);
    props::HideAll(set);
    bed->resourceFoldersList.push_back(Ref<GameObject>(set));
    w.Finish();
    EXPECT_EQ(props::ShownCount(set), 0);
    ExpectLogged("gives no food");
}

// Goods for trading: two types with a maximum of 10, doubled to 20 by level 2. Produce time is 0,
// so portions need no waiting and the tests measure the refill periods alone.
class CheckpointGoodsTest : public ::testing::Test {
protected:
    LootWorld w;
    KPPResourceProducer* goods = nullptr;
    PanelSpy* panel = nullptr;
    void SetUp() override {
        auto so = ProducerSO("KppGoodsSO", {Output(ResourceType::buildingMaterial, 5, 10, 0.0f), Output(ResourceType::parts, 5, 10, 0.0f)},
                             60.0f);
        // Each level takes a tenth off the recovery time: at level 2, 60 * (1 - 2 * 0.1) = 48 s.
        Tag(*so, "recoveryTimeDecrement", "0.1");
        goods = w.Producer<KPPResourceProducer>("KppGoods", so);
        goods->level = 2;
        goods->isMaxCountDependsOnLevel = true;
        GameObject* hidden = w.Object("KPPPanel");
        panel = hidden->AddComponent<PanelSpy>();
        // Hidden before w.Finish(), so the goods must look for the panel among inactive objects
        // too.
        hidden->SetActive(false);  // found even when hidden
        w.Finish();
    }
};

TEST_F(CheckpointGoodsTest, RefillsOneUnitPerTypeEvery48SecondsWhileAnythingIsTaken) {
    EXPECT_FALSE(goods->CanProduce(ResourceType::buildingMaterial)) << "survivors never take the goods";
    EXPECT_FLOAT_EQ(goods->GetMaxResourceCount(ResourceType::parts), 20.0f);
    EXPECT_FLOAT_EQ(goods->GetMaxResourceCount(ResourceType::food), 0.0f);
    EXPECT_FLOAT_EQ(goods->RecoveryPeriod(), 48.0f);

    goods->GetResource(ResourceType::buildingMaterial, 2, nullptr, nullptr);
    goods->GetResource(ResourceType::parts, 1, nullptr, nullptr);
    w.Frames(2);
    EXPECT_FLOAT_EQ(goods->resourceGiven[ResourceType::buildingMaterial], 2.0f);
    EXPECT_TRUE(goods->isInRecovery);
    EXPECT_FLOAT_EQ(goods->recoveryTime, 48.0f);

    // With the two frames above this reaches about 47.94 s, just short of the period; the next 0.2
    // s crosses 48 s.
    w.Run(47.9);
    EXPECT_FLOAT_EQ(goods->resourceGiven[ResourceType::buildingMaterial], 2.0f);
    EXPECT_THAT(panel->calls, IsEmpty());
    w.Run(0.2);
    // One unit per type comes back: building material goes from 2 to 1, parts from 1 to 0. As
    // something is still taken, another period starts at once.
    EXPECT_FLOAT_EQ(goods->resourceGiven[ResourceType::buildingMaterial], 1.0f);
    EXPECT_FLOAT_EQ(goods->resourceGiven[ResourceType::parts], 0.0f);
    EXPECT_THAT(panel->calls, ElementsAre("SetMaxCount", "OnSliderChanged"));
    EXPECT_TRUE(goods->isInRecovery);
    EXPECT_FLOAT_EQ(goods->recoveryTime, 48.0f) << "the next period runs";

    w.Run(48.0);
    EXPECT_FLOAT_EQ(goods->resourceGiven[ResourceType::buildingMaterial], 0.0f);
    w.Run(48.0);  // a last period finds nothing to give back and stops
    EXPECT_FALSE(goods->isInRecovery);
    // Minus one marks that no period is running.
    EXPECT_FLOAT_EQ(goods->recoveryTime, -1.0f);
    // Three periods with two panel calls each. The last one notifies the panel as well, although
    // it had nothing to give back.
    EXPECT_EQ(panel->calls.size(), 6u);
    // Long enough for four more periods, so a refill that failed to stop would add calls.
    w.Run(200.0);
    EXPECT_EQ(panel->calls.size(), 6u);
}

TEST_F(CheckpointGoodsTest, APortionDuringARefillPeriodStartsNoSecondOne) {
    goods->GetResource(ResourceType::parts, 1, nullptr, nullptr);
    w.Run(20.0);
    goods->GetResource(ResourceType::parts, 3, nullptr, nullptr);
    w.Run(28.1);
    // 1 + 3 = 4 units were taken, and the period begun by the first portion gives one back at 48
    // s. Had the second portion restarted the period, 4 would still be out here.
    EXPECT_FLOAT_EQ(goods->resourceGiven[ResourceType::parts], 3.0f) << "one refill after 48 s, not two";
}

TEST(DestroyedSourceTest, HidesOnePropPerPortionAndIsDestroyedWhenDry) {
    LootWorld w;
    auto* pile = w.Producer<NotRecoveryDestroyResource>("Pile", ProducerSO("PileSO", {Output(ResourceType::buildingMaterial, 2, 4, 0.1f)}));
    GameObject* folder = w.Props("Props", pile->gameObject(), 5);
    pile->resourceFolder = Ref<GameObject>(folder);
    w.Finish();
    // A Ref turns empty when its object is destroyed, so it can be tested after the pile is gone.
    // The raw pile pointer must not be used after the second portion.
    Ref<GameObject> obj(pile->gameObject());
    pile->GetResource(ResourceType::buildingMaterial, 2, nullptr, nullptr);
    w.Run(0.15);
    // Two units left the pile but one prop did: 5 - 1 = 4. The second portion uses up the 4 units
    // and destroys the object, although props were still shown.
    EXPECT_EQ(props::ShownCount(folder), 4) << "one prop per portion, whatever its size";
    EXPECT_TRUE(obj);
    pile->GetResource(ResourceType::buildingMaterial, 2, nullptr, nullptr);
    w.Run(0.15);
    EXPECT_FALSE(obj);
}

}  // namespace
}  // namespace ash::test
