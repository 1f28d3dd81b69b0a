#pragma once
/// Internal to the navigation seam: the agents of one mesh walking together, with the same
/// calls and the same results, bit for bit, as Detour's dtCrowd. Each step runs dtCrowd's
/// phases in its order (path validity, move requests through the path queue, topology
/// optimisation, neighbours and boundaries, corners, off-mesh connections, steering,
/// avoidance, integration, collisions, moving along the mesh, off-mesh animation); the
/// phases where each agent only reads the others' earlier state and writes its own (path
/// validity, neighbours and walls, corners, steering, avoidance, moving along the mesh)
/// run over the navigation's worker pool, each worker with its own queries, so the outcome
/// does not depend on the number of threads. Velocities are planned by the seam's own copy of
/// Detour's avoidance query (detail/AvoidanceQuery), with the same results.

#include <DetourCrowd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/navigation/detail/ProximityGrid.h"

namespace ash::navdetail {

class AvoidanceQuery;

/// An agent's position and height as the neighbour search reads them, kept together so
/// that it does not reach into the far larger agent records.
struct NeighbourProbe {
    float npos[3];
    float height;
};

class Crowd {
public:
    Crowd();
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    /// Room for `maxAgents` agents of radius up to `maxAgentRadius` (world units) on `nav`.
    bool init(int maxAgents, float maxAgentRadius, dtNavMesh* nav);

    const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int idx) const;
    void setObstacleAvoidanceParams(int idx, const dtObstacleAvoidanceParams* params);
    const dtQueryFilter* getFilter(int i) const;
    dtQueryFilter* getEditableFilter(int i);

    /// Places an agent at the mesh point nearest `pos`; its slot, or -1 when full.
    int addAgent(const float* pos, const dtCrowdAgentParams* params);
    void updateAgentParameters(int idx, const dtCrowdAgentParams* params);
    void removeAgent(int idx);
    const dtCrowdAgent* getAgent(int idx) const;
    dtCrowdAgent* getEditableAgent(int idx);
    int getAgentCount() const { return maxAgents_; }

    /// Asks the agent to walk to `pos` on polygon `ref`; false for a bad slot or no polygon.
    bool requestMoveTarget(int idx, dtPolyRef ref, const float* pos);
    /// Makes the agent follow velocity `vel` (world units per second).
    bool requestMoveVelocity(int idx, const float* vel);
    bool resetMoveTarget(int idx);

    /// The mesh's count of tile changes (MeshStore::tileChanges) before a step: while it
    /// stays the same, an agent whose corridor is as it was when its corners were last
    /// found keeps those corners (the search would give them again). A crowd never told
    /// looks for them every step.
    void setTileChanges(uint64_t changes);

    /// Moves every agent on by `dt` seconds.
    void update(float dt);

