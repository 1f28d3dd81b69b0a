/*
 * Works out a path on the navigation mesh, walks its segments with raycasts until one hits the
 * path-block layer, and splits the drawing between two line renderers at that hit. CreateFootSteps
 * runs the whole sequence and first clears what the previous preview left, so a failed preview
 * shows nothing. BlockTest records the block in pathBlock, which PathBlockObject and DumpState
 * read afterwards.
 */
#include "navigation/FootStepPath.h"

#include "core/Main.h"
#include "platform/log/DebugLog.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace ash {

namespace {
nlohmann::json Points(const std::vector<Vector3>& pts) {
    nlohmann::json a = nlohmann::json::array();
    for (const Vector3& p : pts) a.push_back({p.x, p.y, p.z});
    return a;
}
}  // namespace

void FootStepPath::Start() {
    MainRefs::Start();
    if (!lineRenderer) lineRenderer = Ref<LineRenderer>(GetComponent<LineRenderer>());
}

// Looks the line up again when it is not set, so a preview or a clearing asked for before Start
// still finds it.
LineRenderer* FootStepPath::FirstLine() {
    if (!lineRenderer) lineRenderer = Ref<LineRenderer>(GetComponent<LineRenderer>());
    return lineRenderer.get();
}

void FootStepPath::DestroyFootSteps() {
    if (LineRenderer* l = FirstLine()) l->SetPositionCount(0);
    if (LineRenderer* l = lineRenderer1.get()) l->SetPositionCount(0);
}

bool FootStepPath::BlockTest(const Vector3& a, const Vector3& b, GameObject* caller, Vector3& hitPoint) {
    // Each test forgets the previous block, so the caller has to stop at the first hit; testing a
    // further clear segment would wipe the result.
    pathBlock.reset();
    const Vector3 d = b - a;
    const float length = d.magnitude();
    // Two equal corners give a segment without a direction to cast along, so it counts as clear.
    if (length <= 0.0f) return false;
    RaycastHit hit;
    if (!Physics::Raycast(a, d, hit, length, 1u << kPathBlockLayer)) return false;
    // the container's own body is where the way ends, not a block on it
    if (caller && hit.gameObject == caller) return false;
    debugRay = Ray(a, d);
    // The search goes upwards first and downwards only when that finds nothing. A hit collider
    // with no block in either direction still returns true: the line is split there while
    // pathBlock stays empty.
    IRemovablePathBlock* block = hit.gameObject->GetComponentInParent<IRemovablePathBlock>(true);
    if (!block) block = hit.gameObject->GetComponentInChildren<IRemovablePathBlock>(true);
    if (block) pathBlock = Ref<IRemovablePathBlock>(block);
    hitPoint = hit.point;
    return true;
}

void FootStepPath::CreateFootSteps(const Vector3& point, GameObject* caller) {
    SetRefs();
    corners_.clear();
    pathBlock.reset();
    DestroyFootSteps();
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m || !m->lobbyPoint) {
        Debug::LogError("FootStepPath: no lobby point to preview the way from");
        return;
    }
    const Vector3 start = m->lobbyPoint->position();
    NavMeshQueryFilter filter;
    // Without a surface the path is computed for agent type 0.
    filter.agentTypeID = navMeshSurface ? navMeshSurface->agentTypeID : 0;
    filter.areaMask = NavMesh::AllAreas;
    NavMeshHit from, to;
    NavMeshPath path;
    // Both ends are moved to a walkable point within kSampleDistance before the path is computed,
    // since the lobby point and the container need not lie on the mesh themselves.
    if (!NavMesh::SamplePosition(start, from, kSampleDistance, filter) ||
        !NavMesh::SamplePosition(point, to, kSampleDistance, filter) ||
        !NavMesh::CalculatePath(from.position, to.position, filter, path) ||
        path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) {
        Debug::Log("Path fail");
        return;
    }
    // The corners are raised before the tests, so the rays also run 0.2 above the path, not only
    // the drawn line.
    for (Vector3& c : path.corners) c.y += kLift;
    corners_ = path.corners;

    std::vector<Vector3> first;
    bool blocked = false;
    Vector3 hitPoint;
    size_t j = 0;
    // With corners A, B, C and a block between B and C, the loop stops at j = 1 with first = A, B,
    // hit, and the second line becomes hit, C. A path of one corner skips the loop and gets its
    // point from the line after it.
    for (; j + 1 < corners_.size(); ++j) {
        const bool hit = BlockTest(corners_[j], corners_[j + 1], caller, hitPoint);
        first.push_back(corners_[j]);
        if (hit) {
            first.push_back(hitPoint);
            blocked = true;
            break;
        }
    }
    if (!blocked) first.push_back(corners_.back());
    // The line begins at the lobby point itself, not at the sampled and raised corner; corners_
    // keeps that corner. first has at least one point here because an empty path was refused
    // above.
    first.front() = start;
    if (LineRenderer* l = FirstLine()) {
        l->SetPositions(first);
        l->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    }
    // Without a block the second line stays empty, as DestroyFootSteps left it.
    if (blocked) {
        std::vector<Vector3> beyond{hitPoint};
        for (size_t k = j + 1; k < corners_.size(); ++k) beyond.push_back(corners_[k]);
        if (LineRenderer* l = lineRenderer1.get()) l->SetPositions(beyond);
    }
}

GameObject* FootStepPath::PathBlockObject() const {
    IRemovablePathBlock* b = pathBlock.get();
    // The interface pointer is cross-cast to Component to reach its object; with no block the cast
    // of null gives null.
    auto* c = dynamic_cast<Component*>(b);
    return c ? c->gameObject() : nullptr;
}

void FootStepPath::DumpState(nlohmann::json& out) const {
    GameObject* block = PathBlockObject();
    out["pathBlock"] = block ? nlohmann::json(block->Path()) : nlohmann::json();
    out["corners"] = Points(corners_);
    out["lineRenderer"] = lineRenderer ? Points(lineRenderer->positions()) : nlohmann::json();
    out["lineRenderer1"] = lineRenderer1 ? Points(lineRenderer1->positions()) : nlohmann::json();
}

}  // namespace ash
