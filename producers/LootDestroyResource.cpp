/*
 * Gives a ground loot object its identity on attachment, records what it is at the first frame,
 * and destroys it when it is empty.
 */
#include "producers/LootDestroyResource.h"

#include "platform/loop/Engine.h"

namespace ash {

void LootDestroyResource::Start() {
    DataResourceProducer::Start();
    RecordFirstOutput();
}

void LootDestroyResource::ResourceIsEmpty() {
    // Switched off at once, because the object itself lasts until the frame ends.
    isEnable = false;
    engine().scene().Destroy(gameObject());
}

void LootDestroyResource::OnAttached() {
    DataResourceProducer::OnAttached();
    if (!gameObject()->isTemplate()) guid_ = engine().identifiers().NewGuid();
}

void LootDestroyResource::DumpState(nlohmann::json& out) const {
    DataResourceProducer::DumpState(out);
    out["id"] = id;
    out["lootOnGround"] = true;
}

}  // namespace ash
