// Main: spawning survivors, picking survivors by mark, standing points around a target.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Main.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Physics.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

GameObject* Main::SpawnRandomCollector(const Vector3& pos, std::shared_ptr<CollectorData> data, const std::string& tag) {
    const int templates = static_cast<int>(collectorPrefabsList.size());
    int k = 0;
    if (data) {
        k = data->prefabIndex;
    } else {
        if (tag.empty()) {
            k = RandomRange::Range(0, templates);
        } else {
            std::vector<int> tagged;
            for (int i = 0; i < templates; ++i)
                if (collectorPrefabsList[i] && collectorPrefabsList[i]->CompareTag(tag)) tagged.push_back(i);
            if (tagged.empty()) {
                Debug::LogError("SpawnRandomCollector: no survivor template tagged \"" + tag + "\"");
                return nullptr;
            }
            k = tagged[RandomRange::Range(0, static_cast<int>(tagged.size()))];
        }
        // the first survivors of a game take the templates in list order, one each
        if (tag.empty() && static_cast<int>(resourceCollectorsList.size()) < templates)
            k = static_cast<int>(resourceCollectorsList.size());
    }
    if (k < 0 || k >= templates || !collectorPrefabsList[k]) {
        Debug::LogError("SpawnRandomCollector: no survivor template " + std::to_string(k) + " (there are " +
                        std::to_string(templates) + ")");
        return nullptr;
    }

    Vector3 at = pos;
    NavMeshHit hit;
    if (NavMesh::SamplePosition(pos, hit, 5.0f, NavMesh::AllAreas)) {
        at = hit.position;
    } else {
        Debug::LogWarning("SpawnRandomCollector: no navigation mesh within 5 m of the spawn point; spawned there");
    }

    GameObject* go = engine().scene().Instantiate(collectorPrefabsList[k].get(), at, Quaternion::identity(),
                                                  collectorsFolder.get());
    if (!go) return nullptr;
    AbstractResourceCollector* collector = go->GetComponentInChildren<AbstractResourceCollector>(true);
    if (!collector) {
        Debug::LogError("SpawnRandomCollector: the template \"" + go->name() + "\" has no survivor behaviour");
        return go;
    }
    collector->collectorData->prefabIndex = k;
    collector->OnSpawnProcedure(data);
    resourceCollectorsList.emplace_back(collector);
    return go;
}

void Main::RemoveCollectorFromList(AbstractResourceCollector* collector) {
    for (auto it = resourceCollectorsList.begin(); it != resourceCollectorsList.end(); ++it)
        if (it->get() == collector) {
            resourceCollectorsList.erase(it);
            return;
        }
}

std::optional<std::vector<AbstractResourceCollector*>> Main::GetCollectorsWorkOnItem(ItemImprovement* item,
                                                                                     int collectorMarkIndex) {
    if (collectorMarkIndex < -1 || collectorMarkIndex > 3) return std::nullopt;
    std::vector<AbstractResourceCollector*> out;
    for (const auto& ref : resourceCollectorsList) {
        AbstractResourceCollector* c = ref.get();
        if (!c) continue;
        const bool assignedToItem = c->managerParams && c->managerParams->itemImprovement.get() == item;
        bool take = false;
        switch (collectorMarkIndex) {
            case -1: take = assignedToItem; break;
            case 0: take = assignedToItem && c->isNeedSave; break;
            case 1: take = c->isNeedSave; break;
            case 2: take = c->isNeedSave && !c->isEnable; break;
            case 3: take = c->isEnable && !c->isBusy; break;
        }
        if (take) out.push_back(c);
    }
    return out;
}

std::vector<Vector3> Main::CircleCandidates(const Vector3& c, float radius) {
    std::vector<Vector3> candidates{{c.x, c.y, c.z + radius},
                                    {c.x, c.y, c.z - radius},
                                    {c.x + radius, c.y, c.z},
                                    {c.x - radius, c.y, c.z}};
    const int n = static_cast<int>(std::floor(radius / 0.7f));
    for (int side = 1; side >= -1; side -= 2) {
        for (int i = 1; i <= n; ++i) {
            const float dx = 0.7f * static_cast<float>(i);
            // the last step may land a rounding error beyond the radius
            const float dz = std::sqrt(std::max(0.0f, radius * radius - dx * dx));
            const float x = side > 0 ? c.x + dx : c.x - dx;
            candidates.push_back({x, c.y, c.z + dz});
            candidates.push_back({x, c.y, c.z - dz});
        }
    }
    return candidates;
}

