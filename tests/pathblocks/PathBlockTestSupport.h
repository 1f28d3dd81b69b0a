#pragma once
// A small walled map for the path block tests, loaded from a scene file as a designer
// writes it: a 30 x 40 m ground, the game context and its managers, the navigation surface
// with the mesh updater and its world area, the route preview, and two walls across the
// map, each with a 4 m gap closed by a block:
//
//   z = 0   a gate with one leaf (`gate1` only) sliding into the east wall
//   z = 10  a hide block whose rubble gives way to a cleared look
//
// The blocks' leaves and rubble are on the path-block layer (7), which the surface leaves
// out; what keeps survivors out is a low barrier of area 3 under the leaf and under the
// rubble, which goes with them when they open. A "Shed"
// (a house container) stands between the walls, a "Pillar" with a geometry helper south
// of the first wall. Survivors would walk with area mask -9 (every area but 3); the
// queries here use that mask.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/ActionRegistry.h"
#include "content/Dump.h"
#include "content/SceneLoader.h"
#include "core/Main.h"
#include "navigation/FootStepPath.h"
#include "navigation/GatePathBlock.h"
#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "navigation/HidePathBlock.h"
#include "navigation/NavMeshUpdater.h"
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Scene.h"
#include "producers/taps/ClickablesContainersHandler.h"

namespace ash::test {

/// Every area but the closed blocks' area 3.
constexpr int kSurvivorAreas = -9;

inline const char* kBlockScene = R"({
  "scene": "Blocks",
  "settings": {"debugMode": true},
  "templates": [
    {"name": "Panel", "components": [{"type": "BigLootContainerUI", "fields": {
        "openButton": "template:Panel/OpenBtn", "viewBtn": "template:Panel/ViewBtn", "text": "template:Panel/Text",
        "needCraftItemIcon": "template:Panel/Icon"}}],
     "children": [{"name": "OpenBtn", "components": [{"type": "Button"}]}, {"name": "ViewBtn", "components": [{"type": "Button"}]},
                  {"name": "Text", "components": [{"type": "Text"}]}, {"name": "Icon", "components": [{"type": "Image"}]}]},
    {"name": "Filler"}
  ],
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 40]}}]},
    {"name": "NavSurface", "components": [{"type": "NavMeshSurface", "fields": {"layerMask": -129}}]},
    {"name": "WorldArea", "layer": 2, "position": [0, 2, 0], "components": [{"type": "BoxCollider", "fields": {"size": [30, 10, 40], "enabled": false}}]},
    {"name": "NavUpdater", "components": [{"type": "NavMeshUpdater", "fields": {"navMeshSurfacesList": ["NavSurface"], "worldArea": "WorldArea"}}]},
    {"name": "Lobby", "position": [0, 0, -15]},
    {"name": "FootSteps", "components": [{"type": "LineRenderer"}, {"type": "FootStepPath", "fields": {"lineRenderer1": "FootSteps/Beyond", "navMeshSurface": "NavSurface"}}],
     "children": [{"name": "Beyond", "components": [{"type": "LineRenderer"}]}]},
    {"name": "Main", "components": [{"type": "Main", "fields": {"craftFolder": "Craft", "lobbyPoint": "Lobby", "mainCamera": "Main Camera"}}]},
    {"name": "Managers", "components": [
      {"type": "ResourceManager"}, {"type": "UI"}, {"type": "Tutorial"}, {"type": "ExpeditionTransportManager"},
      {"type": "MaxSDKHandler"}, {"type": "AdsHandler"}, {"type": "Logger"},
      {"type": "SharedObjects", "fields": {"uiPanelPrefab": "template:Panel", "fillerPanelPrefab": "template:Filler",
        "pathBlockIcons": [{"blockType": "destroyablePathBlock", "sprite": "gate_icon"}]}},
      {"type": "ClickablesContainersHandler"}, {"type": "ExpeditionHandler"}, {"type": "SoundMusic"}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 30, -25], "rotation": [50, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "TapSurface", "components": [{"type": "TapPanel"}]},
    {"name": "Craft"},
    {"name": "World", "children": [
      {"name": "Pillar", "position": [0, 0.6, -8], "components": [{"type": "BoxCollider", "fields": {"size": [8, 1.2, 1]}}, {"type": "GeometryHelperForNavMeshUpdater"}]},
      {"name": "WallW", "position": [-8.5, 0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [13, 1, 1]}}]},
      {"name": "WallE", "position": [8.5, 0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [13, 1, 1]}}]},
      {"name": "Gate", "position": [0, 0, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [8, 2, 4], "center": [0, 1, 0], "enabled": false}},
        {"type": "GeometryHelperForNavMeshUpdater"}, {"type": "Outlinable"},
        {"type": "GatePathBlock", "fields": {"id": "gate", "SOData": "BlockSO", "openPoint": "World/Gate/OpenPoint",
          "gate1": "World/Gate/Leaf1", "gate1OpenPoint": [4, 0.5, 0], "gatesOpeningTime": 1}}],
       "children": [
        {"name": "Leaf1", "layer": 7, "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [4, 1, 0.5]}}],
         "children": [{"name": "Barrier", "layer": 0, "position": [0, -0.45, 0], "components": [{"type": "BoxCollider", "fields": {"size": [4, 0.1, 1.5]}},
           {"type": "NavMeshModifier", "fields": {"overrideArea": true, "area": 3}}]}]},
        {"name": "OpenPoint", "position": [0, 0, -2.5]}]},
      {"name": "Shed", "position": [8, 0, 5], "components": [{"type": "Outlinable"},
        {"type": "HouseLootContainer", "fields": {"id": "shed", "SOData": "ShedSO", "openPoint": "World/Shed/OpenPoint"}}],
       "children": [{"name": "OpenPoint", "position": [0, 0, -1.5]}, {"name": "Body", "layer": 0, "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 2]}}]}]},
      {"name": "WallW2", "position": [-8.5, 0.5, 10], "components": [{"type": "BoxCollider", "fields": {"size": [13, 1, 1]}}]},
      {"name": "WallE2", "position": [8.5, 0.5, 10], "components": [{"type": "BoxCollider", "fields": {"size": [13, 1, 1]}}]},
      {"name": "Rubble", "position": [0, 0, 10], "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 2, 4], "center": [0, 1, 0], "enabled": false}},
        {"type": "GeometryHelperForNavMeshUpdater"}, {"type": "Outlinable"},
        {"type": "HidePathBlock", "fields": {"id": "rubble", "SOData": "BlockSO", "openPoint": "World/Rubble/OpenPoint",
          "hideGO": "World/Rubble/Pile", "showGO": "World/Rubble/Cleared"}}],
       "children": [
        {"name": "Pile", "layer": 7, "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [4, 1, 1]}}],
         "children": [{"name": "Barrier", "layer": 0, "position": [0, -0.45, 0], "components": [{"type": "BoxCollider", "fields": {"size": [4, 0.1, 1.5]}},
           {"type": "NavMeshModifier", "fields": {"overrideArea": true, "area": 3}}]}]},
        {"name": "Cleared", "active": false},
        {"name": "OpenPoint", "position": [0, 0, -2.5]}]}
    ]}
  ]
})";

