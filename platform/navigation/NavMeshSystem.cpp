#include "platform/navigation/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/log/DebugLog.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/detail/AgentRecord.h"
#include "platform/navigation/detail/WorkerPool.h"
#include "platform/scene/GameObject.h"

namespace ash {

using namespace navdetail;

namespace {

// Stands for a distance that is not known yet or a sample that found nothing.
constexpr float kInf = std::numeric_limits<float>::infinity();
/// How far from the mesh an agent may stand to be placed on it, metres.
const Vector3 kPlaceExtents{2.0f, 2.0f, 2.0f};
/// How far from the mesh a destination may lie, metres.
const Vector3 kDestinationExtents{10.0f, 10.0f, 10.0f};
/// How far from the mesh the ends of a computed path may lie, metres.
const Vector3 kPathEndExtents{2.0f, 2.0f, 2.0f};
/// A standing agent walks on again once pushed this much beyond its stopping distance.
constexpr float kHoldSlack = 0.25f;
/// An agent without a stopping distance stands once this close to its destination.
constexpr float kArriveDistance = 0.05f;
/// Braking never slows an agent below this before it stands, metres per second.
constexpr float kMinApproachSpeed = 0.25f;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }
// Detour takes points as three floats, so the caller must supply room for three.
void F(const Vector3& v, float* p) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

// In these three states the crowd has accepted a target but has no finished path to it, so
// distances along the path mean nothing yet.
bool Pending(const dtCrowdAgent* ag) {
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Signed shortest turn in degrees, within -180 to 180. fmod leaves a value between -360 and 360,
// so a single fold is enough: from 350 to 10 gives -340, which becomes 20.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

nlohmann::json J(const Vector3& v) { return {v.x, v.y, v.z}; }
// JSON has no number for infinity, so a non-finite value is written as text instead.
nlohmann::json JF(float f) { return std::isfinite(f) ? nlohmann::json(f) : nlohmann::json("Infinity"); }

}  // namespace

struct NavMeshSystem::Impl {
    NavMeshSystem* self = nullptr;
    // The order matters: placement and path queries take the first mesh that fits. Holding the
    // meshes by pointer keeps references to them good while the vector grows.
    std::vector<std::unique_ptr<LiveMesh>> live;
    // Starts at 1 because 0 means "no mesh", both in a record's meshId and as the result of
    // AddData.
    int nextLiveId = 1;
    std::map<uint64_t, std::unique_ptr<AgentRecord>> agents;  // creation order
    std::map<uint64_t, std::unique_ptr<ObstacleRecord>> obstacles;
    std::vector<Ref<NavMeshModifier>> modifiers;  // enable order
    std::map<uint64_t, Ref<NavMeshSurface>> surfaces;
    // Start order, which PollBuilds relies on to run refreshes of the same data one after another.
    std::deque<std::unique_ptr<PendingBuild>> builds;
    // Cost per area, copied into each filter when it is made; a change must be pushed to the
    // crowds' filters as SetAreaCost does.
    AreaCosts costs{};
    // Set while EnsureBaked runs, so that a call coming back into it returns at once.
    bool baking = false;

    // Every area starts at cost 1 except jumps, which cost twice as much per metre.
    Impl() {
        costs.fill(1.0f);
        costs[NavMeshAreas::Jump] = 2.0f;
    }

    // Gives 0 when the system has no engine to count frames.
    long long Frame() const { return self->engine() ? self->engine()->frameCount() : 0; }

    // Records keep ids instead of pointers, so a removed mesh simply looks up as null, as does id
    // 0.
    LiveMesh* Mesh(int id) const {
        for (const auto& m : live)
            if (m->id == id) return m.get();
        return nullptr;
    }

    // ---------------------------------------------------------------- crowds

