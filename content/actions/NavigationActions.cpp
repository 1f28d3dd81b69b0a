// Script actions for navigation: send an agent somewhere, put it somewhere, rebuild a surface.
#include "content/ActionRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/GameObject.h"

namespace ash {

namespace {

// Accepts exactly three numbers, whole or fractional. The tests run from left to right, so the key
// is known to exist before it is indexed and the elements before they are typed. On failure the
// output is left alone.
bool PointArg(const nlohmann::json& a, const char* key, Vector3& out, std::string& error) {
    if (!a.contains(key) || !a[key].is_array() || a[key].size() != 3 || !a[key][0].is_number() || !a[key][1].is_number() ||
        !a[key][2].is_number()) {
        error = std::string("needs \"") + key + "\": [x, y, z]";
        return false;
    }
    out = {a[key][0].get<float>(), a[key][1].get<float>(), a[key][2].get<float>()};
    return true;
}

// Made to wrap ObjectArg directly: a null object passes through without touching the error, so the
// message about the missing object survives and the caller needs a single null test for both
// failures.
template <class T>
T* Needs(GameObject* go, std::string& error) {
    if (!go) return nullptr;
    T* t = go->GetComponent<T>();
    if (!t) error = std::string("no ") + T::kTypeName + " on \"" + go->Path() + "\"";
    return t;
}

}  // namespace

void RegisterNavigationActions(ActionRegistry& r) {
    r.Register(
        "navDestination",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            Vector3 to;
            auto* agent = Needs<NavMeshAgent>(actions::ObjectArg(a, e, err), err);
            // The agent and the point are both settled before the agent is told anything, so a
            // malformed call does not disturb the way it is on.
            if (!agent || !PointArg(a, "to", to, err)) return err;
            if (!agent->SetDestination(to)) return "\"" + agent->gameObject()->Path() + "\" cannot walk there";
            return std::string();
        },
        "{\"object\": PATH, \"to\": [X, Y, Z]}: send a navigation agent to a point");
    r.Register(
        "navWarp",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            Vector3 to;
            auto* agent = Needs<NavMeshAgent>(actions::ObjectArg(a, e, err), err);
            if (!agent || !PointArg(a, "to", to, err)) return err;
            // Warp's false is the only sign that the agent could not be placed, so it must become
            // an error text.
            if (!agent->Warp(to)) return "\"" + agent->gameObject()->Path() + "\" cannot be put there";
            return std::string();
        },
        "{\"object\": PATH, \"to\": [X, Y, Z]}: put a navigation agent on the mesh point nearest to a point");
    r.Register(
        "navRebuild",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            auto* surface = Needs<NavMeshSurface>(actions::ObjectArg(a, e, err), err);
            if (!surface) return err;
            // Must come before a.value below, which throws on a value of another type, for example
            // "async": "yes".
            if (a.contains("async") && !a["async"].is_boolean()) return std::string("\"async\" must be true or false");
            // A background update works on existing mesh data. A surface that has none yet gets
            // the full build even when async was asked for.
            if (a.value("async", false) && surface->navMeshData()) surface->UpdateNavMesh(surface->navMeshData());
            else surface->BuildNavMesh();
            return std::string();
        },
        "{\"object\": PATH, \"async\"?: BOOL}: rebuild a navigation surface from the scene (in the background with async)");
}

}  // namespace ash
