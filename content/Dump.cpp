/*
 * Builds the snapshot by walking the scene's objects, their components, the engine's systems and,
 * on request, the log. Components and systems each fill a JSON object of their own, which is then
 * moved into the result. Default or empty parts are left out, so a missing key means the default.
 * JSON objects here sort their keys, so the output order does not follow creation order.
 */
#include "content/Dump.h"

#include <map>

#include "platform/loop/Engine.h"

namespace ash {

nlohmann::json BuildDump(const Engine& engine, bool withLog) {
    nlohmann::json d;
    d["time"] = engine.frameTime();
    d["frames"] = engine.frameCount();
    d["physicsSteps"] = engine.physicsStepCount();
    d["seed"] = engine.settings().seed;
    d["clock"] = engine.clock().UtcNow().ToIso8601();
    nlohmann::json objects = nlohmann::json::object();
    std::map<std::string, int> seen;
    for (const auto& o : engine.scene().objects()) {
        // Skipped before counting, so dead objects use up no number in the repeated paths.
        if (!o->IsAlive()) continue;
        std::string key = o->Path();
        // repeated paths (copies of one template) are told apart by creation order
        int n = ++seen[key];
        // The count is kept under the plain path: three objects at "A/B" become "A/B", "A/B#2" and
        // "A/B#3".
        if (n > 1) key += "#" + std::to_string(n);
        nlohmann::json entry;
        entry["active"] = o->activeInHierarchy();
        if (o->tag() != "Untagged") entry["tag"] = o->tag();
        if (o->layer() != 0) entry["layer"] = o->layer();
        const Vector3 p = o->transform()->position();
        entry["position"] = {p.x, p.y, p.z};
        const Vector3 r = o->transform()->localEulerAngles();
        entry["rotation"] = {r.x, r.y, r.z};  // local Euler angles, degrees
        nlohmann::json comps = nlohmann::json::object();
        for (const auto& c : o->components()) {
            if (!c->IsAlive()) continue;
            nlohmann::json state = nlohmann::json::object();
            c->DumpState(state);
            // Written after DumpState, so it overrides an "enabled" value the component put there
            // itself; an enabled behaviour adds nothing.
            if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) state["enabled"] = false;
            // Several components of one type on an object get "+" appended until the key is free:
            // "T", "T+", "T++".
            std::string ck = c->TypeName();
            while (comps.contains(ck)) ck += "+";
            comps[ck] = std::move(state);
        }
        if (!comps.empty()) entry["components"] = std::move(comps);
        objects[key] = std::move(entry);
    }
    d["objects"] = std::move(objects);
    nlohmann::json systems = nlohmann::json::object();
    for (const auto& s : engine.systems()) {
        nlohmann::json part = nlohmann::json::object();
        s->Dump(part);
        if (!part.empty()) systems[s->Name()] = std::move(part);
    }
    d["systems"] = std::move(systems);
    if (withLog) {
        nlohmann::json log = nlohmann::json::array();
        for (const auto& l : engine.log().lines())
            log.push_back({{"time", l.time},
                           {"level", l.level == LogLevel::Error ? "error" : (l.level == LogLevel::Warning ? "warning" : "info")},
                           {"text", l.text}});
        d["log"] = std::move(log);
        // only the last lines are kept; say how many came before them
        if (engine.log().dropped() > 0) d["logDropped"] = engine.log().dropped();
    }
    return d;
}

}  // namespace ash
