/*
 * Drives a simulated game one frame at a time. Step advances the time, runs the physics steps that
 * have come due, then behaviours, systems, routines and timed calls, and leaves due destroys and
 * the scene change to the end. Callbacks may start or stop routines and timed calls while those
 * lists are being walked, so a stop empties or flags its entry and the pass erases it when the
 * walk is over. gCurrent tells game code which engine it is talking to, and Step makes its own
 * engine current first.
 */
#include "platform/loop/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/log/Assert.h"

namespace ash {

namespace {
Engine* gCurrent = nullptr;
}

// These read zero when no engine is current. During a physics step Now() is the step's time, not
// the frame's, because it goes through time().
double RoutineClock::Now() { return gCurrent ? gCurrent->time() : 0.0; }
long long RoutineClock::Frame() { return gCurrent ? gCurrent->frameCount() : 0; }
long long RoutineClock::FixedStep() { return gCurrent ? gCurrent->physicsStepCount() : 0; }

void Routine::promise_type::unhandled_exception() {
    // the game flow has no exceptions; one escaping a routine is a programming error
    Debug::LogError("an exception escaped a routine");
    std::terminate();
}

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)) {
    gCurrent = this;
    random_.Seed(settings_.seed);
    // XOR with a non-zero constant gives a different value for every seed, so the two generators
    // are never seeded alike, not even with seed 0.
    identifiers_.Seed(settings_.seed ^ 0x6964656e74696669ull);  // "identifi"
    clock_.SetStart(settings_.startTime);
    clock_.SetLocalOffsetMinutes(settings_.localOffsetMinutes);
    log_.SetEcho(settings_.echoLog);
    if (!settings_.dataDir.empty()) {
        dataFolder_.SetPath(settings_.dataDir);
        std::string err;
        if (!prefs_.Open(settings_.dataDir / "prefs.json", &err)) log_.Write(0, LogLevel::Error, err);
    } else {
        dataFolder_.SetPath({});
    }
    scene_ = std::make_unique<Scene>(this);
}

Engine::~Engine() {
    // routines first: their frames may hold references into the scene
    for (auto& r : routines_)
        if (r->top) r->top.destroy();
    routines_.clear();
    timed_.clear();
    Engine* prev = gCurrent;
    // Code reached while the scene is torn down must find this engine, even if another one is
    // current. The systems go after the scene because NotifyDestroyed still walks them; afterwards
    // the other engine is current again, or none if it was this one.
    gCurrent = this;
    scene_.reset();
    systemCache_.clear();
    systems_.clear();
    gCurrent = prev == this ? nullptr : prev;
}

Engine* Engine::Current() { return gCurrent; }

size_t Engine::NextSystemSlot() {
    // Shared by all engines: SystemSlot<T> draws one number per type for the whole process, and
    // each engine's systemCache_ grows to fit the slots it uses.
    static std::atomic<size_t> next{0};
    return next++;
}
void Engine::MakeCurrent() { gCurrent = this; }

