#pragma once
// The screen of tests/ui/data/screen.scene.json loaded into an engine: a HUD with a craft
// button (opens the craft panel), a disabled upgrade button and a counter; a floating
// panel over the truck; the craft panel (hidden at start) with a scroll list of five item
// rows (the third row's button disabled), a whole-number speed slider 1–10 and a sound
// toggle; English and Russian localisation tables. Screen 1080 × 1920, UI scale 1, so the
// canvas's centre is (540, 960) and a child at local (x, y) sits at (540 + x, 960 + y).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenView.h"

namespace ash::test {

inline const std::filesystem::path kUiData = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "tests/ui/data";

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.MakeCurrent();
        LoadScene(engine, kUiData / "screen.scene.json");
        engine.Step();
    }

    GameObject* Obj(const std::string& path) {
        GameObject* go = engine.scene().FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    template <class T>
    T* Get(const std::string& path) {
        GameObject* go = Obj(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// A finger's tap at a screen point; after it the taps the world got in its frame.
    std::vector<Tap> TapAt(float x, float y) {
        engine.GetSystem<InputSystem>().QueueTap({x, y});
        engine.Step();  // down
        engine.Step();  // up: the tap is recognised here
        return engine.GetSystem<InputSystem>().taps();
    }
    /// Runs a script action; its error text.
    std::string Act(const nlohmann::json& a) { return ActionRegistry::Global().Run(a, engine); }
    Vector2 Center(const std::string& path) { return ScreenBoxOf(*Obj(path)).center(); }
    int Clicks(const std::string& path) {
        int* n = &clicks[path];
        if (Button* b = Get<Button>(path); b && !b->onClick.Contains(SubscriberKey::Tag(n)))
            b->onClick.Subscribe(SubscriberKey::Tag(n), [n] { ++*n; });
        return *n;
    }

    Engine engine;
    std::map<std::string, int> clicks;
};

/// Checks that `text` is well-formed XML (one root element, tags balanced and properly
/// nested, attributes quoted, entities known); "" when it is, else what is wrong.
std::string XmlProblem(const std::string& text);

}  // namespace ash::test
