// The script actions for survivor upgrades and checkpoint trades, and what they answer
// for bad arguments.
#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "craft/HumanCraft.h"
#include "craft/KPP.h"
#include "producers/CreatableResource.h"
#include "tests/craft_special/SpecialTestSupport.h"

namespace ash::test {
namespace {

// Runs script actions as JSON through the global registry and checks both their effect on the
// scene and the text they answer. SetUp registers the actions, then builds a survivor upgrade
// item, a food storage to pay from and a checkpoint with a place for its goods. An empty answer
// means success; any other text gives the reason for a refusal.
class SpecialActions : public SpecialScene {
protected:
    HumanCraft* human = nullptr;
    StuffStorage* food = nullptr;
    KPP* kpp = nullptr;

    void SetUp() override {
        RegisterAll();
        Begin();
        SharedObjects* shared = managers.sharedObjects;
        GameObject* tpl = scene().CreateTemplateObject("KPPGoodsPile");
        tpl->AddComponent<CreatableResource>()->isEnable = true;
        // The pile is cloned from this template, so it needs its CreatableResource before the
        // reference is stored.
        shared->kppProducerPrefab = Ref<GameObject>(tpl);
        human = AddItem<HumanCraft>("Human", ResourceType::human, 1, {Need(ResourceType::food, 5)});
        food = AddStorage("FoodStorage", {ResourceType::food});
        kpp = AddItem<KPP>("KPP", ResourceType::kpp, 1);
        GiveWhatItNeeds(kpp);
        // A separate child object, empty at first, so its child count equals the number of piles
        // put down.
        kpp->spawnPoint = Ref<Transform>(Object("Spawn", kpp->gameObject())->transform());
        End();
        // 12 food covers two payments of 5, so a payment made by mistake would show in the stock.
        food->ReceiveResource(ResourceType::food, 12, true);
    }
    // The text must be well-formed JSON, since parse throws on a syntax error. The bad arguments
    // tested below are all valid JSON with wrong content.
    std::string Run(const char* json) { return ActionRegistry::Global().Run(nlohmann::json::parse(json), engine); }
};

TEST_F(SpecialActions, ImproveCollectorsPaysByDefaultUnlessToldNot) {
    EXPECT_EQ(Run(R"({"action": "improveCollectors", "object": "Craft/Human", "skill": "Looting"})"), "");
    EXPECT_EQ(Run(R"({"action": "improveCollectors", "object": "Craft/Human", "skill": "Looting", "spendResources": false})"),
              "");
    // Both runs raise the level, whether or not they were paid for.
    EXPECT_EQ(human->collectorCraftData->lootingLevel, 2);
    // 12 − 5 = 7: only the run without the "spendResources" key took food.
    EXPECT_EQ(food->GetAlreadyCollectedResource(ResourceType::food), 7.0f);
}

TEST_F(SpecialActions, TradePutsDownTheGoods) {
    EXPECT_EQ(Run(R"({"action": "tradeAtCheckpoint", "object": "Craft/KPP", "parts": 5})"), "");
    // An assertion and not an expectation, because the next line reads child 0.
    ASSERT_EQ(kpp->spawnPoint->childCount(), 1);
    auto* pile = kpp->spawnPoint->GetChild(0)->gameObject()->GetComponent<CreatableResource>();
    ASSERT_NE(pile, nullptr);
    // Only the goods named in the call end up in the pile; the others leave no empty entries.
    ASSERT_EQ(pile->resourcesList.size(), 1u);
    EXPECT_EQ(pile->resourcesList[0].resourceType, ResourceType::parts);
}

TEST_F(SpecialActions, BadArgumentsAreAnsweredWithTheReason) {
    // The reason is a fragment to look for in the answer, so the full wording can change as long
    // as the telling part stays.
    struct Case {
        const char* json;
        const char* reason;
    };
    for (const Case& c : {
             Case{R"({"action": "improveCollectors", "object": "Craft/Human", "skill": "Flying"})", "unknown skill"},
             Case{R"({"action": "improveCollectors", "object": "Craft/Human"})", "skill"},
             Case{R"({"action": "improveCollectors", "object": "Craft/KPP", "skill": "Craft"})", "has no HumanCraft"},
             Case{R"({"action": "improveCollectors", "object": "Craft/Human", "skill": "Craft", "spendResources": 1})",
                  "true or false"},
             Case{R"({"action": "tradeAtCheckpoint", "object": "Craft/KPP", "parts": -1})", "at least 0"},
             Case{R"({"action": "tradeAtCheckpoint", "object": "Craft/Human", "parts": 1})", "has no KPP"},
             Case{R"({"action": "tradeAtCheckpoint", "object": "Nowhere", "parts": 1})", "Nowhere"},
         }) {
        const std::string answer = Run(c.json);
        EXPECT_NE(answer.find(c.reason), std::string::npos) << c.json << " -> " << answer;
    }
    // A refused action must change nothing. This matters most for the row with a valid skill but a
    // wrong "spendResources", which has to be turned down before the level is raised.
    EXPECT_EQ(human->collectorCraftData->craftLevel, 0);
    EXPECT_EQ(kpp->spawnPoint->childCount(), 0);
}

}  // namespace
}  // namespace ash::test
