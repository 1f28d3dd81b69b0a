/*
 * Turns the colliders of a scene into build sources and turns those sources into mesh tiles. Both
 * collecting entry points pick a scene and run the same filter loop, which has SourceOf convert
 * each collider that passes; they differ in limiting by a subtree or by a world box. Building
 * plans a job, gives it the hashes the store already holds, runs it and applies it to the store,
 * so a new mesh takes the same path as a refresh. The background variant hands the work to the
 * current navigation system instead.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <cmath>
#include <map>

#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/navigation/detail/MeshStore.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash {

namespace {

// Keeps measured sizes positive on mirrored objects: a scale of (-2, 1, 1) counts as (2, 1, 1).
Vector3 AbsV(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// The rotation turning the y axis onto `dir` (unit).
Quaternion FromUp(const Vector3& dir) {
    Vector3 up = Vector3::up();
    float d = Vector3::Dot(up, dir);
    // When the directions are almost parallel or opposite, their cross product is close to zero
    // and gives no usable axis. The first case needs no turn, the second takes a half turn about
    // x, which is perpendicular to up.
    if (d > 0.999999f) return Quaternion::identity();
    if (d < -0.999999f) return Quaternion::AngleAxis(180.0f, Vector3::right());
    Vector3 axis = Vector3::Cross(up, dir);
    float angle = std::acos(Mathf::Clamp(d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    return Quaternion::AngleAxis(angle, axis);
}

// Holds pointers into the vector it was built from, so that vector must stay alive and unchanged
// while the index is in use.
struct MarkupIndex {
    std::map<const Transform*, const NavMeshBuildMarkup*> byRoot;
    explicit MarkupIndex(const std::vector<NavMeshBuildMarkup>& markups) {
        for (const auto& m : markups)
            if (m.root) byRoot.emplace(m.root, &m);  // the first markup of a root counts
    }
    /// The markup of the nearest root at or above `t`.
    const NavMeshBuildMarkup* For(const Transform* t) const {
        if (byRoot.empty()) return nullptr;
        // Walking upwards makes the deepest root win outright; markups are not merged. If a
        // parent's markup sets neither flag, it still hides a grandparent's ignoreFromBuild.
        for (; t; t = t->parent()) {
            auto it = byRoot.find(t);
            if (it != byRoot.end()) return it->second;
        }
        return nullptr;
    }
};

// The cheap tests on the object come first and `keep` runs last, because it needs the finished
// source. An object with several enabled colliders can give several sources, all with the same
// area.
template <class Keep>
void Collect(Scene& scene, Transform* root, int mask, int defaultArea, const std::vector<NavMeshBuildMarkup>& markups,
             std::vector<NavMeshBuildSource>& results, Keep keep) {
    results.clear();
    MarkupIndex index(markups);
    for (const auto& go : scene.objects()) {
        if (!go->IsAlive() || go->isTemplate() || !go->activeInHierarchy()) continue;
        // The mask is tested as unsigned so that bit 31 works like the others; -1 has every bit
        // set and lets layers 0 to 31 through.
        if (!(static_cast<uint32_t>(mask) & (1u << go->layer()))) continue;
        if (root && !go->transform()->IsChildOf(root)) continue;
        const NavMeshBuildMarkup* m = index.For(go->transform());
        if (m && m->ignoreFromBuild) continue;
        int area = m && m->overrideArea ? m->area : defaultArea;
        for (Collider* c : go->GetComponents<Collider>()) {
            if (!c->enabled) continue;
            NavMeshBuildSource src;
            if (!NavMeshBuilder::SourceOf(*c, area, src)) continue;
            if (!keep(src)) continue;
            results.push_back(std::move(src));
        }
    }
}

// A root decides the scene by itself, so collecting a subtree works without a current engine. The
// result is null only when neither the root nor an engine gives a scene.
Scene* RunningScene(Transform* root) {
    if (root && root->gameObject()->scene()) return root->gameObject()->scene();
    Engine* e = Engine::Current();
    return e ? &e->scene() : nullptr;
}

}  // namespace

bool NavMeshBuilder::SourceOf(const Collider& collider, int area, NavMeshBuildSource& out) {
    const Transform* t = collider.transform();
    if (!t) return false;
    // The output is reset before the collider's type is known, so after a false return it may
    // already hold the area and component; callers must go by the return value.
    out = NavMeshBuildSource{};
    out.area = area;
    // The back reference lets a surface later look at the object a source came from and drop the
    // source again.
    out.component = Ref<Component>(const_cast<Collider*>(&collider));
    Vector3 scale = AbsV(t->lossyScale());
    Quaternion rot = t->rotation();
    if (auto* b = dynamic_cast<const BoxCollider*>(&collider)) {
        out.shape = NavMeshBuildSourceShape::Box;
        out.position = t->TransformPoint(b->center);
        out.rotation = rot;
        out.size = Vector3::Scale(AbsV(b->size), scale);
        return true;
    }
    if (auto* s = dynamic_cast<const SphereCollider*>(&collider)) {
        out.shape = NavMeshBuildSourceShape::Sphere;
        out.position = t->TransformPoint(s->center);
        out.rotation = rot;
        // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with
        // scale (1, 3, 2) gives a diameter of 3.
        float d = 2.0f * std::fabs(s->radius) * std::max(scale.x, std::max(scale.y, scale.z));
        out.size = {d, d, d};
        return true;
    }
    if (auto* c = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // A direction outside 0 to 2 is treated as 1, the y axis.
        int dir = c->direction < 0 || c->direction > 2 ? 1 : c->direction;
        Vector3 axis = dir == 0 ? Vector3::right() : (dir == 1 ? Vector3::up() : Vector3::forward());
        float along = dir == 0 ? scale.x : (dir == 1 ? scale.y : scale.z);
        float across = dir == 0 ? std::max(scale.y, scale.z) : (dir == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
        float r = std::fabs(c->radius) * across;
        // A capsule is never shorter than its own diameter. With radius 0.5, height 2, direction y
        // and scale (3, 1, 1), r is 1.5 and h is raised from 2 to 3.
        float h = std::max(std::fabs(c->height) * along, 2.0f * r);
        Vector3 worldAxis = (rot * axis).normalized();
        out.shape = NavMeshBuildSourceShape::Capsule;
        out.position = t->TransformPoint(c->center);
        // The size below is laid out with the height on y, so the rotation only has to bring y
        // onto the capsule's axis. Twist about that axis is lost, which changes nothing on a round
        // shape.
        out.rotation = FromUp(worldAxis);
        out.size = {2.0f * r, h, 2.0f * r};
        return true;
    }
    if (auto* m = dynamic_cast<const MeshCollider*>(&collider)) {
        if (m->vertices.empty() || m->triangles.size() < 3) return false;
        auto mesh = std::make_shared<NavMeshSourceMesh>();
        // The arrays are copied, so later edits to the collider don't reach this source, while
        // copies of the source share one mesh.
        mesh->vertices = m->vertices;
        mesh->triangles = m->triangles;
        out.shape = NavMeshBuildSourceShape::Mesh;
        out.position = t->position();
        out.rotation = rot;
        // The vertices stay in local space, so the signed scale must travel with them; taking
        // absolute values here would undo mirroring.
        out.scale = t->lossyScale();
        out.mesh = std::move(mesh);
        out.size = Vector3::one();
        return true;
    }
    return false;
}

void NavMeshBuilder::CollectSources(Transform* root, int includedLayerMask, NavMeshCollectGeometry geometry, int defaultArea,
                                    const std::vector<NavMeshBuildMarkup>& markups, std::vector<NavMeshBuildSource>& results) {
    (void)geometry;  // headless: both kinds are the colliders' shapes
    // Cleared here as well as in Collect, so that the return without a scene leaves an empty list
    // instead of old sources.
    results.clear();
    Scene* scene = RunningScene(root);
    if (!scene) {
        Debug::LogError("NavMeshBuilder.CollectSources: no running scene");
        return;
    }
    Collect(*scene, root, includedLayerMask, defaultArea, markups, results, [](const NavMeshBuildSource&) { return true; });
}

void NavMeshBuilder::CollectSources(const Bounds& includedWorldBounds, int includedLayerMask, NavMeshCollectGeometry geometry,
                                    int defaultArea, const std::vector<NavMeshBuildMarkup>& markups,
                                    std::vector<NavMeshBuildSource>& results) {
    (void)geometry;
    results.clear();
    Scene* scene = RunningScene(nullptr);
    if (!scene) {
        Debug::LogError("NavMeshBuilder.CollectSources: no running scene");
        return;
    }
    // The box selects whole sources and doesn't clip them: one that reaches in by a corner is kept
    // at full size.
    Collect(*scene, nullptr, includedLayerMask, defaultArea, markups, results,
            [&](const NavMeshBuildSource& s) { return s.WorldBounds().Intersects(includedWorldBounds); });
}

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const std::vector<NavMeshBuildSource>& sources,
                                                              const Bounds& bounds) {
    auto data = std::make_shared<NavMeshData>(settings.agentTypeID);
    // The success flag is not passed on: a failed build shows in the log, and the caller still
    // gets a non-null object.
    UpdateNavMeshData(*data, settings, sources, bounds);
    return data;
}

bool NavMeshBuilder::UpdateNavMeshData(NavMeshData& data, const NavMeshBuildSettings& settings,
                                       const std::vector<NavMeshBuildSource>& sources, const Bounds& bounds) {
    auto job = navdetail::PlanJob(settings, sources, bounds);
    // Must be set before the job runs, since the earlier hashes are what lets unchanged tiles be
    // kept.
    job->previous = data.store().HashesFor(settings);
    navdetail::RunJob(*job);
    std::string error;
    bool ok = data.store().Apply(*job, error);
    for (const std::string& e : job->errors) Debug::LogError("NavMesh build: " + e);
    if (!ok) Debug::LogError("NavMesh build: " + error);
    // A job can be applied and still carry errors; that also counts as failure.
    return ok && job->errors.empty();
}

std::shared_ptr<AsyncOperation> NavMeshBuilder::UpdateNavMeshDataAsync(const std::shared_ptr<NavMeshData>& data,
                                                                       const NavMeshBuildSettings& settings,
                                                                       const std::vector<NavMeshBuildSource>& sources,
                                                                       const Bounds& bounds) {
    NavMeshSystem* sys = NavMeshSystem::Current();
    if (!sys) {
        Debug::LogError("NavMeshBuilder.UpdateNavMeshDataAsync: no running engine");
        auto op = std::make_shared<AsyncOperation>();
        op->done_ = true;  // nothing will ever run it; a waiter must not wait for ever
        return op;
    }
    return sys->StartBuild(data, settings, sources, bounds);
}

}  // namespace ash
