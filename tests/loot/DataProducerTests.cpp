// Producers whose content is data: dropped goods (CreatableResource), loot on the ground
// (LootDestroyResource) and hideable one-time sources (NotRecoveryHideResource).
#include <gmock/gmock.h>

#include "LootTestSupport.h"
#include "producers/CreatableResource.h"
#include "producers/LootDestroyResource.h"
#include "producers/NotRecoveryHideResource.h"

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

using Portion = std::pair<float, float>;

// Collects each callback's (given, remaining) pair in the order the calls come in. The callback
// captures `this`, so a Taker has to stay in place and outlive every take still pending on it.
struct Taker {
    std::vector<Portion> got;
    AbstractResourceProducer::ResourceCallback Callback() {
        return [this](float given, float remaining) { got.emplace_back(given, remaining); };
    }
};

// The goods hold 2.5 parts and a food entry of 0: the fraction makes the last take a partial one,
// and the zero entry tells "listed but empty" apart from "not listed".
class CreatableResourceTest : public ::testing::Test {
protected:
    LootWorld w;
    CreatableResource* goods = nullptr;
    Taker taker;
    void SetUp() override {
        goods = w.Producer<CreatableResource>("Goods", ProducerSO("GoodsSO", {Output(ResourceType::parts, 1, 1)}));
        goods->producerType = ResourceProducerType::kpp;
        goods->resourcesList = {{ResourceType::parts, 2.5f}, {ResourceType::food, 0.0f}};
        w.Finish();
    }
};

// No frame runs between the three takes, so the recorded pairs prove that the callback fires
// inside GetResource. The stock goes 2.5, 1.5, 0.5, 0: the first take gives 1 although 5 were
// asked, and the last gives the 0.5 that is left.
TEST_F(CreatableResourceTest, GivesOneUnitPerTakeAtOnceAndDestroysItselfAfterTheLast) {
    EXPECT_THAT(w.OfferedBy(goods), ElementsAre(ResourceType::parts));
    goods->GetResource(ResourceType::parts, 5, taker.Callback(), nullptr);  // 5 asked, 1 given
    goods->GetResource(ResourceType::parts, 1, taker.Callback(), nullptr);
    EXPECT_THAT(w.OfferedBy(goods), ElementsAre(ResourceType::parts));
    goods->GetResource(ResourceType::parts, 1, taker.Callback(), nullptr);
    EXPECT_THAT(taker.got, ElementsAre(Pair(1.0f, 1.5f), Pair(1.0f, 0.5f), Pair(0.5f, 0.0f)));
    EXPECT_THAT(w.OfferedBy(goods), IsEmpty());
    EXPECT_FALSE(goods->isEnable);
    EXPECT_FALSE(goods->CanProduce(ResourceType::parts));

    // The Ref turns false once the object is destroyed, while `goods` would dangle. The two runs
    // add up to 0.12 s and so bracket the 0.1 s delay.
    Ref<GameObject> obj(goods->gameObject());
    w.Run(0.08);
    EXPECT_TRUE(obj) << "destroyed 0.1 s after the last unit, not at once";
    w.Run(0.04);
    EXPECT_FALSE(obj);
}

TEST_F(CreatableResourceTest, AnswersFromItsOwnList) {
    EXPECT_TRUE(goods->CanProduce(ResourceType::parts));
    EXPECT_FALSE(goods->CanProduce(ResourceType::food)) << "an entry of 0";
    EXPECT_FALSE(goods->CanProduce(ResourceType::fuel)) << "no entry";
    EXPECT_FLOAT_EQ(goods->GetRemainResourceCount(ResourceType::parts), 2.5f);
    EXPECT_FLOAT_EQ(goods->GetRemainResourceCount(ResourceType::fuel), 0.0f);
    // Switching the producer off overrides its stock: the 2.5 parts are still in the list, yet it
    // can no longer produce them.
    goods->isEnable = false;
    EXPECT_FALSE(goods->CanProduce(ResourceType::parts));
}

// Parts run out on the first take, but the 2 food keep the producer enabled. The 0.5 s run is well
// past the 0.1 s destruction delay, so a removal triggered by one empty entry would show.
TEST_F(CreatableResourceTest, KeepsGivingWhileAnotherEntryHolds) {
    goods->SetResourceList({{ResourceType::parts, 1.0f}, {ResourceType::food, 2.0f}});
    goods->GetResource(ResourceType::parts, 1, taker.Callback(), nullptr);
    EXPECT_THAT(taker.got, ElementsAre(Pair(1.0f, 0.0f)));
    EXPECT_TRUE(goods->isEnable);
    EXPECT_TRUE(goods->CanProduce(ResourceType::food));
    w.Run(0.5);
    EXPECT_TRUE(goods->IsAlive());
}

