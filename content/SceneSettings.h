#pragma once
/// The `settings` of a scene file: every key the game reads, what it takes, and the check
/// the loader runs on them (docs/scene-format.md lists the same table).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ash {

struct SceneSetting {
    const char* key;
    const char* takes;    ///< for messages and the docs: "true or false", …
    const char* meaning;
};

/// The settings a scene may set, in the order the docs list them.
const std::vector<SceneSetting>& KnownSceneSettings();

/// Checks a scene's `settings` object: an unknown key or a value of the wrong kind is an
/// error. Returns an empty text when all is well, else what is wrong, with `key` set to
/// the offending key (empty when `settings` is not an object).
std::string CheckSceneSettings(const nlohmann::json& settings, std::string& key);

}  // namespace ash
