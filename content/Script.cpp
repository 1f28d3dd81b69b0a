/*
 * Turns a JSON list of timed actions into a sorted schedule and plays it against an engine.
 * Loading throws at the first malformed entry or unknown action name, so a loaded script holds
 * only entries with a time of at least 0 and a name the registry knew. RunDue then moves a cursor
 * forward through the schedule and hands each due entry to the global ActionRegistry, where a
 * non-empty result means failure. The first failure is kept with its place in the file; later ones
 * are only counted and logged.
 */
#include "content/Script.h"

#include <algorithm>
#include <cstdio>

#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "platform/loop/Engine.h"

namespace ash {

Script Script::Load(const std::filesystem::path& file) { return FromJson(ReadJsonFile(file), file.string()); }

Script Script::FromJson(const nlohmann::json& doc, const std::string& file) {
    // The names below are looked up in the registry, so it has to be filled first.
    RegisterAll();
    Script s;
    s.file_ = file;
    const nlohmann::json* list = &doc;
    if (doc.is_object() && doc.contains("actions")) {
        list = &doc["actions"];
        s.listPointer_ = "/actions";
    }
    if (!list->is_array()) throw ContentError(file, "", "expected a list of {\"at\": seconds, \"action\": NAME, …}");
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& a = (*list)[i];
        const std::string where = s.listPointer_ + "/" + std::to_string(i);
        if (!a.is_object()) throw ContentError(file, where, "expected an object");
        if (!a.contains("at") || !a["at"].is_number() || a["at"].get<double>() < 0)
            throw ContentError(file, where + "/at", "expected the time in simulated seconds (a number >= 0)");
        if (!a.contains("action") || !a["action"].is_string())
            throw ContentError(file, where + "/action", "expected the action's name");
        const std::string name = a["action"].get<std::string>();
        if (!ActionRegistry::Global().Find(name)) {
            std::string known;
            for (const auto& [n, e] : ActionRegistry::Global().actions()) known += (known.empty() ? "" : ", ") + n;
            throw ContentError(file, where + "/action", "unknown action \"" + name + "\" (known: " + known + ")");
        }
        // The index is taken before the sort, so messages still point at the entry's place in the
        // file.
        s.entries_.push_back({a["at"].get<double>(), i, a});
    }
    std::stable_sort(s.entries_.begin(), s.entries_.end(), [](const ScriptEntry& x, const ScriptEntry& y) { return x.at < y.at; });
    return s;
}

std::string ScriptFailure::ToString() const {
    char t[32];
    // %g drops trailing zeros, so 12.0 prints as "12". The ContentError is built only for its text
    // and is not thrown.
    std::snprintf(t, sizeof t, "%g", at);
    return ContentError(file, where, "the action \"" + action + "\" at " + t + " s failed: " + message).what();
}

size_t Script::RunDue(Engine& engine, double now, const std::function<void(const ScriptEntry&)>& onAction) {
    size_t ran = 0;
    // The 1e-9 absorbs rounding in a summed clock: ten steps of 0.1 give 0.9999999999999999, and
    // an entry at 1 must still run then.
    while (next_ < entries_.size() && entries_[next_].at <= now + 1e-9 && !(strict_ && firstFailure_)) {
        // The cursor moves on before the action runs, so a failed entry is not tried again.
        const ScriptEntry& e = entries_[next_++];
        if (onAction) onAction(e);
        std::string err = ActionRegistry::Global().Run(e.action, engine);
        ++ran;
        if (!err.empty()) {
            ++failures_;
            if (!firstFailure_)
                firstFailure_ = ScriptFailure{file_, listPointer_ + "/" + std::to_string(e.index),
                                              e.action["action"].get<std::string>(), e.at, err};
            engine.log().Write(engine.time(), LogLevel::Error,
                               "script " + file_ + " entry " + std::to_string(e.index) + " (" +
                                   e.action["action"].get<std::string>() + "): " + err);
        }
    }
    return ran;
}

}  // namespace ash
