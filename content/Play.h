#pragma once
/// `ashgrove play`: a run of a level with a script of player orders and goals (craft
/// items to reach given levels). It reports each order, delivery, assembling start and
/// level reached as it happens (and the trucks and airdrop crates: ExpeditionReporter),
/// and stops when every goal is reached or time runs out.
///
/// A game is played level after level: its play script lists the levels in order, each
/// with a scene name and a level play script ({"levels": [{"scene": "Scene_0", "play":
/// "level1.play.json"}, …]}). Each level's orders start when its scene is in place (their
/// times count from then); when its goals are reached the level is ended as with the
/// end-level button, and the next one is played.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "content/Runner.h"

namespace ash {

struct PlayGoal {
    std::string item;  ///< a craft item's id or its craft type's name
    int level = 1;
};

/// One level of a game's play script.
struct PlayLevel {
    std::string scene;  ///< the scene name ("" = whatever scene runs)
    std::vector<PlayGoal> goals;
    std::optional<Script> script;  ///< the level's orders; none = the runner's own script
};

struct PlayResult {
    bool goalsReached = false;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    size_t orders = 0, deliveries = 0, assemblings = 0, levels = 0;
    size_t levelsEnded = 0;  ///< game levels ended (a game's play)
};

/// The goals of a play script ({"goals": [{"item": X, "level": N}], "actions": [...]});
/// throws ContentError naming the file and entry.
std::vector<PlayGoal> LoadPlayGoals(const std::filesystem::path& script);

/// Whether a play script lists levels (a game's play script).
bool IsLevelsPlayScript(const std::filesystem::path& script);
/// The levels of a game's play script, each with its goals and its orders (files are
/// relative to the script); throws ContentError naming the file and entry.
std::vector<PlayLevel> LoadPlayLevels(const std::filesystem::path& script);

/// Runs the level; event lines and the summary go to `out`.
PlayResult Play(Runner& runner, const std::vector<PlayGoal>& goals, std::ostream& out);
/// Plays the game's levels in order.
PlayResult Play(Runner& runner, std::vector<PlayLevel> levels, std::ostream& out);

}  // namespace ash
