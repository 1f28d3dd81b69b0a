/*
 * Holds the stock of one golden crate and hands it out through the resource scheduler. A landing
 * goes to the airdrop helpers; enabling then lists the crate as a producer once loading is
 * complete, and GetResource draws the stock down until the crate is removed.
 */
#include "expeditions/GoldenAirdropResource.h"

#include <algorithm>

#include "economy/ResourceManager.h"
#include "expeditions/AirdropCrate.h"
#include "platform/physics/Rigidbody.h"

namespace ash {

// Switching off does not take the crate off the scheduler's list; CanProduce answers false from
// then on.
void GoldenAirdropResource::SetEnable(bool b) {
    isEnable = b;
    if (b) StartCoroutine(RegisterWhenLoaded());
}

// CanProduce is asked after the wait, as the crate may have been emptied or disabled meanwhile.
Routine GoldenAirdropResource::RegisterWhenLoaded() {
    if (!IsLoadComplete()) co_await WaitUntil{[this] { return IsLoadComplete(); }};
    if (ResourceManager* rm = Scheduler(); rm && CanProduce(resourceType)) rm->AddResourceProducerToList(resourceType, this);
}

bool GoldenAirdropResource::CanProduce(ResourceType t) { return isEnable && t == resourceType && count > 0.0f; }

// A count of 2.5 is given out as 1, 1 and 0.5. The count is lowered, and an empty crate delisted,
// before the callback runs, so the callback meets the new state.
void GoldenAirdropResource::GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                                        AbstractResourceCollector* collector) {
    const float given = std::max(0.0f, std::min(count, 1.0f));
    count -= given;
    if (count <= 0.0f)
        if (ResourceManager* rm = Scheduler()) rm->RemoveResourceProducerFromList(resourceType, this);
    if (callback) callback(given, count);
    if (count == 0.0f) ResourceIsEmpty();
}

// Only the crate's own type can report a remainder here. Enabling again also lists it again.
void GoldenAirdropResource::ResourceIsEmpty() {
    for (ResourceType t : {ResourceType::buildingMaterial, ResourceType::parts, ResourceType::food, ResourceType::fuel})
        if (GetRemainResourceCount(t) != 0.0f) {
            SetEnable(true);
            return;
        }
    isEnable = false;
    airdrop::Remove(*this, *this, 0.1f);
}

void GoldenAirdropResource::OnCollisionEnter(const Collision& collision) {
    if (landed_ || isEnable || !airdrop::IsLandingSurface(collision.gameObject)) return;
    // Set before landing, so that later contacts do not land the crate twice.
    landed_ = true;
    airdrop::Land(*this, *this, count <= 0.0f, isPlaySound);
}

std::shared_ptr<AirdropData> GoldenAirdropResource::GetAirdropData() const {
    auto d = std::make_shared<AirdropData>();
    const Vector3 p = transform()->position();
    const Vector3 r = transform()->eulerAngles();
    d->posX = p.x;
    d->posY = p.y;
    d->posZ = p.z;
    d->rotX = r.x;
    d->rotY = r.y;
    d->rotZ = r.z;
    d->count = count;
    d->resourceType = resourceType;
    return d;
}

void GoldenAirdropResource::DumpState(nlohmann::json& out) const {
    AbstractResourceProducer::DumpState(out);
    out["kind"] = "golden";
    out["resourceType"] = std::string(EnumName(resourceType));
    out["count"] = count;
    out["maxCount"] = maxCount;
    out["landed"] = landed_;
    const Rigidbody* body = GetComponent<Rigidbody>();
    out["isKinematic"] = body ? nlohmann::json(body->isKinematic) : nlohmann::json();
}

}  // namespace ash
