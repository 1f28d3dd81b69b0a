#pragma once
/// The navigation system of one engine: the live meshes, the agents walking on them (one
/// crowd per mesh, local avoidance between its agents), the obstacles, the area modifiers,
/// the background builds and the area costs. Game code reaches it through NavMesh and the
/// components; this header is for the seam itself and for tests.
///
/// Each frame (OnFrame): surfaces waiting for their first bake are built; background builds
/// that are due are swapped in; obstacles are cut into the meshes or put among the agents;
/// then every agent moves, in creation order.

#include <memory>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/navigation/AsyncOperation.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshTypes.h"

namespace ash {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshModifier;
class NavMeshSurface;

namespace navdetail {
struct AgentRecord;
}

class NavMeshSystem : public EngineSystem {
public:
    /// Frames between the start of a background build and the frame boundary where its
    /// result is swapped in.
    static constexpr long long kSwapDelayFrames = 2;
    /// Agents (and obstacle stand-ins) one mesh's crowd holds at most.
    static constexpr int kMaxCrowdAgents = 1024;
    /// Agents on one mesh above which each agent's avoidance is held at medium quality
    /// (good and high quality sample three times as many velocities).
    static constexpr int kDetailedAvoidanceAgents = 64;

    NavMeshSystem();
    ~NavMeshSystem() override;

    const char* Name() const override { return "navigation"; }
    void OnFrame(float dt) override;
    void OnComponentDestroyed(Component& c) override;
    /// Agents (object, position, destination, remaining distance, pending), meshes and
    /// obstacles.
    void Dump(nlohmann::json& out) const override;

    /// Threads the agents' step shares its per-agent work over (at least 1; the default is
    /// the cores the process may run on, at most 8, or ASHGROVE_NAV_THREADS when set). The
    /// agents walk the same on any count; the pool is made once and again only on a change.
    static void SetWorkerThreads(int threads);
    static int WorkerThreads();
    /// Walking agents a crowd needs before its step shares work out at all (default 256;
    /// fewer step on the calling thread, where waking the workers would cost more than it
    /// saves). Tests lower it to run small crowds over the workers.
    static void SetParallelFrom(int agents);
    static int ParallelFrom();

    /// The system of the current engine (created on first use); nullptr without an engine.
    static NavMeshSystem* Current();

    // ---- live meshes ----
    /// Makes `data` walkable; returns its instance id (> 0). Adding live data again
    /// returns the same id.
    int AddData(const std::shared_ptr<NavMeshData>& data);
    void RemoveData(int instanceId);
    /// The live meshes, in the order they were added.
    std::vector<std::shared_ptr<NavMeshData>> liveData() const;

    // ---- background builds ----
    std::shared_ptr<AsyncOperation> StartBuild(const std::shared_ptr<NavMeshData>& data, const NavMeshBuildSettings& settings,
                                               const std::vector<NavMeshBuildSource>& sources, const Bounds& bounds);
    /// Builds in progress.
    int pendingBuilds() const;
    /// Runs the due swaps and the first bakes now (also done at the start of each frame's
    /// navigation step).
    void Poll();

    // ---- queries (see NavMesh) ----
    bool SamplePosition(const Vector3& p, float maxDistance, int areaMask, int agentTypeID, NavMeshHit& hit);
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, int agentTypeID, NavMeshPath& path);
    bool Raycast(const Vector3& from, const Vector3& to, int areaMask, int agentTypeID, NavMeshHit& hit);
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;

    // ---- components ----
    void RegisterSurface(NavMeshSurface* s);
    void UnregisterSurface(NavMeshSurface* s);
    std::vector<NavMeshSurface*> activeSurfaces() const;

    void AddModifier(NavMeshModifier* m);
    void RemoveModifier(NavMeshModifier* m);
    /// Enabled modifiers, in the order they were enabled.
    std::vector<NavMeshModifier*> activeModifiers() const;

    void AddObstacle(NavMeshObstacle* o);
    void RemoveObstacle(NavMeshObstacle* o);

    /// An enabled agent joins (placed on the mesh now, or as soon as there is one).
    navdetail::AgentRecord* AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);

    // agent operations (NavMeshAgent forwards here)
    bool AgentSetDestination(navdetail::AgentRecord& r, const Vector3& target);
    bool AgentWarp(navdetail::AgentRecord& r, const Vector3& position);
    void AgentResetPath(navdetail::AgentRecord& r);
    void AgentSetStopped(navdetail::AgentRecord& r, bool stopped);
    float AgentRemainingDistance(navdetail::AgentRecord& r);
    bool AgentPathPending(const navdetail::AgentRecord& r) const;
    bool AgentHasPath(const navdetail::AgentRecord& r) const;
    bool AgentOnNavMesh(const navdetail::AgentRecord& r) const;
    NavMeshPathStatus AgentPathStatus(const navdetail::AgentRecord& r) const;
    Vector3 AgentVelocity(const navdetail::AgentRecord& r) const;
    Vector3 AgentDesiredVelocity(const navdetail::AgentRecord& r) const;
    Vector3 AgentNextPosition(const navdetail::AgentRecord& r) const;
    Vector3 AgentSteeringTarget(const navdetail::AgentRecord& r) const;
    Vector3 AgentDestination(const navdetail::AgentRecord& r) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ash