    int FilterSlot(LiveMesh& m, int mask) {
        // A mask's place in filterMasks is also its filter index in the crowd. Entries are never
        // removed, so an index handed to an agent stays right.
        for (size_t i = 0; i < m.filterMasks.size(); ++i)
            if (m.filterMasks[i] == mask) return static_cast<int>(i);
        // Slot 0 holds the mask for all areas, which EnsureCrowd puts there, so it is the fallback
        // when the slots run out.
        if (static_cast<int>(m.filterMasks.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            Debug::LogWarning("NavMeshAgent: more than 16 different area masks on one mesh; using all areas");
            return 0;
        }
        m.filterMasks.push_back(mask);
        int slot = static_cast<int>(m.filterMasks.size()) - 1;
        // A crowd made later gets its filters from filterMasks in EnsureCrowd, so only an existing
        // one needs the write here.
        if (m.crowd) *m.crowd->getEditableFilter(slot) = MakeFilter(mask, costs);
        return slot;
    }

    // Takes the agent out of its crowd and clears its placement. hasDestination and requested stay
    // as they are, so that TryPlace can ask for the same target again on the next mesh.
    void Unplace(AgentRecord& r) {
        if (LiveMesh* m = Mesh(r.meshId))
            if (m->crowd && r.idx >= 0) m->crowd->removeAgent(r.idx);
        r.meshId = 0;
        r.idx = -1;
        r.appliedValid = false;
        r.held = false;
        ++r.version;
    }

    void DropGhosts(ObstacleRecord& o, int meshId) {
        auto it = o.ghosts.find(meshId);
        if (it == o.ghosts.end()) return;
        if (LiveMesh* m = Mesh(meshId))
            if (m->crowd)
                for (int idx : it->second) m->crowd->removeAgent(idx);
        o.ghosts.erase(it);
    }

    /// Makes sure the mesh's crowd exists for the mesh as it is now.
    /// Forgets the mesh's crowd: everyone standing on it is placed again later.
    void DropCrowd(LiveMesh& m) {
        // The crowd goes as a whole, so its agents are not removed one by one; their indices just
        // must not outlive it. Destinations are kept for the next placement.
        for (auto& [id, r] : agents)
            if (r->meshId == m.id) {
                r->idx = -1;
                r->meshId = 0;
                r->appliedValid = false;
                r->held = false;
                ++r->version;
            }
        for (auto& [id, o] : obstacles) o->ghosts.erase(m.id);
        FreeCrowd(m.crowd);
        m.crowd = nullptr;
    }

    // Returns true only with a crowd that belongs to the mesh's present generation. It may drop
    // the old crowd on the way and still return true, which leaves all agents of this mesh
    // unplaced.
    bool EnsureCrowd(LiveMesh& m) {
        MeshStore& st = m.store();
        if (!st.built()) {
            if (m.crowd) DropCrowd(m);
            return false;
        }
        // The crowd keeps the pointer to the Detour mesh it was set up with, so an equal
        // generation is what makes it usable.
        if (m.crowd && m.generation == st.generation()) return true;
        // a new Detour mesh object: the crowd stood on the old one
        DropCrowd(m);
        m.crowd = NewCrowd();
        // The 2.0f is the largest agent radius the crowd is laid out for; Detour sizes its
        // neighbour grid by it.
        if (!m.crowd || !m.crowd->init(kMaxCrowdAgents, 2.0f, st.nav())) {
            Debug::LogError("NavMesh: could not set up the agents' crowd");
            FreeCrowd(m.crowd);
            m.crowd = nullptr;
            return false;
        }
        // Recorded only after success. After a failure the crowd is null, so the next call tries
        // again.
        m.generation = st.generation();
        // avoidance quality levels: low, medium, good, high
        const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
        // Starts from the crowd's own first set, so the fields not written below keep Detour's
        // defaults.
        dtObstacleAvoidanceParams p = *m.crowd->getObstacleAvoidanceParams(0);
        for (int i = 0; i < 4; ++i) {
            p.velBias = 0.5f;
            p.adaptiveDivs = divs[i];
            p.adaptiveRings = rings[i];
            p.adaptiveDepth = depth[i];
            m.crowd->setObstacleAvoidanceParams(i, &p);
        }
        // Reserves slot 0 for all areas (every bit set) before any agent can claim a slot. The
        // masks outlive the crowd, so the loop below fills a new crowd's filters in the old order.
        if (m.filterMasks.empty()) m.filterMasks.push_back(-1);
        for (size_t i = 0; i < m.filterMasks.size(); ++i)
            *m.crowd->getEditableFilter(static_cast<int>(i)) = MakeFilter(m.filterMasks[i], costs);
        return true;
    }

    // Works out the crowd settings from the component and the record. The mesh must have a crowd.
    // An agent being placed has no index yet and so skips the braking part.
    dtCrowdAgentParams ParamsFor(LiveMesh& m, const NavMeshAgent& a, AgentRecord& r) {
        dtCrowdAgentParams p{};
        p.radius = std::max(0.01f, a.radius);
        p.height = std::max(0.01f, a.height);
        p.maxAcceleration = std::max(0.0f, a.acceleration);
        // A held or stopped agent gets zero speed instead of losing its target, so it keeps its
        // path and can walk on without a new search.
        p.maxSpeed = (r.held || a.isStopped()) ? 0.0f : std::max(0.0f, a.speed);
        if (p.maxSpeed > 0 && a.autoBraking && r.hasDestination && p.maxAcceleration > 0 && r.idx >= 0) {
            // brake so as to come to rest at the stopping distance
            const dtCrowdAgent* ag = m.crowd->getAgent(r.idx);
            if (ag && ag->active && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                const float stop = std::max(a.stoppingDistance, kArriveDistance);
                // Distance needed to stop from full speed, v * v / (2 * a), plus the stopping
                // distance. Speed 4, acceleration 8 and stop 0.5 give 16 / 16 + 0.5 = 1.5 metres.
                const float brakeReach = p.maxSpeed * p.maxSpeed / (2.0f * p.maxAcceleration) + stop;
                // the path is never shorter than the straight line: far away, no need to measure it
                if (dtVdist(ag->npos, ag->corridor.getTarget()) <= brakeReach) {
                    // The speed from which the agent can still stop in the distance left. With 1
                    // metre remaining, stop 0.5 and acceleration 8 it is sqrt(2 * 8 * 0.5), about
                    // 2.83. The inner max keeps the root's argument from going negative once the
                    // agent is past the stopping distance.
                    float v = std::sqrt(2.0f * p.maxAcceleration * std::max(0.0f, Remaining(r) - stop));
                    // The lower bound lets the agent cover the last stretch, where the formula
                    // tends to zero; the upper bound keeps a slow agent at its own speed.
                    p.maxSpeed = std::min(p.maxSpeed, std::max(v, kMinApproachSpeed));
                }
            }
        }
        // Both ranges grow with the agent: a radius of 0.5 looks for neighbours within 6 metres
        // and shortens its path within 15.
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        // Separation is not among the flags set below, so agents don't push apart by this weight.
        p.separationWeight = 0.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        int q = static_cast<int>(a.obstacleAvoidanceType);
        // a big crowd keeps its agents' avoidance at medium quality at most
        if (m.placedAgents > NavMeshSystem::kDetailedAvoidanceAgents)
            q = std::min(q, static_cast<int>(ObstacleAvoidanceType::MedQualityObstacleAvoidance));
        // an agent held at zero speed can only keep still: sampling its velocities is wasted
        if (q > 0 && p.maxSpeed > 0) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            // Quality 0 means no avoidance, so 1 to 4 map to the crowd's parameter sets 0 to 3
            // filled in EnsureCrowd.
            p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(q, 1, 4) - 1);
        }
        // May add a slot to the mesh, so this call can change the mesh's list of masks as well as
        // the agent's settings.
        p.queryFilterType = static_cast<unsigned char>(FilterSlot(m, a.areaMask));
        p.userData = nullptr;
        return p;
    }

