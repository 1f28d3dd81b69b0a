// Main: spawning survivors, picking survivors by mark, standing points around a target.

#include <cmath>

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

Vector3 Main::GetAgentCirclePosition(Transform* target, float radius, AbstractResourceCollector* collector,
                                     float pointFindRadius) {
    if (!target) return Vector3::zero();
    const Vector3 c = target->position();

    std::vector<AbstractResourceCollector*> others;
    for (const auto& ref : resourceCollectorsList)
        if (AbstractResourceCollector* r = ref.get(); r && r->IsCollectorHaveTarget(target)) others.push_back(r);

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

    std::vector<Vector3> onMesh;
    for (const Vector3& p : candidates) {
        NavMeshHit hit;
        if (NavMesh::SamplePosition(p, hit, pointFindRadius, NavMesh::AllAreas)) onMesh.push_back(p);
    }

    std::vector<Vector3> clear;
    for (const Vector3& p : onMesh)
        if (!IsPointBehindObstacle(c, p, radius, target->gameObject())) clear.push_back(p);
    if (clear.empty()) clear = onMesh;

    std::vector<Vector3> free = clear;
    for (AbstractResourceCollector* o : others) {
        const Vector3 taken = o->GetCollectorCirclePoint();
        for (auto it = free.begin(); it != free.end(); ++it)
            if (*it == taken) {
                free.erase(it);
                break;
            }
    }
    if (free.empty()) free = clear;

    const Vector3 from = collector && collector->transform() ? collector->transform()->position() : c;
    Vector3 best = Vector3::zero();
    float bestDistance = 100000.0f;
    for (const Vector3& p : free) {
        const float d = Vector3::Distance(from, p);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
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
