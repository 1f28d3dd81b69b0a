#pragma once
// The tutorial tests play on the demo level: its storages, craft items, containers, crew,
// camera, "Raycaster" marker and layer-10 camera plane. Each test puts its own step list
// in place of the level's "Tutorial" object (the runner with its modules as children) and
// drives the frame loop, with script actions for taps, stock and orders.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ActionRegistry.h"
#include "content/Dump.h"
#include "content/SceneLoader.h"
#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "platform/loop/Engine.h"
#include "tutorial/Tutorial.h"

namespace ash::test {

inline std::filesystem::path DemoScenePath() {
    return std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo" / "level1.scene.json";
}

/// A list given as a braced list of one JSON object: GCC makes `{x}` a list of one, clang a
/// copy of x (nlohmann's initializer-list rule), so a lone object is taken as a list of one.
inline nlohmann::json AsList(nlohmann::json j) { return j.is_object() ? nlohmann::json::array({j}) : j; }

/// A module object for the "Tutorial" object's children: {"name": N, "components":
/// [{"type": KIND, "fields": {"dataList": PARTS, ...extra}}]}.
inline nlohmann::json Module(const std::string& name, const std::string& kind, nlohmann::json parts,
                             nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json fields = std::move(extra);
    fields["dataList"] = AsList(std::move(parts));
    return {{"name", name}, {"components", nlohmann::json::array({{{"type", kind}, {"fields", fields}}})}};
}

/// A module of signal waits: one part per (id, tag); an empty tag leaves the tag out.
inline nlohmann::json Signals(const std::string& name, std::vector<std::pair<int, std::string>> parts) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& [id, tag] : parts) {
        nlohmann::json p = {{"id", id}};
        if (!tag.empty()) p["tag"] = tag;
        list.push_back(p);
    }
    return Module(name, "DelayForSignalByTagTutorial", list);
}

/// A step naming the module object under "Tutorial" and a part id.
inline nlohmann::json Step(const std::string& module, int id) {
    return {{"tutorialBlock", "Tutorial/" + module}, {"id", id}};
}

struct TutorialTown {
    std::unique_ptr<Engine> engine;
    std::vector<int> started, completed;
    int tutorialCompleted = 0;

    /// The demo level with `modules` and `steps` as its tutorial; `beforeStart` runs after
    /// the load, before the first frame (where the save manager restores the step);
    /// `templates`, `objects` and `assets` join the level's (tip templates, a test screen,
    /// localisation tables).
    TutorialTown(nlohmann::json modules, nlohmann::json steps, const std::function<void(Tutorial&)>& beforeStart = {},
                 const nlohmann::json& templates = nlohmann::json::array(),
                 const nlohmann::json& objects = nlohmann::json::array(),
                 const std::vector<std::filesystem::path>& assets = {}) {
        RegisterAll();
        EngineSettings s;
        s.seed = 5;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        engine->MakeCurrent();
        nlohmann::json doc = ReadJsonFile(DemoScenePath());
        // the steps under test, not a new game's first survivor or a save, drive the town
        doc["settings"]["debugMode"] = true;
        nlohmann::json tutorial = {
            {"name", "Tutorial"},
            {"components",
             nlohmann::json::array({{{"type", "Tutorial"}, {"fields", {{"stepDatasList", AsList(steps)}}}}})},
            {"children", AsList(modules)}};
        bool replaced = false;
        for (auto& o : doc["objects"])
            if (o["name"] == "Tutorial") {
                o = tutorial;
                replaced = true;
            }
        EXPECT_TRUE(replaced) << "the demo level has no Tutorial object";
        for (const auto& t : templates) doc["templates"].push_back(t);
        for (const auto& o : objects) doc["objects"].push_back(o);
        for (const auto& a : assets) doc["assets"].push_back(a.string());
        LoadScene(*engine, doc, DemoScenePath());
        Tutorial* t = runner();
        EXPECT_NE(t, nullptr);
        if (!t) return;
        t->OnStepStart.Subscribe(SubscriberKey::Tag(this), [this](int i) { started.push_back(i); });
        t->OnStepComplete.Subscribe(SubscriberKey::Tag(this), [this](int i) { completed.push_back(i); });
        t->OnTutorialComplete.Subscribe(SubscriberKey::Tag(this), [this] { ++tutorialCompleted; });
        if (beforeStart) beforeStart(*t);
    }

    Tutorial* runner() const { return engine->scene().FindObjectOfType<Tutorial>(true); }
    int step() const { return runner()->step; }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    /// Steps frames until `done` holds or `seconds` of simulated time pass.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine->frameTime() + seconds;
        while (engine->frameTime() < end) {
            if (done()) return true;
            engine->Step();
        }
        return done();
    }
    std::string Act(const nlohmann::json& a) { return ActionRegistry::Global().Run(a, *engine); }
    GameObject* Find(const std::string& path) const { return engine->scene().FindByPath(path); }
    ItemImprovement* Item(const std::string& path) const { return Find(path)->GetComponent<ItemImprovement>(); }
    /// What the run dump shows of the runner (its own part, without dumping the whole scene,
    /// which tests that watch it every frame cannot afford).
    nlohmann::json RunnerDump() const {
        nlohmann::json state = nlohmann::json::object();
        runner()->DumpState(state);
        return state;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : engine->log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace ash::test
