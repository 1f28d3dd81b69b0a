#include "platform/navigation/detail/Crowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/navigation/detail/AvoidanceQuery.h"
#include "platform/navigation/detail/WorkerPool.h"

namespace ash::navdetail {

namespace crowdstep {

constexpr int kMaxItersPerUpdate = 100;   // path queue iterations per step
constexpr int kMaxPathQueueNodes = 4096;  // search nodes of the path queue
constexpr int kMaxCommonNodes = 512;      // search nodes of the local queries
constexpr int kMaxPathResult = 256;       // polygons a corridor holds
constexpr int kAgentGrain = 4;            // agents handed to a worker at a time

// Neighbours sorted by distance, nearest first; a tie goes after those already there.
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int nneis, int maxNeis) {
    dtCrowdNeighbour* nei = nullptr;
    if (!nneis) {
        nei = &neis[nneis];
    } else if (dist >= neis[nneis - 1].dist) {
        if (nneis >= maxNeis) return nneis;
        nei = &neis[nneis];
    } else {
        int i;
        for (i = 0; i < nneis; ++i)
            if (dist <= neis[i].dist) break;
        const int tgt = i + 1;
        const int n = dtMin(nneis - i, maxNeis - tgt);
        if (n > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * n);
        nei = &neis[i];
    }
    std::memset(nei, 0, sizeof(dtCrowdNeighbour));
    nei->idx = idx;
    nei->dist = dist;
    return dtMin(nneis + 1, maxNeis);
}

// Agents overlapping `pos` in height and within `range` on the ground plane; `result`
// holds indices into `probes` (the active agents' positions and heights, in active order).
int GetNeighbours(const float* pos, float height, float range, int skip, dtCrowdNeighbour* result, int maxResult,
                  const NeighbourProbe* probes, const ProximityGrid* grid) {
    int n = 0;
    constexpr int kMaxNeis = 32;
    unsigned short ids[kMaxNeis];
    const int nids = grid->queryItems(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range, ids, kMaxNeis);
    for (int i = 0; i < nids; ++i) {
        if (ids[i] == skip) continue;
        const NeighbourProbe& ag = probes[ids[i]];
        float diff[3];
        dtVsub(diff, pos, ag.npos);
        if (dtMathFabsf(diff[1]) >= (height + ag.height) / 2.0f) continue;
        diff[1] = 0;
        const float distSqr = dtVlenSqr(diff);
        if (distSqr > dtSqr(range)) continue;
        n = AddNeighbour(ids[i], distSqr, result, n, maxResult);
    }
    return n;
}

// Queues sorted by the waited time, longest first; at most maxAgents kept.
template <typename Key>
int AddToQueue(dtCrowdAgent* newag, dtCrowdAgent** agents, int nagents, int maxAgents, Key key) {
    int slot = 0;
    if (!nagents) {
        slot = nagents;
    } else if (key(newag) <= key(agents[nagents - 1])) {
        if (nagents >= maxAgents) return nagents;
        slot = nagents;
    } else {
        int i;
        for (i = 0; i < nagents; ++i)
            if (key(newag) >= key(agents[i])) break;
        const int tgt = i + 1;
        const int n = dtMin(nagents - i, maxAgents - tgt);
        if (n > 0) std::memmove(&agents[tgt], &agents[i], sizeof(dtCrowdAgent*) * n);
        slot = i;
    }
    agents[slot] = newag;
    return dtMin(nagents + 1, maxAgents);
}

// Heads for the next corner, leaning towards the one after it.
void SmoothSteerDirection(const dtCrowdAgent* ag, float* dir) {
    if (!ag->ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const int ip0 = 0;
    const int ip1 = dtMin(1, ag->ncorners - 1);
    const float* p0 = &ag->cornerVerts[ip0 * 3];
    const float* p1 = &ag->cornerVerts[ip1 * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag->npos);
    dtVsub(dir1, p1, ag->npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent* ag, float* dir) {
    if (!ag->ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag->cornerVerts[0], ag->npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

// Ground distance to the path's end when it is among the corners, at most `range`.
float DistanceToGoal(const dtCrowdAgent* ag, float range) {
    if (!ag->ncorners) return range;
    const bool endOfPath = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (endOfPath) return dtMin(dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]), range);
    return range;
}

// Velocity towards the planned one within the acceleration limit, then the position.
void Integrate(dtCrowdAgent* ag, float dt) {
    const float maxDelta = ag->params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag->nvel, ag->vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag->vel, ag->vel, dv);
    if (dtVlen(ag->vel) > 0.0001f)
        dtVmad(ag->npos, ag->npos, ag->vel, dt);
    else
        dtVset(ag->vel, 0, 0, 0);
}

bool OverOffmeshConnection(const dtCrowdAgent* ag, float radius) {
    if (!ag->ncorners) return false;
    const bool offMesh = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
    if (offMesh) {
        const float distSq = dtVdist2DSqr(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]);
        if (distSq < radius * radius) return true;
    }
    return false;
}

float Tween(float t, float t0, float t1) { return dtClamp((t - t0) / (t1 - t0), 0.0f, 1.0f); }

// Whether the corridor stands at `pos` (bit for bit) on the polygons `path`.
bool SameSpot(const float* pos, const std::vector<dtPolyRef>& path, const dtPathCorridor& c) {
    return std::memcmp(pos, c.getPos(), sizeof(float) * 3) == 0 && static_cast<int>(path.size()) == c.getPathCount() &&
           std::memcmp(path.data(), c.getPath(), sizeof(dtPolyRef) * path.size()) == 0;
}

bool Walking(const dtCrowdAgent* ag) { return ag->state == DT_CROWDAGENT_STATE_WALKING; }
bool NoPath(const dtCrowdAgent* ag) {
    return ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY;
}

}  // namespace crowdstep

