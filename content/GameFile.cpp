/*
 * Turns a game file or a single scene file into one list of parsed scenes, then builds scenes from
 * it by name. Open does the reading and checking, and throws ContentError at the first problem.
 * GameSceneSource shares the opened game read-only and builds from the documents already in
 * memory, so later edits on disk have no effect. There, content errors become text and a false
 * result instead of exceptions. ApplyPreferenceDefaults is a separate step that the caller runs on
 * its own store.
 */
#include "content/GameFile.h"

#include <set>

#include "content/SceneLoader.h"

namespace ash {

namespace fs = std::filesystem;
using nlohmann::json;

// A document with both "scenes" and "objects" counts as a scene.
bool GameFile::IsGameFile(const json& doc) { return doc.is_object() && doc.contains("scenes") && !doc.contains("objects"); }

GameFile GameFile::Open(const fs::path& file) {
    json doc = ReadJsonFile(file);
    GameFile g;
    g.file = file;
    const std::string f = file.string();
    if (!IsGameFile(doc)) {
        GameScene s;
        // Two stems strip the double extension: "level1.scene.json" gives "level1.scene", then
        // "level1". A "scene" key that is not a string also falls back to this.
        s.name = doc.is_object() && doc.contains("scene") && doc["scene"].is_string() ? doc["scene"].get<std::string>()
                                                                                      : file.stem().stem().string();
        s.file = file;
        s.doc = std::move(doc);
        g.scenes.push_back(std::move(s));
        return g;
    }
    // Unknown keys are refused, so a misspelt "preferences" gives an error instead of being
    // silently ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        static const std::set<std::string> known{"game", "description", "scenes", "preferences"};
        if (!known.count(it.key()))
            throw ContentError(f, "/" + it.key(), "unknown key (expected game, description, scenes, preferences)");
    }
    const json& scenes = doc["scenes"];
    if (!scenes.is_array() || scenes.empty())
        throw ContentError(f, "/scenes", "expected a non-empty list of {\"name\": NAME, \"file\": PATH}");
    std::set<std::string> names;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string where = "/scenes/" + std::to_string(i);
        const json& s = scenes[i];
        // Both keys are known to be present by the time the size is compared, so a size other than
        // 2 means extra keys.
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
            !s["file"].is_string() || s.size() != 2)
            throw ContentError(f, where, "expected {\"name\": NAME, \"file\": PATH}");
        GameScene gs;
        gs.name = s["name"].get<std::string>();
        if (gs.name.empty()) throw ContentError(f, where + "/name", "expected a scene name");
        // Names must be unique because Has and Build stop at the first match; a second scene of
        // the same name could never be reached.
        if (!names.insert(gs.name).second) throw ContentError(f, where + "/name", "the scene \"" + gs.name + "\" is listed twice");
        // scene files are named relative to the game file, and stay next to it
        const fs::path rel = s["file"].get<std::string>();
        // Joining an absolute path would discard the game's folder, and an empty one would name
        // the folder itself.
        if (rel.is_absolute() || rel.empty())
            throw ContentError(f, where + "/file", "expected a path relative to the game file");
        // Compares whole path parts: "a..b.json" passes, while "levels/../x.json" is refused even
        // though it would end up back in the folder.
        for (const auto& part : rel)
            if (part == "..") throw ContentError(f, where + "/file", "a scene file must not leave the game's folder");
        gs.file = file.parent_path() / rel;
        gs.doc = ReadJsonFile(gs.file);
        if (GameFile::IsGameFile(gs.doc)) throw ContentError(gs.file.string(), "", "expected a scene file, found a game file");
        g.scenes.push_back(std::move(gs));
    }
    if (doc.contains("preferences")) {
        const json& p = doc["preferences"];
        if (!p.is_object()) throw ContentError(f, "/preferences", "expected an object of preference values");
        for (auto it = p.begin(); it != p.end(); ++it) {
            const std::string where = "/preferences/" + it.key();
            // Integers are tested first because is_number also accepts them. So 3 is stored as an
            // int, while 3.0 and 0.5 are stored as floats.
            if (it->is_number_integer()) {
                const auto v = it->get<long long>();
                if (v < INT32_MIN || v > INT32_MAX) throw ContentError(f, where, "expected a 32-bit integer");
                g.preferences[it.key()] = static_cast<int>(v);
            } else if (it->is_number()) {
                g.preferences[it.key()] = it->get<float>();
            } else if (it->is_string()) {
                g.preferences[it.key()] = it->get<std::string>();
            } else {
                throw ContentError(f, where, "expected an integer, a number or a text");
            }
        }
    }
    return g;
}

std::vector<std::string> GameFile::SceneNames() const {
    std::vector<std::string> out;
    for (const auto& s : scenes) out.push_back(s.name);
    return out;
}

void GameFile::ApplyPreferenceDefaults(Preferences& prefs) const {
    for (const auto& [key, value] : preferences) {
        // A value already in the store wins, so applying the defaults again does not undo what was
        // saved.
        if (prefs.HasKey(key)) continue;
        if (auto* i = std::get_if<int>(&value)) prefs.SetInt(key, *i);
        else if (auto* v = std::get_if<float>(&value)) prefs.SetFloat(key, *v);
        else prefs.SetString(key, std::get<std::string>(value));
    }
}

bool GameSceneSource::Has(const std::string& name) const {
    for (const auto& s : game_->scenes)
        if (s.name == name) return true;
    return false;
}

bool GameSceneSource::Build(Engine& engine, const std::string& name, std::string& error) {
    for (const auto& s : game_->scenes) {
        if (s.name != name) continue;
        try {
            // Only ContentError is turned into text below; other exceptions pass through to the
            // caller.
            LoadScene(engine, s.doc, s.file);
            return true;
        } catch (const ContentError& e) {
            error = e.what();
            failure_ = error;
            return false;
        }
    }
    error = "no scene \"" + name + "\" in the game";
    // An unknown name is recorded like a failed build. A later success does not clear failure_, so
    // it holds the most recent failure, not the state of the last call.
    failure_ = error;
    return false;
}

}  // namespace ash
