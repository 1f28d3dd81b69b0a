#pragma once
/// Script actions: the things a run script (or a test) can do at a given simulated time.
/// A script is a JSON list of {"at": seconds, "action": NAME, ...}; each action's handler
/// gets its entry and the engine and answers an error text (empty = done).

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace ash {

class Engine;
class GameObject;
class Component;

class ActionRegistry {
public:
    using Handler = std::function<std::string(const nlohmann::json& action, Engine& engine)>;
    struct Entry {
        Handler handler;
        std::string help;  ///< one line for `ashgrove run --help-actions`
    };

    static ActionRegistry& Global();

    void Register(const std::string& name, Handler handler, std::string help = "");
    const Entry* Find(const std::string& name) const;
    const std::map<std::string, Entry>& actions() const { return actions_; }
    /// Runs one action with `engine` as the current engine (the log and the platform
    /// helpers follow it; the previous one is current again afterwards); an unknown name or
    /// a handler's complaint comes back as text.
    std::string Run(const nlohmann::json& action, Engine& engine) const;

private:
    std::map<std::string, Entry> actions_;
};

/// Helpers for handlers.
namespace actions {
/// The object an action names in its "object" key (a path from a root, or a name).
GameObject* ObjectArg(const nlohmann::json& a, Engine& e, std::string& error, const char* key = "object");
/// A string / number argument; sets `error` when missing or of the wrong type.
std::string StringArg(const nlohmann::json& a, const char* key, std::string& error);
double NumberArg(const nlohmann::json& a, const char* key, std::string& error);
/// A finite amount of at least 0 under `key`; with `optional`, an absent key reads as 0.
bool AmountArg(const nlohmann::json& a, const char* key, float& out, std::string& error, bool optional = false);
/// The component named by "component" on the object (its type name), or the first
/// component whose class has a field `field` when no type is given.
Component* ComponentArg(const nlohmann::json& a, GameObject* go, std::string& error, const std::string& field = "");
}  // namespace actions

}  // namespace ash
