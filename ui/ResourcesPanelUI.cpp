/*
 * SetParameters finds the producer on the caller, builds its list of outputs and passes it to
 * SetCollectings, which shows the matching rows and works out their maxima. From then on
 * LateUpdate follows the producer on screen, rewrites the labels with what is left and destroys
 * the panel when every count is zero. shownTypes_ links the two phases, since Remain answers only
 * for kinds recorded there. The golden worths found during set-up are reused for each frame's
 * counts.
 */
#include "ui/ResourcesPanelUI.h"

#include <cmath>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "economy/ResourceProducerSO.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ScreenFollower.h"
#include "producers/AbstractResourceProducer.h"

namespace ash {

namespace {

int Whole(float v) { return v > 0.0f ? static_cast<int>(std::floor(v)) : 0; }

void ShowRow(const Ref<GameObject>& row, bool on) {
    if (GameObject* go = row.get()) go->SetActive(on);
}

void ShowCount(const Ref<Text>& label, float v) {
    if (Text* t = label.get()) t->text = std::to_string(Whole(v));
}

}  // namespace

AbstractResourceProducer* ResourcesPanelUI::ProducerOf(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* p = obj->GetComponent<AbstractResourceProducer>()) return p;
    return obj->GetComponentInChildren<AbstractResourceProducer>(true);
}

// ------------------------------------------------------------------ set-up

void ResourcesPanelUI::SetParameters(GameObject* caller, Transform*) {
    if (!main) SetRefs();
    AbstractResourceProducer* p = ProducerOf(caller);
    resourceProducer = p;
    if (!p) {
        Debug::LogError("ResourcesPanelUI: " + (caller ? caller->name() : std::string("no caller")) +
                        " has no resource producer");
        // An empty list hides all five rows and clears shownTypes_. The remaining counts are then
        // all 0, so the next LateUpdate destroys the panel.
        SetCollectings({});
        return;
    }
    std::vector<ProduceResource> list;
    // A producer that also implements the extension interface supplies its own entries, each
    // converted through Main into the form the rows use. Without a Main the list stays empty and
    // no row is shown.
    if (auto* ext = dynamic_cast<IResourceProducerExtention*>(p)) {
        Main* m = main ? main.get() : Main::shared(*this);
        for (const CollectablesItemCount& entry : ext->GetResourceList())
            if (m) list.push_back(m->ConvertCollectablesItemCountToProduceResource(entry, p->SOData.get()));
    } else if (p->SOData) {
        list = p->SOData->itemsList;
    }
    SetCollectings(list);
    // Placed at once, without waiting for the first LateUpdate.
    Place();
}

// Takes the first loot prefab listed for the golden kind that still has an object, finds the
// producer on it, and returns the maximum of that producer's entry for the ordinary kind. If the
// golden food template lists food with a maximum of 5, one golden food is worth 5. A result of 0
// makes golden units add nothing to the row.
float ResourcesPanelUI::GoldenWorth(ResourceType golden, ResourceType ordinary) {
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    GameObject* tmpl = nullptr;
    if (so)
        for (const ResourceGOPrefab& e : so->lootPrefabsList)
            if (e.resourceType == golden && e.gameObject) {
                tmpl = e.gameObject.get();
                break;
            }
    AbstractResourceProducer* p = ProducerOf(tmpl);
    if (p && p->SOData)
        for (const ProduceResource& r : p->SOData->itemsList)
            if (r.produceResourceType == ordinary) return r.maxProduceCount;
    Debug::LogError("ResourcesPanelUI: no loot template giving " + std::string(EnumName(ordinary)) + " for " +
                    std::string(EnumName(golden)));
    return 0.0f;
}

