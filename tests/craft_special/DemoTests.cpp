// The bundled demo level's farm, bedroom, survivor item and train fillings after its
// script has run.
#include <gtest/gtest.h>
#include "../support/FreshDataDir.h"

#include "content/Runner.h"
#include "craft/Bedroom.h"
#include "craft/Farm.h"
#include "craft/HumanCraft.h"
#include "craft/TrainFillCraftItem.h"
#include "producers/RecoverableResourceProducer.h"

namespace ash {
namespace {

const std::string kDemo = std::string(ASHGROVE_SOURCE_DIR) + "/data/demo/";

TEST(SpecialDemo, FarmBedroomSkillsAndFillingsAfterTheScript) {
    RunOptions o;
    o.scene = kDemo + "level1.scene.json";
    o.script = kDemo + "level1.script.json";
    o.seconds = 12;
    o.quiet = true;
    o.dataDir = test::FreshDataDir("special-demo");
    Runner runner(o);
    ASSERT_NO_THROW(runner.Load());
    runner.Run();
    Scene& sc = runner.engine().scene();

    // built by the script: the crop bed is on at level 1 with the three plants of its first set
    auto* farm = sc.FindByPath("Craft/Farm")->GetComponent<Farm>();
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->level, 1);
    RecoverableResourceProducer* bed = farm->resourceProducer.get();
    ASSERT_NE(bed, nullptr);
    EXPECT_TRUE(bed->isEnable);
    EXPECT_EQ(bed->level, 1);
    GameObject* plants1 = sc.FindByPath("Craft/Farm/CropBed/Plants1");
    GameObject* plants2 = sc.FindByPath("Craft/Farm/CropBed/Plants2");
    EXPECT_TRUE(plants1->activeSelf());
    EXPECT_FALSE(plants2->activeSelf());
    int shown = 0;
    for (Transform* c : plants1->transform()->children()) shown += c->gameObject()->activeSelf();
    EXPECT_EQ(shown, 3);

    // the bedroom holds what was brought; not built yet
    auto* bedroom = sc.FindByPath("Craft/Bedroom")->GetComponent<Bedroom>();
    ASSERT_NE(bedroom, nullptr);
    EXPECT_EQ(bedroom->level, 0);
    EXPECT_EQ(bedroom->GetAlreadyCollectedResource(ResourceType::buildingMaterial), 8.0f);
    EXPECT_NE(sc.Find("PersSpawnPoint"), nullptr);

    // two craft upgrades and one movement upgrade, none paid
    auto* human = sc.FindByPath("Craft/Human")->GetComponent<HumanCraft>();
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->collectorCraftData->craftLevel, 2);
    EXPECT_EQ(human->collectorCraftData->movementLevel, 1);
    EXPECT_EQ(human->currentActionType, CollectAnimationType::Craft);

    // 99.5 of 100 fuel is no full tank; 40 of 40 food is
    auto* fuel = sc.FindByPath("Craft/TrainFillFuel")->GetComponent<TrainFillCraftItem>();
    auto* food = sc.FindByPath("Craft/TrainFillFood")->GetComponent<TrainFillCraftItem>();
    ASSERT_TRUE(fuel && food);
    EXPECT_EQ(fuel->level, 0);
    EXPECT_EQ(fuel->GetAlreadyCollectedResource(ResourceType::fuel), 99.5f);
    EXPECT_EQ(food->level, 1);

    for (const auto& l : runner.engine().log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace ash
