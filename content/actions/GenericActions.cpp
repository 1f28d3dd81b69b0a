// Script actions that work on any object: switch it on or off, destroy it, set a
// designer field, log a marker line.
#include "content/ActionRegistry.h"
#include "platform/loop/Engine.h"

namespace ash {

// Handlers capture nothing and get the engine on every call. Each one returns an empty string for
// success or the error text for the script.
void RegisterGenericActions(ActionRegistry& r) {
    r.Register(
        "activate",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            // One return serves both outcomes: err is still empty when the object was found, and
            // ObjectArg is relied on to fill it when it gives null.
            if (GameObject* go = actions::ObjectArg(a, e, err)) go->SetActive(true);
            return err;
        },
        "{\"object\": PATH}: switch an object on");
    r.Register(
        "deactivate",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            if (GameObject* go = actions::ObjectArg(a, e, err)) go->SetActive(false);
            return err;
        },
        "{\"object\": PATH}: switch an object off");
    r.Register(
        "destroy",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            GameObject* go = actions::ObjectArg(a, e, err);
            if (!go) return err;
            float delay = 0;
            // Without "delay" the 0 stands, which destroys at the end of the frame. NumberArg's
            // result means nothing on failure, so err is tested before Destroy can run.
            if (a.contains("delay")) {
                delay = static_cast<float>(actions::NumberArg(a, "delay", err));
                if (!err.empty()) return err;
            }
            e.scene().Destroy(go, delay);
            return std::string();
        },
        "{\"object\": PATH, \"delay\"?: S}: destroy an object (at the end of the frame or after S seconds)");
    r.Register(
        "set",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            GameObject* go = actions::ObjectArg(a, e, err);
            if (!go) return err;
            const std::string field = actions::StringArg(a, "field", err);
            if (!err.empty()) return err;
            // Tested before a["value"] is read further down, because indexing a const json object
            // with a missing key is undefined. The literal is wrapped in std::string since a
            // lambda without a declared return type must return one type throughout.
            if (!a.contains("value")) return std::string("needs \"value\"");
            Component* c = actions::ComponentArg(a, go, err, field);
            if (!c) return err;
            const FieldDesc* f = c->Type().FindField(field);
            if (!f) return "no field \"" + field + "\" on " + c->TypeName();
            // Resolves references inside the value against the running scene. Defer runs its
            // function at once, as no later pass would pick it up here, so an object named by the
            // value must already exist.
            struct NoRefs : FieldReader {
                Engine& e;
                explicit NoRefs(Engine& en) : e(en) {}
                void Defer(std::function<void()> fn) override { fn(); }
                GameObject* FindObject(const std::string& ref) override { return e.scene().FindByPath(ref); }
                std::shared_ptr<void> FindAsset(const std::string& kind, const std::string& name) override {
                    return e.scene().FindAsset(kind, name);
                }
            } reader(e);
            // A value that does not fit the field arrives as a FieldError; catching it here turns
            // it into the action's error text, with where() set directly behind the field name.
            try {
                f->read(c, a["value"], reader);
            } catch (const FieldError& fe) {
                return "field \"" + field + "\"" + fe.where() + ": " + fe.what();
            }
            return std::string();
        },
        "{\"object\": PATH, \"component\"?: TYPE, \"field\": NAME, \"value\": V}: set a designer field");
    r.Register(
        "log",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            std::string text = actions::StringArg(a, "text", err);
            // The line is written only when "text" could be read; otherwise nothing is logged and
            // the error goes back to the script.
            if (err.empty()) e.log().Write(e.time(), LogLevel::Info, "script: " + text);
            return err;
        },
        "{\"text\": T}: write a line to the debug log");
}

}  // namespace ash
