// The outline containers: opened like a box, then ordinary producers that stay, hide or
// refill when they run dry.
#include <gmock/gmock.h>

#include "ContainerTestSupport.h"
#include "producers/OutlineLootContainer.h"
#include "producers/PropFolder.h"

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens outline containers with one survivor, takes their stock in portions and checks what the
// different kinds do once dry. Make prepares a container, w.Finish() starts the world, Open runs
// the timed opening and Empty uses up the stock. The plain kind remains in place, the hide kind is
// deactivated, and the recovering kinds come back full after their recovery time.
class OutlineContainerTest : public ::testing::Test {
protected:
    ContainerWorld w;
    Walker* a = nullptr;
    template <class C>
    C* Make(const std::string& name, float recovery = 0.0f) {
        // Two units at one per portion and 1 s each: small enough for Empty to drain in two
        // rounds.
        auto so = ContainerWorld::ContainerSO(name + "SO", Output(ResourceType::food, 1, 2, 1.0f));
        so->recoveryTime = recovery;
        C* c = w.Container<C>(name, so);
        // A test may make several containers, but they share the walker added by the first call,
        // and Open always uses that one.
        if (!a) a = w.AddWalker("A");
        return c;
    }
    void Open(OutlineLootContainer* c) {
        c->CreateOpenContainerTask();
        a->Arrive();
        w.StepsUntil([&] { return c->IsHacked(); }, 200);
    }
    // Needs an opened container. Each round waits 1.05 s, just over the 1 s produce time, so a
    // portion is finished before the next is requested.
    void Empty(OutlineLootContainer* c) {
        for (int i = 0; i < 2; ++i) {
            c->GetResource(ResourceType::food, 1, nullptr, nullptr);
            w.Run(1.05);
        }
    }
};

TEST_F(OutlineContainerTest, OpensIntoAProducerAndReleasesItsSurvivors) {
    auto* c = Make<OutlineNotSpawnResourceContainer>("Crate");
    w.Finish();
    EXPECT_THAT(w.OfferedBy(c), IsEmpty());
    Open(c);
    EXPECT_TRUE(c->isEnable);
    EXPECT_FALSE(c->IsInHackProcess());
    EXPECT_FALSE(a->isBusy);
    EXPECT_EQ(a->idleCalls, 1);
    EXPECT_THAT(w.OfferedBy(c), ElementsAre(ResourceType::food));
    EXPECT_TRUE(w.Loot().empty()) << "outline containers never spawn loot";
    w.Frames(2);
    EXPECT_EQ(w.CopiesOf("ResourcePanel(Clone)"), 1);
}

TEST_F(OutlineContainerTest, ThePlainKindStaysWithItsOutlineOffAndTheHideKindIsHidden) {
    auto* plain = Make<OutlineNotSpawnResourceContainer>("Crate");
    auto* hide = Make<OutlineNotSpawnHideResourceContainer>("Bag");
    w.Finish();
    Open(plain);
    // The same survivor opens both, so this relies on the first opening having released it.
    Open(hide);
    Empty(plain);
    Empty(hide);
    EXPECT_FALSE(plain->isEnable);
    EXPECT_TRUE(plain->gameObject()->activeSelf());
    EXPECT_FALSE(plain->GetComponent<Outlinable>()->IsEffectOn());
    EXPECT_FALSE(hide->isEnable);
    EXPECT_FALSE(hide->gameObject()->activeSelf());
}

TEST_F(OutlineContainerTest, SkillShortensThePortionsOfAllButTheHideKind) {
    auto* plain = Make<OutlineNotSpawnResourceContainer>("Crate");
    auto* hide = Make<OutlineNotSpawnHideResourceContainer>("Bag");
    auto* recover = Make<OutlineNotSpawnRecoverResourceContainer>("Barrel");
    auto* props = Make<OutlineNotSpawnShowHideRecoverResourceContainer>("Shelf");
    w.Finish();
    w.human->skills->crowbarWorkingLevel = 2;  // of 5 levels: 1 s becomes 0.6 s
    EXPECT_FLOAT_EQ(plain->GetCurrentItem(ResourceType::food)->produceTime, 0.6f);
    EXPECT_FLOAT_EQ(recover->GetCurrentItem(ResourceType::food)->produceTime, 0.6f);
    EXPECT_FLOAT_EQ(props->GetCurrentItem(ResourceType::food)->produceTime, 0.6f);
    EXPECT_FLOAT_EQ(hide->GetCurrentItem(ResourceType::food)->produceTime, 1.0f);
    // A type missing from the designer data gives an empty optional, so callers check it before
    // reading the item.
    EXPECT_FALSE(plain->GetCurrentItem(ResourceType::parts).has_value());
}

TEST_F(OutlineContainerTest, TheRecoverKindRefillsAfterItsRecoveryTime) {
    auto* c = Make<OutlineNotSpawnRecoverResourceContainer>("Barrel", 5.0f);
    w.Finish();
    Open(c);
    Empty(c);
    EXPECT_FALSE(c->isEnable);
    EXPECT_THAT(w.OfferedBy(c), IsEmpty());
    // The second portion ended about 0.05 s before Empty returned, so recovery stands near 4.55 s
    // of 5 after this run, and near 5.15 s after the next.
    w.Run(4.5);
    EXPECT_FALSE(c->isEnable);
    w.Run(0.6);
    EXPECT_TRUE(c->isEnable);
    EXPECT_FLOAT_EQ(c->GetRemainResourceCount(ResourceType::food), 2.0f);
    EXPECT_THAT(w.OfferedBy(c), ElementsAre(ResourceType::food));
}

TEST_F(OutlineContainerTest, TheShowHideKindsPropsFollowItsStockAndComeBack) {
    auto* c = Make<OutlineNotSpawnShowHideRecoverResourceContainer>("Shelf", 3.0f);
    GameObject* folder = w.Props("Stock", c->gameObject(), 4);
    c->resourceItemsFolder = Ref<GameObject>(folder);
    w.Finish();
    // With 2 units and 4 props the smaller number counts. The props are already set at start-up,
    // before the container is opened.
    EXPECT_EQ(props::ShownCount(folder), 2) << "what is left, up to the number of props";
    Open(c);
    c->GetResource(ResourceType::food, 1, nullptr, nullptr);
    w.Run(1.05);
    EXPECT_EQ(props::ShownCount(folder), 1);
    c->GetResource(ResourceType::food, 1, nullptr, nullptr);
    w.Run(1.05);
    EXPECT_EQ(props::ShownCount(folder), 0);
    // Recovery has been running for about 0.05 s, since the last portion ended, so 3.0 s more
    // passes the 3 s recovery time.
    w.Run(3.0);
    EXPECT_TRUE(c->isEnable);
    EXPECT_EQ(props::ShownCount(folder), 2);
}

TEST_F(OutlineContainerTest, RestoredStatesAndVisibility) {
    auto* c = Make<OutlineNotSpawnResourceContainer>("Crate");
    w.Finish();
    // Restores the state through the setters, with no order and no survivor involved; the
    // container must still end up offered to the scheduler.
    c->SetEnableState(true, nullptr);
    c->SetHackedState(true);
    EXPECT_TRUE(c->IsHacked());
    EXPECT_TRUE(c->IsContainerEnable());
    EXPECT_THAT(w.OfferedBy(c), ElementsAre(ResourceType::food));
    EXPECT_EQ(c->GetLootItems().size(), 1u);
    c->SetVisible(false);
    c->SetVisible(true);
    EXPECT_FALSE(c->IsVisible());
}

}  // namespace
}  // namespace ash::test
