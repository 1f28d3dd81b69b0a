/*
 * Connects the agent component to NavMeshSystem, which does the path finding and moving. OnEnable
 * obtains a record from the system, the other methods pass that record back to it, and OnDisable
 * or OnDestroy gives it up. A null record_ therefore marks an agent that is not registered, and
 * each method then answers with a harmless fallback such as the transform's position, zero or
 * false.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/scene/GameObject.h"

namespace ash {

bool ParseEnumName(std::string_view text, ObstacleAvoidanceType& out) {
    // The index found is cast straight to the enum, so this order must follow the enum's values.
    // An unknown name leaves `out` untouched.
    static const char* names[] = {"NoObstacleAvoidance", "LowQualityObstacleAvoidance", "MedQualityObstacleAvoidance",
                                  "GoodQualityObstacleAvoidance", "HighQualityObstacleAvoidance"};
    for (int i = 0; i < 5; ++i)
        if (text == names[i]) {
            out = static_cast<ObstacleAvoidanceType>(i);
            return true;
        }
    return false;
}

// record_ and stopped_ are left at their defaults: the record belongs to the original agent, and
// sharing it would let two components steer and remove the same entry. A new designer field must
// be added here as well as in Describe(), or copies silently lose it.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Behaviour(o),
      agentTypeID(o.agentTypeID),
      baseOffset(o.baseOffset),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      autoBraking(o.autoBraking),
      radius(o.radius),
      height(o.height),
      obstacleAvoidanceType(o.obstacleAvoidanceType),
      avoidancePriority(o.avoidancePriority),
      autoRepath(o.autoRepath),
      areaMask(o.areaMask),
      updatePosition(o.updatePosition),
      updateRotation(o.updateRotation) {}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() { record_ = engine().GetSystem<NavMeshSystem>().AddAgent(this); }

void NavMeshAgent::OnDisable() {
    // The system may already be gone during shutdown, hence the lookup that can return null. The
    // pointer is dropped either way, as the record is not to be used after removal.
    if (auto* s = engine().FindSystem<NavMeshSystem>()) s->RemoveAgent(this);
    record_ = nullptr;
}

void NavMeshAgent::OnDestroy() {
    // OnDisable has normally cleared the record by now; the test avoids removing the agent twice.
    if (record_)
        if (auto* s = engine().FindSystem<NavMeshSystem>()) s->RemoveAgent(this);
    record_ = nullptr;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Having a record only means being registered; the system still decides whether the target can
    // be reached from the mesh.
    if (!record_) {
        Debug::LogError("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    return engine().GetSystem<NavMeshSystem>().AgentSetDestination(*record_, target);
}

Vector3 NavMeshAgent::destination() const {
    if (!record_) return transform()->position();
    return engine().GetSystem<NavMeshSystem>().AgentDestination(*record_);
}

float NavMeshAgent::remainingDistance() const {
    // An unregistered agent reports 0, which looks like having arrived. Check isOnNavMesh() or
    // hasPath() too before treating a small distance as arrival.
    return record_ ? engine().GetSystem<NavMeshSystem>().AgentRemainingDistance(*record_) : 0.0f;
}

bool NavMeshAgent::pathPending() const { return record_ && engine().GetSystem<NavMeshSystem>().AgentPathPending(*record_); }
bool NavMeshAgent::hasPath() const { return record_ && engine().GetSystem<NavMeshSystem>().AgentHasPath(*record_); }
bool NavMeshAgent::isOnNavMesh() const { return record_ && engine().GetSystem<NavMeshSystem>().AgentOnNavMesh(*record_); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return record_ ? engine().GetSystem<NavMeshSystem>().AgentPathStatus(*record_) : NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Stored even without a record, so isStopped() reflects the last request while the agent is
    // disabled. Disabling does not reset it.
    stopped_ = stopped;
    if (record_) engine().GetSystem<NavMeshSystem>().AgentSetStopped(*record_, stopped);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    return record_ && engine().GetSystem<NavMeshSystem>().AgentWarp(*record_, position);
}

void NavMeshAgent::ResetPath() {
    if (record_) engine().GetSystem<NavMeshSystem>().AgentResetPath(*record_);
}

Vector3 NavMeshAgent::velocity() const {
    return record_ ? engine().GetSystem<NavMeshSystem>().AgentVelocity(*record_) : Vector3::zero();
}

Vector3 NavMeshAgent::desiredVelocity() const {
    return record_ ? engine().GetSystem<NavMeshSystem>().AgentDesiredVelocity(*record_) : Vector3::zero();
}

Vector3 NavMeshAgent::nextPosition() const {
    return record_ ? engine().GetSystem<NavMeshSystem>().AgentNextPosition(*record_) : transform()->position();
}

Vector3 NavMeshAgent::steeringTarget() const {
    return record_ ? engine().GetSystem<NavMeshSystem>().AgentSteeringTarget(*record_) : transform()->position();
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    // Clearing comes before the record test so that a refused call does not leave old corners in
    // the caller's path.
    path.ClearCorners();
    if (!record_) return false;
    // Starts from the agent's place on the mesh, not from the transform, and uses its own area
    // mask and agent type, so the answer fits what this agent may walk.
    return engine().GetSystem<NavMeshSystem>().CalculatePath(nextPosition(), target, areaMask, agentTypeID, path);
}

void NavMeshAgent::DumpState(nlohmann::json& out) const {
    Behaviour::DumpState(out);
    Vector3 d = destination();
    float rem = remainingDistance();
    out["destination"] = {d.x, d.y, d.z};
    // JSON has no infinity and the library would write null, so a pending or unknown distance is
    // written as a string. Readers must accept both a number and a string here.
    out["remainingDistance"] = std::isfinite(rem) ? nlohmann::json(rem) : nlohmann::json("Infinity");
    out["pathPending"] = pathPending();
    out["onNavMesh"] = isOnNavMesh();
    out["isStopped"] = isStopped();
}

}  // namespace ash
