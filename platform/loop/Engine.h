#pragma once
/// The engine: owns the scene, the simulated time, the virtual wall clock, the seeded
/// random generator, the debug log, preferences, the data folder, the managers, routines,
/// timed calls and the engine systems (physics, navigation, tweens …), and runs the frame:
///
///   frame(dt):  time += dt; each system's OnFrameBegin (the touch input advances)
///     Start of behaviours not yet started
///     physics steps due (fixed length): FixedUpdate of behaviours, routines waiting for
///       the physics step, each system's OnPhysicsStep (collision callbacks)
///     Start of behaviours not yet started
///     Update of behaviours; each system's OnFrame(dt); LateUpdate of behaviours
///     routines whose wait is over; timed calls that are due
///     end of frame: destroys that are due, in the order they were asked
///
/// Behaviour passes run in (execution order, creation order). Everything is single
/// threaded and deterministic: the same seed, scene and script give the same run.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/log/DebugLog.h"
#include "platform/loop/ManagerRegistry.h"
#include "platform/loop/SceneLoadOperation.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"

namespace ash {

struct EngineSettings {
    double frameTime = 1.0 / 30.0;  ///< seconds per frame
    double fixedStep = 0.02;        ///< seconds per physics step
    uint64_t seed = 0;
    DateTime startTime = DateTime::FromCivil(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    int localOffsetMinutes = 0;
    /// Where preferences and the persistent data live (empty = not kept on disk).
    std::filesystem::path dataDir;
    bool echoLog = false;  ///< log lines also go to stderr
};

/// Where the scenes of the build come from: the content layer builds a scene by name
/// into the engine's (emptied) scene.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Whether a scene of that name is in the build.
    virtual bool Has(const std::string& name) const = 0;
    /// Builds the scene into engine.scene(); false with `error` when it could not.
    virtual bool Build(Engine& engine, const std::string& name, std::string& error) = 0;
};

/// A part of the platform stepped with the frame (physics world, agents, tweens …).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* Name() const = 0;
    /// At the start of each frame, before the first frame calls and the physics steps.
    virtual void OnFrameBegin() {}
    virtual void OnPhysicsStep(float dt) {}
    virtual void OnFrame(float dt) {}
    /// Before the object (and its components) are freed.
    virtual void OnObjectDestroyed(GameObject& go) {}
    virtual void OnComponentDestroyed(Component& c) {}
    /// This system's part of the `run` dump (an object under its Name()).
    virtual void Dump(nlohmann::json& out) const {}
    Engine* engine() const { return engine_; }

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    Engine(const Engine&) = delete;
    ~Engine();

