/*
 * Ties one golden crate order to a button. Each enabling settles anew whether the order is
 * possible, the first frame reads the amount from the crate template, and a press hands type and
 * amount to GoldenAirdropDelivery and hides the panel.
 */
#include "expeditions/GoldenAirdropBtn.h"

#include <cmath>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/SceneConventions.h"
#include "craft/ItemImprovement.h"
#include "expeditions/GoldenAirdropDelivery.h"
#include "expeditions/GoldenAirdropResource.h"
#include "platform/loop/Engine.h"

namespace ash {

// The order itself is not copied, since Start works it out again from the template.
GoldenAirdropBtn::GoldenAirdropBtn(const GoldenAirdropBtn& o)
    : MainRefs(o), resourceType(o.resourceType), text(o.text), icon(o.icon), amountGO(o.amountGO), btn(o.btn) {}

namespace {
// A missing Main or item counts as not built, so the button turns off instead of failing.
bool Built(Main* m, ResourceType craftType) {
    ItemImprovement* item = m ? m->GetCraftItemImprovement(craftType) : nullptr;
    return item && item->IsEnable();
}
}  // namespace

bool GoldenAirdropBtn::IsAvailable() {
    Main* m = main ? main.get() : Main::shared(*this);
    switch (resourceType) {
        case ResourceType::buildingMaterial: return Built(m, ResourceType::buildingMaterialStorage);
        case ResourceType::parts: return Built(m, ResourceType::partsStorage);
        case ResourceType::food: return Built(m, ResourceType::foodStorage);
        case ResourceType::fuel: return Built(m, ResourceType::fuelStorage) && Built(m, ResourceType::canister);
        default: return false;
    }
}

void GoldenAirdropBtn::OnEnable() {
    SetRefs();
    if (!btn) btn = Ref<Button>(GetComponent<Button>());
    SetAvailability();
}

void GoldenAirdropBtn::SetAvailability() {
    const bool ok = IsAvailable();
    if (Button* b = btn.get()) b->interactable = ok;
    if (GameObject* a = amountGO.get()) a->SetActive(ok);
    if (Image* i = icon.get()) i->SetAlpha(ok ? 1.0f : 0.5f);
}

void GoldenAirdropBtn::Start() {
    MainRefs::Start();
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    GameObject* tmpl = so ? so->GetAirdropPrefab(resourceType) : nullptr;
    const GoldenAirdropResource* crate = tmpl ? tmpl->GetComponent<GoldenAirdropResource>() : nullptr;
    // Without a template or its crate component the amount is 0. The label is rounded but the
    // order is not: a maxCount of 12.5 shows 13 and delivers 12.5.
    collectablesItemCount = CollectablesItemCount(resourceType, crate ? crate->maxCount : 0.0f);
    if (Text* t = text.get()) t->text = std::to_string(static_cast<int>(std::lround(collectablesItemCount.count)));
}

bool GoldenAirdropBtn::CallMethod(std::string_view name) {
    if (name == "OnClick") {
        OnClick();
        return true;
    }
    return MainRefs::CallMethod(name);
}

// The null record marks a new order, which makes the delivery turn the camera to the drop point.
// The type comes from the order that Start filled in, not from the designer field.
void GoldenAirdropBtn::OnClick() {
    GoldenAirdropDelivery::Start(*this, collectablesItemCount.resourceType, collectablesItemCount.count, nullptr);
    if (GameObject* panel = engine().scene().Find(kChooseAirdropPanelObject)) panel->SetActive(false);
}

void GoldenAirdropBtn::DumpState(nlohmann::json& out) const {
    out["resourceType"] = std::string(EnumName(resourceType));
    out["count"] = collectablesItemCount.count;
    out["interactable"] = btn ? btn->interactable : false;
}

}  // namespace ash
