// The special craft items as a scene file names them: every kind and designer field is
// read, references and data assets included.
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "content/SceneLoader.h"
#include "craft/BackPack.h"
#include "craft/Bedroom.h"
#include "craft/Farm.h"
#include "craft/HumanCraft.h"
#include "craft/KPP.h"
#include "craft/SimpleCraftItem.h"
#include "craft/SimpleCraftItemStorageItem.h"
#include "craft/TrainFillCraftItem.h"
#include "tests/craft_special/SpecialTestSupport.h"

namespace ash::test {
namespace {

namespace fs = std::filesystem;

// The one data asset that every craft item in the scene refers to, which lets the test check that
// they share it.
const char* kAsset = R"({"kind": "RequiredResourcesSO", "name": "ThingSO", "data": {"craftItem": "workbench",
  "itemsList": [{"collectablesItemCount": {"resourceType": "parts", "count": 3}, "fromLevel": 0}]}})";

// References are written as full paths from the root object, even to an item's own children. The
// path always names an object; the type of the field decides whether the object itself, its
// transform or one of its components is stored.
const char* kScene = R"({
  "assets": ["ThingSO.json"],
  "objects": [
    {"name": "Craft", "children": [
      {"name": "Workbench", "components": [{"type": "SimpleCraftItem", "fields": {"id": "wb", "level": 2, "SOData": "ThingSO", "isShowLevelStudies": true}}]},
      {"name": "Axe", "components": [{"type": "SimpleCraftItemStorageItem", "fields": {"id": "axe", "SOData": "ThingSO"}}]},
      {"name": "BackPack", "components": [{"type": "BackPack", "fields": {"id": "bp", "level": 1, "SOData": "ThingSO"}}]},
      {"name": "Bedroom", "components": [{"type": "Bedroom", "fields": {"id": "bed", "SOData": "ThingSO"}}]},
      {"name": "Farm", "components": [{"type": "Farm", "fields": {"id": "farm", "SOData": "ThingSO", "isShowLevelStudies": true,
          "resourceProducer": "Craft/Farm/CropBed"}}],
       "children": [{"name": "CropBed", "components": [{"type": "RecoverableResourceProducer"}]}]},
      {"name": "Human", "components": [{"type": "HumanCraft", "fields": {"id": "human", "level": 1, "SOData": "ThingSO"}}]},
      {"name": "KPP", "components": [{"type": "KPP", "fields": {"id": "kpp", "SOData": "ThingSO", "isShowLevelStudies": true,
          "kppResourceProducer": "Craft/KPP/Goods", "spawnPoint": "Craft/KPP/Spawn", "salesman": "Craft/KPP/Salesman",
          "helpIconPoint": "Craft/KPP/Help"}}],
       "children": [{"name": "Goods", "components": [{"type": "KPPResourceProducer"}]}, {"name": "Spawn"},
                    {"name": "Salesman"}, {"name": "Help"}]},
      {"name": "TrainFillFuel", "components": [{"type": "TrainFillCraftItem", "fields": {"id": "fill", "SOData": "ThingSO"}}]}
    ]}
  ]
})";

TEST(SpecialSceneFile, EveryKindAndFieldIsRead) {
    RegisterAll();
    // The process id keeps test processes running at the same time out of each other's directory.
    // Clearing it first removes files left by an earlier process that had the same id.
    const fs::path dir = fs::temp_directory_path() / ("ashgrove-special-scene-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each stream is a temporary that is destroyed at the end of its statement, so both files are
    // flushed and closed before LoadScene opens them.
    std::ofstream(dir / "ThingSO.json") << kAsset;
    std::ofstream(dir / "scene.json") << kScene;

    EngineSettings s;
    s.echoLog = false;
    Engine engine(s);
    ASSERT_NO_THROW(LoadScene(engine, dir / "scene.json"));
    // The files can go as soon as loading is done, since everything below reads only the objects
    // in memory.
    fs::remove_all(dir);
    Scene& sc = engine.scene();
    auto at = [&](const char* path) { return sc.FindByPath(path); };

    auto* wb = at("Craft/Workbench")->GetComponent<SimpleCraftItem>();
    ASSERT_NE(wb, nullptr);
    EXPECT_EQ(wb->id, "wb");
    EXPECT_EQ(wb->level, 2);
    EXPECT_TRUE(wb->isShowLevelStudies);
    ASSERT_NE(wb->SOData, nullptr);
    EXPECT_EQ(wb->SOData->name, "ThingSO");
    // Uses at(), which throws on an empty list instead of reading past its end, so an asset whose
    // items were not read fails the test cleanly.
    EXPECT_EQ(wb->SOData->itemsList.at(0).collectablesItemCount.count, 3.0f);

    ASSERT_NE(at("Craft/Axe")->GetComponent<SimpleCraftItemStorageItem>(), nullptr);
    // Compares pointers, not contents: items naming the same asset must hold the same object, and
    // a separately loaded copy with equal values would fail.
    EXPECT_EQ(at("Craft/Axe")->GetComponent<SimpleCraftItemStorageItem>()->SOData, wb->SOData);
    EXPECT_EQ(at("Craft/BackPack")->GetComponent<BackPack>()->level, 1);
    EXPECT_EQ(at("Craft/Bedroom")->GetComponent<Bedroom>()->id, "bed");
    EXPECT_EQ(at("Craft/TrainFillFuel")->GetComponent<TrainFillCraftItem>()->SOData, wb->SOData);
    EXPECT_EQ(at("Craft/Human")->GetComponent<HumanCraft>()->SOData, wb->SOData);

    auto* farm = at("Craft/Farm")->GetComponent<Farm>();
    ASSERT_NE(farm, nullptr);
    EXPECT_TRUE(farm->isShowLevelStudies);
    EXPECT_EQ(farm->resourceProducer.get(), at("Craft/Farm/CropBed")->GetComponent<RecoverableResourceProducer>());
    // The comparison above would also pass if both sides were null, for instance if the crop bed
    // had no producer. This check rules that out and guards the dereference that follows.
    ASSERT_NE(farm->resourceProducer.get(), nullptr);
    EXPECT_TRUE(static_cast<bool>(farm->resourceProducer->action));  // the farm's hook, set at creation

    auto* kpp = at("Craft/KPP")->GetComponent<KPP>();
    ASSERT_NE(kpp, nullptr);
    EXPECT_TRUE(kpp->isShowLevelStudies);
    // The four references cover the three kinds of target: a component here, the transforms of
    // Spawn and Help, and the Salesman object itself. Each is compared with what the same path
    // finds in the loaded scene.
    EXPECT_EQ(kpp->kppResourceProducer.get(), at("Craft/KPP/Goods")->GetComponent<KPPResourceProducer>());
    EXPECT_EQ(kpp->spawnPoint.get(), at("Craft/KPP/Spawn")->transform());
    EXPECT_EQ(kpp->salesman.get(), at("Craft/KPP/Salesman"));
    EXPECT_EQ(kpp->helpIconPoint.get(), at("Craft/KPP/Help")->transform());
}

}  // namespace
}  // namespace ash::test