TEST_F(CreatableResourceTest, ASurvivorTakingAgainFromTheCallbackEmptiesItOnce) {
    goods->SetResourceList({{ResourceType::parts, 40.0f}});
    int calls = 0;
    // A named std::function, because the lambda has to pass itself on as the next callback. It is
    // captured by reference and must therefore live until the later frames have finished the
    // chain. With one unit per call, the 40th call reports 0 remaining and stops it.
    std::function<void(float, float)> again = [&](float, float remaining) {
        ++calls;
        if (remaining > 0) goods->GetResource(ResourceType::parts, 1, again, nullptr);
    };
    goods->GetResource(ResourceType::parts, 1, again, nullptr);
    // deep chains continue in later frames instead of nesting without bound
    EXPECT_LT(calls, 40);
    Ref<CreatableResource> alive(goods);
    w.Frames(3);
    EXPECT_EQ(calls, 40);
    ASSERT_TRUE(alive);
    EXPECT_FLOAT_EQ(goods->GetRemainResourceCount(ResourceType::parts), 0.0f);
    // The destruction delay counts from the last unit, which a later frame may give, so the object
    // is still alive after the three frames and gone after this run.
    w.Run(0.2);
    EXPECT_FALSE(alive);
}

TEST(DataProducerTest, LootAndHideableSourcesRecordTheirFirstOutputAndSaveUnderTheirOwnIdentifiers) {
    LootWorld w;
    // One data object serves all three producers. Its second output, 9 parts, must not turn up in
    // any recorded list.
    auto so = ProducerSO("BoardSO", {Output(ResourceType::buildingMaterial, 1, 4), Output(ResourceType::parts, 1, 9)});
    auto* loot = w.Producer<LootDestroyResource>("Loot", so);
    loot->producerType = ResourceProducerType::loot;
    auto* crate = w.Producer<NotRecoveryHideResource>("Crate", so);
    auto* goods = w.Producer<CreatableResource>("Goods", so);
    w.Finish();

    const std::vector<CollectablesItemCount> first{{ResourceType::buildingMaterial, 4}};
    EXPECT_EQ(loot->GetResourceList(), first);
    EXPECT_EQ(crate->GetResourceList(), first);
    EXPECT_THAT(goods->GetResourceList(), IsEmpty()) << "dropped goods carry the list they are given";
    EXPECT_EQ(loot->GetProducerType(), ResourceProducerType::loot);

    loot->SetResourceList({{ResourceType::food, 1}});
    crate->SetResourceList({{ResourceType::food, 1}});
    EXPECT_EQ(loot->GetResourceList(), first) << "ignored";
    EXPECT_EQ(crate->GetResourceList(), first) << "ignored";

    // Only the crate keeps the identifier it is handed; loot and goods go on answering with their
    // own GUID.
    loot->SetID("kept?");
    goods->SetID("kept?");
    crate->SetID("crate-1");
    // the GUID is drawn once, when the object is made, and never from the gameplay stream
    const uint64_t gameplayDraws = w.engine->random().draws();
    // 36 characters is the text form of a GUID, 32 hex digits and 4 hyphens, so the length check
    // also shows that "kept?" was not stored.
    const std::string a = loot->GetID(), c = goods->GetID();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_EQ(loot->GetID(), a);
    EXPECT_NE(a, c);
    EXPECT_NE(c, "kept?");
    EXPECT_EQ(w.engine->random().draws(), gameplayDraws);
    EXPECT_EQ(crate->GetID(), "crate-1");

    // a copy (loot spilled from a template) gets its own
    GameObject* copy = w.engine->scene().Instantiate(loot->gameObject());
    const std::string d = copy->GetComponent<LootDestroyResource>()->GetID();
    EXPECT_EQ(d.size(), 36u);
    EXPECT_NE(d, a);
    EXPECT_EQ(w.engine->random().draws(), gameplayDraws);
}

TEST(DataProducerTest, LootIsDestroyedWhenPickedCleanAndTheHideableSourceHidden) {
    LootWorld w;
    auto so = ProducerSO("PlankSO", {Output(ResourceType::buildingMaterial, 1, 1, 0.1f)}, 5.0f);
    auto* loot = w.Producer<LootDestroyResource>("Loot", so);
    auto* crate = w.Producer<NotRecoveryHideResource>("Crate", so);
    w.Finish();
    // Loot is destroyed during the run, so it is checked through a Ref and its raw pointer is not
    // used afterwards. The crate is merely deactivated, which leaves its pointer valid for the
    // checks below.
    Ref<GameObject> lootObj(loot->gameObject());
    Taker t;
    loot->GetResource(ResourceType::buildingMaterial, 1, t.Callback(), nullptr);
    crate->GetResource(ResourceType::buildingMaterial, 1, t.Callback(), nullptr);
    w.Run(0.2);
    // Both producers report to the same Taker with equal pairs, so the check does not depend on
    // which one finishes first.
    EXPECT_THAT(t.got, ElementsAre(Pair(1.0f, 0.0f), Pair(1.0f, 0.0f)));
    EXPECT_FALSE(lootObj);
    EXPECT_TRUE(crate->IsAlive());
    EXPECT_FALSE(crate->gameObject()->activeSelf());
    EXPECT_FALSE(crate->isEnable);
}

}  // namespace
}  // namespace ash::test