using namespace crowdstep;

// as Detour's crowd sets up its avoidance: every neighbour and up to 8 walls
static_assert(AvoidanceQuery::kMaxCircles == DT_CROWDAGENT_MAX_NEIGHBOURS && AvoidanceQuery::kMaxSegments == 8);

struct Crowd::WorkerQueries {
    dtNavMeshQuery* navquery = nullptr;
    AvoidanceQuery avoidance;
    ~WorkerQueries() { dtFreeNavMeshQuery(navquery); }
};

Crowd::Crowd() = default;

Crowd::~Crowd() {
    dtFreeNavMeshQuery(navquery_);
}

bool Crowd::init(int maxAgents, float maxAgentRadius, dtNavMesh* nav) {
    maxAgents_ = maxAgents;
    maxAgentRadius_ = maxAgentRadius;
    nav_ = nav;
    // larger than an agent's radius: also used to find an agent that fell off the mesh
    dtVset(placementHalfExtents_, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f, maxAgentRadius * 2.0f);

    grid_.init(maxAgents * 4, maxAgentRadius * 3);

    std::memset(avoidanceParams_, 0, sizeof(avoidanceParams_));
    for (auto& p : avoidanceParams_) {
        p.velBias = 0.4f;
        p.weightDesVel = 2.0f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 2.5f;
        p.gridSize = 33;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 5;
    }

    pathResult_.assign(kMaxPathResult, 0);
    if (!pathq_.init(kMaxPathResult, kMaxPathQueueNodes, nav)) return false;

    agents_.reset(new (std::nothrow) dtCrowdAgent[maxAgents]());
    anims_.reset(new (std::nothrow) dtCrowdAgentAnimation[maxAgents]());
    if (!agents_ || !anims_) return false;
    for (int i = 0; i < maxAgents; ++i) {
        agents_[i].active = false;
        if (!agents_[i].corridor.init(kMaxPathResult)) return false;
        anims_[i].active = false;
    }
    active_.reserve(maxAgents);
    slots_.clear();
    slots_.reserve(maxAgents);
    sampleCounts_.assign(maxAgents, 0);
    memos_.assign(static_cast<size_t>(maxAgents), CornerMemo{});
    stillMemos_.assign(static_cast<size_t>(maxAgents), StillMemo{});
    validMemos_.assign(static_cast<size_t>(maxAgents), ValidMemo{});
    wallsMemos_.assign(static_cast<size_t>(maxAgents), WallsMemo{});

    navquery_ = dtAllocNavMeshQuery();
    if (!navquery_ || dtStatusFailed(navquery_->init(nav, kMaxCommonNodes))) return false;
    return true;
}

void Crowd::ensureWorkers(int count) {
    while (static_cast<int>(workers_.size()) < count) {
        auto w = std::make_unique<WorkerQueries>();
        w->navquery = dtAllocNavMeshQuery();
        if (!w->navquery || dtStatusFailed(w->navquery->init(nav_, kMaxCommonNodes)) || !w->avoidance.ready())
            return;  // fewer workers: the loop below runs on those there are
        workers_.push_back(std::move(w));
    }
}

const dtObstacleAvoidanceParams* Crowd::getObstacleAvoidanceParams(int idx) const {
    return idx >= 0 && idx < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS ? &avoidanceParams_[idx] : nullptr;
}

void Crowd::setObstacleAvoidanceParams(int idx, const dtObstacleAvoidanceParams* params) {
    if (idx >= 0 && idx < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS)
        std::memcpy(&avoidanceParams_[idx], params, sizeof(dtObstacleAvoidanceParams));
}

const dtQueryFilter* Crowd::getFilter(int i) const {
    return i >= 0 && i < DT_CROWD_MAX_QUERY_FILTER_TYPE ? &filters_[i] : nullptr;
}

dtQueryFilter* Crowd::getEditableFilter(int i) {
    ++filterEdits_;
    return i >= 0 && i < DT_CROWD_MAX_QUERY_FILTER_TYPE ? &filters_[i] : nullptr;
}

void Crowd::setTileChanges(uint64_t changes) {
    tileChangesKnown_ = true;
    tileChanges_ = changes;
}

