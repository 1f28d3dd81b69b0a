// The checkpoint: its salesman, its goods' level, and the trade that puts bought goods
// down at the spawn point.
#include "craft/KPP.h"
#include "producers/CreatableResource.h"
#include "producers/KPPResourceProducer.h"
#include "tests/craft_special/SpecialTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

/// A checkpoint with a salesman, a spawn point and goods holding 10 building material and
/// 10 parts per level (portions of up to 10 every 0.5 s); the shared goods template is a
/// pile of dropped goods.
class KPPScene : public SpecialScene {
protected:
    KPP* kpp = nullptr;
    KPPResourceProducer* goods = nullptr;
    GameObject* salesman = nullptr;
    GameObject* spawnPoint = nullptr;
    SharedObjects* shared = nullptr;

    // Wires the whole checkpoint between Begin() and End(), so its references are in place before
    // the scene starts. Without a template, kppProducerPrefab is left unset, which is the case
    // where a trade yields nothing.
    void Build(int level, bool withTemplate = true) {
        Begin();
        shared = managers.sharedObjects;
        if (withTemplate) {
            GameObject* tpl = scene().CreateTemplateObject("KPPGoodsPile");
            auto* pile = tpl->AddComponent<CreatableResource>();
            // Set on the template because the tests never set these on the piles they find later.
            pile->producerType = ResourceProducerType::kpp;
            pile->isEnable = true;
            shared->kppProducerPrefab = Ref<GameObject>(tpl);
        }
        kpp = AddItem<KPP>("KPP", ResourceType::kpp, level, {Need(ResourceType::parts, 5)});
        salesman = Object("Salesman", kpp->gameObject());
        spawnPoint = Object("SpawnPoint", kpp->gameObject());
        spawnPoint->transform()->SetPosition({2, 0, 3});
        GameObject* goodsGo = Object("KPPGoods", kpp->gameObject());
        goods = goodsGo->AddComponent<KPPResourceProducer>();
        // Each output gives up to 10 per portion and holds 10 per level, so a level 2 checkpoint
        // has 20 of each. The recovery time of 60 s is far longer than the 0.6 s the trade tests
        // step through, so the stock doesn't grow back between a trade and its checks.
        goods->SOData = ProducerSO("KPPGoodsSO", {Output(ResourceType::buildingMaterial, 10, 10, 0.5f),
                                                  Output(ResourceType::parts, 10, 10, 0.5f)},
                                   60);
        Tag(goods->SOData->additionalParamsList, "recoveryTimeDecrement", "0");
        goods->isMaxCountDependsOnLevel = true;
        goods->isEnable = true;
        kpp->kppResourceProducer = Ref<KPPResourceProducer>(goods);
        kpp->salesman = Ref<GameObject>(salesman);
        kpp->spawnPoint = Ref<Transform>(spawnPoint->transform());
        End();
    }
    // Looks only at direct children of the spawn point and skips those without a
    // CreatableResource, so an empty result means no trade has put goods down.
    std::vector<CreatableResource*> Piles() const {
        std::vector<CreatableResource*> out;
        for (Transform* c : spawnPoint->transform()->children())
            if (auto* p = c->gameObject()->GetComponent<CreatableResource>()) out.push_back(p);
        return out;
    }
    // A type that was never taken may have no entry, which counts as 0. The lookup uses find
    // because operator[] would insert an entry and can't be called in a const method.
    float Given(ResourceType t) const {
        auto it = goods->resourceGiven.find(t);
        return it == goods->resourceGiven.end() ? 0.0f : it->second;
    }
};

