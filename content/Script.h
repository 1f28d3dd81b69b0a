#pragma once
/// Run scripts: a JSON list of {"at": seconds, "action": NAME, ...} applied at their
/// simulated times (entries with the same time keep file order).

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ash {

class Engine;

struct ScriptEntry {
    double at = 0;
    size_t index = 0;  ///< position in the file, for messages
    nlohmann::json action;
};

/// The first action that failed, where it stands in its script and why.
struct ScriptFailure {
    std::string file;
    std::string where;   ///< JSON pointer of the entry: "/3" or "/actions/3"
    std::string action;  ///< the action's name
    double at = 0;       ///< its time, simulated seconds
    std::string message;
    /// "FILE: /actions/3: the action \"craft\" at 12 s failed: …"
    std::string ToString() const;
};

class Script {
public:
    /// Reads and checks a script file (every action name must be known). Throws
    /// ContentError naming the file and the entry.
    static Script Load(const std::filesystem::path& file);
    static Script FromJson(const nlohmann::json& doc, const std::string& file);

    /// Runs every entry due at or before `now`; failures go to the debug log. Once an
    /// entry has failed in a strict script, nothing more runs. Returns how many ran.
    size_t RunDue(Engine& engine, double now, const std::function<void(const ScriptEntry&)>& onAction = {});
    bool finished() const { return next_ >= entries_.size() || (strict_ && firstFailure_); }
    const std::vector<ScriptEntry>& entries() const { return entries_; }
    size_t failures() const { return failures_; }

    /// Strict: the first failing action stops the script (QA runs end there).
    void SetStrict(bool on) { strict_ = on; }
    /// The first action that failed, if any did.
    const std::optional<ScriptFailure>& firstFailure() const { return firstFailure_; }

private:
    std::string file_;
    std::string listPointer_;  ///< "" for a bare list, "/actions" inside an object
    bool strict_ = false;
    std::optional<ScriptFailure> firstFailure_;
    std::vector<ScriptEntry> entries_;
    size_t next_ = 0;
    size_t failures_ = 0;
};

}  // namespace ash