    // Exact comparison is enough, since equal inputs give equal results. userData is left out
    // because ParamsFor always sets it to null.
    static bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
        return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
               a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
               a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
               a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
               a.queryFilterType == b.queryFilterType;
    }

    // Sends the settings to the crowd only when they differ from the last ones sent. Call it after
    // changing held, the destination or the stopped flag; for an unplaced agent it does nothing,
    // as TryPlace works out fresh settings.
    void SyncParams(AgentRecord& r) {
        NavMeshAgent* a = r.agent.get();
        LiveMesh* m = Mesh(r.meshId);
        if (!a || !m || !m->crowd || r.idx < 0) return;
        dtCrowdAgentParams p = ParamsFor(*m, *a, r);
        if (r.appliedValid && SameParams(p, r.applied)) return;
        m->crowd->updateAgentParameters(r.idx, &p);
        r.applied = p;
        r.appliedValid = true;
    }

    // The object sits baseOffset above its point on the mesh, so the offset comes off before any
    // mesh lookup. WriteTransform adds it back.
    Vector3 AgentBase(const NavMeshAgent& a) const {
        return a.transform()->position() - Vector3(0, a.baseOffset, 0);
    }

    void WriteTransform(AgentRecord& r, const Vector3& onMesh) {
        NavMeshAgent* a = r.agent.get();
        if (!a) return;
        if (a->updatePosition) {
            a->transform()->SetPosition(onMesh + Vector3(0, a->baseOffset, 0));
            // Read back instead of using the value just set: Step compares positions exactly, and
            // any rounding inside the transform would otherwise look like a move by hand.
            r.lastWritten = a->transform()->position();
            r.written = true;
        } else {
            // With no position written by the system there is nothing to compare with, so Step
            // must not look for moves by hand.
            r.written = false;
        }
    }

    /// True when the agent stands on a mesh whose crowd is current (it may have to be
    /// placed again after its mesh was replaced).
    bool Current(AgentRecord& r) {
        // EnsureCrowd can succeed and still have unplaced this agent by replacing the crowd, which
        // is why placement is tested a second time below.
        if (r.placed()) {
            LiveMesh* m = Mesh(r.meshId);
            if (!m || !EnsureCrowd(*m)) Unplace(r);
        }
        if (!r.placed()) TryPlace(r);
        return r.placed();
    }

    // Sends the agent to the mesh point nearest the target. If no point is in reach or the crowd
    // refuses, it returns false and leaves the former target and the record untouched.
    bool RequestTarget(AgentRecord& r, const Vector3& target) {
        NavMeshAgent* a = r.agent.get();
        LiveMesh* m = Mesh(r.meshId);
        if (!a || !m || !m->crowd || r.idx < 0) return false;
        dtQueryFilter f = MakeFilter(a->areaMask, costs);
        Vector3 onMesh;
        dtPolyRef ref = m->store().FindNearest(target, kDestinationExtents, f, onMesh);
        if (!ref) return false;
        float p[3];
        F(onMesh, p);
        // This only queues the request. The path is found during later crowd updates, and Pending
        // is true until then.
        if (!m->crowd->requestMoveTarget(r.idx, ref, p)) return false;
        r.hasDestination = true;
        // The raw target is kept beside the point on the mesh, so that after a new placement the
        // lookup starts from what the caller asked for and not from a point on an older mesh.
        r.requested = target;
        r.destination = onMesh;
        // Cleared before SyncParams, or an agent that stood at its old goal would keep zero speed.
        r.held = false;
        ++r.version;
        SyncParams(r);
        return true;
    }

    /// Puts an enabled agent on the first live mesh of its type that has a point near it.
    bool TryPlace(AgentRecord& r, const Vector3* at = nullptr) {
        // A given position replaces the object's own, as AgentWarp needs. An agent already placed
        // is left where it is.
        NavMeshAgent* a = r.agent.get();
        if (!a || r.placed()) return r.placed();
        Vector3 pos = at ? *at : AgentBase(*a);
        for (auto& mp : live) {
            LiveMesh& m = *mp;
            if (m.data->agentTypeID() != a->agentTypeID || !EnsureCrowd(m)) continue;
            dtQueryFilter f = MakeFilter(a->areaMask, costs);
            Vector3 onMesh;
            // The search box widens sideways with the agent's radius: a radius of 0.5 reaches 2.5
            // metres in x and z but still 2 in height.
            if (!m.store().FindNearest(pos, kPlaceExtents + Vector3(a->radius, 0, a->radius), f, onMesh)) continue;
            r.meshId = m.id;
            r.appliedValid = false;
            dtCrowdAgentParams p = ParamsFor(m, *a, r);
            float fp[3];
            F(onMesh, fp);
            int idx = m.crowd->addAgent(fp, &p);
            if (idx < 0) {
                // Undoes the half-made placement. The search ends here without trying later
                // meshes, and the warning comes once per live mesh although Step tries again each
                // frame.
                r.meshId = 0;
                if (!m.warnedFull) {
                    Debug::LogWarning("NavMeshAgent: the crowd is full; the agent waits off the mesh");
                    m.warnedFull = true;
                }
                return false;
            }
            r.idx = idx;
            r.applied = p;
            r.appliedValid = true;
            ++r.version;
            // Uses the position the crowd settled on, so the object moves onto the mesh at once.
            WriteTransform(r, V(m.crowd->getAgent(idx)->npos));
            // An agent that lost its crowd takes its journey up again here; if the target has no
            // mesh point in reach any more, the destination is forgotten.
            if (r.hasDestination && !RequestTarget(r, r.requested)) r.hasDestination = false;
            return true;
        }
        return false;
    }

    /// Moves a placed agent to a mesh point at once, optionally keeping its destination.
    bool MoveInPlace(AgentRecord& r, const Vector3& pos, bool keepPath) {
        // Resets the agent inside the crowd to a fresh start at the new point, keeping its index.
        // It returns false before changing anything when no mesh point is near.
        NavMeshAgent* a = r.agent.get();
        LiveMesh* m = Mesh(r.meshId);
        if (!a || !m || !m->crowd || r.idx < 0) return false;
        dtQueryFilter f = MakeFilter(a->areaMask, costs);
        Vector3 onMesh;
        dtPolyRef ref = m->store().FindNearest(pos, kPlaceExtents + Vector3(a->radius, 0, a->radius), f, onMesh);
        if (!ref) return false;
        dtCrowdAgent* ag = m->crowd->getEditableAgent(r.idx);
        float p[3];
        F(onMesh, p);
        // Path, wall cache, neighbours and corners all describe the old spot. Left in place, they
        // would steer the agent from where it no longer is.
        ag->corridor.reset(ref, p);
        ag->boundary.reset();
        ag->partial = false;
        ag->topologyOptTime = 0;
        ag->targetReplanTime = 0;
        ag->nneis = 0;
        ag->ncorners = 0;
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->vel, 0, 0, 0);
        dtVcopy(ag->npos, p);
        ag->desiredSpeed = 0;
        // The agent may have been crossing an off-mesh link or have lost its polygon; from here it
        // walks normally.
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        // Must come before the new request below, which it would otherwise cancel.
        m->crowd->resetMoveTarget(r.idx);
        r.held = false;
        ++r.version;
        WriteTransform(r, onMesh);
        if (keepPath && r.hasDestination) {
            if (!RequestTarget(r, r.requested)) r.hasDestination = false;
        } else {
            r.hasDestination = false;
        }
        SyncParams(r);
        return true;
    }

    // Path length left, cached until the record's version changes. It is 0 without a placement or
    // destination and infinite while no valid path exists, so callers can't mistake a pending path
    // for arrival.
    float Remaining(AgentRecord& r) {
        if (!r.placed() || !r.hasDestination) return 0.0f;
        if (r.cacheVersion == r.version) return r.cachedRemaining;
        LiveMesh* m = Mesh(r.meshId);
        const dtCrowdAgent* ag = m->crowd->getAgent(r.idx);
        float d;
        if (Pending(ag) || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
            d = kInf;
        } else if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            // The last corner is the path's end, so the corners cover the whole way and their
            // lengths can be summed. On a straight line from 0 with corners at 3 and 7 that is 3 +
            // 4 = 7.
            d = dtVdist(ag->npos, &ag->cornerVerts[0]);
            for (int i = 1; i < ag->ncorners; ++i) d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        } else if (ag->ncorners == 0) {
            // No corner is left to walk to, so the straight line to the target serves.
            d = dtVdist(ag->npos, ag->corridor.getTarget());
        } else {
            // The crowd keeps only the next few corners. When the end is not among them, the whole
            // corridor is straightened here, up to 512 points; this is the costly case the cache
            // is for.
            static constexpr int kMax = 512;
            float pts[kMax * 3];
            int n = 0;
            m->store().query()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                 ag->corridor.getPathCount(), pts, nullptr, nullptr, &n, kMax, 0);
            d = 0;
            // The first point returned is the start itself, so the first step of the sum adds next
            // to nothing.
            const float* prev = ag->npos;
            for (int i = 0; i < n; ++i) {
                d += dtVdist(prev, &pts[i * 3]);
                prev = &pts[i * 3];
            }
            if (n == 0) d = dtVdist(ag->npos, ag->corridor.getTarget());
        }
        r.cachedRemaining = d;
        r.cacheVersion = r.version;
        return d;
    }

    // ---------------------------------------------------------------- meshes and builds

    void EnsureBaked() {
        // Gives surfaces that bake on enable their data before anyone uses the meshes. Queries and
        // placement call it too, so they work before the first frame.
        if (baking) return;
        baking = true;
        // The surfaces are gathered first, so a bake that registers or removes one can't upset the
        // walk over the map.
        std::vector<NavMeshSurface*> todo;
        for (auto& [id, s] : surfaces)
            if (NavMeshSurface* sf = s.get())
                if (sf->bakeOnEnable && sf->isActiveAndEnabled()) todo.push_back(sf);
        for (NavMeshSurface* s : todo) s->navMeshData();  // bakes when it has none
        baking = false;
    }

    // Reads the store's current hashes on the calling thread before the worker starts. No earlier
    // build of the same data may be waiting, or the hashes would be out of date by the time this
    // one is applied.
    void Launch(PendingBuild& b) {
        b.job->previous = b.data->store().HashesFor(b.job->settings);
        b.launched = true;
        // The swap frame is fixed at launch, so it doesn't depend on how fast the worker is.
        b.dueFrame = Frame() + kSwapDelayFrames;
        BuildJob* job = b.job.get();
        // The worker gets only the job, so the job must stay alive until the thread is joined.
        b.worker = std::thread([job] { RunJob(*job); });
    }

    void Finish(PendingBuild& b) {
        // Waits if the worker is not done by the due frame; the frame stalls instead of the swap
        // being put off.
        if (b.worker.joinable()) b.worker.join();
        std::string error;
        bool ok = b.data->store().Apply(*b.job, error);
        for (const std::string& e : b.job->errors) Debug::LogError("NavMesh build: " + e);
        if (!ok) Debug::LogError("NavMesh build: " + error);
        // The operation counts as done even after a failure. It is a success only if the result
        // was applied and the job reported no errors.
        b.op->ok_ = ok && b.job->errors.empty();
        b.op->done_ = true;
    }

    // Starts builds whose data is free and finishes those that are due. With A1, A2, B1 queued,
    // where A1 and A2 share data, A1 and B1 run side by side and A2 starts only once A1 is applied
    // and erased.
    void PollBuilds() {
        const long long frame = Frame();
        for (size_t i = 0; i < builds.size();) {
            PendingBuild& b = *builds[i];
            bool blocked = false;
            for (size_t j = 0; j < i; ++j)
                if (builds[j]->data == b.data) blocked = true;
            if (!b.launched && !blocked) Launch(b);
            if (b.launched && frame >= b.dueFrame) {
                Finish(b);
                builds.erase(builds.begin() + static_cast<long>(i));
                i = 0;  // a refresh waiting behind this one may start now
                continue;
            }
            ++i;
        }
    }

    // ---------------------------------------------------------------- obstacles

    static CarveShape CarveFor(const NavMeshObstacle& o, float agentRadius) {
        // The cut grows by the agent radius sideways, since the mesh marks where an agent's centre
        // may go. An obstacle of half width 1 and an agent of 0.5 give a cut of 1.5; the height
        // stays as it is.
        CarveShape s;
        Vector3 c = o.WorldCenter(), h = o.WorldHalfExtents();
        if (o.shape == NavMeshObstacleShape::Box) {
            s.box = true;
            s.center = c;
            s.halfExtents = h + Vector3(agentRadius, 0, agentRadius);
            s.yRadians = o.WorldYaw() * Mathf::Deg2Rad;
        } else {
            // The round shape is given by the centre of its base, while the box above is given by
            // its middle.
            s.center = c - Vector3(0, h.y, 0);
            s.radius = h.x + agentRadius;
            s.height = h.y * 2.0f;
        }
        return s;
    }

    /// Circles (centre, radius) covering the obstacle's footprint, for the agents to steer around.
    static std::vector<std::pair<Vector3, float>> Footprint(const NavMeshObstacle& o) {
        std::vector<std::pair<Vector3, float>> out;
        Vector3 c = o.WorldCenter(), h = o.WorldHalfExtents();
        Vector3 base = c - Vector3(0, h.y, 0);
        if (o.shape != NavMeshObstacleShape::Box) {
            out.emplace_back(base, std::max(0.05f, h.x));
            return out;
        }
        float yaw = o.WorldYaw() * Mathf::Deg2Rad;
        // The box's own x and z axes on the ground after the turn; at yaw 0 they are the world's x
        // and z.
        Vector3 ax(std::cos(yaw), 0, -std::sin(yaw)), az(std::sin(yaw), 0, std::cos(yaw));
        // The floor of 0.05 keeps the division below from meeting zero for a flat box.
        float longH = std::max(h.x, h.z), shortH = std::max(0.05f, std::min(h.x, h.z));
        Vector3 along = h.x >= h.z ? ax : az;
        // Cuts the long side into roughly square slices, one circle each. Half sizes 2 and 0.5
        // give 4 slices of length 1, centred at -1.5, -0.5, 0.5 and 1.5.
        int n = std::max(1, static_cast<int>(std::ceil(longH / shortH)));
        float step = 2.0f * longH / static_cast<float>(n);
        // Reaches the corners of a slice, so the circles leave no gap along the box: with half
        // sides 0.5 and 0.5 the radius is about 0.71.
        float r = std::sqrt(shortH * shortH + (step * 0.5f) * (step * 0.5f));
        for (int i = 0; i < n; ++i) {
            float t = -longH + step * (static_cast<float>(i) + 0.5f);
            out.emplace_back(base + along * t, r);
        }
        return out;
    }

    void UpdateObstacles(float dt) {
        // Collects the meshes whose cuts changed, so each is flushed once at the end however many
        // obstacles touched it.
        std::vector<int> flushed;
        auto touch = [&](LiveMesh& m) {
            if (std::find(flushed.begin(), flushed.end(), m.id) == flushed.end()) flushed.push_back(m.id);
        };
        for (auto& [id, op] : obstacles) {
            ObstacleRecord& o = *op;
            NavMeshObstacle* ob = o.obstacle.get();
            if (!ob) continue;
            Vector3 c = ob->WorldCenter();
            float yaw = ob->WorldYaw();
            // The still time restarts on the first sight of the obstacle and whenever its centre
            // moves; turning alone doesn't restart it.
            if (!o.seen || Vector3::Distance(c, o.lastCenter) > 1e-5f) o.stillTime = 0;
            else o.stillTime += dt;
            // Lets a new obstacle cut the mesh at once, even one that otherwise has to stand still
            // first.
            bool first = !o.seen;
            o.seen = true;
            o.lastCenter = c;

            if (ob->carving) {
                for (auto& m : live) DropGhosts(o, m->id);
                // Measured from the pose of the last cut, not from the last frame, so that slow
                // drift adds up until it passes the threshold. A turn of more than 1 degree counts
                // as well.
                bool moved = o.carved && (Vector3::Distance(c, o.carvedCenter) > ob->carvingMoveThreshold ||
                                          std::fabs(DeltaAngle(o.carvedYaw, yaw)) > 1.0f);
                if (moved && ob->carveOnlyStationary) {
                    for (auto& m : live) {
                        // The hole is closed while the obstacle travels; a new one is cut once it
                        // has been still long enough.
                        m->store().RemoveCarve(o.id);
                        touch(*m);
                    }
                    o.carved = false;
                }
                bool wantCarve = !o.carved || moved;
                bool mayCarve = !ob->carveOnlyStationary || first || o.stillTime >= ob->carvingTimeToStationary;
                if (wantCarve && mayCarve) {
                    for (auto& m : live) {
                        if (!m->store().built()) continue;
                        // Each mesh is cut with its own agent radius, so the same obstacle can
                        // leave holes of different size.
                        m->store().SetCarve(o.id, CarveFor(*ob, m->store().settings().agentRadius));
                        touch(*m);
                    }
                    // Set even when no mesh is built yet; the check for missing cuts below serves
                    // meshes that are built later.
                    o.carved = true;
                    o.carvedCenter = c;
                    o.carvedYaw = yaw;
                }
                // a mesh that became live later still needs the cut
                if (o.carved)
                    for (auto& m : live)
                        if (m->store().built() && !m->store().HasCarve(o.id)) {
                            m->store().SetCarve(o.id, CarveFor(*ob, m->store().settings().agentRadius));
                            touch(*m);
                        }
            } else {
                if (o.carved) {
                    for (auto& m : live) {
                        m->store().RemoveCarve(o.id);
                        touch(*m);
                    }
                    o.carved = false;
                }
                auto circles = Footprint(*ob);
                float h = ob->WorldHalfExtents().y * 2.0f;
                for (auto& mp : live) {
                    LiveMesh& m = *mp;
                    // Must come before the reference below is taken, because replacing the crowd
                    // erases this mesh's entry from the map.
                    if (!EnsureCrowd(m)) continue;
                    auto& slots = o.ghosts[m.id];
                    // Covers both a first placement and a changed number of circles, for instance
                    // after the obstacle was stretched.
                    if (slots.size() != circles.size()) {
                        for (int idx : slots) m.crowd->removeAgent(idx);
                        slots.clear();
                        for (const auto& [p, r] : circles) {
                            dtCrowdAgentParams gp{};
                            gp.radius = r;
                            gp.height = std::max(0.1f, h);
                            gp.collisionQueryRange = r * 2.0f;
                            gp.pathOptimizationRange = r;
                            float fp[3];
                            F(p, fp);
                            int idx = m.crowd->addAgent(fp, &gp);
                            if (idx >= 0) slots.push_back(idx);
                        }
                        // All circles or none: PinGhosts pairs slot i with circle i, and a part
                        // set would leave a side uncovered. An empty list makes the next frame try
                        // again.
                        if (slots.size() != circles.size()) {
                            for (int idx : slots) m.crowd->removeAgent(idx);
                            slots.clear();
                            continue;
                        }
                    }
                    for (size_t i = 0; i < slots.size(); ++i) {
                        // The size can change while the number of circles stays the same.
                        // Positions are left to PinGhosts.
                        dtCrowdAgentParams gp = m.crowd->getAgent(slots[i])->params;
                        if (gp.radius != circles[i].second) {
                            gp.radius = circles[i].second;
                            m.crowd->updateAgentParameters(slots[i], &gp);
                        }
                    }
                }
            }
        }
        for (int id : flushed)
            if (LiveMesh* m = Mesh(id)) m->store().FlushCarves();
    }

    void PinGhosts() {
        for (auto& [id, op] : obstacles) {
            ObstacleRecord& o = *op;
            NavMeshObstacle* ob = o.obstacle.get();
            if (!ob || ob->carving) continue;
            auto circles = Footprint(*ob);
            for (auto& [meshId, slots] : o.ghosts) {
                LiveMesh* m = Mesh(meshId);
                if (!m || !m->crowd || slots.size() != circles.size()) continue;
                for (size_t i = 0; i < slots.size(); ++i) {
                    dtCrowdAgent* ag = m->crowd->getEditableAgent(slots[i]);
                    float p[3];
                    F(circles[i].first, p);
                    // keep the stand-in on the mesh height where it stands
                    p[1] = ag->npos[1];
                    dtVcopy(ag->npos, p);
                    dtVset(ag->vel, 0, 0, 0);
                    dtVset(ag->nvel, 0, 0, 0);
                    dtVset(ag->dvel, 0, 0, 0);
                }
            }
        }
    }

    // ---------------------------------------------------------------- the step

    void Step(float dt) {
        // The order matters: builds may replace meshes, crowds must match the meshes before
        // obstacles and agents use them, and transforms are written only after the crowds have
        // moved.
        EnsureBaked();
        PollBuilds();
        // Agents whose crowd is replaced here are unplaced, and the loop further down puts them
        // back in the same step.
        for (auto& m : live) EnsureCrowd(*m);
        UpdateObstacles(dt);

        // Counted anew before any SyncParams call, because ParamsFor picks the avoidance quality
        // from this number.
        for (auto& m : live) m->placedAgents = 0;
        for (auto& [id, rp] : agents)
            if (rp->placed())
                if (LiveMesh* m = Mesh(rp->meshId)) ++m->placedAgents;

        for (auto& [id, rp] : agents) {
            AgentRecord& r = *rp;
            NavMeshAgent* a = r.agent.get();
            if (!a || !a->isActiveAndEnabled()) continue;
            if (!r.placed()) {
                // Placement already applies fresh settings, so the agent needs nothing more before
                // the crowd moves.
                TryPlace(r);
                continue;
            }
            if (a->updatePosition && r.written && !(a->transform()->position() == r.lastWritten)) {
                // moved by hand: the agent goes where its object was put
                if (!MoveInPlace(r, AgentBase(*a), true)) Unplace(r);
                continue;
            }
            SyncParams(r);
        }

        PinGhosts();
        // A crowd moves only while it matches the mesh object it was set up on; any other waits
        // for EnsureCrowd.
        for (auto& m : live)
            if (m->crowd && m->store().built() && m->generation == m->store().generation())
                StepCrowd(*m->crowd, m->store().tileChanges(), dt);
        PinGhosts();

        for (auto& [id, rp] : agents) {
            AgentRecord& r = *rp;
            NavMeshAgent* a = r.agent.get();
            if (!a || !r.placed()) continue;
            LiveMesh* m = Mesh(r.meshId);
            const dtCrowdAgent* ag = m->crowd->getAgent(r.idx);
            // The crowd has moved, so any remaining distance cached before this point is stale.
            ++r.version;
            // The crowd found no valid ground under the agent, so it is taken off and placed again
            // from its object's position in a later step.
            if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
                Unplace(r);
                continue;
            }
            Vector3 pos = V(ag->npos);
            if (a->updatePosition) {
                a->transform()->SetPosition(pos + Vector3(0, a->baseOffset, 0));
                r.lastWritten = a->transform()->position();
                r.written = true;
            }
            if (a->updateRotation && a->angularSpeed > 0) {
                Vector3 v = V(ag->vel);
                // This is a squared speed: below 0.1 metres per second the direction is too
                // unsteady to turn by.
                if (v.x * v.x + v.z * v.z > 0.01f) {
                    // Yaw 0 faces along z, hence x comes first: a velocity along x gives 90
                    // degrees.
                    float want = std::atan2(v.x, v.z) * Mathf::Rad2Deg;
                    float cur = a->transform()->eulerAngles().y;
                    float step = a->angularSpeed * dt;
                    // Turns the short way by at most angularSpeed * dt. From 350 towards 10 at 120
                    // degrees per second and dt 0.1, the turn is 12 of the 20 degrees.
                    float next = cur + Mathf::Clamp(DeltaAngle(cur, want), -step, step);
                    a->transform()->SetRotation(Quaternion::Euler(0, next, 0));
                }
            }
            if (r.hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                float stop = std::max(a->stoppingDistance, kArriveDistance);
                // Holding ends farther out than it begins, so small pushes don't make the agent
                // flicker between standing and walking. With a stop of 0.5 it stands at 0.5 and
                // walks again beyond 0.75.
                float limit = r.held ? stop + kHoldSlack : stop;
                // The straight line is tested first because it is cheap and never longer than the
                // path. The path length is still needed, since a target just behind a wall is near
                // but not reached.
                bool held = dtVdist(ag->npos, ag->corridor.getTarget()) <= limit && Remaining(r) <= limit;
                if (held != r.held) {
                    r.held = held;
                    if (held) {
                        // it stands at once, where it arrived
                        dtCrowdAgent* e = m->crowd->getEditableAgent(r.idx);
                        dtVset(e->vel, 0, 0, 0);
                        dtVset(e->nvel, 0, 0, 0);
                        dtVset(e->dvel, 0, 0, 0);
                    }
                    // Only now does the new held state reach the crowd, as zero speed or as the
                    // normal one.
                    SyncParams(r);
                }
            }
        }
    }
};