void ResourcesPanelUI::SetCollectings(const std::vector<ProduceResource>& list) {
    // All rows start hidden, so a second call with another list leaves no row from the previous
    // one.
    for (const Ref<GameObject>* row : {&buildingMaterialFiller, &partsFiller, &foodFiller, &fuelFiller, &dynamiteFiller})
        ShowRow(*row, false);
    shownTypes_.clear();
    for (const ProduceResource& e : list) {
        const ResourceType t = e.produceResourceType;
        // Must come before the switch: the golden cases call Remain(t), which returns 0 for a kind
        // not yet recorded here.
        shownTypes_.push_back(t);
        switch (t) {
            case ResourceType::buildingMaterial:
                ShowRow(buildingMaterialFiller, true);
                buildingMaterialMaxCount = e.maxProduceCount;
                break;
            case ResourceType::parts:
                ShowRow(partsFiller, true);
                partsMaxCount = e.maxProduceCount;
                break;
            case ResourceType::food:
                ShowRow(foodFiller, true);
                foodMaxCount = e.maxProduceCount;
                break;
            case ResourceType::fuel:
                ShowRow(fuelFiller, true);
                fuelMaxCount = e.maxProduceCount;
                break;
            case ResourceType::dynamite:
                ShowRow(dynamiteFiller, true);
                dynamiteMaxCount = e.maxProduceCount;
                break;
            case ResourceType::goldenBuildingMaterial:
                goldenBuildingMaterialsCount = GoldenWorth(t, ResourceType::buildingMaterial);
                // With an ordinary entry of 10 already read and 2 golden units left worth 5 each,
                // the maximum becomes 10 + 2 * 5 = 20.
                buildingMaterialMaxCount += Remain(t) * goldenBuildingMaterialsCount;
                break;
            case ResourceType::goldenParts:
                goldenPartsCount = GoldenWorth(t, ResourceType::parts);
                partsMaxCount += Remain(t) * goldenPartsCount;
                break;
            case ResourceType::goldenFood:
                goldenFoodCount = GoldenWorth(t, ResourceType::food);
                foodMaxCount += Remain(t) * goldenFoodCount;
                break;
            // Other kinds have no row, so they are recorded in shownTypes_ but change neither a
            // label nor a maximum.
            default: break;
        }
    }
    // All five labels are written, hidden rows included. These are starting values, which
    // LateUpdate replaces with the remaining counts.
    ShowCount(buildingMaterialCountText, buildingMaterialMaxCount);
    ShowCount(partsCountText, partsMaxCount);
    ShowCount(foodCountText, foodMaxCount);
    ShowCount(fuelCountText, fuelMaxCount);
    ShowCount(dynamiteCountText, dynamiteMaxCount);
}

// ------------------------------------------------------------------ each frame

float ResourcesPanelUI::Remain(ResourceType t) const {
    AbstractResourceProducer* p = resourceProducer.get();
    if (!p || std::find(shownTypes_.begin(), shownTypes_.end(), t) == shownTypes_.end()) return 0.0f;
    return p->GetRemainResourceCount(t);
}

// Ordinary and golden parts are floored separately, the golden one after multiplying by its worth.
// With 3.6 food and 1.5 golden food worth 5 each, the row shows 3 + 7 = 10, although the unrounded
// sum is 11.1.
ResourcesPanelUI::Counts ResourcesPanelUI::RemainingCounts() const {
    Counts c;
    c.buildingMaterial = Whole(Remain(ResourceType::buildingMaterial)) +
                         Whole(Remain(ResourceType::goldenBuildingMaterial) * goldenBuildingMaterialsCount);
    c.parts = Whole(Remain(ResourceType::parts)) + Whole(Remain(ResourceType::goldenParts) * goldenPartsCount);
    c.food = Whole(Remain(ResourceType::food)) + Whole(Remain(ResourceType::goldenFood) * goldenFoodCount);
    c.fuel = Whole(Remain(ResourceType::fuel));
    c.dynamite = Whole(Remain(ResourceType::dynamite));
    return c;
}

void ResourcesPanelUI::Place() {
    // Without a producer the panel stays where it was last placed.
    if (AbstractResourceProducer* p = resourceProducer.get())
        PlaceOverWorldPoint(*transform(), p->transform()->position(), Vector3(0.0f, kRaise, 0.0f), nullptr, placement_);
}

void ResourcesPanelUI::OnEnable() { transform()->SetAsFirstSibling(); }

void ResourcesPanelUI::LateUpdate() {
    // Once destruction has been requested, a further call must neither touch the labels nor
    // request it again.
    if (destroyed_) return;
    Place();
    const Counts c = RemainingCounts();
    ShowCount(buildingMaterialCountText, static_cast<float>(c.buildingMaterial));
    ShowCount(partsCountText, static_cast<float>(c.parts));
    ShowCount(foodCountText, static_cast<float>(c.food));
    ShowCount(fuelCountText, static_cast<float>(c.fuel));
    ShowCount(dynamiteCountText, static_cast<float>(c.dynamite));
    // The test is on whole units, so a source with only 0.4 of a kind left counts as empty. A
    // producer that is gone also gives zeros, which closes the panel.
    if (c.Empty()) {
        destroyed_ = true;
        engine().scene().Destroy(gameObject());
    }
}

void ResourcesPanelUI::DumpState(nlohmann::json& out) const {
    const AbstractResourceProducer* p = resourceProducer.get();
    out["resourceProducer"] = p ? nlohmann::json(p->gameObject()->Path()) : nlohmann::json();
    out["maxCounts"] = {{"buildingMaterial", buildingMaterialMaxCount}, {"parts", partsMaxCount},
                        {"food", foodMaxCount}, {"fuel", fuelMaxCount}, {"dynamite", dynamiteMaxCount}};
    // Counted afresh from the producer, not read back from the labels.
    const Counts c = RemainingCounts();
    out["counts"] = {{"buildingMaterial", c.buildingMaterial}, {"parts", c.parts}, {"food", c.food},
                     {"fuel", c.fuel}, {"dynamite", c.dynamite}};
}

}  // namespace ash
