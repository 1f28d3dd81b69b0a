// SavingManager: putting every subsystem back from the record, in the fixed order.
// Records that match nothing in the scene are skipped; objects without a record keep
// their scene state. Hostile content (repeated ids, negative or non-finite amounts,
// survivor templates that do not exist) is restored as far as it makes sense, with a
// log line, and never trusted blindly.
#include <cmath>
#include <map>
#include <set>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/IIDExtention.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "core/vocabulary/SceneConventions.h"
#include "craft/HumanCraft.h"
#include "craft/ItemImprovement.h"
#include "persistence/SavingManager.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "expeditions/GoldenAirdropDelivery.h"
#include "survivors/AbstractResourceCollector.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

namespace ash {

namespace {

std::string SavedNameOrNull(const SaveString& s) { return s ? *s : std::string("null"); }

/// The identifier of the first identifier component of `go`; none when it has none.
std::optional<std::string> SavedIdentifierOf(GameObject* go) {
    if (!go) return std::nullopt;
    // A component with an empty identifier yields an empty string, which callers treat as an
    // identifier; only a missing object or component yields none.
    if (IIDExtention* id = go->GetComponent<IIDExtention>()) return id->GetID();
    return std::nullopt;
}

/// A received list as the item keeps it: finite amounts of at least 0, one entry per
/// type (repeats are added into the first). Anything dropped or merged is logged.
std::vector<CollectablesItemCount> CleanSavedResourceList(const SaveList<CollectablesItemCount>& list,
                                                     const std::string& owner) {
    // Keeps the order in which types first appear. For example, wood 2, wood 3 and stone -1 become
    // a single entry, wood 5: the second is added to the first and the third is dropped. A missing
    // list gives an empty one.
    std::vector<CollectablesItemCount> out;
    if (!list) return out;
    for (const CollectablesItemCount& c : *list) {
        // The finiteness test is needed beside the sign test, because NaN is not less than 0 and
        // would pass it. The enum test refuses numbers that name no resource type.
        if (!std::isfinite(c.count) || c.count < 0.0f || !IsEnumMember<ResourceType>(static_cast<int32_t>(c.resourceType))) {
            Debug::LogWarning("SavingManager: " + owner + ": saved amount " + std::to_string(c.count) + " of type " +
                              std::to_string(static_cast<int32_t>(c.resourceType)) + " dropped");
            continue;
        }
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.resourceType == c.resourceType; });
        if (it != out.end()) {
            Debug::LogWarning("SavingManager: " + owner + ": " + std::string(ToString(c.resourceType)) +
                              " saved twice; the amounts are added");
            it->count += c.count;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A saved -3 becomes 0 with a warning; 0 and above pass unchanged.
int SavedNonNegative(int32_t v, const std::string& what) {
    if (v >= 0) return v;
    Debug::LogWarning("SavingManager: " + what + " saved as " + std::to_string(v) + "; 0 is used");
    return 0;
}

}  // namespace

// Serves both directions: with recover false the handlers write into savingData, with true they
// read it back. Only handlers that report the given part are called, and savingData must exist
// because it is dereferenced.
void SavingManager::CallHandlers(SavedStatePart part, bool recover) {
    for (ISavedStateHandler* h : engine().scene().FindObjectsOfType<ISavedStateHandler>(true)) {
        if (h->GetSavedStatePart() != part) continue;
        if (recover) h->RecoverSavedState(*savingData, *this);
        else h->CollectSavedState(*savingData, *this);
    }
}

// Puts the steps back in a fixed order, with craft items before skills, since the skills are
// attached to a craft item. The completion flag is raised at the end, but the transport coroutine
// may still be waiting for its manager at that point.
void SavingManager::RecoverAllParameters() {
    SetRefs();
    Log("RecoverAllParameters_0");
    // a scene without tutorial steps leaves the carried step as it is
    if (Tutorial* t = tutorial ? tutorial.get() : Tutorial::shared(*this); t && t->GetStepsCount() > 0)
        savingData->tutorialStep = t->RestoreTutorialStep(savingData->tutorialStep);
    Log("RecoverAllParameters_1");
    RecoverCraftItems();
    Log("RecoverAllParameters_2");
    RecoverSkills();
    Log("RecoverAllParameters_3");
    RecoverCollectors();
    Log("RecoverAllParameters_4");
    // The count is of live containers in the scene, matched or not, and serves the log alone.
    const int containers = RecoverLootContainers();
    Log("RecoverAllParameters_5", std::to_string(containers));
    Log("RecoverAllParameters_6");
    const int producers = RecoverProducers();
    Log("RecoverAllParameters_7", std::to_string(producers));
    // Started and not awaited, so the truck handlers on the next line may run before the
    // transports are back.
    StartCoroutine(RecoverTransportsStates());
    CallHandlers(SavedStatePart::trucks, true);
    Log("RecoverAllParameters_8");
    // Each delivery is started with its own saved record, so it continues from that record. Empty
    // entries are skipped.
    if (savingData->airdropDatasList)
        for (const auto& d : *savingData->airdropDatasList)
            if (d) GoldenAirdropDelivery::Start(*this, d->resourceType, d->count, d);
    CallHandlers(SavedStatePart::airdrops, true);
    Log("RecoverAllParameters_9");
    // Set after every direct recovery step has run; raising it earlier would announce a load that
    // is still half applied.
    isSavingDataLoadComplete = true;
    Log("RecoverAllParameters_10");
}

// Waits until a transport manager exists, and only then reads savingData. If no manager ever
// appears, the coroutine keeps waiting and the rest of the recovery is not held up.
Routine SavingManager::RecoverTransportsStates() {
    co_await WaitUntil{[this] { return ExpeditionTransportManager::shared(*this) != nullptr; }};
    ExpeditionTransportManager* manager = ExpeditionTransportManager::shared(*this);
    // the expedition runs on the wall clock from its saved start
    manager->startExpeditionDateTime = savingData->startExpeditionDateTime;
    // The start time is already set when the states are restored, so code that works out progress
    // from it does not see the old value. Without a list only the start time comes back.
    if (savingData->transportStatesList) manager->RecoverTransportsStates(*savingData->transportStatesList);
}

// Looks up each record's item by identifier; if several items share one, the first in
// craftObjectsList takes the record. Records without an identifier are skipped.
void SavingManager::RecoverCraftItems() {
    Main* m = main.get();
    if (!m || !savingData->craftItemsList) return;
    // Remembers items that already took a record, so a repeated one can neither overwrite the
    // first nor put the item into storage and the progress list twice.
    std::set<const ItemImprovement*> restored;
    for (const auto& rec : *savingData->craftItemsList) {
        if (!rec || !rec->id) continue;
        ItemImprovement* item = nullptr;
        for (const auto& ref : m->craftObjectsList)
            if (ref && ref->id == *rec->id) {
                item = ref.get();
                break;
            }
        if (!item) continue;
        if (!restored.insert(item).second) {
            Debug::LogWarning("SavingManager: craft item id \"" + *rec->id + "\" saved twice; the first record is kept");
            continue;
        }
        item->level = SavedNonNegative(rec->level, "the level of " + *rec->id);
        item->SetCollectedList(CleanSavedResourceList(rec->collectedList, "craft item " + *rec->id));
        item->isInImproveProgress = rec->isInImproveProgress;
        // Comes after level, collected list and progress flag are set, so the storage step works
        // on the restored item.
        m->AddItemToStorage(item, ResourceType::unknown);
        // Items saved in the middle of an improvement are appended to the in-progress list;
        // nothing here clears what that list held before.
        if (item->isInImproveProgress) inProgressItemsList.emplace_back(item);
    }
}

// The levels are corrected in the saved object itself, and the human item then takes that same
// object. From here on savingData and the item share one set of skills.
void SavingManager::RecoverSkills() {
    Main* m = main.get();
    auto saved = savingData->collectorCraftData;
    if (!m || !saved) return;
    auto* human = dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(ResourceType::human));
    if (!human) return;
    // The list holds pointers to the fields, so one loop can repair all eight levels in place. A
    // saved -1, for example, turns into 0.
    for (int32_t* v : {&saved->movementLevel, &saved->craftLevel, &saved->lootingLevel, &saved->shovelWorkingLevel,
                       &saved->crowbarWorkingLevel, &saved->picklockWorkingLevel, &saved->canisterWorkingLevel,
                       &saved->expeditionLevel})
        *v = SavedNonNegative(*v, "a survivor skill level");
    human->collectorCraftData = saved;
}

// Gives each record either to the survivor that already stands in the scene or to a newly spawned
// one. Spawning is centred on the lobby point, or on the default position if there is none.
void SavingManager::RecoverCollectors() {
    Main* m = main.get();
    if (!m || !savingData->collectorDatasList) return;
    Transform* lobby = m->lobbyPoint.get();
    const Vector3 center = lobby ? lobby->position() : Vector3();
    std::set<std::string> ids;
    for (const auto& rec : *savingData->collectorDatasList) {
        if (!rec) continue;
        // Inserting fails for an identifier seen before, and only then is a new one made. Records
        // with no identifier, or an empty one, are not compared with each other.
        if (rec->id && !rec->id->empty() && !ids.insert(*rec->id).second) {
            // a truck record names its passengers by id: two survivors must not share one
            Debug::LogWarning("SavingManager: survivor id \"" + *rec->id + "\" saved twice; the second gets a new id");
            // The first survivor keeps the identifier, so a truck record that names it still leads
            // to that one. The new identifier is written into the shared record and goes into
            // later saves.
            rec->id = RandomRange::NewGuid();
        }
        // a survivor placed in this scene takes its record back where it stands
        const std::string prefix = kPlacedSurvivorIdPrefix;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. For the prefix followed by "Camp/Guard", the scene is asked for "Camp/Guard".
        if (rec->id && rec->id->rfind(prefix, 0) == 0) {
            GameObject* go = engine().scene().FindByPath(rec->id->substr(prefix.size()));
            AbstractResourceCollector* placed = go ? go->GetComponent<AbstractResourceCollector>() : nullptr;
            // If the path no longer leads to a survivor, control falls through and one is spawned
            // from the record, so it is not lost.
            if (placed) {
                placed->collectorData = rec;
                // Only an enabled record acts here; a disabled one leaves the survivor's enabled
                // state as the scene set it.
                if (rec->isEnable) placed->SetEnable();
                continue;
            }
        }
        // Scatters survivors over a square around the centre so they do not all appear on one
        // spot. With the lobby at x 10 and z 5, x lies between 6 and 14 and z between 1 and 9.
        const float dx = RandomRange::Range(-4.0f, 4.0f);
        const float dz = RandomRange::Range(-4.0f, 4.0f);
        m->SpawnRandomCollector(center + Vector3(dx, 0.0f, dz), rec, "");
    }
}

// Walks the containers, not the records, so a record whose container is gone is simply never
// looked at.
int SavingManager::RecoverLootContainers() {
    ClickablesContainersHandler* handler =
        clickablesContainersHandler ? clickablesContainersHandler.get() : ClickablesContainersHandler::shared(*this);
    if (!handler) return 0;
    // The list is copied, so the loop stays valid even if one of the setters below changes the
    // handler's own list.
    std::vector<Ref<ILootContainer>> containers = handler->clickablesContainersList;
    int found = 0;
    for (const Ref<ILootContainer>& ref : containers) {
        ILootContainer* c = ref.get();
        if (!c) continue;
        ++found;
        // Starts from the present state. A container without a matching record gets its own values
        // set again, so the three setters run for every live container.
        bool enabled = c->IsContainerEnable(), hacked = c->IsHacked(), visible = c->IsVisible();
        Transform* t = c->GetTransform();
        std::optional<std::string> id = SavedIdentifierOf(t ? t->gameObject() : nullptr);
        if (id && savingData->lootContainersList)
            for (const auto& st : *savingData->lootContainersList)
                if (st && st->id && *st->id == *id) {
                    enabled = st->isEnable;
                    hacked = st->isHacked;
                    visible = st->isVisible;
                    // The first record with the identifier wins; later ones with the same
                    // identifier are ignored.
                    break;
                }
        c->SetEnableState(enabled, nullptr);
        c->SetHackedState(hacked);
        c->SetVisible(visible);
    }
    return found;
}

// Returns the number of candidates in the scene, not the number of records applied. Records of
// kind onScene are paired with existing producers, and those of other kinds go to
// RecreateProducer.
int SavingManager::RecoverProducers() {
    // candidates: active producers not marked "0", grouped by identifier in scene order;
    // repeated identifiers are paired with the records in order
    std::vector<AbstractResourceProducer*> all = engine().scene().FindObjectsOfType<AbstractResourceProducer>();
    std::map<std::string, std::vector<AbstractResourceProducer*>> byId;
    int candidates = 0;
    for (AbstractResourceProducer* p : all) {
        std::optional<std::string> id = SavedIdentifierOf(p->gameObject());
        if (!id || *id == "0") continue;
        byId[*id].push_back(p);
        ++candidates;
    }
    // Counts per identifier how many producers have taken a record. With two producers and three
    // records named "box", the first two pair up in order and the third is logged and skipped.
    std::map<std::string, size_t> used;
    if (!savingData->resourceProducersList) return candidates;
    // recreated objects must not become candidates of later records
    std::vector<std::shared_ptr<ResourceProducerState>> states = *savingData->resourceProducersList;
    for (const auto& st : states) {
        if (!st) continue;
        // The kind none also goes this way; it has no template, so it ends in a log line there.
        if (st->producerType != ResourceProducerType::onScene) {
            RecreateProducer(*st);
            continue;
        }
        if (!st->id || *st->id == "0") continue;
        auto it = byId.find(*st->id);
        if (it == byId.end()) continue;
        size_t& k = used[*st->id];
        if (k >= it->second.size()) {
            Debug::LogWarning("SavingManager: more producer records with id \"" + *st->id +
                              "\" than producers in the scene; the extra one is skipped");
            continue;
        }
        // k is a reference into the counter map, so the increment makes the next record with this
        // identifier take the next producer.
        AbstractResourceProducer* p = it->second[k++];
        p->isEnable = st->isEnable;
        p->level = SavedNonNegative(st->level, "the level of producer " + *st->id);
        // Cleared first, so types the record does not mention do not survive from the scene. A
        // record without amounts leaves the producer with none.
        p->resourceGiven.clear();
        if (st->resourceGiven)
            st->resourceGiven->ForEach([&](const ResourceType& type, const float& given) {
                if (!std::isfinite(given) || given < 0.0f) {
                    Debug::LogWarning("SavingManager: producer " + *st->id + ": given amount " + std::to_string(given) +
                                      " of " + std::string(ToString(type)) + " dropped");
                    // Leaves only the callback for this entry; the remaining types are still
                    // restored.
                    return;
                }
                p->resourceGiven[type] = given;
            });
        // Comes last, so anything that reacts to activation already finds the restored level and
        // amounts.
        p->gameObject()->SetActive(st->isVisible);
    }
    return candidates;
}

// Chooses a template by kind, places a copy of it, then restores the enabled state and the
// resource list. Without a template, nothing is created.
void SavingManager::RecreateProducer(const ResourceProducerState& st) {
    SharedObjects* shared = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    GameObject* tmpl = nullptr;
    if (shared) {
        switch (st.producerType) {
            case ResourceProducerType::loot:
                // Loot has one template per resource type, and the first entry of the saved list
                // decides which is used. An empty or missing list therefore gives no template.
                if (st.resourcesList && !st.resourcesList->empty()) {
                    const ResourceType type = st.resourcesList->front().resourceType;
                    for (const ResourceGOPrefab& p : shared->lootPrefabsList)
                        if (p.resourceType == type && p.gameObject) {
                            tmpl = p.gameObject.get();
                            break;
                        }
                }
                break;
            case ResourceProducerType::expedition: tmpl = shared->expeditionProducerPrefab.get(); break;
            case ResourceProducerType::kpp: tmpl = shared->kppProducerPrefab.get(); break;
            default: break;
        }
    }
    if (!tmpl) {
        Debug::LogWarning("SavingManager: no template to recreate producer \"" + SavedNameOrNull(st.name) + "\" of kind " +
                          std::to_string(static_cast<int32_t>(st.producerType)) + "; skipped");
        return;
    }
    Transform* container = nullptr;
    // Mirrors the saving side, where the identifier was taken from the parent or an object above
    // it. Each tagged object is compared by the identifier found at or above it.
    if (st.producerContainerId && !st.producerContainerId->empty())
        for (GameObject* g : engine().scene().FindGameObjectsWithTag("ResourceProducerContainer")) {
            IIDExtention* id = g->GetComponentInParent<IIDExtention>(true);
            if (id && id->GetID() == *st.producerContainerId) {
                container = g->transform();
                break;
            }
        }
    // Inside a container the copy takes the container's position and rotation, and the saved ones
    // are ignored. If no container was saved, or it is no longer in the scene, the saved placement
    // is used.
    GameObject* go = container ? engine().scene().Instantiate(tmpl, container->position(), container->rotation(), container)
                               : engine().scene().Instantiate(tmpl, ExtensionClasses::ConvertToVector3(st.pos),
                                                              Quaternion::Euler(ExtensionClasses::ConvertToVector3(st.rot)));
    if (!go) return;
    // The producer may sit on a child of the template, so the children are searched too.
    AbstractResourceProducer* p = go->GetComponentInChildren<AbstractResourceProducer>(true);
    if (!p) {
        Debug::LogWarning("SavingManager: the template \"" + tmpl->name() + "\" has no producer");
        return;
    }
    p->isEnable = st.isEnable;
    if (auto* ext = dynamic_cast<IResourceProducerExtention*>(p)) {
        // The panel is built only after a delay, so the resource list set on the next line is in
        // place by then.
        StartCoroutine(RecoverResourcePanels(Ref<GameObject>(go)));
        ext->SetResourceList(CleanSavedResourceList(st.resourcesList, "producer " + SavedNameOrNull(st.name)));
    }
}

// Takes a Ref and not a bare pointer, because the object may be destroyed during the wait; the
// second check ends the routine in that case. Objects on the single collector layer get no panel.
Routine SavingManager::RecoverResourcePanels(Ref<GameObject> object) {
    if (!object || object->layer() == kSingleCollectorLayer) co_return;
    co_await WaitForSeconds{0.2f};
    GameObject* go = object.get();
    if (!go) co_return;
    if (UI* screen = UI::shared(*this)) screen->CreateResourcePanel(go);
}

}  // namespace ash
