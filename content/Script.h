#pragma once
/// Run scripts: a JSON list of {"at": seconds, "action": NAME, ...} applied at their
/// simulated times (entries with the same time keep file order).

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace ash {

class Engine;

struct ScriptEntry {
    double at = 0;
    size_t index = 0;  ///< position in the file, for messages
    nlohmann::json action;
};

class Script {
public:
    /// Reads and checks a script file (every action name must be known). Throws
    /// ContentError naming the file and the entry.
    static Script Load(const std::filesystem::path& file);
    static Script FromJson(const nlohmann::json& doc, const std::string& file);

    /// Runs every entry due at or before `now`; failures go to the debug log.
    /// Returns how many ran.
    size_t RunDue(Engine& engine, double now, const std::function<void(const ScriptEntry&)>& onAction = {});
    bool finished() const { return next_ >= entries_.size(); }
    const std::vector<ScriptEntry>& entries() const { return entries_; }
    size_t failures() const { return failures_; }

private:
    std::string file_;
    std::vector<ScriptEntry> entries_;
    size_t next_ = 0;
    size_t failures_ = 0;
};

}  // namespace ash