inline const char* kBlockSO = R"({"kind": "RequiredResourcesSO", "name": "BlockSO", "data": {"itemsList": [],
  "additionalParamsList": [{"paramName": "Name", "value": "Gate"}, {"paramName": "OpenTime", "value": "1"}]}})";
inline const char* kShedSO = R"({"kind": "RequiredResourcesSO", "name": "ShedSO", "data": {"itemsList": [],
  "additionalParamsList": [{"paramName": "Name", "value": "Shed"}, {"paramName": "OpenTime", "value": "1"},
  {"paramName": "HackCollectorsCount", "value": "1"}]}})";

/// Steps `engine` until `done` holds or `maxFrames` frames have run; the frames it took.
template <class P>
int StepUntil(Engine& engine, P&& done, int maxFrames) {
    engine.MakeCurrent();
    int f = 0;
    while (!done() && f < maxFrames) {
        engine.Step();
        ++f;
    }
    return f;
}

/// The map above in an engine of its own. `edit` may change the parsed scene first.
struct BlockMap {
    std::unique_ptr<Engine> engine;
    std::filesystem::path dir;

    template <class Edit>
    explicit BlockMap(Edit&& edit) {
        RegisterAll();
        EngineSettings s;
        s.seed = 5;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("ashgrove-blocks-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::create_directories(dir / "assets");
        std::ofstream(dir / "assets" / "BlockSO.json") << kBlockSO;
        std::ofstream(dir / "assets" / "ShedSO.json") << kShedSO;
        nlohmann::json doc = nlohmann::json::parse(kBlockScene);
        doc["assets"] = {"assets"};
        edit(doc);
        engine->MakeCurrent();
        LoadScene(*engine, doc, dir / "blocks.scene.json");
    }
    BlockMap() : BlockMap([](nlohmann::json&) {}) {}
    ~BlockMap() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    GameObject* Find(const std::string& path) const { return engine->scene().FindByPath(path); }
    template <class T>
    T* Get(const std::string& path) const {
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    GatePathBlock* gate() const { return Get<GatePathBlock>("World/Gate"); }
    HidePathBlock* rubble() const { return Get<HidePathBlock>("World/Rubble"); }
    NavMeshUpdater* updater() const { return Get<NavMeshUpdater>("NavUpdater"); }
    FootStepPath* footSteps() const { return Get<FootStepPath>("FootSteps"); }

    void Frames(int n) {
        engine->MakeCurrent();
        for (int i = 0; i < n; ++i) engine->Step();
    }
    /// Steps until `done` holds or `maxFrames` frames have run; the frames it took.
    template <class P>
    int FramesUntil(P&& done, int maxFrames) {
        return StepUntil(*engine, std::forward<P>(done), maxFrames);
    }
    /// The start-up: the first frame, then the full rebuild finished.
    void Settle() {
        Frames(1);
        FramesUntil([&] { return updater()->FullRebuildDone(); }, 60);
    }
    std::string Act(const nlohmann::json& a) { return ActionRegistry::Global().Run(a, *engine); }

    /// Whether a survivor could walk the whole way from `a` to `b` now.
    bool Walkable(const Vector3& a, const Vector3& b) {
        engine->MakeCurrent();
        NavMeshPath path;
        NavMeshHit ha, hb;
        if (!NavMesh::SamplePosition(a, ha, 2.0f, kSurvivorAreas) || !NavMesh::SamplePosition(b, hb, 2.0f, kSurvivorAreas))
            return false;
        return NavMesh::CalculatePath(ha.position, hb.position, kSurvivorAreas, path) &&
               path.status == NavMeshPathStatus::PathComplete;
    }
    /// The length of a survivor's walk from `a` to `b` (complete paths only; -1 otherwise).
    float WalkLength(const Vector3& a, const Vector3& b) {
        engine->MakeCurrent();
        NavMeshPath path;
        if (!NavMesh::CalculatePath(a, b, kSurvivorAreas, path) || path.status != NavMeshPathStatus::PathComplete)
            return -1.0f;
        return path.Length();
    }
    bool LogHas(const std::string& text) const {
        for (const auto& l : engine->log().lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace ash::test