const dtCrowdAgent* Crowd::getAgent(int idx) const {
    return idx >= 0 && idx < maxAgents_ ? &agents_[idx] : nullptr;
}

dtCrowdAgent* Crowd::getEditableAgent(int idx) { return idx >= 0 && idx < maxAgents_ ? &agents_[idx] : nullptr; }

void Crowd::updateAgentParameters(int idx, const dtCrowdAgentParams* params) {
    if (idx < 0 || idx >= maxAgents_) return;
    std::memcpy(&agents_[idx].params, params, sizeof(dtCrowdAgentParams));
    memos_[static_cast<size_t>(idx)].valid = false;
}

int Crowd::addAgent(const float* pos, const dtCrowdAgentParams* params) {
    int idx = -1;
    for (int i = 0; i < maxAgents_; ++i)
        if (!agents_[i].active) {
            idx = i;
            break;
        }
    if (idx == -1) return -1;
    dtCrowdAgent* ag = &agents_[idx];
    updateAgentParameters(idx, params);

    float nearest[3];
    dtPolyRef ref = 0;
    dtVcopy(nearest, pos);
    dtStatus status = navquery_->findNearestPoly(pos, placementHalfExtents_, &filters_[ag->params.queryFilterType], &ref, nearest);
    if (dtStatusFailed(status)) {
        dtVcopy(nearest, pos);
        ref = 0;
    }
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, nearest);
    ag->desiredSpeed = 0;
    ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    ag->active = true;
    slots_.insert(std::lower_bound(slots_.begin(), slots_.end(), idx), idx);
    return idx;
}

void Crowd::removeAgent(int idx) {
    if (idx < 0 || idx >= maxAgents_ || !agents_[idx].active) return;
    agents_[idx].active = false;
    memos_[static_cast<size_t>(idx)].valid = false;
    stillMemos_[static_cast<size_t>(idx)].valid = false;
    slots_.erase(std::lower_bound(slots_.begin(), slots_.end(), idx));
}

bool Crowd::requestMoveTargetReplan(int idx, dtPolyRef ref, const float* pos) {
    if (idx < 0 || idx >= maxAgents_) return false;
    dtCrowdAgent* ag = &agents_[idx];
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, pos);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = true;
    ag->targetState = ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
    return true;
}

bool Crowd::requestMoveTarget(int idx, dtPolyRef ref, const float* pos) {
    if (idx < 0 || idx >= maxAgents_ || !ref) return false;
    dtCrowdAgent* ag = &agents_[idx];
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, pos);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetState = DT_CROWDAGENT_TARGET_REQUESTING;
    return true;
}

bool Crowd::requestMoveVelocity(int idx, const float* vel) {
    if (idx < 0 || idx >= maxAgents_) return false;
    dtCrowdAgent* ag = &agents_[idx];
    ag->targetRef = 0;
    dtVcopy(ag->targetPos, vel);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetState = DT_CROWDAGENT_TARGET_VELOCITY;
    return true;
}