    const float* getQueryHalfExtents() const { return placementHalfExtents_; }
    int getVelocitySampleCount() const { return velocitySampleCount_; }
    /// Moves along the mesh left out in the steps so far, the agent standing where a move
    /// before left it (what the move would give again).
    long long stillMovesKept() const { return stillMovesKept_; }

private:
    struct WorkerQueries;
    /// An agent's corridor when its corners were last found, and what was found.
    struct CornerMemo {
        bool valid = false;
        uint64_t tileChanges = 0, filterEdits = 0;
        float pos[3], target[3];
        float pathOptimizationRange;
        unsigned char updateFlags, queryFilterType;
        std::vector<dtPolyRef> path;
        int ncorners;
        float cornerVerts[DT_CROWDAGENT_MAX_CORNERS * 3];
        unsigned char cornerFlags[DT_CROWDAGENT_MAX_CORNERS];
        dtPolyRef cornerPolys[DT_CROWDAGENT_MAX_CORNERS];
    };
    bool sameCorridor(const CornerMemo& m, const dtCrowdAgent* ag) const;
    void findCorners(dtCrowdAgent* ag, dtNavMeshQuery* navquery);
    /// An agent's corridor after a move along the mesh that left it as it was, the agent
    /// having asked for the spot it stood on.
    struct StillMemo {
        bool valid = false;
        uint64_t tileChanges = 0, filterEdits = 0;
        unsigned char queryFilterType;
        float pos[3];
        std::vector<dtPolyRef> path;
    };
    /// Polygons found valid for an agent (the first ones of its corridor, its target's) on
    /// the mesh and filter as they are: checked again, they would be found valid again.
    static constexpr int kCheckLookahead = 10;  // the corridor's polygons checked each step
    struct ValidMemo {
        uint64_t tileChanges = 0, filterEdits = 0;
        unsigned char queryFilterType = 0;
        int npath = -1;  // -1: nothing known
        dtPolyRef path[kCheckLookahead];
        dtPolyRef target = 0;  // 0: not known
    };
    /// An agent's walls (dtLocalBoundary, byte for byte) when their polygons were last found
    /// valid on the mesh and filter.
    struct WallsMemo {
        bool valid = false;
        uint64_t tileChanges = 0, filterEdits = 0;
        unsigned char queryFilterType = 0;
        unsigned char bytes[sizeof(dtLocalBoundary)];
    };
    bool wallsValid(dtCrowdAgent* ag, dtNavMeshQuery* navquery, const dtQueryFilter* filter);
    /// The corridor moved to the agent's new position along the mesh (dtPathCorridor::movePosition).
    void moveAlongMesh(dtCrowdAgent* ag, dtNavMeshQuery* navquery);

    bool requestMoveTargetReplan(int idx, dtPolyRef ref, const float* pos);
    int agentIndex(const dtCrowdAgent* ag) const { return static_cast<int>(ag - agents_.get()); }
    void checkPathValidity(dtCrowdAgent* ag, float dt, dtNavMeshQuery* navquery);
    void updateMoveRequest();
    void updateTopologyOptimization(float dt);
    /// `order`: the agent's place among the active ones (its id in the grid)
    void updateNeighbours(dtCrowdAgent* ag, int order, dtNavMeshQuery* navquery);
    void steer(dtCrowdAgent* ag);
    void planVelocity(dtCrowdAgent* ag, AvoidanceQuery* avoidance);
    void ensureWorkers(int count);

    int maxAgents_ = 0;
    float maxAgentRadius_ = 0;
    float placementHalfExtents_[3] = {0, 0, 0};
    dtNavMesh* nav_ = nullptr;
    std::unique_ptr<dtCrowdAgent[]> agents_;
    std::unique_ptr<dtCrowdAgentAnimation[]> anims_;
    std::vector<dtCrowdAgent*> active_;
    /// the slots of the active agents, in slot order: the passes over "every active agent"
    /// walk these instead of every slot (the order, and so the run, is the same)
    std::vector<int> slots_;
    std::vector<int> sampleCounts_;  // per active agent, from the avoidance phase
    dtPathQueue pathq_;
    dtObstacleAvoidanceParams avoidanceParams_[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];
    ProximityGrid grid_;
    /// per active agent, what the neighbour search reads of it, copied beside the grid
    std::vector<NeighbourProbe> probes_;
    std::vector<dtPolyRef> pathResult_;
    dtQueryFilter filters_[DT_CROWD_MAX_QUERY_FILTER_TYPE];
    dtNavMeshQuery* navquery_ = nullptr;
    std::vector<std::unique_ptr<WorkerQueries>> workers_;
    int velocitySampleCount_ = 0;
    std::vector<CornerMemo> memos_;  // per slot
    std::vector<StillMemo> stillMemos_;  // per slot
    std::vector<ValidMemo> validMemos_;  // per slot
    std::vector<WallsMemo> wallsMemos_;  // per slot
    bool tileChangesKnown_ = false;
    uint64_t tileChanges_ = 0;
    std::atomic<long long> stillMovesKept_{0};
    uint64_t filterEdits_ = 0;  // bumped whenever a filter is handed out for editing
};

}  // namespace ash::navdetail
