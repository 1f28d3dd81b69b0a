/*
 * Ties a trading checkpoint to its goods producer and turns a paid trade into a pile of goods in
 * the scene. The goods get the checkpoint's level at start and again after each completed
 * assembly, so a level changed in between reaches them only at the next of these calls. A trade
 * looks up the template, the spawn point and the pile's resource list before it touches the stock,
 * so a trade that returns null takes nothing from the goods. A missing goods producer is only
 * logged, and the pile is still handed out.
 */
#include "craft/KPP.h"

#include "core/SharedObjects.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "craft/CraftNavigation.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

void KPP::Start() {
    ItemImprovement::Start();
    if (KPPResourceProducer* goods = kppResourceProducer.get()) goods->level = level;
    else Debug::LogError("KPP " + gameObject()->name() + ": no checkpoint goods (kppResourceProducer) set");
}

void KPP::Update() {
    // Runs on every update, so the current state is compared first and SetActive is called only on
    // a change.
    if (GameObject* s = salesman.get(); s && s->activeSelf() != IsEnable()) s->SetActive(IsEnable());
}

void KPP::ImproveLevelWithResource(ResourceType resourceType) {
    if (level > 0 || !isShowLevelStudies) return;
    ShowConstructionSite(resourceType);
}

void KPP::OnAssemblingCompleteProcedure() {
    ItemImprovement::OnAssemblingCompleteProcedure();
    // Copied after the base call, so the goods get the level as the base leaves it.
    if (KPPResourceProducer* goods = kppResourceProducer.get()) goods->level = level;
    UpdateNavigationAfterLevelUp(*this);
}

GameObject* KPP::GenerateResources(float buildingMaterialsCount, float partsCount) {
    // A sharedObjects set on this component wins; the lookup is only the fallback.
    SharedObjects* shared = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    GameObject* prefab = shared ? shared->kppProducerPrefab.get() : nullptr;
    if (!prefab) {
        Debug::LogError("KPP " + gameObject()->name() + ": no checkpoint goods template (kppProducerPrefab), no trade");
        return nullptr;
    }
    Transform* at = spawnPoint.get();
    if (!at) {
        Debug::LogError("KPP " + gameObject()->name() + ": no spawnPoint for the traded goods, no trade");
        return nullptr;
    }
    GameObject* pile = engine().scene().Instantiate(prefab, at);
    if (!pile) return nullptr;
    auto* extention = pile->GetComponentInChildren<IResourceProducerExtention>(true);
    if (!extention) {
        Debug::LogError("KPP " + gameObject()->name() + ": the goods template \"" + prefab->name() +
                        "\" has no producer with a resource list, no trade");
        // The pile is already in the scene under spawnPoint, so it has to be removed here or each
        // failed trade would leave one behind.
        engine().scene().Destroy(pile);
        return nullptr;
    }
    std::vector<CollectablesItemCount> list;
    // Buying 5 and 0 gives the single entry (buildingMaterial, 5); buying 0 and 0 still returns a
    // pile, with an empty list.
    if (buildingMaterialsCount > 0) list.emplace_back(ResourceType::buildingMaterial, buildingMaterialsCount);
    if (partsCount > 0) list.emplace_back(ResourceType::parts, partsCount);
    extention->SetResourceList(list);

    // the checkpoint's own stock shrinks by what was bought; a zero amount is no take (it
    // would only start a refill period with nothing to refill)
    if (KPPResourceProducer* goods = kppResourceProducer.get()) {
        if (buildingMaterialsCount > 0) goods->GetResource(ResourceType::buildingMaterial, buildingMaterialsCount, nullptr, nullptr);
        if (partsCount > 0) goods->GetResource(ResourceType::parts, partsCount, nullptr, nullptr);
    } else {
        Debug::LogError("KPP " + gameObject()->name() + ": no checkpoint goods (kppResourceProducer) to take the trade from");
    }
    // the resource panel over the pile belongs to the main screen (UI::CreateResourcePanel)
    return pile;
}

void KPP::DumpState(nlohmann::json& out) const {
    ItemImprovement::DumpState(out);
    const GameObject* s = salesman.get();
    // Null means no salesman is set, which keeps that case apart from a hidden one (false).
    out["salesmanShown"] = s ? nlohmann::json(s->activeSelf()) : nlohmann::json();
}

}  // namespace ash