bool Crowd::resetMoveTarget(int idx) {
    if (idx < 0 || idx >= maxAgents_) return false;
    dtCrowdAgent* ag = &agents_[idx];
    ag->targetRef = 0;
    dtVset(ag->targetPos, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    return true;
}

void Crowd::checkPathValidity(dtCrowdAgent* ag, float dt, dtNavMeshQuery* navquery) {
    constexpr float kTargetReplanDelay = 1.0f;  // seconds
    {
        if (!Walking(ag)) return;
        ag->targetReplanTime += dt;
        bool replan = false;
        const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];

        // Whether a polygon passes the filter on the mesh reads only the two: the polygons
        // found valid since both were last changed are not looked up again
        const int idx = agentIndex(ag);
        ValidMemo& vm = validMemos_[static_cast<size_t>(idx)];
        if (!tileChangesKnown_ || vm.tileChanges != tileChanges_ || vm.filterEdits != filterEdits_ ||
            vm.queryFilterType != ag->params.queryFilterType) {
            vm.tileChanges = tileChanges_;
            vm.filterEdits = filterEdits_;
            vm.queryFilterType = ag->params.queryFilterType;
            vm.npath = -1;
            vm.target = 0;
        }
        auto pathKnown = [&] {
            return vm.npath == dtMin(ag->corridor.getPathCount(), kCheckLookahead) &&
                   std::memcmp(vm.path, ag->corridor.getPath(), sizeof(dtPolyRef) * static_cast<size_t>(vm.npath)) == 0;
        };
        auto remember = [&](int n) {
            if (!tileChangesKnown_) return;  // a crowd never told of the mesh's changes keeps nothing
            vm.npath = n;
            std::memcpy(vm.path, ag->corridor.getPath(), sizeof(dtPolyRef) * static_cast<size_t>(n));
        };

        // the agent's own polygon first: if it went, the agent is put on the nearest one
        float agentPos[3];
        dtPolyRef agentRef = ag->corridor.getFirstPoly();
        dtVcopy(agentPos, ag->npos);
        const bool firstKnown = ag->corridor.getPathCount() > 0 && pathKnown();
        if (!firstKnown && !navquery->isValidPolyRef(agentRef, filter)) {
            vm.npath = -1;
            float nearest[3];
            dtVcopy(nearest, agentPos);
            agentRef = 0;
            navquery->findNearestPoly(ag->npos, placementHalfExtents_, filter, &agentRef, nearest);
            dtVcopy(agentPos, nearest);
            if (!agentRef) {
                ag->corridor.reset(0, agentPos);
                ag->partial = false;
                ag->boundary.reset();
                ag->state = DT_CROWDAGENT_STATE_INVALID;
                return;
            }
            ag->corridor.fixPathStart(agentRef, agentPos);
            ag->boundary.reset();
            dtVcopy(ag->npos, agentPos);
            replan = true;
        }

        if (NoPath(ag)) {
            // a corridor of the one polygon just found valid
            if (!replan && !firstKnown && ag->corridor.getPathCount() == 1) remember(1);
            return;
        }

        // the target's polygon: moved to the nearest one when it went
        if (ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED) {
            if (!(ag->targetRef && ag->targetRef == vm.target)) {
                if (navquery->isValidPolyRef(ag->targetRef, filter)) {
                    if (tileChangesKnown_) vm.target = ag->targetRef;
                } else {
                    float nearest[3];
                    dtVcopy(nearest, ag->targetPos);
                    ag->targetRef = 0;
                    navquery->findNearestPoly(ag->targetPos, placementHalfExtents_, filter, &ag->targetRef, nearest);
                    dtVcopy(ag->targetPos, nearest);
                    replan = true;
                }
            }
            if (!ag->targetRef) {
                ag->corridor.reset(agentRef, agentPos);
                ag->partial = false;
                ag->targetState = DT_CROWDAGENT_TARGET_NONE;
            }
        }

        // the corridor's first polygons, as dtPathCorridor::isValid checks them
        if (!pathKnown()) {
            if (ag->corridor.isValid(kCheckLookahead, navquery, filter)) {
                remember(dtMin(ag->corridor.getPathCount(), kCheckLookahead));
            } else {
                vm.npath = -1;
                replan = true;
            }
        }

        // near the end of a path that does not reach the target: plan again
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            if (ag->targetReplanTime > kTargetReplanDelay && ag->corridor.getPathCount() < kCheckLookahead &&
                ag->corridor.getLastPoly() != ag->targetRef)
                replan = true;
        }

        if (replan && ag->targetState != DT_CROWDAGENT_TARGET_NONE) requestMoveTargetReplan(idx, ag->targetRef, ag->targetPos);
    }
}

