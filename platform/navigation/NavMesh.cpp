/*
 * Static front for the current engine's NavMeshSystem, which is looked up afresh on each call and
 * never stored here. Overloads without a filter pass -1 where the others pass the filter's agent
 * type. With no current system, queries return a fixed failure answer and changes are dropped, so
 * callers need no check of their own.
 */
#include "platform/navigation/NavMesh.h"

#include <limits>

#include "platform/navigation/NavMeshSystem.h"

namespace ash {

namespace {
// Resets every field before setting infinity, so a reused hit keeps nothing from an earlier query.
void NoHit(NavMeshHit& hit) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    hit = NavMeshHit{};
    hit.position = {inf, inf, inf};
    hit.distance = inf;
}
}  // namespace

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    NavMeshSystem* s = NavMeshSystem::Current();
    if (!s) {
        NoHit(hit);
        return false;
    }
    return s->SamplePosition(sourcePosition, maxDistance, areaMask, -1, hit);
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             const NavMeshQueryFilter& filter) {
    NavMeshSystem* s = NavMeshSystem::Current();
    if (!s) {
        NoHit(hit);
        return false;
    }
    return s->SamplePosition(sourcePosition, maxDistance, filter.areaMask, filter.agentTypeID, hit);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask, NavMeshPath& path) {
    NavMeshSystem* s = NavMeshSystem::Current();
    // Cleared before the system is tested, so a failed call cannot leave the corners of an earlier
    // path.
    path.ClearCorners();
    return s && s->CalculatePath(sourcePosition, targetPosition, areaMask, -1, path);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, const NavMeshQueryFilter& filter,
                            NavMeshPath& path) {
    NavMeshSystem* s = NavMeshSystem::Current();
    path.ClearCorners();
    return s && s->CalculatePath(sourcePosition, targetPosition, filter.areaMask, filter.agentTypeID, path);
}

bool NavMesh::HasPath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask) {
    NavMeshPath path;
    // The status test is needed because CalculatePath also returns true for a partial path.
    return CalculatePath(sourcePosition, targetPosition, areaMask, path) && path.status == NavMeshPathStatus::PathComplete;
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask) {
    NavMeshSystem* s = NavMeshSystem::Current();
    if (!s) {
        // False means that no edge was met, so without a system the ray counts as unobstructed
        // although the hit stays at the source.
        hit = NavMeshHit{};
        hit.position = sourcePosition;
        return false;
    }
    return s->Raycast(sourcePosition, targetPosition, areaMask, -1, hit);
}

int NavMesh::GetAreaFromName(std::string_view name) {
    // Names must match exactly, including case. The result is an area index, not a mask, and the
    // -1 for unknown names equals AllAreas, so test it first.
    if (name == "Walkable") return NavMeshAreas::Walkable;
    if (name == "Not Walkable") return NavMeshAreas::NotWalkable;
    if (name == "Jump") return NavMeshAreas::Jump;
    return -1;
}

void NavMesh::SetAreaCost(int areaIndex, float cost) {
    // A cost set while there is no system is lost, not kept for later.
    if (NavMeshSystem* s = NavMeshSystem::Current()) s->SetAreaCost(areaIndex, cost);
}

float NavMesh::GetAreaCost(int areaIndex) {
    NavMeshSystem* s = NavMeshSystem::Current();
    return s ? s->GetAreaCost(areaIndex) : 1.0f;
}

int NavMesh::AddNavMeshData(const std::shared_ptr<NavMeshData>& data) {
    NavMeshSystem* s = NavMeshSystem::Current();
    return s ? s->AddData(data) : 0;
}

void NavMesh::RemoveNavMeshData(int instanceId) {
    if (NavMeshSystem* s = NavMeshSystem::Current()) s->RemoveData(instanceId);
}

}  // namespace ash