// ==================================================================== the system

NavMeshSystem::NavMeshSystem() : impl_(std::make_unique<Impl>()) { impl_->self = this; }

void NavMeshSystem::SetWorkerThreads(int threads) { SetNavigationThreads(threads); }

int NavMeshSystem::WorkerThreads() { return NavigationThreads(); }

void NavMeshSystem::SetParallelFrom(int agents) { SetNavigationParallelFrom(agents); }

int NavMeshSystem::ParallelFrom() { return NavigationParallelFrom(); }

// Workers must be joined first: they use jobs the system owns, and destroying a running
// std::thread ends the program. Agents then lose their pointers to records that are about to go.
NavMeshSystem::~NavMeshSystem() {
    for (auto& b : impl_->builds)
        if (b->worker.joinable()) b->worker.join();
    for (auto& [id, r] : impl_->agents)
        if (NavMeshAgent* a = r->agent.get()) a->record_ = nullptr;
}

// Null when no engine is current, so callers must check.
NavMeshSystem* NavMeshSystem::Current() {
    Engine* e = Engine::Current();
    return e ? &e->GetSystem<NavMeshSystem>() : nullptr;
}

void NavMeshSystem::OnFrame(float dt) { impl_->Step(dt); }

// Moves bakes and builds forward without moving any agent.
void NavMeshSystem::Poll() {
    impl_->EnsureBaked();
    impl_->PollBuilds();
}