void Crowd::updateMoveRequest() {
    constexpr int kPathMaxAgents = 8;
    dtCrowdAgent* queue[kPathMaxAgents];
    int nqueue = 0;

    // new requests: a short search first, the path queue for the rest
    for (int i : slots_) {
        dtCrowdAgent* ag = &agents_[i];
        if (!ag->active) continue;
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
        if (NoPath(ag)) continue;

        if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            constexpr int kMaxRes = 32;
            float reqPos[3];
            dtPolyRef reqPath[kMaxRes];
            int reqPathCount = 0;

            constexpr int kMaxIter = 20;
            const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
            navquery_->initSlicedFindPath(path[0], ag->targetRef, ag->npos, ag->targetPos, filter);
            navquery_->updateSlicedFindPath(kMaxIter, nullptr);
            dtStatus status = 0;
            if (ag->targetReplan)
                status = navquery_->finalizeSlicedFindPathPartial(path, npath, reqPath, &reqPathCount, kMaxRes);
            else
                status = navquery_->finalizeSlicedFindPath(reqPath, &reqPathCount, kMaxRes);

            if (!dtStatusFailed(status) && reqPathCount > 0) {
                if (reqPath[reqPathCount - 1] != ag->targetRef) {
                    // a partial path: the target is held inside its last polygon
                    status = navquery_->closestPointOnPoly(reqPath[reqPathCount - 1], ag->targetPos, reqPos, nullptr);
                    if (dtStatusFailed(status)) reqPathCount = 0;
                } else {
                    dtVcopy(reqPos, ag->targetPos);
                }
            } else {
                reqPathCount = 0;
            }
            if (!reqPathCount) {
                dtVcopy(reqPos, ag->npos);
                reqPath[0] = path[0];
                reqPathCount = 1;
            }

            ag->corridor.setCorridor(reqPos, reqPath, reqPathCount);
            ag->boundary.reset();
            ag->partial = false;
            if (reqPath[reqPathCount - 1] == ag->targetRef) {
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
                ag->targetReplanTime = 0.0f;
            } else {
                ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
            }
        }

        if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            nqueue = AddToQueue(ag, queue, nqueue, kPathMaxAgents, [](const dtCrowdAgent* a) { return a->targetReplanTime; });
    }

    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        ag->targetPathqRef = pathq_.request(ag->corridor.getLastPoly(), ag->targetRef, ag->corridor.getTarget(),
                                            ag->targetPos, &filters_[ag->params.queryFilterType]);
        if (ag->targetPathqRef != DT_PATHQ_INVALID) ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }

    pathq_.update(kMaxItersPerUpdate);

    // finished searches: the new path is joined to the corridor walked meanwhile
    for (int i : slots_) {
        dtCrowdAgent* ag = &agents_[i];
        if (!ag->active) continue;
        if (NoPath(ag)) continue;
        if (ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;

        dtStatus status = pathq_.getRequestStatus(ag->targetPathqRef);
        if (dtStatusFailed(status)) {
            ag->targetPathqRef = DT_PATHQ_INVALID;
            ag->targetState = ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
            ag->targetReplanTime = 0.0f;
        } else if (dtStatusSucceed(status)) {
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            float targetPos[3];
            dtVcopy(targetPos, ag->targetPos);

            dtPolyRef* res = pathResult_.data();
            const int maxRes = static_cast<int>(pathResult_.size());
            bool valid = true;
            int nres = 0;
            status = pathq_.getPathResult(ag->targetPathqRef, res, &nres, maxRes);
            if (dtStatusFailed(status) || !nres) valid = false;
            ag->partial = dtStatusDetail(status, DT_PARTIAL_RESULT);

            // the search started at the corridor's last polygon
            if (valid && path[npath - 1] != res[0]) valid = false;
            if (valid) {
                if (npath > 1) {
                    if ((npath - 1) + nres > maxRes) nres = maxRes - (npath - 1);
                    std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * nres);
                    std::memcpy(res, path, sizeof(dtPolyRef) * (npath - 1));
                    nres += npath - 1;
                    // there and straight back again: both polygons go
                    for (int j = 0; j < nres; ++j) {
                        if (j - 1 >= 0 && j + 1 < nres) {
                            if (res[j - 1] == res[j + 1]) {
                                std::memmove(res + (j - 1), res + (j + 1), sizeof(dtPolyRef) * (nres - (j + 1)));
                                nres -= 2;
                                j -= 2;
                            }
                        }
                    }
                }
                if (res[nres - 1] != ag->targetRef) {
                    float nearest[3];
                    status = navquery_->closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr);
                    if (dtStatusSucceed(status))
                        dtVcopy(targetPos, nearest);
                    else
                        valid = false;
                }
            }
            if (valid) {
                ag->corridor.setCorridor(targetPos, res, nres);
                ag->boundary.reset();
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
            } else {
                ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
            }
            ag->targetReplanTime = 0.0f;
        }
    }
}

void Crowd::updateTopologyOptimization(float dt) {
    if (active_.empty()) return;
    constexpr float kOptTimeThr = 0.5f;  // seconds
    constexpr int kOptMaxAgents = 1;
    dtCrowdAgent* queue[kOptMaxAgents];
    int nqueue = 0;
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(ag)) continue;
        if (NoPath(ag)) continue;
        if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0) continue;
        ag->topologyOptTime += dt;
        if (ag->topologyOptTime >= kOptTimeThr)
            nqueue = AddToQueue(ag, queue, nqueue, kOptMaxAgents, [](const dtCrowdAgent* a) { return a->topologyOptTime; });
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        ag->corridor.optimizePathTopology(navquery_, &filters_[ag->params.queryFilterType]);
        ag->topologyOptTime = 0;
    }
}

void Crowd::updateNeighbours(dtCrowdAgent* ag, int order, dtNavMeshQuery* navquery) {
    if (!Walking(ag)) return;
    const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
    // the walls around are gathered again after a quarter of the query range or when they went
    const float updateThr = ag->params.collisionQueryRange * 0.25f;
    if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(updateThr) || !wallsValid(ag, navquery, filter))
        ag->boundary.update(ag->corridor.getFirstPoly(), ag->npos, ag->params.collisionQueryRange, navquery, filter);
    ag->nneis = GetNeighbours(ag->npos, ag->params.height, ag->params.collisionQueryRange, order, ag->neis,
                              DT_CROWDAGENT_MAX_NEIGHBOURS, probes_.data(), &grid_);
    for (int j = 0; j < ag->nneis; ++j) ag->neis[j].idx = agentIndex(active_[ag->neis[j].idx]);
}

bool Crowd::wallsValid(dtCrowdAgent* ag, dtNavMeshQuery* navquery, const dtQueryFilter* filter) {
    // the walls are valid when every polygon they were gathered from passes the filter on
    // the mesh: with the walls, the mesh's tile changes and the filter as when they were
    // last found so, they are again (the walls are compared as bytes: their polygons are
    // Detour's own)
    WallsMemo& m = wallsMemos_[static_cast<size_t>(agentIndex(ag))];
    if (tileChangesKnown_ && m.valid && m.tileChanges == tileChanges_ && m.filterEdits == filterEdits_ &&
        m.queryFilterType == ag->params.queryFilterType && std::memcmp(m.bytes, &ag->boundary, sizeof(m.bytes)) == 0)
        return true;
    m.valid = false;
    if (!ag->boundary.isValid(navquery, filter)) return false;
    if (tileChangesKnown_) {
        m.tileChanges = tileChanges_;
        m.filterEdits = filterEdits_;
        m.queryFilterType = ag->params.queryFilterType;
        std::memcpy(m.bytes, &ag->boundary, sizeof(m.bytes));
        m.valid = true;
    }
    return true;
}

