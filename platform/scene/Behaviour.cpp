/*
 * Implements what behaviours share: the enabled switch, routines, timed calls and calls by name,
 * plus the conversion of object references to and from scene paths. Routines and timed calls are
 * kept by the engine; the methods here check that the behaviour has an object and then pass the
 * request on. Starting work also requires a non-template object, while stopping or cancelling
 * needs only an object.
 */
#include "platform/scene/Behaviour.h"

#include "platform/loop/Engine.h"
#include "platform/scene/GameObject.h"

namespace ash {

// Needs an object that is in a scene; a detached component would dereference null, hence the
// gameObject() checks before the calls below.
Engine& Component::engine() const { return *gameObject_->scene()->engine(); }

void Component::DumpState(nlohmann::json& out) const {
    for (const auto& f : Type().fields) out[f.name] = f.write(this);
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject* go = gameObject();
    if (go && go->scene()) go->scene()->NoteTreeChanged();
    if (on && go && go->scene() && !go->isTemplate()) go->scene()->startsMayRun_ = true;
    // Before Awake, or on an inactive object, only the flag changes and no callback runs here.
    if (!go || go->isTemplate() || !awoken_ || !go->activeInHierarchy()) return;
    if (on && !enabledCalled_) {
        // Set before the callback, so if OnEnable itself calls SetEnabled(false), the nested call
        // sees the flag and runs the matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    GameObject* go = gameObject();
    // An object inactive through a parent is refused too, since the test covers the whole
    // hierarchy.
    if (!go || go->isTemplate() || !go->activeInHierarchy()) {
        Debug::LogError(std::string("Coroutine couldn't be started because the the game object '") +
                        (go ? go->name() : std::string("?")) + "' is inactive!");
        return 0;
    }
    return engine().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
    if (gameObject()) engine().StopRoutine(id);
}

void Behaviour::StopAllCoroutines() {
    if (gameObject()) engine().StopRoutinesOf(*this);
}

void Behaviour::Invoke(const std::string& name, float delay) {
    // The final 0 stands where InvokeRepeating passes its rate, which must be above zero, so the
    // two kinds stay distinct.
    if (gameObject() && !gameObject()->isTemplate()) engine().AddTimedCall(*this, name, delay, 0);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float repeatRate) {
    if (repeatRate <= 0) {
        Debug::LogError("InvokeRepeating: the repeat rate must be above zero (" + name + ")");
        return;
    }
    if (gameObject() && !gameObject()->isTemplate()) engine().AddTimedCall(*this, name, delay, repeatRate);
}

void Behaviour::CancelInvoke(const std::string& name) {
    if (gameObject()) engine().CancelTimedCalls(*this, &name);
}

void Behaviour::CancelInvoke() {
    // A null name selects every timed call of this behaviour.
    if (gameObject()) engine().CancelTimedCalls(*this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    return gameObject() && engine().HasTimedCall(*this, name);
}

void Behaviour::SendMessage(std::string_view name) {
    if (!CallMethod(name))
        Debug::LogError(std::string("SendMessage ") + std::string(name) + " has no receiver on " + TypeName());
}

// ---- object references in files and dumps ----

nlohmann::json WriteObjectRef(const Object* target) {
    if (!target) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go->Path();
    // A reference to a component is written as its object's path alone; which component it was is
    // not recorded.
    if (auto* t = dynamic_cast<const Transform*>(target)) return t->gameObject()->Path();
    if (auto* c = dynamic_cast<const Component*>(target))
        return c->gameObject() ? nlohmann::json(c->gameObject()->Path()) : nlohmann::json();
    return nullptr;
}

// Accepts "A/B" or {"path": "A/B"}. A JSON null, which WriteObjectRef produces for no target,
// throws here, so callers must handle it beforehand.
GameObject* ResolveObjectRef(const nlohmann::json& j, FieldReader& r) {
    std::string path;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object() && j.contains("path") && j["path"].is_string()) {
        path = j["path"].get<std::string>();
    } else {
        throw FieldError("", "expected an object path");
    }
    GameObject* go = r.FindObject(path);
    if (!go) throw FieldError("", "dangling reference: no object \"" + path + "\"");
    return go;
}

}  // namespace ash
