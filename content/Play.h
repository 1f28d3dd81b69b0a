#pragma once
/// `ashgrove play`: a run of a level with a script of player orders and goals (craft
/// items to reach given levels). It reports each order, delivery, assembling start and
/// level reached as it happens (and the trucks and airdrop crates: ExpeditionReporter),
/// and stops when every goal is reached or time runs out.

#include <iosfwd>
#include <string>
#include <vector>

#include "content/Runner.h"

namespace ash {

struct PlayGoal {
    std::string item;  ///< a craft item's id or its craft type's name
    int level = 1;
};

struct PlayResult {
    bool goalsReached = false;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    size_t orders = 0, deliveries = 0, assemblings = 0, levels = 0;
};

/// The goals of a play script ({"goals": [{"item": X, "level": N}], "actions": [...]});
/// throws ContentError naming the file and entry.
std::vector<PlayGoal> LoadPlayGoals(const std::filesystem::path& script);

/// Runs the level; event lines and the summary go to `out`.
PlayResult Play(Runner& runner, const std::vector<PlayGoal>& goals, std::ostream& out);

}  // namespace ash