bool Crowd::sameCorridor(const CornerMemo& m, const dtCrowdAgent* ag) const {
    const dtPathCorridor& c = ag->corridor;
    return m.valid && m.tileChanges == tileChanges_ && m.filterEdits == filterEdits_ &&
           m.updateFlags == ag->params.updateFlags && m.queryFilterType == ag->params.queryFilterType &&
           std::memcmp(&m.pathOptimizationRange, &ag->params.pathOptimizationRange, sizeof(float)) == 0 &&
           std::memcmp(m.target, c.getTarget(), sizeof(m.target)) == 0 && SameSpot(m.pos, m.path, c);
}

void Crowd::findCorners(dtCrowdAgent* ag, dtNavMeshQuery* navquery) {
    if (!Walking(ag) || NoPath(ag)) return;
    // the corners and the shortcut below read only the corridor, the agent's flags, range
    // and filter, and the mesh's polygons on the corridor: with all of them as they were,
    // the corners are those found then and the shortcut again leaves the corridor as it was.
    // A rebuilt tile gives its polygons new references, but they could wrap round to old
    // ones: the mesh's tile changes are compared too
    CornerMemo& m = memos_[static_cast<size_t>(agentIndex(ag))];
    if (tileChangesKnown_ && sameCorridor(m, ag)) {
        ag->ncorners = m.ncorners;
        std::memcpy(ag->cornerVerts, m.cornerVerts, sizeof(float) * 3 * m.ncorners);
        std::memcpy(ag->cornerFlags, m.cornerFlags, m.ncorners);
        std::memcpy(ag->cornerPolys, m.cornerPolys, sizeof(dtPolyRef) * m.ncorners);
        return;
    }
    const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                            navquery, filter);
    if (tileChangesKnown_) {
        const dtPathCorridor& c = ag->corridor;
        m.tileChanges = tileChanges_;
        m.filterEdits = filterEdits_;
        m.updateFlags = ag->params.updateFlags;
        m.queryFilterType = ag->params.queryFilterType;
        m.pathOptimizationRange = ag->params.pathOptimizationRange;
        dtVcopy(m.pos, c.getPos());
        dtVcopy(m.target, c.getTarget());
        m.path.assign(c.getPath(), c.getPath() + c.getPathCount());
        m.ncorners = ag->ncorners;
        std::memcpy(m.cornerVerts, ag->cornerVerts, sizeof(float) * 3 * ag->ncorners);
        std::memcpy(m.cornerFlags, ag->cornerFlags, ag->ncorners);
        std::memcpy(m.cornerPolys, ag->cornerPolys, sizeof(dtPolyRef) * ag->ncorners);
        m.valid = true;
    }
    // the corner after the next one in sight: the path cuts across to it. A corridor of
    // one polygon is left as it is: the ray starts in that polygon, the only one the
    // corridor and the ray's polygons share is the first of both, and the shortcut
    // then keeps the corridor as it was
    if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag->ncorners > 0 && ag->corridor.getPathCount() > 1) {
        const float* target = &ag->cornerVerts[dtMin(1, ag->ncorners - 1) * 3];
        ag->corridor.optimizePathVisibility(target, ag->params.pathOptimizationRange, navquery, filter);
        // a shortcut taken: the corridor is another one now
        if (m.valid && !sameCorridor(m, ag)) m.valid = false;
    }
}