Vector3 Main::GetAgentCirclePosition(Transform* target, float radius, AbstractResourceCollector* collector,
                                     float pointFindRadius) {
    if (!target) return Vector3::zero();
    const Vector3 c = target->position();

    std::vector<AbstractResourceCollector*> others;
    for (const auto& ref : resourceCollectorsList)
        if (AbstractResourceCollector* r = ref.get(); r && r->IsCollectorHaveTarget(target)) others.push_back(r);

    const std::vector<Vector3> candidates = CircleCandidates(c, radius);

    // The point is the nearest (the earliest on a tie) of the candidates that lie on the
    // mesh, are not behind an obstacle and are not taken; without such a point the
    // obstacle test, then the taking, are given up. The queries only read the world (a
    // first ray cast brings the physics up to date, which later casts of the same call
    // find done), so the candidates are tried nearest first and the first that passes
    // is the answer; only when none passes are all of them tried, as the fallbacks need.
    const size_t count = candidates.size();
    std::vector<Vector3> taken;
    for (AbstractResourceCollector* o : others) taken.push_back(o->GetCollectorCirclePoint());
    const Vector3 from = collector && collector->transform() ? collector->transform()->position() : c;
    std::vector<float> distance(count);
    bool ordered = true;  // distances compare (no NaN): the nearest-first walk is sound
    for (size_t i = 0; i < count; ++i) {
        distance[i] = Vector3::Distance(from, candidates[i]);
        ordered = ordered && !std::isnan(distance[i]);
    }
    constexpr float kFarthest = 100000.0f;  // a point this far is never picked

    GameObject* obj = target->gameObject();
    std::vector<signed char> onMesh(count, -1), clear(count, -1);  // -1: not asked yet
    bool cast = false;  // a ray was cast in this call
    auto isOnMesh = [&](size_t i) {
        if (onMesh[i] < 0) {
            NavMeshHit hit;
            onMesh[i] = NavMesh::SamplePosition(candidates[i], hit, pointFindRadius, NavMesh::AllAreas) ? 1 : 0;
        }
        return onMesh[i] == 1;
    };
    auto isClear = [&](size_t i) {
        if (clear[i] < 0) {
            cast = cast || (candidates[i] - c).sqrMagnitude() != 0.0f;  // as the obstacle test decides to cast
            clear[i] = IsPointBehindObstacle(c, candidates[i], radius, obj) ? 0 : 1;
        }
        return clear[i] == 1;
    };

    if (ordered) {
        std::vector<size_t> order(count);
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&distance](size_t a, size_t b) { return distance[a] < distance[b]; });
        for (size_t i : order) {
            if (!(distance[i] < kFarthest)) break;
            if (!isOnMesh(i) || !isClear(i)) continue;
            // the survivors at the target take the earliest copies of their points: a copy
            // stays free when it has at least as many passing copies before it
            size_t before = 0, takers = 0;
            for (size_t j = 0; j < i; ++j)
                if (candidates[j] == candidates[i] && onMesh[j] == 1 && clear[j] == 1) ++before;
            for (const Vector3& t : taken)
                if (t == candidates[i]) ++takers;
            if (before < takers) continue;
            // no ray cast yet: the full test below casts the rays it would have
            if (!cast) break;
            return candidates[i];
        }
    }

    // every candidate tried, in list order
    std::vector<size_t> clearList, onMeshList;
    for (size_t i = 0; i < count; ++i)
        if (isOnMesh(i)) onMeshList.push_back(i);
    for (size_t i : onMeshList)
        if (isClear(i)) clearList.push_back(i);
    if (clearList.empty()) clearList = onMeshList;

    std::vector<size_t> free = clearList;
    for (const Vector3& t : taken)
        for (auto it = free.begin(); it != free.end(); ++it)
            if (candidates[*it] == t) {
                free.erase(it);
                break;
            }
    if (free.empty()) free = clearList;

    Vector3 best = Vector3::zero();
    float bestDistance = kFarthest;
    for (size_t i : free)
        if (distance[i] < bestDistance) {
            bestDistance = distance[i];
            best = candidates[i];
        }
    return best;
}

bool Main::IsPointBehindObstacle(const Vector3& centerPoint, const Vector3& circlePoint, float radius, GameObject* obj) {
    const Vector3 direction = circlePoint - centerPoint;
    if (direction.sqrMagnitude() == 0.0f) return false;
    const float length = direction.magnitude() + radius + 0.2f;
    for (const RaycastHit& hit : Physics::RaycastAll(centerPoint + Vector3(0, 1, 0), direction, length))
        if (hit.gameObject != obj) return true;
    return false;
}

}  // namespace ash
