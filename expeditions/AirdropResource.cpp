/*
 * Takes a simple crate from its landing to its removal. The first contact with ground while the
 * crate is disabled passes it to the shared landing code, which destroys an empty crate and
 * enables a filled one. Enabling starts a coroutine that offers the crate's types to the
 * ResourceManager once loading is complete.
 */
#include "expeditions/AirdropResource.h"

#include "economy/ResourceManager.h"
#include "expeditions/AirdropCrate.h"
#include "platform/physics/Rigidbody.h"

namespace ash {

CollectablesItemCount* AirdropResource::Entry(ResourceType type) {
    for (CollectablesItemCount& c : resourcesList)
        if (c.resourceType == type) return &c;
    return nullptr;
}

void AirdropResource::AddResourceCount(ResourceType type, float count) {
    if (CollectablesItemCount* c = Entry(type))
        c->count += count;
    else
        resourcesList.emplace_back(type, count);
}

void AirdropResource::SetResourceCount(ResourceType type, float count) {
    if (CollectablesItemCount* c = Entry(type))
        c->count = count;
    else
        resourcesList.emplace_back(type, count);
}

void AirdropResource::SetEnable(bool b) {
    isEnable = b;
    if (b) StartCoroutine(RegisterWhenLoaded());
}

Routine AirdropResource::RegisterWhenLoaded() {
    if (!IsLoadComplete()) co_await WaitUntil{[this] { return IsLoadComplete(); }};
    ResourceManager* rm = Scheduler();
    if (!rm) co_return;
    // The loop walks a copy, so a change to resourcesList during registration cannot invalidate
    // it.
    const std::vector<CollectablesItemCount> list = resourcesList;
    for (const CollectablesItemCount& c : list)
        if (CanProduce(c.resourceType)) rm->AddResourceProducerToList(c.resourceType, this);
}

void AirdropResource::ResourceIsEmpty() {
    isEnable = false;
    airdrop::Remove(*this, *this, 0.1f);
}

void AirdropResource::OnCollisionEnter(const Collision& collision) {
    if (landed_ || isEnable || !airdrop::IsLandingSurface(collision.gameObject)) return;
    // Set before Land, which may destroy the crate, so a further contact cannot land it twice.
    landed_ = true;
    // a crate of zeros (no storage built for its types) still lands and stays
    airdrop::Land(*this, *this, resourcesList.empty(), isPlaySound);
}

void AirdropResource::DumpState(nlohmann::json& out) const {
    DataResourceProducer::DumpState(out);
    out["kind"] = "simple";
    out["landed"] = landed_;
    const Rigidbody* body = GetComponent<Rigidbody>();
    // Without a Rigidbody the dump holds null, which differs from a body that is not kinematic.
    out["isKinematic"] = body ? nlohmann::json(body->isKinematic) : nlohmann::json();
}

}  // namespace ash
