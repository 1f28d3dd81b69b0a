// The container panel, the outline effect and the world tap as a designer writes them in
// a scene file: the panel template with its widgets and its Close binding, a heap with its
// outline, the tap surface and a camera; then the player's taps and presses as script
// actions.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/Dump.h"
#include "producers/HeapLootContainer.h"
#include "tests/taps/TapsTestSupport.h"

namespace ash::test {
namespace {

// Loads a whole town from scene text and plays it through script actions, so that field names,
// template paths and button bindings are tested along with the behaviour. SceneFileTown writes the
// heap's asset to a temporary folder, adds that folder to the parsed scene, loads it and runs one
// frame. The tests then send taps and presses through Act, let frames pass, and read the outcome
// from the handler and from a dump of the engine. The two texts are tied by name: the heap's
// SOData field must match the asset's name. The last test skips the town and loads a faulty
// document to see where the error points.
const char* kScene = R"({
  "scene": "Taps",
  "templates": [
    {"name": "Panel", "components": [{"type": "BigLootContainerUI", "fields": {
        "openButton": "template:Panel/OpenBtn", "viewBtn": "template:Panel/ViewBtn",
        "text": "template:Panel/Text", "needLevelText": "template:Panel/NeedLevelText",
        "titleText": "template:Panel/Title", "needLevelCircle": "template:Panel/NeedLevelCircle",
        "noToolsNeeded": "template:Panel/NoToolsNeeded", "needCraftItemCircleImg": "template:Panel/CircleImg",
        "needCraftItemIcon": "template:Panel/Icon", "unableToOpenColor": [1, 0.2, 0.2, 1]}}],
     "children": [
       {"name": "OpenBtn", "components": [{"type": "Button"}]},
       {"name": "ViewBtn", "components": [{"type": "Button"}]},
       {"name": "CloseBtn", "components": [{"type": "Button", "fields": {"target": "template:Panel", "method": "OnClickCloseBtn"}}]},
       {"name": "Text", "components": [{"type": "Text"}]},
       {"name": "NeedLevelText", "components": [{"type": "Text"}]},
       {"name": "Title", "components": [{"type": "Text", "fields": {"text": "?", "color": [1, 1, 1]}}]},
       {"name": "NeedLevelCircle"}, {"name": "NoToolsNeeded"},
       {"name": "CircleImg", "components": [{"type": "Image", "fields": {"sprite": "circle", "fillAmount": 1}}]},
       {"name": "Icon", "components": [{"type": "Image"}]}]},
    {"name": "Filler"}
  ],
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
    {"name": "Main", "components": [{"type": "Main", "fields": {"craftFolder": "Craft", "mainCamera": "Main Camera"}}]},
    {"name": "Managers", "components": [
      {"type": "ResourceManager"}, {"type": "UI"}, {"type": "Tutorial"}, {"type": "ExpeditionTransportManager"},
      {"type": "MaxSDKHandler"}, {"type": "AdsHandler"}, {"type": "Logger"},
      {"type": "SharedObjects", "fields": {"uiPanelPrefab": "template:Panel", "fillerPanelPrefab": "template:Filler"}},
      {"type": "ClickablesContainersHandler", "fields": {"unavalableColor": [0.8, 0, 0, 1]}},
      {"type": "ExpeditionHandler"}, {"type": "SoundMusic"}]},
    {"name": "TapSurface", "components": [{"type": "TapPanel"}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 12, -14], "rotation": [40.6, 0, 0],
     "components": [{"type": "Camera"}]},
    {"name": "Craft"},
    {"name": "World", "children": [
      {"name": "Heap", "components": [
        {"type": "BoxCollider", "fields": {"size": [2, 1.5, 2]}},
        {"type": "Outlinable", "fields": {"outlineParameters": {"enabled": true, "color": [1, 1, 1, 1]}}},
        {"type": "HeapLootContainer", "fields": {"id": "heap", "SOData": "TapHeapSO", "isEnable": false,
          "openPoint": "World/Heap/OpenPoint", "lootSpawnPoint": "World/Heap/OpenPoint",
          "soundTypes": ["openingHeap", "openHeapFinished", "containerLooting"]}}],
       "children": [{"name": "OpenPoint", "position": [0, 0, -1.8]}]}]}
  ]
})";

// The asset lists what the heap yields and no needs, which is why its panel reads "Open" with a
// pressable button. The Name parameter becomes the panel's title, and numbers in
// additionalParamsList are written as strings.
const char* kHeapAsset = R"({"kind": "ResourceProducerSO", "name": "TapHeapSO", "data": {
  "itemsList": [{"produceResourceType": "buildingMaterial", "produceCount": 5, "maxProduceCount": 5, "stopDistance": 1}],
  "additionalParamsList": [{"paramName": "Name", "value": "Rubble"}, {"paramName": "OpenTime", "value": "2"},
                           {"paramName": "HackCollectorsCount", "value": "1"}]}})";