// Relies on the component still being its full type, as dynamic_cast no longer sees a derived
// class whose destructor has finished.
void NavMeshSystem::OnComponentDestroyed(Component& c) {
    if (auto* a = dynamic_cast<NavMeshAgent*>(&c)) RemoveAgent(a);
    else if (auto* o = dynamic_cast<NavMeshObstacle*>(&c)) RemoveObstacle(o);
    else if (auto* m = dynamic_cast<NavMeshModifier*>(&c)) RemoveModifier(m);
    else if (auto* s = dynamic_cast<NavMeshSurface*>(&c)) UnregisterSurface(s);
}

void NavMeshSystem::Dump(nlohmann::json& out) const {
    nlohmann::json meshes = nlohmann::json::array();
    for (const auto& m : impl_->live) {
        const MeshStore& st = m->store();
        meshes.push_back({{"agentTypeID", st.agentTypeID()},
                          {"tiles", st.tileCount()},
                          {"volumeCenter", J(st.volume().center)},
                          {"volumeSize", J(st.volume().size())}});
    }
    nlohmann::json agents = nlohmann::json::array();
    for (const auto& [id, rp] : impl_->agents) {
        AgentRecord& r = *rp;
        NavMeshAgent* a = r.agent.get();
        if (!a) continue;
        // The distance lookup refreshes the cache inside the record and so isn't const.
        auto* self = const_cast<NavMeshSystem*>(this);
        agents.push_back({{"object", a->gameObject()->Path()},
                          {"position", J(a->transform()->position())},
                          {"destination", J(self->AgentDestination(r))},
                          {"remainingDistance", JF(self->AgentRemainingDistance(r))},
                          {"pathPending", AgentPathPending(r)},
                          {"hasPath", AgentHasPath(r)},
                          {"onNavMesh", AgentOnNavMesh(r)},
                          {"isStopped", a->isStopped()}});
    }
    nlohmann::json obstacles = nlohmann::json::array();
    for (const auto& [id, op] : impl_->obstacles) {
        NavMeshObstacle* o = op->obstacle.get();
        if (!o) continue;
        obstacles.push_back({{"object", o->gameObject()->Path()}, {"carving", o->carving}, {"carved", op->carved}});
    }
    out["meshes"] = std::move(meshes);
    out["agents"] = std::move(agents);
    out["obstacles"] = std::move(obstacles);
    out["pendingBuilds"] = impl_->builds.size();
}

