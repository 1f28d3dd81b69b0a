#pragma once
// The bundled demo levels with their screens (the expedition, airdrop, checkpoint and
// small panels), loaded into an engine of their own with a fresh data folder, with
// helpers to step them, run script actions and reach their objects.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "platform/loop/Engine.h"
#include "tests/support/FreshDataDir.h"
#include "tests/support/LoadedLevel.h"

namespace ash::test {

inline const std::filesystem::path kDemoDir = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo";

class DemoScreen : public LoadedLevel {
public:
    /// Loads data/demo/`file`; `before` runs on the engine before the scene is loaded
    /// (preferences), `edit` may change the scene document.
    explicit DemoScreen(const std::string& file = "level1.scene.json", const std::function<void(Engine&)>& before = {},
                        const std::function<void(nlohmann::json&)>& edit = {}) {
        RegisterAll();
        EngineSettings s;
        s.seed = 1;
        s.dataDir = FreshDataDir("panels");
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        engine->MakeCurrent();
        if (before) before(*engine);
        nlohmann::json doc = ReadJsonFile(kDemoDir / file);
        if (edit) edit(doc);
        LoadScene(*engine, doc, kDemoDir / file);
    }

    /// A tap on a widget or scene object by path, as the player's finger, then a few frames.
    std::string Tap(const std::string& path) {
        std::string err = Act({{"action", "tap"}, {"object", path}});
        Step(0.1);
        return err;
    }
};

}  // namespace ash::test