// Owns the engine and the folder with the asset file, and gives up both when it goes out of scope.
struct SceneFileTown {
    std::unique_ptr<Engine> engine;
    std::filesystem::path dir;
    SceneFileTown() {
        RegisterAll();
        EngineSettings s;
        s.seed = 9;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        // The process id keeps test programs running side by side out of each other's folder. Two
        // towns in one process would share it, and the first to be destroyed would delete the
        // other's files, so keep one alive at a time.
        dir = std::filesystem::temp_directory_path() / ("ashgrove-taps-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "assets");
        {
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before LoadScene needs it.
            std::ofstream(dir / "assets" / "TapHeapSO.json") << kHeapAsset;
        }
        nlohmann::json doc = nlohmann::json::parse(kScene);
        doc["assets"] = {"assets"};
        // No scene file is written: the document is handed over in memory, and the path supplies
        // the folder in which the relative "assets" entry is found.
        LoadScene(*engine, doc, dir / "taps.scene.json");
        engine->Step();
    }
    ~SceneFileTown() {
        // With an error code remove_all reports a failed delete instead of throwing, which matters
        // because an exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Returns the action's error text, and an empty string when it succeeded. The tests therefore
    // compare with "" before they look at the effect.
    std::string Act(const nlohmann::json& a) { return ActionRegistry::Global().Run(a, *engine); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    ClickablesContainersHandler* handler() const { return ClickablesContainersHandler::shared(*engine); }
};

TEST(SceneFile, TapCloseTapOpen) {
    SceneFileTown t;
    ClickablesContainersHandler* h = t.handler();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->unavalableColor, Color(0.8f, 0, 0, 1));
    // The heap is the one container in the scene, and it must have reached the handler's list by
    // the end of the first frame.
    ASSERT_EQ(h->clickablesContainersList.size(), 1u);

    ASSERT_EQ(t.Act({{"action", "tap"}, {"object", "World/Heap"}}), "");
    // An empty answer says the tap was accepted, not that it has been played out. The panel is
    // looked for after three frames, whereas a press below has its effect on the handler at once.
    t.Frames(3);
    GameObject* panel = h->lootContainerPanel.get();
    ASSERT_NE(panel, nullptr);
    nlohmann::json dump = BuildDump(*t.engine, false);
    // This refers into dump rather than copying from it, so it must not be used after dump is
    // assigned again further down.
    const auto& ui = dump["objects"][panel->Path()]["components"]["BigLootContainerUI"];
    EXPECT_EQ(ui["lootContainer"], "World/Heap");
    EXPECT_EQ(ui["shows"]["texts"]["Title"], "Rubble");
    EXPECT_EQ(ui["shows"]["texts"]["Text"], "Open");
    EXPECT_EQ(ui["shows"]["buttons"]["OpenBtn"]["pressable"], true);

    // the Close binding points into the copy, not into the template
    ASSERT_EQ(t.Act({{"action", "press"}, {"object", panel->Path() + "/CloseBtn"}}), "");
    EXPECT_EQ(h->lootContainerPanel.get(), nullptr);
    // The handler has already let go of the panel, but the object itself goes with the next frame.
    // The reference is made before that frame, while the raw pointer can still be used, and must
    // then read as empty.
    Ref<GameObject> closed(panel);
    t.Frames(1);
    EXPECT_FALSE(closed);
    // Closing destroys the copy and must leave the template, or the second tap could not open a
    // panel.
    EXPECT_NE(t.engine->scene().GetTemplate("Panel"), nullptr);

    ASSERT_EQ(t.Act({{"action", "tap"}, {"object", "World/Heap"}}), "");
    t.Frames(3);
    ASSERT_NE(h->lootContainerPanel.get(), nullptr);
    // Without an object the press goes to the open button of the panel on screen, which starts the
    // opening.
    ASSERT_EQ(t.Act({{"action", "press"}}), "");
    auto* heap = t.engine->scene().FindByPath("World/Heap")->GetComponent<HeapLootContainer>();
    EXPECT_TRUE(heap->IsInHackProcess());
    ASSERT_EQ(h->outlinablesToBlinkList.size(), 1u);
    t.Frames(5);
    dump = BuildDump(*t.engine, false);
    // Index 3 is the alpha. The scene gives the outline an alpha of 1, so a lower value after five
    // frames shows that the blinking reaches the colour.
    EXPECT_LT(dump["objects"]["World/Heap"]["components"]["Outlinable"]["color"][3].get<float>(), 1.0f);
    EXPECT_EQ(dump["objects"]["Managers"]["components"]["ClickablesContainersHandler"]["lootContainerPanel"], nullptr);
}

TEST(SceneFile, WidgetFieldErrorsNameTheField) {
    RegisterAll();
    Engine e;
    e.log().SetEcho(false);
    // A colour here takes three or four numbers, as the scene above uses both forms; two must be
    // refused.
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
      {"name": "A", "components": [{"type": "Image", "fields": {"color": [1, 2]}}]}]})");
    // Caught by hand rather than with EXPECT_THROW, because the test has to read the location held
    // in the exception.
    try {
        LoadScene(e, doc, "bad.scene.json");
        // FAIL leaves the test function, so the check after the catch block is not reached if the
        // load succeeds.
        FAIL() << "a colour of two numbers was accepted";
    } catch (const ContentError& err) {
        EXPECT_NE(err.where().find("/objects/0/components/0/fields/color"), std::string::npos) << err.what();
    }
    // A load that fails must leave no half-built objects in the scene.
    EXPECT_TRUE(e.scene().objects().empty());
}

}  // namespace
}  // namespace ash::test
