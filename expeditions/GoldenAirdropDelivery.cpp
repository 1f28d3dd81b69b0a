#include "expeditions/GoldenAirdropDelivery.h"

#include "ads/AdsHandler.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/SceneConventions.h"
#include "expeditions/GoldenAirdropResource.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

Routine GoldenAirdropDelivery::CreateAirdropObject(ResourceType resource, float count, std::shared_ptr<AirdropData> data) {
    if (!AdsHandler::shared) co_await WaitUntil{[] { return AdsHandler::shared.get() != nullptr; }};
    if (!SharedObjects::shared) co_await WaitUntil{[] { return SharedObjects::shared.get() != nullptr; }};
    AdsHandler* ads = AdsHandler::shared.get();
    Scene& scene = ads->engine().scene();
    GoldenAirdropResource* existing = nullptr;
    for (GoldenAirdropResource* g : scene.FindObjectsOfType<GoldenAirdropResource>())
        if (g->resourceType == resource) {
            existing = g;
            break;
        }
    GameObject* tmpl = SharedObjects::shared->GetAirdropPrefab(resource);
    if (!tmpl) co_return;  // logged by GetAirdropPrefab
    GameObject* crateObj = ads->CreateAirDrop(tmpl, true);
    auto* crate = crateObj ? crateObj->GetComponent<GoldenAirdropResource>() : nullptr;
    if (!crate) {
        Debug::LogError("CreateAirdropObject: the golden airdrop template of " + std::string(ToString(resource)) +
                        " has no GoldenAirdropResource");
        co_return;
    }
    (existing ? existing : crate)->AddResourceCount(resource, count);
    if (!data) {
        Main* m = Main::shared.get();
        GameObject* point = scene.Find(kAirdropsPointObject);
        if (m && point) m->AlignCameraOnTarget(point->transform()->position(), true, true);
    } else {
        crate->SetSound(false);
        crate->transform()->SetPosition({data->posX, data->posY, data->posZ});
        crate->transform()->SetEulerAngles({data->rotX, data->rotY, data->rotZ});
    }
}

void GoldenAirdropDelivery::Start(Behaviour& fallbackOwner, ResourceType resource, float count,
                                  std::shared_ptr<AirdropData> data) {
    Behaviour* owner = AdsHandler::shared ? static_cast<Behaviour*>(AdsHandler::shared.get()) : &fallbackOwner;
    owner->StartCoroutine(CreateAirdropObject(resource, count, std::move(data)));
}

}  // namespace ash
