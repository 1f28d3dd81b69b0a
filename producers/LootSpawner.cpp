/*
 * Turns an amount of a resource into physical objects thrown out of a container. SpawnLoot rounds
 * the amount up, finds the template through FindLootTemplate, then for each copy draws a rotation
 * and three forces, pushes its body and sets who may collect it.
 */
#include "producers/LootSpawner.h"

#include <cmath>

#include "core/SharedObjects.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "producers/AbstractResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

GameObject* FindLootTemplate(const MainRefs& self, ResourceType type) {
    // The object's own reference wins, and the shared lookup is used when it is unset.
    SharedObjects* so = self.sharedObjects ? self.sharedObjects.get() : SharedObjects::shared(self);
    if (!so) return nullptr;
    // An entry of the right type but without a template is passed over, so a later one can still
    // match.
    for (const ResourceGOPrefab& p : so->lootPrefabsList)
        if (p.resourceType == type && p.gameObject) return p.gameObject.get();
    return nullptr;
}

std::vector<GameObject*> SpawnLoot(const MainRefs& self, const LootSpill& spill, ResourceType type, float canGive,
                                   AbstractResourceCollector* claimedBy) {
    std::vector<GameObject*> out;
    // A fraction counts as a whole piece: 2.3 gives 3 copies, while zero or less gives an empty
    // result.
    const int n = static_cast<int>(std::ceil(canGive));
    if (n <= 0) return out;
    GameObject* tmpl = FindLootTemplate(self, type);
    if (!tmpl) {
        Debug::LogError(self.gameObject()->name() + ": no loot template for " + std::string(ToString(type)) +
                        " in lootPrefabsList of SharedObjects; " + std::to_string(n) + " loot not spawned");
        return out;
    }
    Transform* at = spill.spawnPoint ? spill.spawnPoint : self.transform();
    Random& rng = self.engine().random();
    Scene& scene = self.engine().scene();
    for (int i = 0; i < n; ++i) {
        // each whole degree from 0 to 359, drawn per axis
        const float ex = static_cast<float>(rng.Range(0, 360));
        const float ey = static_cast<float>(rng.Range(0, 360));
        const float ez = static_cast<float>(rng.Range(0, 360));
        GameObject* copy = scene.Instantiate(tmpl, at->position(), Quaternion::Euler(ex, ey, ez));
        if (!copy) continue;
        // Drawn before the body is looked up, so a copy without one uses up as many random numbers
        // as any other. Reordering the draws changes the outcome for a given generator state.
        const float pushZ = rng.Range(spill.forceRangeZ.x, spill.forceRangeZ.y);
        const float pushX = rng.Range(spill.forceRangeXY.x, spill.forceRangeXY.y);
        const float pushY = rng.Range(spill.forceRangeXY.x, spill.forceRangeXY.y);
        Rigidbody* body = copy->GetComponent<Rigidbody>();
        // The root is tried first, then its children, including inactive ones. A copy with no body
        // is still spawned, just not pushed.
        if (!body) body = copy->GetComponentInChildren<Rigidbody>(true);
        if (body) {
            body->AddForce(at->forward() * pushZ);
            body->AddForce(at->right() * pushX);
            body->AddForce(at->up() * pushY);
        }
        AbstractResourceProducer* producer = copy->GetComponent<AbstractResourceProducer>();
        if (!producer) producer = copy->GetComponentInChildren<AbstractResourceProducer>(true);
        if (producer) producer->reservedCollector = Ref<AbstractResourceCollector>(claimedBy);
        out.push_back(copy);
    }
    return out;
}

}  // namespace ash
