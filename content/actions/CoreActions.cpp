// Script actions of the game context: spawn a survivor, align the camera on a point.
#include "content/ActionRegistry.h"
#include "core/Main.h"
#include "platform/loop/Engine.h"

namespace ash {

namespace {
// `out` is written only when all three numbers are good; on false it keeps its old value and
// `error` holds the reason. Whole numbers are accepted too, so [1, 2.5, 0] is a valid point.
bool Vector3Arg(const nlohmann::json& a, const char* key, Vector3& out, std::string& error) {
    if (!a.contains(key)) {
        error = std::string("needs \"") + key + "\": [x, y, z]";
        return false;
    }
    const auto& v = a[key];
    // The array and size tests must stay in front of the element tests, because indexing a const
    // JSON array past its end is undefined.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        error = std::string("\"") + key + "\" must be [x, y, z]";
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}
}  // namespace

void RegisterCoreActions(ActionRegistry& r) {
    r.Register(
        "spawnSurvivor",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            Main* main = Main::shared(e);
            if (!main) return "no Main in the scene";
            std::string err;
            Vector3 at;
            // A "position" that is present but malformed ends the action instead of falling back
            // to the lobby point. Without the key and without a lobby point, the default Vector3
            // is used.
            if (a.contains("position")) {
                if (!Vector3Arg(a, "position", at, err)) return err;
            } else if (main->lobbyPoint) {
                at = main->lobbyPoint->position();
            }
            std::string tag;
            if (a.contains("tag")) {
                tag = actions::StringArg(a, "tag", err);
                if (!err.empty()) return err;
            }
            // Without "tag" an empty text is passed on. A spawn that yields nothing is turned into
            // an error, so the script counts it as failed.
            if (!main->SpawnRandomCollector(at, nullptr, tag)) return "no survivor was spawned (see the log)";
            return {};
        },
        "{\"position\"?: [x, y, z], \"tag\"?: TAG}: spawn a new survivor (at the lobby point by default)");
    r.Register(
        "alignCamera",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            Main* main = Main::shared(e);
            if (!main) return "no Main in the scene";
            std::string err;
            Vector3 at;
            // Unlike the position of a spawn, the target has no default.
            if (!Vector3Arg(a, "target", at, err)) return err;
            main->AlignCameraOnTarget(at, true, true);
            return {};
        },
        "{\"target\": [x, y, z]}: move the camera over a point (gestures off while it moves)");
}

}  // namespace ash