// ---- live meshes ----

int NavMeshSystem::AddData(const std::shared_ptr<NavMeshData>& data) {
    if (!data) return 0;
    // Adding the same data again returns the id it already has. Adds are not counted, so a single
    // RemoveData takes it away.
    for (const auto& m : impl_->live)
        if (m->data == data) return m->id;
    auto m = std::make_unique<LiveMesh>();
    m->id = impl_->nextLiveId++;
    m->data = data;
    int id = m->id;
    // No crowd is made here; EnsureCrowd makes it on first use, once the mesh is built.
    impl_->live.push_back(std::move(m));
    return id;
}

void NavMeshSystem::RemoveData(int instanceId) {
    LiveMesh* m = impl_->Mesh(instanceId);
    if (!m) return;
    // Must happen while the mesh is still listed: Unplace finds the crowd by id, and the agent
    // getters use the mesh of a placed agent without checking for null.
    for (auto& [id, r] : impl_->agents)
        if (r->meshId == instanceId) impl_->Unplace(*r);
    // The data is shared and may live on elsewhere, so the obstacles' cuts are taken out of it
    // before it stops being live.
    for (auto& [id, o] : impl_->obstacles) {
        impl_->DropGhosts(*o, instanceId);
        m->store().RemoveCarve(o->id);
    }
    // Has to run before the erase below, which ends the life of m.
    m->store().FlushCarves();
    auto& v = impl_->live;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p->id == instanceId; }), v.end());
}

std::vector<std::shared_ptr<NavMeshData>> NavMeshSystem::liveData() const {
    std::vector<std::shared_ptr<NavMeshData>> out;
    for (const auto& m : impl_->live) out.push_back(m->data);
    return out;
}

// ---- builds ----

std::shared_ptr<AsyncOperation> NavMeshSystem::StartBuild(const std::shared_ptr<NavMeshData>& data,
                                                          const NavMeshBuildSettings& settings,
                                                          const std::vector<NavMeshBuildSource>& sources,
                                                          const Bounds& bounds) {
    auto op = std::make_shared<AsyncOperation>();
    if (!data) {
        Debug::LogError("NavMeshBuilder.UpdateNavMeshDataAsync: no mesh data given");
        // The operation is handed back already done, so a caller waiting on it doesn't wait for
        // ever.
        op->done_ = true;
        return op;
    }
    auto b = std::make_unique<PendingBuild>();
    b->op = op;
    b->data = data;
    b->job = PlanJob(settings, sources, bounds);
    impl_->builds.push_back(std::move(b));
    // start at once when nothing else works on this mesh
    PendingBuild& last = *impl_->builds.back();
    bool blocked = false;
    // Stops before the last entry, which is the new build itself. If an earlier one holds the same
    // data, PollBuilds launches this one later.
    for (size_t j = 0; j + 1 < impl_->builds.size(); ++j)
        if (impl_->builds[j]->data == data) blocked = true;
    if (!blocked) impl_->Launch(last);
    return op;
}