void Engine::Step(double dt) {
    gCurrent = this;
    if (dt < 0) dt = 0;
    ++frame_;
    time_ += dt;
    deltaTime_ = static_cast<float>(dt);
    clock_.SetElapsed(time_);
    // Walked by index because a callback may create a system through GetSystem, which can
    // reallocate systems_. A system added on the way is still reached in this pass.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();

    scene_->RunStarts();
    // physics steps are counted from the start so no rounding accumulates
    const double step = settings_.fixedStep > 0 ? settings_.fixedStep : 0.02;
    // The small tolerance lets a step run when the summed time_ falls a rounding error short of
    // it. With a step of 0.02 and frames of 1/30 s, the first frame (0.033) runs one step, the
    // second (0.067) runs two, at 0.04 and 0.06, and the third (0.1) two more.
    while (static_cast<double>(fixedSteps_ + 1) * step <= time_ + 1e-9) {
        ++fixedSteps_;
        fixedTime_ = static_cast<double>(fixedSteps_) * step;
        inFixed_ = true;
        RunPhysicsStep();
        inFixed_ = false;
    }
    scene_->RunStarts();
    scene_->ForEachActiveBehaviour(kCallsUpdate, [](Behaviour& b) { b.Update(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrame(static_cast<float>(dt));
    scene_->ForEachActiveBehaviour(kCallsLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
    ResumeRoutines(false);
    RunTimedCalls();
    scene_->FlushDestroys(time_);
    AdvanceSceneLoad();
}

void Engine::SetBuildScenes(std::vector<std::string> names, std::shared_ptr<SceneSource> source) {
    buildScenes_ = std::move(names);
    sceneSource_ = std::move(source);
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
    if (pendingLoad_) {
        log_.Write(time_, LogLevel::Warning,
                   "LoadSceneAsync: \"" + name + "\" asked while \"" + pendingLoad_->name_ + "\" is loading; ignored");
        return pendingLoad_;
    }
    const bool inBuild = std::find(buildScenes_.begin(), buildScenes_.end(), name) != buildScenes_.end();
    if (!inBuild || !sceneSource_ || !sceneSource_->Has(name)) {
        log_.Write(time_, LogLevel::Error,
                   "Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    // Only the request is made here; AdvanceSceneLoad does the work at the end of Step. A load
    // asked for during a frame counts that frame as its first.
    pendingLoad_ = std::make_shared<SceneLoadOperation>();
    pendingLoad_->name_ = name;
    return pendingLoad_;
}

void Engine::AdvanceSceneLoad() {
    if (!pendingLoad_) return;
    SceneLoadOperation& op = *pendingLoad_;
    if (op.frames_ < kSceneLoadFrames) ++op.frames_;
    // Progress climbs to 0.9 and waits there until activation is allowed: 5 of 10 frames give
    // 0.45, 10 give 0.9. It becomes 1 only after the build.
    op.progress_ = 0.9f * static_cast<float>(op.frames_) / static_cast<float>(kSceneLoadFrames);
    if (op.frames_ < kSceneLoadFrames || !op.allowSceneActivation) return;
    // the end of a frame: no behaviour of the old scene is running
    std::shared_ptr<SceneLoadOperation> keep = pendingLoad_;
    // `op` is a reference into the shared operation, so `keep` must hold it from here on. With the
    // member already empty, a LoadSceneAsync made during Unload or Build starts a new load instead
    // of being ignored.
    pendingLoad_.reset();
    scene_->Unload(op.name_);
    // the physics world, navigation meshes, tweens … belong to the scene that went; the
    // new scene's come with their first use (objects kept across the change use none)
    systemCache_.clear();
    systems_.clear();
    std::string error;
    op.ok_ = sceneSource_ && sceneSource_->Build(*this, op.name_, error);
    if (!op.ok_) log_.Write(time_, LogLevel::Error, "Scene '" + op.name_ + "' could not be built: " + error);
    ++sceneLoads_;
    // A failed build finishes the operation too: done_ is set either way, and ok_ tells the two
    // cases apart.
    op.progress_ = 1.0f;
    op.done_ = true;
}

void Engine::RunPhysicsStep() {
    scene_->ForEachActiveBehaviour(kCallsFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
    ResumeRoutines(true);
    const float dt = static_cast<float>(settings_.fixedStep);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhysicsStep(dt);
}

void Engine::RunFor(double seconds, const std::function<bool()>& stop) {
    const double end = time_ + seconds;
    const double dt = settings_.frameTime > 0 ? settings_.frameTime : 1.0 / 30.0;
    while (time_ + 1e-9 < end) {
        if (stop && stop()) return;
        // The last frame is cut to end on time: 0.05 s at 1/30 s per frame is one full frame and
        // one of about 0.0167. `stop` is asked before each frame, the first included.
        Step(std::min(dt, end - time_));
    }
}

void Engine::SetFocus(bool focus) {
    gCurrent = this;
    scene_->ForEachBehaviour([focus](Behaviour& b) {
        if (b.awoken() && b.isActiveAndEnabled()) b.OnApplicationFocus(focus);
    });
}

void Engine::Quit() {
    if (quit_) return;
    // Set before the calls, so a behaviour that calls Quit from its OnApplicationQuit returns at
    // once instead of starting a second round.
    quit_ = true;
    gCurrent = this;
    scene_->ForEachBehaviour([](Behaviour& b) {
        if (b.awoken() && b.isActiveAndEnabled()) b.OnApplicationQuit();
    });
}

// ---- routines ----

RoutineId Engine::StartRoutine(Behaviour& owner, Routine routine) {
    // 0 means there is nothing to stop later: the routine was invalid or finished in its first
    // run. Real ids start at 1.
    if (!routine.valid()) return 0;
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutine_++;
    e->owner = Ref<Behaviour>(&owner);
    e->ownerRaw = &owner;
    e->wait = std::make_unique<WaitState>();
    e->top = routine.release();
    e->current = e->top;
    auto& p = e->top.promise();
    p.wait = e->wait.get();
    RoutineEntry* raw = e.get();
    // The promise keeps pointers to the entry's wait and current handle, so an entry must not
    // move. Holding entries by unique_ptr keeps their addresses when routines_ grows.
    p.current = &raw->current;
    routines_.push_back(std::move(e));
    // runs at once up to its first wait
    RunRoutine(raw);
    if (raw->top && raw->top.promise().done) {
        for (auto it = routines_.begin(); it != routines_.end(); ++it)
            if (it->get() == raw) {
                raw->top.destroy();
                raw->top = {};
                // ResumeRoutines walks the list by index, and erasing here would shift the entries
                // it has yet to visit. The emptied entry goes when that pass ends.
                if (!resuming_) routines_.erase(it);
                break;
            }
        return 0;
    }
    return raw->id;
}

void Engine::RunRoutine(RoutineEntry* r) {
    ASH_ASSERT(r->current && !r->current.done(), "a finished routine resumed");
    ++r->running;
    r->current.resume();
    --r->running;
    // The delayed half of KillRoutine: a coroutine may be destroyed only while suspended, so a
    // stop asked from inside it is carried out after resume() has returned.
    if (r->running == 0 && r->stopRequested && r->top) {
        r->top.destroy();
        r->top = {};
    }
}

void Engine::KillRoutine(RoutineEntry& r) {
    if (!r.top) return;
    // a routine stopping itself is destroyed once it has suspended
    if (r.running > 0) {
        r.stopRequested = true;
        return;
    }
    r.top.destroy();
    r.top = {};
}

void Engine::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r->id == id) KillRoutine(*r);
}

void Engine::StopRoutinesOf(const Behaviour& owner) {
    for (auto& r : routines_)
        if (r->ownerRaw == &owner) KillRoutine(*r);
}

size_t Engine::routineCount() const {
    size_t n = 0;
    for (const auto& r : routines_)
        if (r->top) ++n;
    return n;
}

void Engine::ResumeRoutines(bool fixedPhase) {
    resuming_ = true;
    // Routines started during this pass land behind n. They have already run to their first wait
    // in StartRoutine and are looked at again in the next pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* r = routines_[i].get();
        if (!r->top) continue;
        Behaviour* owner = r->owner.get();
        if (!owner) {
            r->top.destroy();
            r->top = {};
            continue;
        }
        WaitState& w = *r->wait;
        bool ready = false;
        if (fixedPhase) {
            ready = w.kind == WaitKind::FixedStep && fixedSteps_ > w.frame;
        } else {
            switch (w.kind) {
                case WaitKind::Seconds: ready = frame_ > w.frame && time_ + 1e-9 >= w.until; break;
                case WaitKind::NextFrame: ready = frame_ > w.frame; break;
                case WaitKind::Until: ready = frame_ > w.frame && w.predicate && w.predicate(); break;
                case WaitKind::None: ready = true; break;
                default: break;
            }
        }
        if (!ready) continue;
        if (!r->top) continue;  // the predicate may have stopped it
        // Cleared before the routine runs, because it stores its next wait in this same object;
        // clearing afterwards would wipe that out.
        w.kind = WaitKind::None;
        w.predicate = nullptr;
        RunRoutine(r);
        if (r->top && r->top.promise().done) {
            r->top.destroy();
            r->top = {};
        }
    }
    resuming_ = false;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->top; }),
                    routines_.end());
}

// ---- timed calls ----

void Engine::AddTimedCall(Behaviour& owner, const std::string& name, double delay, double repeat) {
    // time() is the step's time during a physics step, so a delay asked for in FixedUpdate counts
    // from that step. Negative delays count as 0.
    timed_.push_back({Ref<Behaviour>(&owner), &owner, name, time() + std::max(0.0, delay), repeat, timedOrder_++, false});
}

void Engine::CancelTimedCalls(const Behaviour& owner, const std::string* name) {
    // Only flagged, since RunTimedCalls holds indices into timed_ while its calls run; it erases
    // flagged entries at its end.
    for (auto& t : timed_)
        if (t.ownerRaw == &owner && (!name || t.name == *name)) t.cancelled = true;
}

bool Engine::HasTimedCall(const Behaviour& owner, const std::string& name) const {
    for (const auto& t : timed_)
        if (!t.cancelled && t.ownerRaw == &owner && t.name == name && t.owner) return true;
    return false;
}

void Engine::RunTimedCalls() {
    // due calls in (due time, order asked); calls made now wait for the next pass
    std::vector<size_t> due;
    for (size_t i = 0; i < timed_.size(); ++i)
        if (!timed_[i].cancelled && timed_[i].due <= time_ + 1e-9) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return timed_[a].due != timed_[b].due ? timed_[a].due < timed_[b].due : timed_[a].order < timed_[b].order;
    });
    std::vector<long long> fired;
    for (size_t idx : due) {
        const long long order = timed_[idx].order;
        // the vector may grow during calls: find the entry again by its order
        auto it = std::find_if(timed_.begin(), timed_.end(), [&](const TimedCall& t) { return t.order == order; });
        if (it == timed_.end() || it->cancelled) continue;
        Behaviour* b = it->owner.get();
        // Copied because the called method may add timed calls, and a reallocation of timed_ would
        // leave `it` dangling.
        std::string name = it->name;
        if (it->repeat > 0) {
            // Counted from the due time, not from now, so late frames do not shift the rhythm: due
            // at 1.0 with repeat 0.5 and run at 1.03, it is next due at 1.5. An entry runs at most
            // once per pass.
            it->due += it->repeat;
            it->order = timedOrder_++;
        } else {
            // Marked before the call, so HasTimedCall no longer reports this entry from inside the
            // method, and a call the method adds under the same name is a separate entry.
            it->cancelled = true;
        }
        if (!b) continue;
        if (!b->CallMethod(name))
            log_.Write(time_, LogLevel::Error,
                       std::string("Trying to Invoke method: ") + b->TypeName() + "." + name + " couldn't be called.");
    }
    timed_.erase(std::remove_if(timed_.begin(), timed_.end(), [](const TimedCall& t) { return t.cancelled || !t.owner; }),
                 timed_.end());
}

void Engine::NotifyDestroyed(GameObject& go) {
    for (auto& s : systems_) s->OnObjectDestroyed(go);
}
void Engine::NotifyDestroyed(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // Routines and timed calls are stopped before the systems hear of the component. If one of
        // its routines is running right now, its frame survives until it suspends.
        StopRoutinesOf(*b);
        CancelTimedCalls(*b, nullptr);
    }
    for (auto& s : systems_) s->OnComponentDestroyed(c);
}

}  // namespace ash