void Crowd::moveAlongMesh(dtCrowdAgent* ag, dtNavMeshQuery* navquery) {
    // The move reads the corridor's position and polygons, the position asked for, the
    // filter and the mesh, and writes only the corridor's position and polygons. An agent
    // asking for the very spot it stands on, whose corridor is the one a move just left
    // unchanged from that same spot, on the same mesh and filter, is given what that move
    // gave: its corridor as it is. Only a move that changed nothing is remembered: the
    // first one after the agent was put somewhere (a spot off the surface's height, a
    // corridor turning back on its first polygon) runs and may still change the corridor
    dtPathCorridor& c = ag->corridor;
    StillMemo& m = stillMemos_[static_cast<size_t>(agentIndex(ag))];
    const bool still = std::memcmp(ag->npos, c.getPos(), sizeof(float) * 3) == 0;
    if (still && tileChangesKnown_ && m.valid && m.tileChanges == tileChanges_ && m.filterEdits == filterEdits_ &&
        m.queryFilterType == ag->params.queryFilterType && SameSpot(m.pos, m.path, c)) {
        stillMovesKept_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    m.valid = false;
    if (still && tileChangesKnown_) {
        dtVcopy(m.pos, c.getPos());
        m.path.assign(c.getPath(), c.getPath() + c.getPathCount());
    }
    c.movePosition(ag->npos, navquery, &filters_[ag->params.queryFilterType]);
    if (still && tileChangesKnown_ && SameSpot(m.pos, m.path, c)) {
        m.tileChanges = tileChanges_;
        m.filterEdits = filterEdits_;
        m.queryFilterType = ag->params.queryFilterType;
        m.valid = true;
    }
}

void Crowd::planVelocity(dtCrowdAgent* ag, AvoidanceQuery* avoidance) {
    avoidance->reset();
    for (int j = 0; j < ag->nneis; ++j) {
        const dtCrowdAgent* nei = &agents_[ag->neis[j].idx];
        avoidance->addCircle(nei->npos, nei->params.radius, nei->vel, nei->dvel);
    }
    // walls the agent stands in front of
    for (int j = 0; j < ag->boundary.getSegmentCount(); ++j) {
        const float* s = ag->boundary.getSegment(j);
        if (dtTriArea2D(ag->npos, s, s + 3) < 0.0f) continue;
        avoidance->addSegment(s, s + 3);
    }
    const dtObstacleAvoidanceParams* params = &avoidanceParams_[ag->params.obstacleAvoidanceType];
    sampleCounts_[agentIndex(ag)] = avoidance->sampleVelocityAdaptive(ag->npos, ag->params.radius, ag->desiredSpeed, ag->vel,
                                                                      ag->dvel, ag->nvel, params);
}

void Crowd::steer(dtCrowdAgent* ag) {
    if (!Walking(ag)) return;
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) return;
    float dvel[3] = {0, 0, 0};
    if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        dtVcopy(dvel, ag->targetPos);
        ag->desiredSpeed = dtVlen(ag->targetPos);
    } else {
        if (ag->params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
            SmoothSteerDirection(ag, dvel);
        else
            StraightSteerDirection(ag, dvel);
        // slowing down near the end of the path
        const float slowDownRadius = ag->params.radius * 2;
        const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
        ag->desiredSpeed = ag->params.maxSpeed;
        dtVscale(dvel, dvel, ag->desiredSpeed * speedScale);
    }

    if (ag->params.updateFlags & DT_CROWD_SEPARATION) {
        const float separationDist = ag->params.collisionQueryRange;
        const float invSeparationDist = 1.0f / separationDist;
        const float separationWeight = ag->params.separationWeight;
        float w = 0;
        float disp[3] = {0, 0, 0};
        for (int j = 0; j < ag->nneis; ++j) {
            const dtCrowdAgent* nei = &agents_[ag->neis[j].idx];
            float diff[3];
            dtVsub(diff, ag->npos, nei->npos);
            diff[1] = 0;
            const float distSqr = dtVlenSqr(diff);
            if (distSqr < 0.00001f) return;
            if (distSqr > dtSqr(separationDist)) return;
            const float dist = dtMathSqrtf(distSqr);
            const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
            dtVmad(disp, disp, diff, weight / dist);
            w += 1.0f;
        }
        if (w > 0.0001f) {
            dtVmad(dvel, dvel, disp, 1.0f / w);
            const float speedSqr = dtVlenSqr(dvel);
            const float desiredSqr = dtSqr(ag->desiredSpeed);
            if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
        }
    }
    dtVcopy(ag->dvel, dvel);
}

