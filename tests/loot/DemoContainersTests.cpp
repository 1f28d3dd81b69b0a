// The bundled demo level's containers: its script taps and opens two heaps, a box, a tree,
// a house (whose cupboard opens with it) and the safe inside the house; three survivors
// open them and carry the loot and the pallet's planks into the storages.
#include <gtest/gtest.h>
#include "../support/FreshDataDir.h"

#include "content/Runner.h"
#include "craft/AbstractStorage.h"
#include "platform/loop/Engine.h"
#include "producers/HeapLootContainer.h"
#include "producers/HouseLootContainer.h"
#include "producers/LootDestroyResource.h"
#include "producers/PalleteResourceProducer.h"
#include "producers/PropFolder.h"
#include "producers/SmallLootContainer.h"
#include "producers/TreeLootContainer.h"

namespace ash::test {
namespace {

const std::string kDemo = std::string(ASHGROVE_SOURCE_DIR) + "/data/demo/";

template <class T>
T* At(Engine& e, const std::string& path) {
    GameObject* go = e.scene().FindByPath(path);
    return go ? go->GetComponent<T>() : nullptr;
}

class DemoContainersTest : public ::testing::Test {
protected:
    std::unique_ptr<Runner> runner;
    void RunTo(double seconds) {
        RunOptions o;
        o.scene = kDemo + "level1.scene.json";
        o.script = kDemo + "level1.script.json";
        o.seconds = seconds;
        o.quiet = true;
        o.dataDir = test::FreshDataDir("loot-demo");
        runner = std::make_unique<Runner>(o);
        ASSERT_NO_THROW(runner->Load());
        runner->Run();
    }
    Engine& e() { return runner->engine(); }
    float Stock(const std::string& path, ResourceType t) { return At<AbstractStorage>(e(), path)->GetStorageFillingSpace(t); }
    int LootOnGround() {
        int n = 0;
        for (LootDestroyResource* l : e().scene().FindObjectsOfType<LootDestroyResource>()) n += !l->gameObject()->isTemplate();
        return n;
    }
};

TEST_F(DemoContainersTest, ContainersStayClosedUntilTheScriptOpensThem) {
    RunTo(12.9);
    for (const char* heap : {"World/RubbleHeap", "World/ScrapHeap"}) EXPECT_FALSE(At<HeapLootContainer>(e(), heap)->IsHacked());
    EXPECT_FALSE(At<SmallLootContainer>(e(), "World/Box")->IsHacked());
    EXPECT_FALSE(At<TreeLootContainer>(e(), "World/Tree")->IsHacked());
    EXPECT_FALSE(At<HouseLootContainer>(e(), "World/House")->IsHacked());
    EXPECT_EQ(props::ShownCount(e().scene().FindByPath("World/Pallet/Planks")), 5) << "8 planks left, 5 props";
}

TEST_F(DemoContainersTest, TheScriptOpensEveryContainerAndTheLootReachesTheStorages) {
    RunTo(250);
    for (const auto& l : e().log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;

    auto* rubble = At<HeapLootContainer>(e(), "World/RubbleHeap");
    auto* scrap = At<HeapLootContainer>(e(), "World/ScrapHeap");
    EXPECT_TRUE(rubble->IsHacked());
    EXPECT_FALSE(rubble->IsVisible()) << "spilled and hidden";
    EXPECT_TRUE(scrap->IsHacked());
    EXPECT_FLOAT_EQ(scrap->resourceGiven[ResourceType::parts], 2.5f);

    auto* box = At<SmallLootContainer>(e(), "World/Box");
    EXPECT_TRUE(box->IsHacked());
    const Quaternion lid = e().scene().FindByPath("World/Box/Lid")->transform()->localRotation();
    EXPECT_NEAR(Quaternion::Angle(lid, Quaternion::identity()), 100.0f, 0.01f) << "the lid turned open";
    EXPECT_FLOAT_EQ(box->GetRemainResourceCount(ResourceType::parts), 0.0f) << "looted clean";

    EXPECT_TRUE(At<TreeLootContainer>(e(), "World/Tree")->IsHacked());
    EXPECT_FALSE(e().scene().FindByPath("World/Tree/Standing")->activeSelf());
    EXPECT_TRUE(e().scene().FindByPath("World/Tree/Felled")->activeSelf());

    EXPECT_TRUE(At<HouseLootContainer>(e(), "World/House")->IsHacked());
    EXPECT_FALSE(e().scene().FindByPath("World/House/Roof")->activeSelf());
    EXPECT_TRUE(At<SmallLootContainer>(e(), "World/House/Cupboard")->IsHacked()) << "opened with the house";
    EXPECT_TRUE(At<SmallLootContainer>(e(), "World/House/Safe")->IsHacked()) << "tapped and opened on its own";

    EXPECT_EQ(props::ShownCount(e().scene().FindByPath("World/Pallet/Planks")), 0);
    EXPECT_TRUE(e().scene().FindByPath("World/Pallet")->activeSelf());

    // 13 rubble at 12 s (the script's stock less the level price), then 5 + 4 + 8 from the
    // heap, the tree and the pallet; 32.5 parts, then 3 + 3 + 2 from the scrap heap, the box
    // and the safe. The food storage is full, and with the new game's first survivor helping
    // no loot is left waiting on the ground.
    EXPECT_FLOAT_EQ(Stock("Craft/BuildingMaterialStorage", ResourceType::buildingMaterial), 30.0f);
    EXPECT_FLOAT_EQ(Stock("Craft/PartsStorage", ResourceType::parts), 40.5f);
    EXPECT_EQ(LootOnGround(), 0);
}

}  // namespace
}  // namespace ash::test
