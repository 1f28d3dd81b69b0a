/*
 * Works out how long an expedition lasts and what it brings back. Both results grow with the
 * number of survivors; the time then shrinks with the expedition skill held by the survivor craft
 * item. The load's amounts come from the template prefab's designer data, and GenerateResources
 * puts them into a fresh copy of that prefab on the truck. Missing scene objects or data are
 * logged and lead to the plain time, an empty list or no load.
 */
#include "expeditions/ExpeditionHandler.h"

#include <optional>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "core/vocabulary/SceneConventions.h"
#include "craft/HumanCraft.h"
#include "expeditions/AbstractTransport.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "producers/AbstractResourceProducer.h"

namespace ash {

void ExpeditionHandler::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

void ExpeditionHandler::OnDestroy() {
    engine().managers().Remove(this);
}

// The lookup is repeated on each call until an item is found, then the reference is kept. A craft
// item of another class fails the cast and counts as not found.
HumanCraft* ExpeditionHandler::HumanItem() {
    if (!humanCraft) {
        Main* m = main ? main.get() : Main::shared(*this);
        if (m) humanCraft = Ref<HumanCraft>(dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(ResourceType::human)));
    }
    return humanCraft.get();
}

float ExpeditionHandler::CalculateTime(float defaultTime) {
    HumanCraft* human = HumanItem();
    if (!human || !human->SOData) {
        Debug::LogError("CalculateTime: no survivor craft item (human) with designer data; the expedition time stays " +
                        std::to_string(defaultTime) + " s");
        return defaultTime;
    }
    // a missing tag is reported once by the asset itself
    const std::optional<float> tagged = human->SOData->GetFloatTag("levelCount");
    if (!tagged) return defaultTime;
    const float levelCount = *tagged;
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(levelCount > 0.0f)) {
        // a missing or zero level count would divide by zero
        Debug::LogError("CalculateTime: the survivor item has no positive \"levelCount\"; the expedition time stays " +
                        std::to_string(defaultTime) + " s");
        return defaultTime;
    }
    std::shared_ptr<CollectorCraftData> skills = human->GetCollectorCraftData();
    // No skill data counts as level 0, which leaves the full time.
    const float expeditionLevel = skills ? static_cast<float>(skills->expeditionLevel) : 0.0f;
    // Each skill level takes off one equal share. With 600 s, a levelCount of 10 and level 3, the
    // share is 60 s and the result 420 s; level 10 would give 0 s.
    return defaultTime - (defaultTime / levelCount) * expeditionLevel;
}

float ExpeditionHandler::CalculateExpeditionTime(int collectorsCount) {
    return CalculateTime(expeditionTimePerPerson * static_cast<float>(collectorsCount));
}

AbstractResourceProducer* ExpeditionHandler::LoadTemplate(const char* caller) const {
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    GameObject* tmpl = so ? so->expeditionProducerPrefab.get() : nullptr;
    AbstractResourceProducer* producer = tmpl ? tmpl->GetComponent<AbstractResourceProducer>() : nullptr;
    if (!producer)
        Debug::LogError(std::string(caller) +
                        ": no expedition load template with a producer (expeditionProducerPrefab of SharedObjects)");
    return producer;
}

std::vector<CollectablesItemCount> ExpeditionHandler::CalculateResources(int collectorsCount) {
    std::vector<CollectablesItemCount> list;
    AbstractResourceProducer* producer = LoadTemplate("CalculateResources");
    if (!producer) return list;
    if (!producer->SOData) {
        Debug::LogError("CalculateResources: the expedition load template has no designer data");
        return list;
    }
    // A maxProduceCount of 20 with three survivors gives 60. The amounts are set by head count
    // alone; the skill plays no part here.
    for (const ProduceResource& item : producer->SOData->itemsList)
        list.emplace_back(item.produceResourceType, item.maxProduceCount * static_cast<float>(collectorsCount));
    return list;
}

AbstractResourceProducer* ExpeditionHandler::GenerateResources(AbstractTransport* transport) {
    if (!transport) return nullptr;
    AbstractResourceProducer* producer = LoadTemplate("GenerateResources");
    if (!producer) return nullptr;
    Transform* truck = transport->transform();
    // The child count is tested first because GetChild(0) needs a child to exist.
    Transform* point = truck->childCount() > 0 ? truck->GetChild(0)->Find(kResourceProducerPointObject) : nullptr;
    if (!point) {
        Debug::LogError("GenerateResources: " + transport->gameObject()->name() +
                        " has no \"ResourceProducerPoint\" under its first child; the load sits on the truck itself");
        point = truck;
    }
    GameObject* load = engine().scene().Instantiate(producer->gameObject(), point);
    // Zeroing the local position and rotation makes the load sit exactly on its parent point,
    // whatever offset the prefab carries.
    load->transform()->SetLocalPosition(Vector3::zero());
    load->transform()->SetLocalRotation(Quaternion::identity());
    // Taken from the copy, so the changes below leave the shared template untouched.
    auto* p = load->GetComponent<AbstractResourceProducer>();
    // the load waits on the truck until the player releases it
    p->isEnable = false;
    if (auto* ext = dynamic_cast<IResourceProducerExtention*>(p))
        ext->SetResourceList(CalculateResources(transport->PassengersCount()));
    else
        Debug::LogError("GenerateResources: the expedition load template's producer takes no resource list");
    return p;
}

Vector3 ExpeditionHandler::ExpeditionPoint() const { return transform()->position(); }

void ExpeditionHandler::DumpState(nlohmann::json& out) const {
    out["expeditionTimePerPerson"] = expeditionTimePerPerson;
    out["fuelToPersSpendCount"] = fuelToPersSpendCount;
    const Vector3 p = ExpeditionPoint();
    out["expeditionPoint"] = {p.x, p.y, p.z};
}

}  // namespace ash