    /// The engine the game code talks to (the one most recently made current; a new
    /// engine makes itself current).
    static Engine* Current();
    void MakeCurrent();

    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }
    const EngineSettings& settings() const { return settings_; }
    void SetFrameTime(double seconds) { settings_.frameTime = seconds; }
    void SetFixedStep(double seconds) { settings_.fixedStep = seconds; }

    // ---- time ----
    /// Simulated seconds since start (during a physics step: the step's time).
    double time() const { return inFixed_ ? fixedTime_ : time_; }
    double frameTime() const { return time_; }
    double fixedTime() const { return fixedTime_; }
    /// Seconds of this frame, or of the physics step while in one.
    float deltaTime() const { return inFixed_ ? static_cast<float>(settings_.fixedStep) : deltaTime_; }
    float fixedDeltaTime() const { return static_cast<float>(settings_.fixedStep); }
    long long frameCount() const { return frame_; }
    long long physicsStepCount() const { return fixedSteps_; }
    bool inFixedStep() const { return inFixed_; }

    // ---- running ----
    /// One frame of the set frame time.
    void Step() { Step(settings_.frameTime); }
    void Step(double dt);
    /// Frames until `seconds` more simulated seconds have passed (or `stop` says so).
    void RunFor(double seconds, const std::function<bool()>& stop = {});
    void SetFocus(bool focus);
    /// The quit call to every behaviour (once; later calls do nothing).
    void Quit();
    /// Whether Quit has run.
    bool hasQuit() const { return quit_; }

    // ---- scenes of the build ----
    /// Frames a scene load takes before the new scene is built.
    static constexpr int kSceneLoadFrames = 10;
    /// The scene names of the build, in build order, and where they come from.
    void SetBuildScenes(std::vector<std::string> names, std::shared_ptr<SceneSource> source);
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(buildScenes_.size()); }
    /// Starts loading the scene `name` of the build in place of the running one. None
    /// (logged) when the build has no such scene; the pending load when one is running.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    /// The load in progress, or none.
    const std::shared_ptr<SceneLoadOperation>& pendingSceneLoad() const { return pendingLoad_; }
    /// Scene loads completed since start (each one replaced the running scene).
    int sceneLoads() const { return sceneLoads_; }

    Random& random() { return random_; }
    /// Identifiers (GUIDs) of objects made at run time: a stream of its own, seeded from
    /// the seed, so that naming an object never moves the gameplay draws.
    Random& identifiers() { return identifiers_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    DebugLog& log() { return log_; }
    const DebugLog& log() const { return log_; }
    Preferences& preferences() { return prefs_; }
    DataFolder& dataFolder() { return dataFolder_; }
    /// This engine's managers (the game reaches each through its `X::shared(...)`).
    ManagerRegistry& managers() { return managers_; }
    const ManagerRegistry& managers() const { return managers_; }

    // ---- systems ----
    /// The system of type T, created on first use (kept in creation order).
    template <class T>
    T& GetSystem() {
        if (T* t = FindSystem<T>()) return *t;
        auto s = std::make_unique<T>();
        T* raw = s.get();
        raw->engine_ = this;
        systems_.push_back(std::move(s));
        systemCache_.clear();
        return *raw;
    }
    template <class T>
    T* FindSystem() const {
        // asked many times a frame (every agent, every widget): a found system is kept in a
        // slot per type until the list of systems changes
        const size_t slot = SystemSlot<T>();
        if (slot < systemCache_.size() && systemCache_[slot]) return static_cast<T*>(systemCache_[slot]);
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= systemCache_.size()) systemCache_.resize(slot + 1, nullptr);
                systemCache_[slot] = t;
                return t;
            }
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    // ---- routines and timed calls (behaviours use their own members) ----
    RoutineId StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Behaviour& owner);
    size_t routineCount() const;
    void AddTimedCall(Behaviour& owner, const std::string& name, double delay, double repeat);
    void CancelTimedCalls(const Behaviour& owner, const std::string* name);
    bool HasTimedCall(const Behaviour& owner, const std::string& name) const;

    /// Systems and the scene tell the engine when objects die.
    void NotifyDestroyed(GameObject& go);
    void NotifyDestroyed(Component& c);

private:
    void RunPhysicsStep();
    void ResumeRoutines(bool fixedPhase);
    void RunTimedCalls();
    void AdvanceSceneLoad();

    EngineSettings settings_;
    std::unique_ptr<Scene> scene_;
    Random random_;
    Random identifiers_;
    Clock clock_;
    DebugLog log_;
    Preferences prefs_;
    DataFolder dataFolder_;
    ManagerRegistry managers_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    /// FindSystem's answers by type slot (cleared whenever systems_ changes)
    mutable std::vector<void*> systemCache_;
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }

    double time_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    long long frame_ = 0;
    long long fixedSteps_ = 0;
    bool inFixed_ = false;
    bool quit_ = false;
    std::vector<std::string> buildScenes_;
    std::shared_ptr<SceneSource> sceneSource_;
    std::shared_ptr<SceneLoadOperation> pendingLoad_;
    int sceneLoads_ = 0;

    struct RoutineEntry {
        RoutineId id;
        Ref<Behaviour> owner;
        const Behaviour* ownerRaw;
        Routine::Handle top;
        Routine::Handle current;
        std::unique_ptr<WaitState> wait;
        bool stopRequested = false;
        int running = 0;  ///< > 0 while its code is on the stack
    };
    void RunRoutine(RoutineEntry* r);
    void KillRoutine(RoutineEntry& r);
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutine_ = 1;
    bool resuming_ = false;

    struct TimedCall {
        Ref<Behaviour> owner;
        const Behaviour* ownerRaw;
        std::string name;
        double due;
        double repeat;
        long long order;
        bool cancelled;
    };
    std::vector<TimedCall> timed_;
    long long timedOrder_ = 0;
};

/// Time of the current engine, for game code.
struct Time {
    static double time() { return Engine::Current()->time(); }
    static float deltaTime() { return Engine::Current()->deltaTime(); }
    static float fixedDeltaTime() { return Engine::Current()->fixedDeltaTime(); }
    static long long frameCount() { return Engine::Current()->frameCount(); }
};

/// The current engine's seeded generator, for game code.
struct RandomRange {
    static int Range(int minInclusive, int maxExclusive) { return Engine::Current()->random().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return Engine::Current()->random().Range(minInclusive, maxInclusive); }
    static std::string NewGuid() { return Engine::Current()->random().NewGuid(); }
};

}  // namespace ash
