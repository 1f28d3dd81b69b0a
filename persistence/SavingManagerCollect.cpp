// SavingManager: gathering every subsystem into the record before a write, in the fixed
// order. Lists are rebuilt from the scene each time; the records of survivors are the
// survivors' own.
#include "core/Main.h"
#include "core/vocabulary/IIDExtention.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "craft/HumanCraft.h"
#include "craft/ItemImprovement.h"
#include "persistence/SavingManager.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "expeditions/GoldenAirdropResource.h"
#include "tutorial/Tutorial.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

namespace {
// The vector is copied into a new shared list, so the record keeps the amounts of this moment even
// if the item's own list changes before the write.
SaveList<CollectablesItemCount> SavedListOf(const std::vector<CollectablesItemCount>& v) {
    return std::make_shared<std::vector<CollectablesItemCount>>(v);
}
}  // namespace

// Fills savingData in place, one subsystem after another. The numbered log lines stand between the
// steps, so the last number in the log tells how far a collection got.
void SavingManager::CollectAllParameters() {
    SetRefs();
    Log("CollectAllParameters_0");
    CollectCraftItems();
    Log("CollectAllParameters_1");
    CollectCollectors();
    Log("CollectAllParameters_2");
    CollectSkills();
    Log("CollectAllParameters_3");
    CollectLootContainers();
    Log("CollectAllParameters_4");
    const int producers = CollectProducers();
    Log("CollectAllParameters_5", std::to_string(producers));
    // With no transport manager the transport list and the expedition start time keep the values
    // savingData already carries; they are not cleared.
    if (ExpeditionTransportManager* m = ExpeditionTransportManager::shared(*this)) {
        auto list = NewSaveList<std::shared_ptr<TransportState>>();
        for (auto& st : m->CollectTransportsStates()) list->push_back(std::move(st));
        savingData->transportStatesList = list;
        savingData->startExpeditionDateTime = m->startExpeditionDateTime;
    }
    // Runs after the transport list is stored, so a truck handler that reads savingData finds the
    // new list there.
    CallHandlers(SavedStatePart::trucks, false);
    Log("CollectAllParameters_6");
    // The step is written only when the tutorial has steps. In a scene without them the carried
    // step goes into the next save unchanged, which is the same rule RecoverAllParameters follows.
    if (Tutorial* t = tutorial ? tutorial.get() : Tutorial::shared(*this); t && t->GetStepsCount() > 0)
        savingData->tutorialStep = t->step;
    Log("CollectAllParameters_7");
    auto airdrops = NewSaveList<std::shared_ptr<AirdropData>>();
    for (GoldenAirdropResource* crate : engine().scene().FindObjectsOfType<GoldenAirdropResource>())
        airdrops->push_back(crate->GetAirdropData());
    savingData->airdropDatasList = airdrops;
    CallHandlers(SavedStatePart::airdrops, false);
    Log("CollectAllParameters_8");
}

// Builds the list anew from craftObjectsList. If there is no Main, an empty list still replaces
// the old one, so records of an earlier collection do not linger.
void SavingManager::CollectCraftItems() {
    auto list = NewSaveList<std::shared_ptr<CraftItemData>>();
    if (Main* m = main.get())
        for (const auto& ref : m->craftObjectsList) {
            ItemImprovement* item = ref.get();
            if (!item) continue;
            auto rec = std::make_shared<CraftItemData>();
            rec->collectedList = SavedListOf(item->collectedList);
            rec->level = item->level;
            rec->isInImproveProgress = item->isInImproveProgress;
            // An item with an empty id is still recorded; the log line only names the object so
            // that it can be found in the scene.
            if (item->id.empty()) Debug::Log(item->gameObject()->name() + " id = null");
            rec->id = item->id;
            rec->name = item->gameObject()->name();
            list->push_back(rec);
        }
    savingData->craftItemsList = list;
}

// Takes a snapshot of every found survivor's scene path, with the prefix in front. The old
// snapshot is cleared first, so a second call replaces it instead of adding to it.
void SavingManager::NotePlacedSurvivors() {
    placedSurvivorPaths_.clear();
    for (AbstractResourceCollector* c : engine().scene().FindObjectsOfType<AbstractResourceCollector>(true))
        placedSurvivorPaths_.emplace_back(Ref<AbstractResourceCollector>(c),
                                          std::string(kPlacedSurvivorIdPrefix) + c->gameObject()->Path());
}

// Prefers the path noted by NotePlacedSurvivors, so a survivor whose place in the hierarchy has
// changed since then keeps its earlier identifier. One that was not noted gets its present path.
// RecoverCollectors strips the prefix again and looks the object up by the rest.
std::string SavingManager::PlacedSurvivorId(AbstractResourceCollector* collector) const {
    for (const auto& [ref, id] : placedSurvivorPaths_)
        if (ref.get() == collector) return id;
    return std::string(kPlacedSurvivorIdPrefix) + collector->gameObject()->Path();
}

