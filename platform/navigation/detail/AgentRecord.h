#pragma once
/// Internal to the navigation seam (includes Detour): what the system keeps per agent,
/// obstacle, live mesh and background build.

#include <DetourCrowd.h>

#include <deque>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/navigation/AsyncOperation.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/detail/Crowd.h"
#include "platform/navigation/detail/MeshStore.h"
#include "platform/scene/Ref.h"

namespace ash {
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace ash

namespace ash::navdetail {

// The agents' crowd: the seam's own (the same steps as Detour's, its avoidance over the
// worker pool), or Detour's dtCrowd itself when built with ASHGROVE_DETOUR_CROWD.
#ifdef ASHGROVE_DETOUR_CROWD
using CrowdType = dtCrowd;
inline CrowdType* NewCrowd() { return dtAllocCrowd(); }
inline void FreeCrowd(CrowdType* c) { dtFreeCrowd(c); }
inline void StepCrowd(CrowdType& c, uint64_t /*tileChanges*/, float dt) { c.update(dt, nullptr); }
#else
using CrowdType = Crowd;
inline CrowdType* NewCrowd() { return new Crowd(); }
inline void FreeCrowd(CrowdType* c) { delete c; }
/// `tileChanges`: the mesh's MeshStore::tileChanges() (what the crowd's corners may keep to)
inline void StepCrowd(CrowdType& c, uint64_t tileChanges, float dt) {
    c.setTileChanges(tileChanges);
    c.update(dt);
}
#endif

struct LiveMesh {
    int id = 0;
    std::shared_ptr<NavMeshData> data;
    CrowdType* crowd = nullptr;
    uint64_t generation = 0;     ///< the store generation the crowd was made for
    std::vector<int> filterMasks;  ///< area mask of each crowd filter slot
    bool warnedFull = false;
    int placedAgents = 0;  ///< agents standing on it, counted at the start of each step
    LiveMesh() = default;
    LiveMesh(const LiveMesh&) = delete;
    ~LiveMesh() { FreeCrowd(crowd); }
    MeshStore& store() const { return data->store(); }
};

struct AgentRecord {
    uint64_t id = 0;
    Ref<NavMeshAgent> agent;
    int meshId = 0;  ///< live mesh it stands on (0 = not placed)
    int idx = -1;    ///< its crowd slot
    bool hasDestination = false;
    Vector3 requested;    ///< the destination asked for
    Vector3 destination;  ///< the mesh point walked to
    bool held = false;    ///< within stopping distance: standing
    Vector3 lastWritten;  ///< transform position written by the last step
    bool written = false;
    dtCrowdAgentParams applied{};
    bool appliedValid = false;
    uint64_t version = 1;  ///< bumped whenever position or path change
    uint64_t cacheVersion = 0;
    float cachedRemaining = 0;
    bool placed() const { return meshId != 0 && idx >= 0; }
};

struct ObstacleRecord {
    uint64_t id = 0;
    Ref<NavMeshObstacle> obstacle;
    bool carved = false;  ///< cut into the live meshes
    CarveShape carvedShape;
    Vector3 carvedCenter;
    float carvedYaw = 0;
    Vector3 lastCenter;
    bool seen = false;
    float stillTime = 0;
    std::map<int, std::vector<int>> ghosts;  ///< live mesh id -> crowd slots standing in for it
};

struct PendingBuild {
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<NavMeshData> data;
    std::unique_ptr<BuildJob> job;
    std::thread worker;
    bool launched = false;
    long long dueFrame = 0;
};

}  // namespace ash::navdetail
