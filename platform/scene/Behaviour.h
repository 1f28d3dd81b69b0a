#pragma once
/// Behaviours: components that the engine calls at fixed moments (creation, enable, first
/// frame, frame, physics step, focus, quit, destroy), that own routines and timed calls,
/// and that answer operations called by name (timed calls, animation events).

#include <string>
#include <string_view>

#include "platform/routines/Routine.h"
#include "platform/scene/Collision.h"
#include "platform/scene/Component.h"

namespace ash {

class Collider;

/// Identifies a routine started by StartCoroutine (0 = none).
using RoutineId = unsigned long long;

class Behaviour : public Component {
public:
    Behaviour() = default;
    /// A copy keeps the enabled flag and nothing of the engine's bookkeeping.
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

    bool enabled() const { return enabled_; }
    /// Turns frame and physics-step calls on or off (OnEnable / OnDisable when it matters).
    void SetEnabled(bool on);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // ---- engine calls ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool focus) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    /// Lower runs earlier among behaviours created together (a scene load, a template
    /// copy) and in every frame pass; equal orders keep creation order.
    virtual int ExecutionOrder() const { return 0; }

    /// Calls the operation `name` (timed calls and animation events use this). A class
    /// answers the names it offers and passes the rest to its base; false = no such one.
    virtual bool CallMethod(std::string_view name) { return false; }

    // ---- routines ----
    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    /// On an inactive object nothing starts (the engine logs it) and 0 is returned.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // ---- timed calls ----
    /// Calls `name` (through CallMethod) after `delay` seconds of simulated time.
    void Invoke(const std::string& name, float delay);
    /// Calls `name` after `delay`, then every `repeatRate` seconds (> 0).
    void InvokeRepeating(const std::string& name, float delay, float repeatRate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    /// Calls CallMethod(name) now; logs when nothing answers.
    void SendMessage(std::string_view name);

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class Scene;
    friend class Engine;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  ///< OnEnable ran without a matching OnDisable
    long long orderSeq_ = 0;      ///< creation sequence, for the frame passes
    int executionOrder_ = 0;      ///< ExecutionOrder() as it was when the scene took it in
};

}  // namespace ash