void SavingManager::CollectCollectors() {
    auto list = NewSaveList<std::shared_ptr<CollectorData>>();
    if (Main* m = main.get())
        for (const auto& ref : m->resourceCollectorsList) {
            AbstractResourceCollector* c = ref.get();
            if (!c || !c->isNeedSave) continue;
            // The record is created on the survivor itself, so the identifier given below stays
            // with it and later saves reuse it.
            if (!c->collectorData) c->collectorData = std::make_shared<CollectorData>();
            // spawned survivors carry a GUID; one placed in the scene is known by its place,
            // so that a restart finds it instead of spawning it twice
            if (!c->collectorData->id || c->collectorData->id->empty()) c->collectorData->id = PlacedSurvivorId(c);
            // Position and enabled state are refreshed here at each save; the other fields are
            // taken as the survivor's own record holds them.
            c->collectorData->pos = ExtensionClasses::ConvertToVector3Serialized(c->transform()->position());
            c->collectorData->isEnable = c->isEnable;
            // The shared record goes into the list, not a copy, so later changes made by the
            // survivor also show through savingData.
            list->push_back(c->collectorData);
        }
    savingData->collectorDatasList = list;
}

// The skills live on the craft item of type human. If that item or its data is absent, savingData
// keeps the skills it had.
void SavingManager::CollectSkills() {
    Main* m = main.get();
    auto* human = m ? dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(ResourceType::human)) : nullptr;
    if (human && human->collectorCraftData) savingData->collectorCraftData = human->collectorCraftData;
}

void SavingManager::CollectLootContainers() {
    auto list = NewSaveList<std::shared_ptr<LootContainerState>>();
    ClickablesContainersHandler* handler =
        clickablesContainersHandler ? clickablesContainersHandler.get() : ClickablesContainersHandler::shared(*this);
    if (handler)
        for (const Ref<ILootContainer>& ref : handler->clickablesContainersList) {
            ILootContainer* c = ref.get();
            if (!c) continue;
            Transform* t = c->GetTransform();
            GameObject* go = t ? t->gameObject() : nullptr;
            auto st = std::make_shared<LootContainerState>();
            IIDExtention* id = go ? go->GetComponent<IIDExtention>() : nullptr;
            // A container without an identifier is recorded all the same, but
            // RecoverLootContainers matches by identifier and leaves such a container in its scene
            // state.
            if (id && !id->GetID().empty()) st->id = id->GetID();
            else Debug::Log((go ? go->name() : std::string("a container")) + " id = null");
            st->isEnable = c->IsContainerEnable();
            st->isHacked = c->IsHacked();
            st->isVisible = c->IsVisible();
            if (go) st->name = go->name();
            list->push_back(st);
        }
    savingData->lootContainersList = list;
}

// Returns the number of records written, which the caller only logs.
int SavingManager::CollectProducers() {
    auto list = NewSaveList<std::shared_ptr<ResourceProducerState>>();
    for (AbstractResourceProducer* p : engine().scene().FindObjectsOfType<AbstractResourceProducer>(true)) {
        GameObject* go = p->gameObject();
        auto* ext = dynamic_cast<IResourceProducerExtention*>(p);
        // A producer without the extension interface counts as onScene: it is matched with its
        // scene object on recovery and not created again.
        const ResourceProducerType kind = ext ? ext->GetProducerType() : ResourceProducerType::onScene;
        // what the scene recreates (dropped loot, truck and checkpoint loads) is saved
        // whatever its identifier says, or it would be lost at the next start
        const bool recreated = kind == ResourceProducerType::loot || kind == ResourceProducerType::expedition ||
                               kind == ResourceProducerType::kpp;
        IIDExtention* id = go->GetComponent<IIDExtention>();
        // Identifier "0" marks a producer that is not to be saved. For example, an onScene
        // producer with "0" is skipped here, while dropped loot with "0" goes on and gets a
        // record.
        if (id && id->GetID() == "0" && !recreated) continue;
        auto st = std::make_shared<ResourceProducerState>();
        // With no identifier component the record gets "0", which RecoverProducers passes over for
        // onScene records.
        if (!id) st->id = "0";
        else {
            st->id = id->GetID();
            if (st->id->empty()) Debug::Log(go->name() + " id = null");
        }
        st->isEnable = p->isEnable;
        st->isVisible = go->activeSelf();
        st->level = p->level;
        for (const auto& [type, given] : p->resourceGiven) st->resourceGiven->Set(type, given);
        st->name = go->name();
        // Position and angles are needed when RecreateProducer finds no container for the object;
        // otherwise the container's own placement is used.
        st->pos = ExtensionClasses::ConvertToVector3Serialized(go->transform()->position());
        st->rot = ExtensionClasses::ConvertToVector3Serialized(go->transform()->eulerAngles());
        if (ext) {
            st->producerType = kind;
            if (kind == ResourceProducerType::none) Debug::Log(go->name() + " = ResourceProducerType.none");
            st->resourcesList = SavedListOf(ext->GetResourceList());
            if (Transform* parent = go->transform()->parent()) {
                // The search starts at the parent, so the producer's own identifier cannot be
                // taken for that of its container.
                if (IIDExtention* pid = parent->gameObject()->GetComponentInParent<IIDExtention>(true))
                    st->producerContainerId = pid->GetID();
            }
        } else {
            st->producerType = ResourceProducerType::onScene;
        }
        list->push_back(st);
    }
    savingData->resourceProducersList = list;
    return static_cast<int>(list->size());
}

}  // namespace ash