TEST_F(KPPScene, TradeOfPartsOnlyMakesAPileHoldingOnlyParts) {
    Build(1);
    // The first argument is building material, the second parts. The zero must drop out entirely:
    // the pile lists one entry, not a second one with count 0.
    GameObject* pile = kpp->GenerateResources(0, 5);

    ASSERT_NE(pile, nullptr);
    const std::vector<CreatableResource*> piles = Piles();
    ASSERT_EQ(piles.size(), 1u);
    EXPECT_EQ(piles[0]->gameObject(), pile);
    const std::vector<CollectablesItemCount> held = piles[0]->GetResourceList();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].resourceType, ResourceType::parts);
    EXPECT_EQ(held[0].count, 5.0f);

    // the checkpoint's own stock shrinks once the produce time has passed
    EXPECT_EQ(Given(ResourceType::parts), 0.0f);
    // 30 steps of 0.02 s, just past the goods' produce time of 0.5 s. The pile is there at once,
    // but resourceGiven changes only after that time.
    Seconds(0.6);
    EXPECT_EQ(Given(ResourceType::parts), 5.0f);
    EXPECT_EQ(goods->GetRemainResourceCount(ResourceType::buildingMaterial), 10.0f);
    EXPECT_FALSE(Logged("does not give"));

    // survivors carry the goods off like dropped loot
    EXPECT_TRUE(piles[0]->CanProduce(ResourceType::parts));
    EXPECT_FALSE(piles[0]->CanProduce(ResourceType::buildingMaterial));
}

TEST_F(KPPScene, TradeOfBothListsBuildingMaterialFirst) {
    Build(2);
    // Neither amount fills a portion of 10, and one is fractional, so a trade that rounded or gave
    // whole portions would fail the counts below.
    kpp->GenerateResources(4, 2.5f);
    const std::vector<CreatableResource*> piles = Piles();
    ASSERT_EQ(piles.size(), 1u);
    const std::vector<CollectablesItemCount> held = piles[0]->GetResourceList();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].resourceType, ResourceType::buildingMaterial);
    EXPECT_EQ(held[0].count, 4.0f);
    EXPECT_EQ(held[1].resourceType, ResourceType::parts);
    EXPECT_EQ(held[1].count, 2.5f);
    Seconds(0.6);
    EXPECT_EQ(Given(ResourceType::buildingMaterial), 4.0f);
    EXPECT_EQ(Given(ResourceType::parts), 2.5f);
    EXPECT_EQ(goods->GetRemainResourceCount(ResourceType::parts), 17.5f);  // level 2 × 10 − 2.5
}

TEST_F(KPPScene, TradeWithoutGoodsTemplateMakesNothingAndTakesNothing) {
    Build(1, false);
    EXPECT_EQ(kpp->GenerateResources(3, 3), nullptr);
    ExpectLogged("kppProducerPrefab");
    // Waits past the 0.5 s produce time, so that stock taken with a delay would be noticed as
    // well.
    Seconds(0.6);
    EXPECT_TRUE(Piles().empty());
    EXPECT_EQ(Given(ResourceType::parts), 0.0f);
    EXPECT_EQ(Given(ResourceType::buildingMaterial), 0.0f);
}

TEST_F(KPPScene, SalesmanStandsThereExactlyWhileBuilt) {
    Build(0);
    EXPECT_FALSE(salesman->activeSelf());
    Complete(kpp);
    Steps(1);
    EXPECT_TRUE(salesman->activeSelf());
    // Writes the field directly, with no assembling and no completion event. The salesman can only
    // disappear if the checkpoint looks at its level again during the next step.
    kpp->level = 0;  // a debug reset
    Steps(1);
    EXPECT_FALSE(salesman->activeSelf());
}

// The goods match the checkpoint both right after the scene starts and after a level-up. Their
// maximum follows: 2 × 10 = 20 parts, then 3 × 10 = 30.
TEST_F(KPPScene, GoodsFollowTheCheckpointsLevel) {
    Build(2);
    EXPECT_EQ(goods->level, 2);
    EXPECT_EQ(goods->GetMaxResourceCount(ResourceType::parts), 20.0f);
    Complete(kpp);
    EXPECT_EQ(kpp->level, 3);
    EXPECT_EQ(goods->level, 3);
    EXPECT_EQ(goods->GetMaxResourceCount(ResourceType::parts), 30.0f);
}

}  // namespace
}  // namespace ash::test
