#include "producers/LootDestroyResource.h"

#include "platform/loop/Engine.h"

namespace ash {

void LootDestroyResource::Start() {
    DataResourceProducer::Start();
    RecordFirstOutput();
}

void LootDestroyResource::ResourceIsEmpty() {
    isEnable = false;
    engine().scene().Destroy(gameObject());
}

std::string LootDestroyResource::GetID() const { return RandomRange::NewGuid(); }

void LootDestroyResource::DumpState(nlohmann::json& out) const {
    DataResourceProducer::DumpState(out);
    // the dump must not draw random numbers: show the identifier field, not GetID
    out["id"] = id;
    out["lootOnGround"] = true;
}

}  // namespace ash
