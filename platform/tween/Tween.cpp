/*
 * Builds tweens and steers them through handles. A factory makes a TweenCore, gives it a capture
 * closure that reads the start value and an apply closure that writes a blended one, and passes it
 * to the TweenSystem through Start. The two closures share their from and to values through a
 * shared_ptr, and capture has to run before apply, an order TweenSystem::Advance keeps. Handle and
 * system share ownership of the core, so a setting or control call writes straight into the state
 * that the next advance reads.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/log/DebugLog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenSystem.h"

namespace ash {

using detail::TweenCore;

namespace {

// Spherical blend that accepts `t` outside [0, 1], so back and elastic curves can swing past
// either orientation.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float d = Quaternion::Dot(a, b);
    // A quaternion and its negation are the same rotation. Flipping `b` when the dot product is
    // negative picks the shorter of the two arcs.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) comes close to 0 and the weights below would divide by
    // it, so a straight blend, normalized again, stands in for the arc.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float th = std::acos(std::min(d, 1.0f));
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Color LerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Prefers the engine of the transform's own scene. A transform with no object or scene falls back
// to the current engine, which may be null; Start copes with that.
Engine* EngineOf(const Transform* t) {
    if (t && t->gameObject() && t->gameObject()->scene()) return t->gameObject()->scene()->engine();
    return Engine::Current();
}

// Without an engine nothing would advance the tween, so the caller gets an empty handle. A
// negative, NaN or infinite duration becomes 0, which makes the tween finish on the first advance
// past its delay.
Tween Start(Engine* e, std::shared_ptr<TweenCore> core, float duration) {
    if (!e) return {};
    core->duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    e->GetSystem<TweenSystem>().Add(core);
    return Tween(std::move(core));
}

std::shared_ptr<TweenCore> Make(const char* kind, Object* target) {
    auto c = std::make_shared<TweenCore>();
    c->kind = kind;
    // Only a tween with a target can be orphaned. Value tweens pass null here and stay untied to
    // any object until SetTarget is called.
    if (target) {
        c->target = Ref<Object>(target);
        c->hasTarget = true;
    }
    return c;
}

/// A transform tween on a Vector3 read and written through `get` / `set`, with `mask`
/// choosing the axes that move (the others are left as the target has them).
Tween VectorTween(const char* kind, Transform* t, const Vector3& to, float duration, Vector3 (*get)(Transform*),
                  void (*set)(Transform*, const Vector3&), Vector3 mask) {
    if (!t) {
        Debug::LogError(std::string("Tween ") + kind + ": no transform");
        return {};
    }
    auto core = Make(kind, t);
    struct Values {
        Vector3 from, to;
    };
    // Held by shared_ptr because std::function copies its closure: capture and apply must see the
    // same from and to values.
    auto v = std::make_shared<Values>();
    v->to = to;
    // Runs once, when the delay is over, so moves made during the delay count towards the start
    // value. The raw `t` relies on Advance checking the target before it calls either closure.
    core->capture = [t, v, get, mask](bool relative) {
        v->from = get(t);
        // For a relative tween `to` holds an offset until this line turns it into an end value.
        // MoveX by 5 from (1, 2, 3) gives (6, 2, 3).
        if (relative) v->to = v->from + Vector3::Scale(v->to, mask);
    };
    core->apply = [t, v, get, set, mask](float e) {
        // Axes outside the mask are read afresh at every step rather than taken from the start
        // value, so a MoveX and a MoveY can run on one transform together without undoing each
        // other.
        Vector3 now = get(t);
        Vector3 x = Vector3::LerpUnclamped(v->from, v->to, e);
        set(t, {mask.x != 0 ? x.x : now.x, mask.y != 0 ? x.y : now.y, mask.z != 0 ? x.z : now.z});
    };
    return Start(EngineOf(t), core, duration);
}

Vector3 GetPos(Transform* t) { return t->position(); }
void SetPos(Transform* t, const Vector3& v) { t->SetPosition(v); }
Vector3 GetLocalPos(Transform* t) { return t->localPosition(); }
void SetLocalPos(Transform* t, const Vector3& v) { t->SetLocalPosition(v); }
Vector3 GetScale(Transform* t) { return t->localScale(); }
void SetScale(Transform* t, const Vector3& v) { t->SetLocalScale(v); }
Vector3 GetWorldScale(Transform* t) { return t->lossyScale(); }
// Divides the wanted world scale by the parent's, axis by axis: a world scale of 3 under a parent
// scaled by 2 needs a local 1.5. Where the parent's axis is 0 no quotient exists, and the wanted
// value is used as the local one.
void SetWorldScale(Transform* t, const Vector3& v) {
    Vector3 p = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    t->SetLocalScale({div(v.x, p.x), div(v.y, p.y), div(v.z, p.z)});
}

constexpr Vector3 kAll{1, 1, 1}, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

Tween RotationTween(const char* kind, Transform* t, const Vector3& toEuler, float duration, RotateMode mode,
                    bool local) {
    if (!t) {
        Debug::LogError(std::string("Tween ") + kind + ": no transform");
        return {};
    }
    auto core = Make(kind, t);
    struct Values {
        Quaternion qFrom, qTo;
        Vector3 eFrom, eTo;
    };
    auto v = std::make_shared<Values>();
    v->eTo = toEuler;
    // Keeps the start and end both as quaternions and as Euler angles, since the mode decides
    // which pair apply blends. The start angles are derived from the current quaternion, so whole
    // turns made earlier are not remembered.
    core->capture = [t, v, local](bool relative) {
        v->qFrom = local ? t->localRotation() : t->rotation();
        v->eFrom = v->qFrom.eulerAngles();
        if (relative) v->eTo = v->eFrom + v->eTo;
        v->qTo = Quaternion::Euler(v->eTo);
    };
    core->apply = [t, v, mode, local](float e) {
        // From 350° to 10° about one axis, Fast covers the 20° between them, while Beyond360 runs
        // the angle down through 340°. A relative turn of 360° shows no motion with Fast, as both
        // ends are the same orientation; Beyond360 makes the full turn.
        Quaternion q = mode == RotateMode::Fast ? SlerpUnclamped(v->qFrom, v->qTo, e)
                                                : Quaternion::Euler(Vector3::LerpUnclamped(v->eFrom, v->eTo, e));
        if (local) t->SetLocalRotation(q);
        else t->SetRotation(q);
    };
    return Start(EngineOf(t), core, duration);
}

}  // namespace

// ---- transforms ----

Tween Tween::Move(Transform* t, const Vector3& to, float d) { return VectorTween("Move", t, to, d, GetPos, SetPos, kAll); }
Tween Tween::MoveX(Transform* t, float to, float d) { return VectorTween("MoveX", t, {to, 0, 0}, d, GetPos, SetPos, kX); }
Tween Tween::MoveY(Transform* t, float to, float d) { return VectorTween("MoveY", t, {0, to, 0}, d, GetPos, SetPos, kY); }
Tween Tween::MoveZ(Transform* t, float to, float d) { return VectorTween("MoveZ", t, {0, 0, to}, d, GetPos, SetPos, kZ); }
Tween Tween::LocalMove(Transform* t, const Vector3& to, float d) {
    return VectorTween("LocalMove", t, to, d, GetLocalPos, SetLocalPos, kAll);
}
Tween Tween::LocalMoveX(Transform* t, float to, float d) {
    return VectorTween("LocalMoveX", t, {to, 0, 0}, d, GetLocalPos, SetLocalPos, kX);
}
Tween Tween::LocalMoveY(Transform* t, float to, float d) {
    return VectorTween("LocalMoveY", t, {0, to, 0}, d, GetLocalPos, SetLocalPos, kY);
}
Tween Tween::LocalMoveZ(Transform* t, float to, float d) {
    return VectorTween("LocalMoveZ", t, {0, 0, to}, d, GetLocalPos, SetLocalPos, kZ);
}
Tween Tween::Rotate(Transform* t, const Vector3& to, float d, RotateMode mode) {
    return RotationTween("Rotate", t, to, d, mode, false);
}
Tween Tween::LocalRotate(Transform* t, const Vector3& to, float d, RotateMode mode) {
    return RotationTween("LocalRotate", t, to, d, mode, true);
}
Tween Tween::RotateQuaternion(Transform* t, const Quaternion& to, float d) {
    if (!t) {
        Debug::LogError("Tween RotateQuaternion: no transform");
        return {};
    }
    auto core = Make("RotateQuaternion", t);
    auto from = std::make_shared<Quaternion>();
    // Normalized up front because SlerpUnclamped reads the dot product as the cosine of an angle,
    // which holds only for unit quaternions.
    auto target = std::make_shared<Quaternion>(to.Normalized());
    core->capture = [t, from, target](bool relative) {
        *from = t->rotation();
        // A relative rotation is composed by multiplication with the start on the left; the order
        // matters, as quaternion products do not commute.
        if (relative) *target = (*from * *target).Normalized();
    };
    core->apply = [t, from, target](float e) { t->SetRotation(SlerpUnclamped(*from, *target, e)); };
    return Start(EngineOf(t), core, d);
}
Tween Tween::Scale(Transform* t, const Vector3& to, float d) { return VectorTween("Scale", t, to, d, GetScale, SetScale, kAll); }
Tween Tween::Scale(Transform* t, float u, float d) { return VectorTween("Scale", t, {u, u, u}, d, GetScale, SetScale, kAll); }
Tween Tween::ScaleX(Transform* t, float to, float d) { return VectorTween("ScaleX", t, {to, 0, 0}, d, GetScale, SetScale, kX); }
Tween Tween::ScaleY(Transform* t, float to, float d) { return VectorTween("ScaleY", t, {0, to, 0}, d, GetScale, SetScale, kY); }
Tween Tween::ScaleZ(Transform* t, float to, float d) { return VectorTween("ScaleZ", t, {0, 0, to}, d, GetScale, SetScale, kZ); }
Tween Tween::WorldScale(Transform* t, const Vector3& to, float d) {
    return VectorTween("WorldScale", t, to, d, GetWorldScale, SetWorldScale, kAll);
}

// ---- values ----

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float d) {
    // A missing getter or setter gives an empty handle without a log entry. Settings chained onto
    // it do nothing, so callers need no check of their own.
    if (!getter || !setter) return {};
    auto core = Make("Float", nullptr);
    auto v = std::make_shared<std::pair<float, float>>(0.0f, to);
    // The getter is read once, at the start. Changes made to the value elsewhere while the tween
    // runs are overwritten by the next step.
    core->capture = [getter, v](bool relative) {
        v->first = getter();
        if (relative) v->second += v->first;
    };
    core->apply = [setter, v](float e) { setter(v->first + (v->second - v->first) * e); };
    return Start(Engine::Current(), core, d);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& to,
                float d) {
    if (!getter || !setter) return {};
    auto core = Make("Vector3", nullptr);
    auto v = std::make_shared<std::pair<Vector3, Vector3>>(Vector3(), to);
    core->capture = [getter, v](bool relative) {
        v->first = getter();
        if (relative) v->second += v->first;
    };
    core->apply = [setter, v](float e) { setter(Vector3::LerpUnclamped(v->first, v->second, e)); };
    return Start(Engine::Current(), core, d);
}

Tween Tween::ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to,
                     float d) {
    if (!getter || !setter) return {};
    auto core = Make("Color", nullptr);
    auto v = std::make_shared<std::pair<Color, Color>>(Color(), to);
    // The sum is made per channel and is not clamped here, so a relative end colour can leave the
    // 0 to 1 range.
    core->capture = [getter, v](bool relative) {
        v->first = getter();
        if (relative)
            v->second = {v->first.r + v->second.r, v->first.g + v->second.g, v->first.b + v->second.b,
                         v->first.a + v->second.a};
    };
    core->apply = [setter, v](float e) { setter(LerpColor(v->first, v->second, e)); };
    return Start(Engine::Current(), core, d);
}

Tween Tween::ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha, float d) {
    if (!getter || !setter) return {};
    auto core = Make("Alpha", nullptr);
    auto v = std::make_shared<std::pair<float, float>>(0.0f, alpha);
    core->capture = [getter, v](bool relative) {
        v->first = getter().a;
        if (relative) v->second += v->first;
    };
    // Reads the colour again at each step and replaces only its alpha, so another tween or script
    // may change red, green and blue meanwhile.
    core->apply = [getter, setter, v](float e) {
        Color c = getter();
        c.a = v->first + (v->second - v->first) * e;
        setter(c);
    };
    return Start(Engine::Current(), core, d);
}

// ---- settings ----

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Ignored once started: the loop count and type decide which loop the played time falls in.
    // Any negative count is stored as -1 and 0 is stored as 1, so the count is never 0.
    if (core_ && !core_->started) {
        core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Frozen after the start, since played time is worked out as elapsed minus delay and a later
    // change would shift the tween along its curve.
    if (core_ && !core_->started) core_->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Capture consumes this flag once, so setting it later could have no effect.
    if (core_ && !core_->started) core_->relative = relative;
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    // Replaces the lifetime tie as well as the object that KillAll and IsTweening match. Passing
    // null removes both.
    if (core_) {
        core_->target = Ref<Object>(target);
        core_->hasTarget = target != nullptr;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (core_) core_->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}

// ---- control ----

void Tween::Complete() {
    if (!core_ || !core_->alive() || core_->loops < 0) return;
    if (core_->orphaned()) {
        core_->state = TweenCore::State::Killed;
        return;
    }
    // jump past the delay and every loop
    core_->state = TweenCore::State::Playing;
    // With a delay of 1, a duration of 2 and 3 loops the total is 7. At 2.5 elapsed seconds the
    // step is 4.501, the small surplus keeping rounding from leaving the tween just short of its
    // end. Advance then reports the skipped loops and finishes. The state was set to Playing above
    // because Advance ignores a paused tween.
    const double total = core_->delay + static_cast<double>(core_->duration) * core_->loops;
    TweenSystem::Advance(*core_, total - core_->elapsed + 1e-3);
}

void Tween::Kill(bool complete) {
    if (!core_) return;
    // After a successful Complete the tween is no longer alive and the block below is skipped. An
    // endless tween is left untouched by Complete and is simply killed.
    if (complete) Complete();
    if (core_->alive()) {
        core_->state = TweenCore::State::Killed;
        // Dropping the callbacks also silences the update callback when a setter kills its own
        // tween from inside apply. The apply closure is left in place, since it may be the one
        // running.
        core_->onComplete = core_->onStepComplete = core_->onUpdate = nullptr;
    }
}

// Pause and Play switch only between these two states, so neither can revive a completed or killed
// tween. A pause during the delay holds the delay too.
void Tween::Pause() {
    if (core_ && core_->state == TweenCore::State::Playing) core_->state = TweenCore::State::Paused;
}
void Tween::Play() {
    if (core_ && core_->state == TweenCore::State::Paused) core_->state = TweenCore::State::Playing;
}

// The orphan check matters because a tween whose target has gone can keep a live state until the
// system next visits it.
bool Tween::IsActive() const { return core_ && core_->alive() && !core_->orphaned(); }
bool Tween::IsPlaying() const { return IsActive() && core_->state == TweenCore::State::Playing; }
bool Tween::IsComplete() const { return core_ && core_->state == TweenCore::State::Completed; }

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    double played = std::max(0.0, core_->elapsed - core_->delay);
    // Uses the exact total for a finished tween, because the last step usually carries the elapsed
    // time a little past the end.
    if (core_->state == TweenCore::State::Completed && core_->loops > 0)
        played = static_cast<double>(core_->duration) * core_->loops;
    if (includeLoops || core_->duration <= 0) return static_cast<float>(played);
    // Takes away the whole loops played: 5 seconds of a 2-second loop leave 1. The zero durations
    // that would break this division returned above.
    return static_cast<float>(played - core_->duration * std::floor(played / core_->duration));
}

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return core_->duration;
    return core_->loops < 0 ? -1.0f : core_->duration * static_cast<float>(core_->loops);
}

int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

// ---- by target ----

namespace {
// A game object matches tweens on itself, its transform or its components. A transform also
// matches tweens on its game object, while another component matches only itself. Tweens with no
// target, or with one already gone, match nothing.
bool Matches(const TweenCore& t, const Object* o) {
    const Object* tg = t.target.get();
    if (!tg || !o) return false;
    if (tg == o) return true;
    if (auto* go = dynamic_cast<const GameObject*>(o)) {
        if (tg == go->transform()) return true;
        if (auto* c = dynamic_cast<const Component*>(tg)) return c->gameObject() == go;
    }
    if (auto* tr = dynamic_cast<const Transform*>(o)) return tg == tr->gameObject();
    return false;
}

// Returns a copied list of owning pointers, so callbacks run by KillAll or CompleteAll may add
// tweens to the system without disturbing the caller's loop.
std::vector<std::shared_ptr<TweenCore>> Of(const Object* target) {
    std::vector<std::shared_ptr<TweenCore>> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    if (auto* s = e->FindSystem<TweenSystem>())
        for (const auto& t : s->tweens())
            if (t->alive() && Matches(*t, target)) out.push_back(t);
    return out;
}
}  // namespace

int Tween::KillAll(const Object* target, bool complete) {
    int n = 0;
    for (auto& t : Of(target)) {
        Tween(t).Kill(complete);
        ++n;
    }
    return n;
}

int Tween::CompleteAll(const Object* target) {
    int n = 0;
    for (auto& t : Of(target)) {
        // Complete does nothing to endless tweens, so they are passed over before the count is
        // raised.
        if (t->loops < 0) continue;
        Tween(t).Complete();
        ++n;
    }
    return n;
}

bool Tween::IsTweening(const Object* target) { return !Of(target).empty(); }

int Tween::ActiveCount() {
    Engine* e = Engine::Current();
    TweenSystem* s = e ? e->FindSystem<TweenSystem>() : nullptr;
    if (!s) return 0;
    int n = 0;
    for (const auto& t : s->tweens()) n += t->alive() && !t->orphaned() ? 1 : 0;
    return n;
}

}  // namespace ash
