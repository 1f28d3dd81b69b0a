#pragma once
/// A game: the scenes of the build in build order (a loading scene, then the levels
/// "Scene_0", "Scene_1", …), each a scene file, and defaults for the persistent data
/// folder. Given as a small JSON file next to the scene files (see docs/scene-format.md):
///
///   {"game": "Demo", "scenes": [{"name": "Loading Scene", "file": "loading.scene.json"},
///                               {"name": "Scene_0", "file": "level1.scene.json"}],
///    "preferences": {"sceneIndex": 0}}
///
/// A plain scene file is a game of one scene. Every scene file is read and parsed when
/// the game is opened, so a broken file is reported before anything runs.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/loop/Engine.h"

namespace ash {

struct GameScene {
    std::string name;
    std::filesystem::path file;
    nlohmann::json doc;
};

struct GameFile {
    std::filesystem::path file;
    std::vector<GameScene> scenes;  ///< build order; the first is started
    /// Preference values set when the data folder has none yet.
    std::map<std::string, Preferences::Value> preferences;

    /// Whether a parsed document is a game file (it lists "scenes") rather than a scene.
    static bool IsGameFile(const nlohmann::json& doc);
    /// Opens a game file or a scene file (a game of one scene, named by its "scene" key or
    /// its file name). Throws ContentError naming the file, the place and what was expected.
    static GameFile Open(const std::filesystem::path& file);
    std::vector<std::string> SceneNames() const;
    /// Sets each default preference the store does not have.
    void ApplyPreferenceDefaults(Preferences& prefs) const;
};

/// Builds the game's scenes by name for the engine's scene loads. A scene that fails to
/// build keeps its error for the runner, which stops with it.
class GameSceneSource : public SceneSource {
public:
    explicit GameSceneSource(std::shared_ptr<const GameFile> game) : game_(std::move(game)) {}
    bool Has(const std::string& name) const override;
    bool Build(Engine& engine, const std::string& name, std::string& error) override;
    /// The error of the last build that failed ("" = none), with its file.
    const std::string& failure() const { return failure_; }

private:
    std::shared_ptr<const GameFile> game_;
    std::string failure_;
};

}  // namespace ash