int NavMeshSystem::pendingBuilds() const { return static_cast<int>(impl_->builds.size()); }

// ---- queries ----

bool NavMeshSystem::SamplePosition(const Vector3& p, float maxDistance, int areaMask, int agentTypeID, NavMeshHit& hit) {
    impl_->EnsureBaked();
    hit = NavMeshHit{};
    // An infinite position and distance mark a miss, so a caller that ignores the result doesn't
    // get a believable point.
    hit.position = Vector3(kInf, kInf, kInf);
    hit.distance = kInf;
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(maxDistance > 0)) return false;
    dtQueryFilter f = MakeFilter(areaMask, impl_->costs);
    float best = kInf;
    for (const auto& m : impl_->live) {
        // A negative agent type searches the meshes of every type.
        if (agentTypeID >= 0 && m->data->agentTypeID() != agentTypeID) continue;
        Vector3 onMesh;
        dtPolyRef ref = m->store().FindNearest(p, Vector3(maxDistance, maxDistance, maxDistance), f, onMesh);
        if (!ref) continue;
        float d = Vector3::Distance(p, onMesh);
        // The lookup searches a box, so its corners lie too far out: with a limit of 1, a point
        // 0.9 off in both x and z is about 1.27 away and is refused. On equal distances the
        // earlier mesh wins.
        if (d > maxDistance || !(d < best)) continue;
        best = d;
        hit.hit = true;
        hit.position = onMesh;
        hit.distance = d;
        hit.normal = Vector3::up();
        int area = m->store().AreaOf(ref);
        // One bit per area, as in the area masks; the unsigned shift keeps area 31 well defined.
        hit.mask = area >= 0 && area < 32 ? static_cast<int>(1u << area) : 0;
    }
    return hit.hit;
}

bool NavMeshSystem::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, int agentTypeID, NavMeshPath& path) {
    impl_->EnsureBaked();
    path.ClearCorners();
    dtQueryFilter f = MakeFilter(areaMask, impl_->costs);
    // The first mesh with a point near both ends decides. Later meshes are not tried even if the
    // path there is invalid, and paths never cross from one mesh to another.
    for (const auto& m : impl_->live) {
        if (agentTypeID >= 0 && m->data->agentTypeID() != agentTypeID) continue;
        Vector3 a, b;
        dtPolyRef ra = m->store().FindNearest(from, kPathEndExtents, f, a);
        dtPolyRef rb = ra ? m->store().FindNearest(to, kPathEndExtents, f, b) : 0;
        if (!ra || !rb) continue;
        path.status = m->store().FindPath(ra, a, rb, b, f, path.corners);
        if (path.status == NavMeshPathStatus::PathInvalid) path.corners.clear();
        return path.status != NavMeshPathStatus::PathInvalid;
    }
    return false;
}

bool NavMeshSystem::Raycast(const Vector3& from, const Vector3& to, int areaMask, int agentTypeID, NavMeshHit& hit) {
    impl_->EnsureBaked();
    // Returns true only when a wall stops the ray. False means either a free way or no mesh near
    // the start; in the second case the position is just the start point.
    hit = NavMeshHit{};
    dtQueryFilter f = MakeFilter(areaMask, impl_->costs);
    for (const auto& m : impl_->live) {
        if (agentTypeID >= 0 && m->data->agentTypeID() != agentTypeID) continue;
        Vector3 a;
        dtPolyRef ra = m->store().FindNearest(from, kPathEndExtents, f, a);
        if (!ra) continue;
        float s[3], e[3], t = 0, n[3] = {0, 0, 0};
        F(a, s);
        F(to, e);
        dtPolyRef polys[256];
        int np = 0;
        if (dtStatusFailed(m->store().query()->raycast(ra, s, e, &f, &t, n, polys, &np, 256))) continue;
        // Detour sets t to FLT_MAX when the ray reaches its end without meeting a wall; otherwise
        // t is the fraction of the way to the wall.
        if (t >= FLT_MAX * 0.5f) {
            // The ray runs over the ground plane, so the reported point keeps the height of the
            // start and not that of the target.
            hit.position = Vector3(to.x, a.y, to.z);
            hit.distance = Vector3::Distance(a, hit.position);
            hit.hit = false;
            int area = m->store().AreaOf(np > 0 ? polys[np - 1] : ra);
            hit.mask = area >= 0 && area < 32 ? static_cast<int>(1u << area) : 0;
            return false;
        }
        // With a start at x 0, a target at x 10 and t 0.3, the hit lies at x 3.
        hit.position = a + (Vector3(to.x, a.y, to.z) - a) * t;
        hit.normal = V(n);
        hit.distance = Vector3::Distance(a, hit.position);
        hit.hit = true;
        // The last polygon crossed tells the area where the ray stopped; the start polygon stands
        // in if none was listed.
        int area = m->store().AreaOf(np > 0 ? polys[np - 1] : ra);
        hit.mask = area >= 0 && area < 32 ? static_cast<int>(1u << area) : 0;
        return true;
    }
    hit.position = from;
    return false;
}

void NavMeshSystem::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= NavMeshAreas::Count) return;
    // The negation catches NaN too. With costs below 1, the straight-line estimate of the path
    // search could exceed the true cost and good routes be missed.
    if (!(cost >= 1.0f)) {
        Debug::LogWarning("NavMesh.SetAreaCost: a cost below 1 is raised to 1");
        cost = 1.0f;
    }
    impl_->costs[static_cast<size_t>(area)] = cost;
    // Crowds hold their own filter copies, so these are rewritten. Queries build a filter on each
    // call and see the new cost by themselves.
    for (auto& m : impl_->live)
        if (m->crowd)
            for (size_t i = 0; i < m->filterMasks.size(); ++i)
                *m->crowd->getEditableFilter(static_cast<int>(i)) = MakeFilter(m->filterMasks[i], impl_->costs);
}

float NavMeshSystem::GetAreaCost(int area) const {
    // An unknown area reports the neutral cost instead of failing.
    if (area < 0 || area >= NavMeshAreas::Count) return 1.0f;
    return impl_->costs[static_cast<size_t>(area)];
}

// ---- registries ----

void NavMeshSystem::RegisterSurface(NavMeshSurface* s) { impl_->surfaces[s->GetInstanceID()] = Ref<NavMeshSurface>(s); }
void NavMeshSystem::UnregisterSurface(NavMeshSurface* s) { impl_->surfaces.erase(s->GetInstanceID()); }
std::vector<NavMeshSurface*> NavMeshSystem::activeSurfaces() const {
    std::vector<NavMeshSurface*> out;
    for (const auto& [id, s] : impl_->surfaces)
        if (NavMeshSurface* p = s.get()) out.push_back(p);
    return out;
}

void NavMeshSystem::AddModifier(NavMeshModifier* m) {
    // A second add is ignored, so a modifier keeps its first place in the order.
    for (const auto& r : impl_->modifiers)
        if (r.get() == m) return;
    impl_->modifiers.emplace_back(m);
}
void NavMeshSystem::RemoveModifier(NavMeshModifier* m) {
    auto& v = impl_->modifiers;
    // Also sweeps out references whose modifier no longer exists.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Ref<NavMeshModifier>& r) { return !r || r.get() == m; }), v.end());
}
std::vector<NavMeshModifier*> NavMeshSystem::activeModifiers() const {
    std::vector<NavMeshModifier*> out;
    for (const auto& r : impl_->modifiers)
        if (NavMeshModifier* p = r.get()) out.push_back(p);
    return out;
}

