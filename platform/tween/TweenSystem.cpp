/*
 * Moves tweens through their life: waiting out the delay, capturing the start, playing loops, then
 * finishing or being killed. OnFrame and Tween::Complete both go through Advance, so ordinary play
 * and a jump to the end share the same rules. User code can run inside capture, apply and the
 * callbacks and may change the tween, so its state is checked again along the way. Ended tweens
 * are only marked at first and leave the list at the end of a frame pass.
 */
#include "platform/tween/TweenSystem.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/tween/TweenCore.h"

namespace ash {

using detail::TweenCore;

namespace {

// The value closures go as well, as they may own objects captured by a getter or setter.
void Release(TweenCore& t) {
    // a callback may hold a handle to its own tween: let go of them all
    t.onComplete = t.onStepComplete = t.onUpdate = nullptr;
    t.capture = nullptr;
    t.apply = nullptr;
}

/// Runs a callback kept aside, so that the callback may change or kill its own tween.
void Call(const std::function<void()>& fn) {
    if (fn) {
        auto copy = fn;
        copy();
    }
}

bool Usable(TweenCore& t) {
    // Tested before the playing state, so an orphan is killed and released even while paused. A
    // paused tween with a target still present returns false but stays alive.
    if (t.orphaned()) {
        t.state = TweenCore::State::Killed;
        Release(t);
        return false;
    }
    return t.state == TweenCore::State::Playing;
}

void Finish(TweenCore& t) {
    const int total = t.loops > 0 ? t.loops : 1;
    // An even number of yoyo loops ends on a backward one: with 2 loops the final progress is 0,
    // with 3 it is 1.
    const bool endsAtStart = t.loopType == LoopType::Yoyo && total % 2 == 0;
    if (t.apply) t.apply(endsAtStart ? 0.0f : 1.0f);
    t.state = TweenCore::State::Completed;
    t.completedLoops = total;
    // Copied before Release clears them. The state is already Completed when they run, so a
    // callback that calls Complete or Kill on this tween has no effect.
    auto onUpdate = t.onUpdate, onStep = t.onStepComplete, onComplete = t.onComplete;
    Release(t);
    Call(onUpdate);
    Call(onStep);
    Call(onComplete);
}

}  // namespace

void TweenSystem::Advance(TweenCore& t, double dt) {
    if (!Usable(t)) return;
    t.elapsed += dt;
    if (t.elapsed + 1e-9 < t.delay) return;
    if (!t.started) {
        t.started = true;
        if (t.capture) t.capture(t.relative);
        // A getter called by capture may have killed or paused the tween, or destroyed its target.
        if (!Usable(t)) return;
    }
    const double played = t.elapsed - t.delay;
    const double d = t.duration;
    if (d <= 0) {
        // nothing to play: straight to the end (an endless loop of nothing ends too)
        if (t.loops < 0) t.loops = 1;
        Finish(t);
        return;
    }
    const bool done = t.loops > 0 && played >= d * t.loops - 1e-6;
    // Index of the current loop, from 0. When done it stays on the last loop, whose step callback
    // is left to Finish.
    const long long k = done ? t.loops - 1 : static_cast<long long>(std::floor(played / d));
    // A long step can cross several loops, and each gets its own callback. If one pauses the
    // tween, the rest follow on the first advance after it resumes, as the elapsed time is already
    // counted.
    while (t.completedLoops < k) {
        ++t.completedLoops;
        Call(t.onStepComplete);
        if (!Usable(t)) return;
    }
    if (done) {
        Finish(t);
        return;
    }
    // With a 2-second loop and 3.5 seconds played, k is 1 and p is 0.75. A yoyo plays that loop
    // backward and eases 0.25 instead.
    const float p = static_cast<float>((played - d * static_cast<double>(k)) / d);
    const bool back = t.loopType == LoopType::Yoyo && (k % 2) == 1;
    if (t.apply) t.apply(EaseValue(t.ease, back ? 1.0f - p : p));
    Call(t.onUpdate);
}

void TweenSystem::Add(const std::shared_ptr<TweenCore>& t) {
    t->id = nextId_++;
    tweens_.push_back(t);
}

void TweenSystem::OnFrame(float dt) {
    // tweens made during the pass start with the next frame
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // Add may reallocate the list during the pass, so the loop goes by index and holds its own
        // pointer to the core.
        std::shared_ptr<TweenCore> t = tweens_[i];
        Advance(*t, dt);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return !t->alive(); });
}

namespace {
// Marks matches as killed without erasing them, because an object can be destroyed from a callback
// while OnFrame is walking the list.
void KillWhere(std::vector<std::shared_ptr<TweenCore>>& all, const std::function<bool(const Object*)>& pred) {
    for (auto& t : all) {
        if (!t->alive()) continue;
        const Object* tg = t->target.get();
        if (tg && pred(tg)) {
            t->state = TweenCore::State::Killed;
            Release(*t);
        }
    }
}
}  // namespace

void TweenSystem::OnObjectDestroyed(GameObject& go) {
    const Object* self = &go;
    const Object* tr = go.transform();
    KillWhere(tweens_, [&](const Object* tg) {
        if (tg == self || tg == tr) return true;
        auto* c = dynamic_cast<const Component*>(tg);
        return c && c->gameObject() == &go;
    });
}

void TweenSystem::OnComponentDestroyed(Component& c) {
    const Object* self = &c;
    KillWhere(tweens_, [&](const Object* tg) { return tg == self; });
}

void TweenSystem::Dump(nlohmann::json& out) const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : tweens_) {
        if (!t->alive() || t->orphaned()) continue;
        nlohmann::json j;
        j["id"] = t->id;
        j["kind"] = t->kind;
        if (const Object* tg = t->target.get()) {
            // GameObject and Transform are tried before the general Component case, which adds the
            // type name to the path.
            if (auto* go = dynamic_cast<const GameObject*>(tg)) j["target"] = go->Path();
            else if (auto* tr = dynamic_cast<const Transform*>(tg)) j["target"] = tr->gameObject()->Path();
            else if (auto* c = dynamic_cast<const Component*>(tg))
                j["target"] = c->gameObject()->Path() + ":" + c->TypeName();
        }
        j["ease"] = EaseName(t->ease);
        j["duration"] = t->duration;
        j["delay"] = t->delay;
        j["elapsed"] = std::max(0.0, t->elapsed - t->delay);
        j["loops"] = t->loops;
        j["loopType"] = t->loopType == LoopType::Yoyo ? "Yoyo" : "Restart";
        j["completedLoops"] = t->completedLoops;
        j["paused"] = t->state == TweenCore::State::Paused;
        list.push_back(std::move(j));
    }
    out["active"] = std::move(list);
}

}  // namespace ash