void Crowd::update(float dt) {
    velocitySampleCount_ = 0;
    active_.clear();
    for (int i : slots_) active_.push_back(&agents_[i]);
    const int nagents = static_cast<int>(active_.size());

    // the phases below marked "each agent its own" read only what earlier phases wrote and
    // write only the agent's own fields: they run over the worker pool
    WorkerPool& pool = NavigationPool();
    ensureWorkers(pool.size());
    const int nworkers = static_cast<int>(workers_.size());
    const bool shared = nworkers >= pool.size() && nworkers > 1 && nagents >= NavigationParallelFrom();
    // fn(worker, agent), or fn(worker, active order) when it takes an int
    auto parallel = [&](auto&& fn) {
        auto call = [&](WorkerQueries& w, int i) {
            if constexpr (std::is_invocable_v<decltype(fn), WorkerQueries&, int>)
                fn(w, i);
            else
                fn(w, active_[i]);
        };
        if (shared) {
            pool.ForEach(nagents, kAgentGrain, [&](int w, int i) { call(*workers_[w], i); });
        } else {
            for (int i = 0; i < nagents; ++i) call(*workers_[0], i);
        }
    };
    if (nworkers == 0) return;  // no queries to work with (out of memory)

    // path validity: each agent its own
    parallel([&](WorkerQueries& w, dtCrowdAgent* ag) { checkPathValidity(ag, dt, w.navquery); });
    updateMoveRequest();
    updateTopologyOptimization(dt);

    grid_.clear();
    probes_.resize(static_cast<size_t>(nagents));
    for (int i = 0; i < nagents; ++i) {
        const dtCrowdAgent* ag = active_[i];
        const float* p = ag->npos;
        const float r = ag->params.radius;
        grid_.addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
        NeighbourProbe& probe = probes_[static_cast<size_t>(i)];
        dtVcopy(probe.npos, p);
        probe.height = ag->params.height;
    }
    grid_.index();

    // walls and neighbours: each agent its own
    parallel([&](WorkerQueries& w, int i) { updateNeighbours(active_[i], i, w.navquery); });

    // corners to steer to: each agent its own
    parallel([&](WorkerQueries& w, dtCrowdAgent* ag) { findCorners(ag, w.navquery); });

    // off-mesh connections close ahead are taken
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(ag) || NoPath(ag)) continue;
        const float triggerRadius = ag->params.radius * 2.25f;
        if (!OverOffmeshConnection(ag, triggerRadius)) continue;
        dtCrowdAgentAnimation* anim = &anims_[agentIndex(ag)];
        dtPolyRef refs[2];
        if (ag->corridor.moveOverOffmeshConnection(ag->cornerPolys[ag->ncorners - 1], refs, anim->startPos, anim->endPos,
                                                   navquery_)) {
            dtVcopy(anim->initPos, ag->npos);
            anim->polyRef = refs[1];
            anim->active = true;
            anim->t = 0.0f;
            anim->tmax = (dtVdist2D(anim->startPos, anim->endPos) / ag->params.maxSpeed) * 0.5f;
            ag->state = DT_CROWDAGENT_STATE_OFFMESH;
            ag->ncorners = 0;
            ag->nneis = 0;
        }
        // a connection that cannot be taken: the validity check plans around it
    }

    // steering: each agent its own (the neighbours' positions are only read)
    parallel([&](WorkerQueries&, dtCrowdAgent* ag) { steer(ag); });

    // velocity planning: each agent its own (the others' positions and velocities are only read)
    parallel([&](WorkerQueries& w, dtCrowdAgent* ag) {
        if (!Walking(ag)) return;
        if (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)
            planVelocity(ag, &w.avoidance);
        else
            dtVcopy(ag->nvel, ag->dvel);
    });
    for (dtCrowdAgent* ag : active_)
        if (Walking(ag) && (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE))
            velocitySampleCount_ += sampleCounts_[agentIndex(ag)];

    for (dtCrowdAgent* ag : active_)
        if (Walking(ag)) Integrate(ag, dt);

    // overlapping agents push each other apart
    constexpr float kCollisionResolveFactor = 0.7f;
    for (int iter = 0; iter < 4; ++iter) {
        for (dtCrowdAgent* ag : active_) {
            const int idx0 = agentIndex(ag);
            if (!Walking(ag)) continue;
            dtVset(ag->disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = &agents_[ag->neis[j].idx];
                const int idx1 = agentIndex(nei);
                float diff[3];
                dtVsub(diff, ag->npos, nei->npos);
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                if (dist > dtSqr(ag->params.radius + nei->params.radius)) continue;
                dist = dtMathSqrtf(dist);
                float pen = (ag->params.radius + nei->params.radius) - dist;
                if (dist < 0.0001f) {
                    // on top of each other: apart sideways, each its own way
                    if (idx0 > idx1)
                        dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
                    else
                        dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(ag->disp, ag->disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                const float iw = 1.0f / w;
                dtVscale(ag->disp, ag->disp, iw);
            }
        }
        for (dtCrowdAgent* ag : active_)
            if (Walking(ag)) dtVadd(ag->npos, ag->npos, ag->disp);
    }

    // along the mesh to the new position: each agent its own
    parallel([&](WorkerQueries& w, dtCrowdAgent* ag) {
        if (!Walking(ag)) return;
        moveAlongMesh(ag, w.navquery);
        dtVcopy(ag->npos, ag->corridor.getPos());
        // without a path the corridor is just the polygon stood on
        if (NoPath(ag)) {
            ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
            ag->partial = false;
        }
    });

    // agents on an off-mesh connection
    for (dtCrowdAgent* ag : active_) {
        dtCrowdAgentAnimation* anim = &anims_[agentIndex(ag)];
        if (!anim->active) continue;
        anim->t += dt;
        if (anim->t > anim->tmax) {
            anim->active = false;
            ag->state = DT_CROWDAGENT_STATE_WALKING;
            continue;
        }
        const float ta = anim->tmax * 0.15f;
        const float tb = anim->tmax;
        if (anim->t < ta) {
            const float u = Tween(anim->t, 0.0, ta);
            dtVlerp(ag->npos, anim->initPos, anim->startPos, u);
        } else {
            const float u = Tween(anim->t, ta, tb);
            dtVlerp(ag->npos, anim->startPos, anim->endPos, u);
        }
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

}  // namespace ash::navdetail