void NavMeshSystem::AddObstacle(NavMeshObstacle* o) {
    // The lookup makes an empty entry for a new id; an obstacle that is already known keeps its
    // record and its state.
    auto& rec = impl_->obstacles[o->GetInstanceID()];
    if (rec) return;
    rec = std::make_unique<ObstacleRecord>();
    rec->id = o->GetInstanceID();
    rec->obstacle = Ref<NavMeshObstacle>(o);
}

void NavMeshSystem::RemoveObstacle(NavMeshObstacle* o) {
    auto it = impl_->obstacles.find(o->GetInstanceID());
    if (it == impl_->obstacles.end()) return;
    ObstacleRecord& rec = *it->second;
    for (auto& m : impl_->live) {
        impl_->DropGhosts(rec, m->id);
        if (m->store().HasCarve(rec.id)) {
            m->store().RemoveCarve(rec.id);
            m->store().FlushCarves();
        }
    }
    impl_->obstacles.erase(it);
}

AgentRecord* NavMeshSystem::AddAgent(NavMeshAgent* a) {
    // Adding a known agent again returns the same record with its destination. The pointer stays
    // good until RemoveAgent, since the map holds records by pointer.
    auto& rec = impl_->agents[a->GetInstanceID()];
    if (!rec) {
        rec = std::make_unique<AgentRecord>();
        rec->id = a->GetInstanceID();
        rec->agent = Ref<NavMeshAgent>(a);
    }
    // Bakes first, so that an agent enabled together with its surface finds a mesh at once.
    impl_->EnsureBaked();
    impl_->TryPlace(*rec);
    return rec.get();
}

void NavMeshSystem::RemoveAgent(NavMeshAgent* a) {
    auto it = impl_->agents.find(a->GetInstanceID());
    if (it == impl_->agents.end()) return;
    // The crowd agent goes first, while the record still knows its index. The component's pointer
    // is cleared before the record is destroyed.
    impl_->Unplace(*it->second);
    if (a->record_ == it->second.get()) a->record_ = nullptr;
    impl_->agents.erase(it);
}

// ---- agents ----

bool NavMeshSystem::AgentSetDestination(AgentRecord& r, const Vector3& target) {
    impl_->EnsureBaked();
    if (!impl_->Current(r)) {
        Debug::LogError("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    // Also false when no mesh point lies near enough to the target; the agent then goes on with
    // its former destination.
    return impl_->RequestTarget(r, target);
}

bool NavMeshSystem::AgentWarp(AgentRecord& r, const Vector3& position) {
    NavMeshAgent* a = r.agent.get();
    if (!a) return false;
    // Cleared before placement, since TryPlace would otherwise ask for the old target again. It
    // stays cleared even if the warp fails.
    r.hasDestination = false;
    impl_->EnsureBaked();
    if (r.placed()) {
        LiveMesh* m = impl_->Mesh(r.meshId);
        if (!m || !impl_->EnsureCrowd(*m)) impl_->Unplace(r);
    }
    // Tested anew because replacing the crowd above may have unplaced the agent; it then enters
    // the new crowd directly at the given position.
    if (!r.placed()) return impl_->TryPlace(r, &position);
    return impl_->MoveInPlace(r, position, false);
}

void NavMeshSystem::AgentResetPath(AgentRecord& r) {
    if (LiveMesh* m = impl_->Mesh(r.meshId))
        if (m->crowd && r.idx >= 0) m->crowd->resetMoveTarget(r.idx);
    r.hasDestination = false;
    // Lifts the hold so that the sync below restores the normal speed, unless the agent is stopped
    // by its own flag.
    r.held = false;
    ++r.version;
    impl_->SyncParams(r);
}

void NavMeshSystem::AgentSetStopped(AgentRecord& r, bool stopped) {
    (void)stopped;  // read from the agent
    impl_->SyncParams(r);
}

float NavMeshSystem::AgentRemainingDistance(AgentRecord& r) { return impl_->Remaining(r); }

bool NavMeshSystem::AgentPathPending(const AgentRecord& r) const {
    if (!r.placed() || !r.hasDestination) return false;
    // A placed agent's mesh and crowd exist, as removing either one unplaces it first.
    return Pending(impl_->Mesh(r.meshId)->crowd->getAgent(r.idx));
}

bool NavMeshSystem::AgentHasPath(const AgentRecord& r) const {
    if (!r.placed() || !r.hasDestination) return false;
    return impl_->Mesh(r.meshId)->crowd->getAgent(r.idx)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshSystem::AgentOnNavMesh(const AgentRecord& r) const { return r.placed(); }

NavMeshPathStatus NavMeshSystem::AgentPathStatus(const AgentRecord& r) const {
    // A path still being worked out also reports as invalid; AgentPathPending tells the two apart.
    if (!AgentHasPath(r)) return NavMeshPathStatus::PathInvalid;
    return impl_->Mesh(r.meshId)->crowd->getAgent(r.idx)->partial ? NavMeshPathStatus::PathPartial
                                                                  : NavMeshPathStatus::PathComplete;
}

Vector3 NavMeshSystem::AgentVelocity(const AgentRecord& r) const {
    if (!r.placed()) return Vector3::zero();
    return V(impl_->Mesh(r.meshId)->crowd->getAgent(r.idx)->vel);
}

Vector3 NavMeshSystem::AgentDesiredVelocity(const AgentRecord& r) const {
    NavMeshAgent* a = r.agent.get();
    // A standing agent wants no movement, whatever velocity the crowd still holds for it.
    if (!a || !r.placed() || !r.hasDestination || r.held || a->isStopped()) return Vector3::zero();
    const dtCrowdAgent* ag = impl_->Mesh(r.meshId)->crowd->getAgent(r.idx);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Vector3::zero();
    // This is the velocity after avoidance has been applied, towards which the agent accelerates,
    // not the one it has now.
    return V(ag->nvel);
}

Vector3 NavMeshSystem::AgentNextPosition(const AgentRecord& r) const {
    // Off the mesh this is the object's own position. A placed agent gives its point on the mesh
    // instead, without the base offset.
    if (!r.placed()) {
        NavMeshAgent* a = r.agent.get();
        return a ? a->transform()->position() : Vector3::zero();
    }
    return V(impl_->Mesh(r.meshId)->crowd->getAgent(r.idx)->npos);
}

Vector3 NavMeshSystem::AgentSteeringTarget(const AgentRecord& r) const {
    if (!r.placed()) return AgentNextPosition(r);
    const dtCrowdAgent* ag = impl_->Mesh(r.meshId)->crowd->getAgent(r.idx);
    // The next corner of the path, or the agent's own place when there is none.
    return ag->ncorners > 0 ? V(&ag->cornerVerts[0]) : V(ag->npos);
}

Vector3 NavMeshSystem::AgentDestination(const AgentRecord& r) const {
    // Gives the point on the mesh, which can differ from the target that was asked for. Without a
    // destination it is the agent's own position.
    if (r.hasDestination) return r.destination;
    return AgentNextPosition(r);
}

}  // namespace ash
