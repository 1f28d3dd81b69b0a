/*
 * Keeps a table from action names to handlers, and gives those handlers the helpers that read
 * their JSON arguments. Run checks the entry, looks up the name and hands the whole JSON object to
 * the handler. Failures travel as text: Run returns it, while the helpers write it to a string the
 * caller passes in. The helpers never clear that string, so a handler starts with an empty one and
 * checks it after reading.
 */
#include "content/ActionRegistry.h"

#include <cmath>

#include "platform/loop/CurrentEngineScope.h"
#include "platform/loop/Engine.h"

namespace ash {

ActionRegistry& ActionRegistry::Global() {
    static ActionRegistry r;
    return r;
}

void ActionRegistry::Register(const std::string& name, Handler handler, std::string help) {
    // Registering a name again replaces its handler and help in place.
    actions_[name] = {std::move(handler), std::move(help)};
}

const ActionRegistry::Entry* ActionRegistry::Find(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : &it->second;
}

std::string ActionRegistry::Run(const nlohmann::json& action, Engine& engine) const {
    if (!action.is_object() || !action.contains("action") || !action["action"].is_string())
        return "an action needs \"action\": NAME";
    const std::string name = action["action"].get<std::string>();
    const Entry* e = Find(name);
    if (!e) return "unknown action \"" + name + "\"";
    // Stays in force until the handler has returned or thrown, so the handler and what it calls
    // see this engine as the current one.
    CurrentEngineScope scope(engine);
    return e->handler(action, engine);
}

namespace actions {

GameObject* ObjectArg(const nlohmann::json& a, Engine& e, std::string& error, const char* key) {
    if (!a.contains(key) || !a[key].is_string()) {
        error = std::string("needs \"") + key + "\": an object path";
        return nullptr;
    }
    const std::string path = a[key].get<std::string>();
    GameObject* go = e.scene().FindByPath(path);
    if (!go) {
        // A path match wins; failing that, the first object in scene order with exactly this name
        // is taken.
        for (const auto& o : e.scene().objects())
            if (o->name() == path) {
                go = o.get();
                break;
            }
    }
    if (!go) error = "no object \"" + path + "\"";
    return go;
}

std::string StringArg(const nlohmann::json& a, const char* key, std::string& error) {
    if (!a.contains(key) || !a[key].is_string()) {
        error = std::string("needs \"") + key + "\": a string";
        return {};
    }
    return a[key].get<std::string>();
}

double NumberArg(const nlohmann::json& a, const char* key, std::string& error) {
    if (!a.contains(key) || !a[key].is_number()) {
        error = std::string("needs \"") + key + "\": a number";
        return 0;
    }
    return a[key].get<double>();
}

bool AmountArg(const nlohmann::json& a, const char* key, float& out, std::string& error, bool optional) {
    out = 0;
    if (optional && !a.contains(key)) return true;
    const double v = NumberArg(a, key, error);
    // Relies on the caller passing an empty error: text left from an earlier argument would make a
    // valid number fail here.
    if (!error.empty()) return false;
    // The upper bound sits just below the largest float (about 3.4e38), so the cast stays finite:
    // 1e39 is a finite double but is refused.
    if (!std::isfinite(v) || v < 0 || v > 3.0e38) {
        error = std::string("\"") + key + "\" must be a finite amount of at least 0";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

Component* ComponentArg(const nlohmann::json& a, GameObject* go, std::string& error, const std::string& field) {
    // Sets no error, so the text ObjectArg left for the missing object survives when the two calls
    // are chained.
    if (!go) return nullptr;
    if (a.contains("component")) {
        if (!a["component"].is_string()) {
            error = "\"component\" must be a type name";
            return nullptr;
        }
        const std::string type = a["component"].get<std::string>();
        // With an explicit type, field is not checked, so the component returned may lack it.
        for (const auto& c : go->components())
            if (c->IsAlive() && type == c->TypeName()) return c.get();
        error = "object \"" + go->Path() + "\" has no " + type;
        return nullptr;
    }
    for (const auto& c : go->components())
        if (c->IsAlive() && (field.empty() || c->Type().FindField(field))) return c.get();
    error = field.empty() ? "object \"" + go->Path() + "\" has no component"
                          : "no component of \"" + go->Path() + "\" has a field \"" + field + "\"";
    return nullptr;
}

}  // namespace actions
}  // namespace ash
