#pragma once
/// A path-following mover on the navigation mesh. While enabled on an active object it is
/// placed on the mesh of its agent type (at once, or as soon as such a mesh exists) and is
/// moved every frame along its path, keeping clear of the other agents. It writes its
/// position (and, turning at `angularSpeed`, its heading) to its transform; moving the
/// transform by hand puts the agent there. Disabling it takes it off the mesh: it stops
/// where it is and forgets its path.

#include "platform/navigation/NavMeshTypes.h"
#include "platform/scene/Behaviour.h"

namespace ash {

namespace navdetail {
struct AgentRecord;
}

bool ParseEnumName(std::string_view text, ObstacleAvoidanceType& out);

class NavMeshAgent : public Behaviour {
    ASH_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent() = default;
    /// Copies the designer fields; the copy is placed on its own when enabled.
    NavMeshAgent(const NavMeshAgent& o);
    ~NavMeshAgent() override;

    template <class F>
    static void Describe(F& f) {
        f.Field("agentTypeID", &NavMeshAgent::agentTypeID);
        f.Field("baseOffset", &NavMeshAgent::baseOffset);
        f.Field("speed", &NavMeshAgent::speed);
        f.Field("angularSpeed", &NavMeshAgent::angularSpeed);
        f.Field("acceleration", &NavMeshAgent::acceleration);
        f.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
        f.Field("autoBraking", &NavMeshAgent::autoBraking);
        f.Field("radius", &NavMeshAgent::radius);
        f.Field("height", &NavMeshAgent::height);
        f.Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
        f.Field("avoidancePriority", &NavMeshAgent::avoidancePriority);
        f.Field("autoRepath", &NavMeshAgent::autoRepath);
        f.Field("areaMask", &NavMeshAgent::areaMask);
        f.Field("updatePosition", &NavMeshAgent::updatePosition);
        f.Field("updateRotation", &NavMeshAgent::updateRotation);
    }

    // ---- designer fields (may be changed at any time; taken each frame) ----
    int agentTypeID = 0;
    float baseOffset = 0.0f;     ///< metres between the mesh and the object's origin
    float speed = 3.5f;          ///< top speed, metres per second
    float angularSpeed = 120.0f; ///< turning speed, degrees per second
    float acceleration = 8.0f;   ///< metres per second squared
    float stoppingDistance = 0.0f;  ///< stops when this close to the destination, metres
    bool autoBraking = true;     ///< kept for the designer; agents always slow down at the end
    float radius = 0.5f;         ///< metres
    float height = 2.0f;         ///< metres
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    int avoidancePriority = 50;  ///< kept for the designer; all agents give way alike
    bool autoRepath = true;      ///< kept for the designer; paths are always repaired
    int areaMask = -1;           ///< areas the agent may walk
    bool updatePosition = true;
    bool updateRotation = true;

    // ---- moving ----
    /// Asks for a path to the mesh point nearest to `target` (within 10 metres). The path is
    /// pending until the next navigation step. False (and an error in the log) for an agent
    /// that is not active on a mesh; false when no mesh point is near `target`.
    bool SetDestination(const Vector3& target);
    /// The mesh point the agent walks to (its position when it has none).
    Vector3 destination() const;
    /// Metres left along the path; 0 without a path; infinity while the path is pending
    /// or unknown.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    bool isOnNavMesh() const;
    /// A stopped agent keeps its path but does not move along it.
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);
    /// Moves the agent at once to the mesh point nearest to `position`, forgetting its path.
    /// False when the agent is not active or no mesh point is near.
    bool Warp(const Vector3& position);
    /// Forgets the path; the agent slows to a stop.
    void ResetPath();
    /// Metres per second, world space.
    Vector3 velocity() const;
    /// The velocity the agent wants (after avoiding others); zero when it has nowhere to go.
    Vector3 desiredVelocity() const;
    /// Where the agent stands on the mesh.
    Vector3 nextPosition() const;
    /// The next corner of the path.
    Vector3 steeringTarget() const;
    /// A path from the agent to `target` without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void DumpState(nlohmann::json& out) const override;

private:
    friend class NavMeshSystem;
    navdetail::AgentRecord* record_ = nullptr;
    bool stopped_ = false;
};

}  // namespace ash
