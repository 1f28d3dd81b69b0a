/*
 * Brings a golden crate into the scene, for a new order or from a save record. Start picks the
 * behaviour that carries the routine; the routine waits for its two services, creates the crate,
 * adds the amount to one crate of the type and then either shows the drop point or restores the
 * saved pose.
 */
#include "expeditions/GoldenAirdropDelivery.h"

#include "ads/AdsHandler.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/SceneConventions.h"
#include "craft/ContentReplacer.h"
#include "expeditions/GoldenAirdropResource.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

Routine GoldenAirdropDelivery::CreateAirdropObject(Engine& engine, ResourceType resource, float count,
                                                   std::shared_ptr<AirdropData> data) {
    if (!AdsHandler::shared(engine)) co_await WaitUntil{[&engine] { return AdsHandler::shared(engine) != nullptr; }};
    if (!SharedObjects::shared(engine))
        co_await WaitUntil{[&engine] { return SharedObjects::shared(engine) != nullptr; }};
    AdsHandler* ads = AdsHandler::shared(engine);
    Scene& scene = engine.scene();
    // The search must come before CreateAirDrop, or the new crate could be found as the existing
    // one. With 30 units in an existing crate, an order of 50 makes that one 80 and adds nothing
    // to the new crate.
    GoldenAirdropResource* existing = nullptr;
    for (GoldenAirdropResource* g : scene.FindObjectsOfType<GoldenAirdropResource>())
        if (g->resourceType == resource) {
            existing = g;
            break;
        }
    GameObject* tmpl = SharedObjects::shared(engine)->GetAirdropPrefab(resource);
    if (!tmpl) co_return;  // logged by GetAirdropPrefab
    // a seasonal crate stands in for the usual one while its period holds (asked at every
    // delivery, so a crate restored from the save follows today's date, not the saved one)
    if (ContentReplacer* replacer = scene.FindObjectOfType<ContentReplacer>()) tmpl = replacer->GetNewGameObject(tmpl);
    GameObject* crateObj = ads->CreateAirDrop(tmpl, true);
    auto* crate = crateObj ? crateObj->GetComponent<GoldenAirdropResource>() : nullptr;
    if (!crate) {
        Debug::LogError("CreateAirdropObject: the golden airdrop template of " + std::string(ToString(resource)) +
                        " has no GoldenAirdropResource");
        co_return;
    }
    (existing ? existing : crate)->AddResourceCount(resource, count);
    if (!data) {
        Main* m = Main::shared(engine);
        GameObject* point = scene.Find(kAirdropsPointObject);
        if (m && point) m->AlignCameraOnTarget(point->transform()->position(), true, true);
    } else {
        // The sound goes off before the crate can land, because its collision handler passes the
        // flag on at that moment.
        crate->SetSound(false);
        crate->transform()->SetPosition({data->posX, data->posY, data->posZ});
        crate->transform()->SetEulerAngles({data->rotX, data->rotY, data->rotZ});
    }
}

// The record is moved into the routine's own parameter and so lives as long as the routine. The
// engine is held by reference and must outlive it.
void GoldenAirdropDelivery::Start(Behaviour& fallbackOwner, ResourceType resource, float count,
                                  std::shared_ptr<AirdropData> data) {
    Engine& engine = fallbackOwner.engine();
    AdsHandler* ads = AdsHandler::shared(engine);
    Behaviour* owner = ads ? static_cast<Behaviour*>(ads) : &fallbackOwner;
    owner->StartCoroutine(CreateAirdropObject(engine, resource, count, std::move(data)));
}

}  // namespace ash
