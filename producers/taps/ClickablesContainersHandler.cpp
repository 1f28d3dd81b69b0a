/*
 * Turns taps on loot containers into a requirements panel, an order to survivors, a timed opening
 * and its after-effects. A tap handler filters the tap, replaces the open panel and fills it from
 * the requirement helpers; CreateOpenContainerTask then queues a move task, StartOpenContainer
 * reacts to arrivals and OnContainerOpened finishes. The open panel and its container are
 * remembered together, so that a stock change can rebuild the panel by repeating the tap. Outlines
 * are input as well as output: outside debug mode a tap counts only while the outline is shown, so
 * they are redrawn before the panel is rebuilt.
 */
#include "producers/taps/ClickablesContainersHandler.h"

#include <algorithm>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "core/vocabulary/IScreenPanels.h"
#include "core/vocabulary/ILootContainerPanel.h"
#include "core/vocabulary/ISoundMusic.h"
#include "core/vocabulary/ITutorial.h"
#include "core/vocabulary/LootContainerSounds.h"
#include "core/vocabulary/SceneConventions.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/CollectResourceTask.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/ResourceManager.h"
#include "economy/ResourceProducerSO.h"
#include "persistence/SavingManager.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/outline/Outlinable.h"
#include "platform/ui/PanelView.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/ContainerRequirements.h"
#include "producers/OpeningTime.h"
#include "producers/SectorLootContainersHelper.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/HumanCollector.h"

namespace ash {

namespace {

// Substring match, so a wheel is recognised whatever stands before or after the part in its name;
// the small car is compared by its whole name instead.
bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Accepts none and passes it on, so callers test one result instead of the container, its
// transform and its object in turn.
GameObject* ObjectOf(ILootContainer* c) {
    Transform* t = c ? c->GetTransform() : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------ engine calls

void ClickablesContainersHandler::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

// The container list is rebuilt on each call, but subscribed_ lets the event subscriptions through
// once. The sector switches come last.
void ClickablesContainersHandler::Start() {
    MainRefs::Start();
    clickablesContainersList.clear();
    for (ILootContainer* c : GetLootContainers()) clickablesContainersList.emplace_back(c);
    if (!subscribed_) {
        subscribed_ = true;
        if (Main* m = MainOrShared()) {
            Subscribe(m->GetStorageWithThisResource(ResourceType::dynamite));
            Subscribe(m->GetStorageWithThisResource(ResourceType::trainWheel));
            m->OnItemCrafted.Subscribe(this, &ClickablesContainersHandler::OnItemCrafted);
            // Remembered so that OnDestroy unsubscribes from the very Main subscribed to here,
            // whatever the lookup would give by then.
            subscribedMain_ = m;
        }
    }
    TurnOffOutlines();
}

void ClickablesContainersHandler::Subscribe(ItemImprovement* storage) {
    // There may be no storage for a resource type; that type then triggers no redraw.
    if (!storage) return;
    // one storage may keep both kinds: one reaction per change is enough
    if (storage->OnResourceCountChanged.Contains(this, &ClickablesContainersHandler::OnResourceCountChanged)) return;
    storage->OnResourceCountChanged.Subscribe(this, &ClickablesContainersHandler::OnResourceCountChanged);
    subscribedStorages_.emplace_back(storage);
}

void ClickablesContainersHandler::Update() { BlinkOutlines(outlinablesToBlinkList, Time::deltaTime()); }

// The storages and Main may be destroyed first; their references then read as none and are
// skipped. Those still alive must drop this listener, or they would go on calling a destroyed
// handler.
void ClickablesContainersHandler::OnDestroy() {
    for (const auto& s : subscribedStorages_)
        if (ItemImprovement* st = s.get())
            st->OnResourceCountChanged.Unsubscribe(this, &ClickablesContainersHandler::OnResourceCountChanged);
    if (Main* m = subscribedMain_.get()) m->OnItemCrafted.Unsubscribe(this, &ClickablesContainersHandler::OnItemCrafted);
    engine().managers().Remove(this);
}

// Receives the delayed call that OnContainerOpened schedules by name, so the two strings must stay
// equal. The name counts as handled even when there is no saving manager; other names go to the
// base class.
bool ClickablesContainersHandler::CallMethod(std::string_view name) {
    if (name == "SaveDataDelayed") {
        // the save 3 s after an opening
        Main* m = MainOrShared();
        if (m && m->savingManager) m->savingManager->SaveData(true);
        return true;
    }
    return MainRefs::CallMethod(name);
}

// Prefers the reference held by this component and falls back to the shared Main, which covers
// calls made while that reference is still empty.
Main* ClickablesContainersHandler::MainOrShared() const { return main ? main.get() : Main::shared(*this); }

// ------------------------------------------------------------------ containers

GameObject* ClickablesContainersHandler::World() const {
    // A linear search on each call, with nothing cached. Objects that are no longer alive are
    // passed over, so a destroyed root is not returned.
    for (const auto& o : engine().scene().objects())
        if (o->IsAlive() && o->name() == kWorldObject) return o.get();
    return nullptr;
}

std::vector<ILootContainer*> ClickablesContainersHandler::GetLootContainers() {
    GameObject* world = World();
    return world ? world->GetComponentsInChildren<ILootContainer>(true) : std::vector<ILootContainer*>{};
}

Outlinable* ClickablesContainersHandler::FindOutline(ILootContainer* container) {
    GameObject* go = ObjectOf(container);
    return go ? go->GetComponentInChildren<Outlinable>(true) : nullptr;
}

// ------------------------------------------------------------------ taps

bool ClickablesContainersHandler::IsTapIgnored(ILootContainer* c) {
    // A container that is open or being opened takes no tap, even in debug mode; debug mode lifts
    // just the outline test below.
    if (c->IsHacked() || c->IsInHackProcess()) return true;
    if (!Main::IsDebugMode(engine())) {
        Outlinable* o = FindOutline(c);
        // Effect and drawing are separate switches: DrawOutLine sets the effect per container,
        // while the sectors control the drawing behind closed path blocks. Both must be on, so a
        // container without an outline cannot be tapped.
        if (!o || !o->IsEffectOn() || !o->IsDrawingOn()) return true;
    }
    return !c->IsNeedTap();
}

GameObject* ClickablesContainersHandler::CreateCraftPanel(GameObject* panelTemplate, GameObject* caller, Transform* point) {
    // the main screen puts the panel in its tips folder, where it is drawn and tapped
    if (IScreenPanels* screen = engine().scene().FindObjectOfType<IScreenPanels>(true))
        return screen->CreateCraftPanelUI(panelTemplate, caller, point, nullptr);
    GameObject* panel = engine().scene().Instantiate(panelTemplate);
    // Without a main screen the panel is bound here; each component of the panel that takes
    // parameters gets the caller and the point.
    for (ICraftPanelUI* p : panel->GetComponents<ICraftPanelUI>()) p->SetParameters(caller, point);
    return panel;
}

ILootContainerPanel* ClickablesContainersHandler::OpenPanelFor(ILootContainer* c) {
    // One container panel exists at a time. The old one is asked to dismiss itself; an object
    // without the panel component cannot do that and is destroyed directly.
    if (GameObject* old = lootContainerPanel.get()) {
        if (ILootContainerPanel* ui = old->GetComponent<ILootContainerPanel>())
            ui->Dismiss();
        else
            engine().scene().Destroy(old);
    }
    lootContainerPanel.reset();
    // Set before the template is looked up. If that fails, the panel reference is already empty,
    // and RebuildPanel does nothing because it needs both.
    lootContainer = Ref<ILootContainer>(c);
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    GameObject* tmpl = so ? so->uiPanelPrefab.get() : nullptr;
    if (!tmpl) {
        Debug::LogError("ClickablesContainersHandler: no container panel template (uiPanelPrefab of SharedObjects)");
        return nullptr;
    }
    GameObject* panel = CreateCraftPanel(tmpl, ObjectOf(c), c->GetOpenPoint());
    // Stored before the component check, so a panel built from an unsuitable template is still
    // found and destroyed by the next call.
    lootContainerPanel = panel;
    ILootContainerPanel* ui = panel->GetComponent<ILootContainerPanel>();
    if (!ui) Debug::LogError("ClickablesContainersHandler: the container panel template has no BigLootContainerUI");
    return ui;
}

void ClickablesContainersHandler::OnPlayerTapObjectProducerSO(ILootContainer* c) {
    if (!c) return;
    GameObject* go = ObjectOf(c);
    const std::string name = go ? go->name() : std::string();
    // wheels wait until the tutorial has shown where they are
    ITutorial* tutorialRunner = TutorialRunner();
    if (Contains(name, kWheelNamePart) && tutorialRunner && tutorialRunner->IsBeforeTag("tutorial_7442")) return;
    // The small car needs at least one train wheel in some storage. DrawOutLine applies the same
    // test to its outline; change both together, or the outline and the tap will disagree.
    if (name == kCarSmallDynamiteObject) {
        Main* m = MainOrShared();
        if (!m || !m->HaveAnyStorageThisResource(ResourceType::trainWheel, 1.0f)) return;
    }
    // Checked before OpenPanelFor, so an ignored tap leaves the panel that is already open
    // untouched.
    if (IsTapIgnored(c)) return;
    ILootContainerPanel* panel = OpenPanelFor(c);
    if (!panel) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    const NeedResourceChoice choice = requirements::ProducerNeeds(MainOrShared(), data.get());
    // The first argument is true when no need is blocking, that is, when the container may be
    // opened. The count is passed as 0 here, while the required-resources tap passes the real
    // count.
    panel->SetRequirements(!choice.blocking, choice.shown.collectablesItemCount.resourceType,
                           choice.shown.needResourceLevel, 0.0f);
}

// Same course as the producer tap, without the name checks, and with needs read as levels and
// stock amounts. RebuildPanel chooses between the two by the class of the data asset.
void ClickablesContainersHandler::OnPlayerTapObjectRequaredSO(ILootContainer* c) {
    if (!c || IsTapIgnored(c)) return;
    ILootContainerPanel* panel = OpenPanelFor(c);
    if (!panel) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    const NeedResourceChoice chosen = requirements::RequiredNeeds(MainOrShared(), data.get());
    panel->SetRequirements(!chosen.blocking, chosen.shown.collectablesItemCount.resourceType,
                           chosen.shown.needResourceLevel, chosen.shown.collectablesItemCount.count);
}

NeedResourceChoice ClickablesContainersHandler::CalculateNeedResources(const std::vector<NeedResource>& list) {
    return requirements::CalculateNeedResources(MainOrShared(), list);
}

// ------------------------------------------------------------------ opening

void ClickablesContainersHandler::CreateOpenContainerTask(ILootContainer* c, ArrivalAction action) {
    if (!c) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->needCollectorsCount = requirements::HackCollectorsCount(data.get());
    task->OnReachedDestination = std::move(action);
    Transform* target = c->GetOpenPoint();
    // A container without an open point is approached at its own position.
    task->target = target ? target : c->GetTransform();
    task->priority = 2.0f;
    task->SOData = data;
    ResourceManager* rm = resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
    if (!rm) {
        Debug::LogError("CreateOpenContainerTask: the scene has no ResourceManager");
        return;
    }
    rm->CreateMoveTask(task);
    // the tutorial may be waiting for this container to be ordered open
    if (ITutorial* t = TutorialRunner(); t && t->IsTutorialActive()) t->SignalCurrentStep(c->GetTransform());
}

// Adds an entry without looking for an earlier one. Repeated calls for one container leave
// duplicates, which StartOpenContainer removes together.
GameObject* ClickablesContainersHandler::CreateHackIcon(ILootContainer* c) {
    BlinkOutliner b;
    b.outlinable = FindOutline(c);
    b.dir = 0;
    outlinablesToBlinkList.push_back(b);
    return nullptr;
}

void ClickablesContainersHandler::StartOpenContainer(ILootContainer* c, AbstractResourceCollector* collector) {
    // A survivor who arrives after the container has opened is left alone: not marked busy, no
    // animation, no timer.
    if (!c || c->IsHacked()) return;
    if (Timer* timer = c->GetUnlockTimer()) {
        if (timer->isTimerActive) {
            // The running timer is not restarted and no second progress panel is made. With three
            // survivors, the first starts the timer with a count of 1 and the next two raise it to
            // 2 and 3.
            timer->count += 1;  // one more worker
        } else {
            std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
            // An asset without an OpenTime tag, or no asset at all, counts as 0 seconds before
            // CalculateTime is applied.
            const float openTime = data ? data->GetFloatTag("OpenTime").value_or(0.0f) : 0.0f;
            timer->StartTimer(CalculateTime(openTime, c->GetOpenTypeAnim()), 1);
            Transform* at = c->GetOpenPoint();
            if (!at) at = c->GetTransform();
            SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
            if (GameObject* tmpl = so ? so->fillerPanelPrefab.get() : nullptr; tmpl && at)
                CreateCraftPanel(tmpl, at->gameObject(), at);
            else
                Debug::LogError("StartOpenContainer: no progress panel template (fillerPanelPrefab of SharedObjects)");
        }
    } else {
        Debug::LogError("StartOpenContainer: " + (ObjectOf(c) ? ObjectOf(c)->name() : std::string("a container")) +
                        " has no unlock timer");
    }
    // Collectors of other kinds are still marked busy below, but the animation and the opening
    // loop exist for human ones alone.
    auto* human = dynamic_cast<HumanCollector*>(collector);
    if (human) human->SetCollectingAnimation(c->GetOpenTypeAnim());
    if (collector) collector->isBusy = true;

    Outlinable* outline = FindOutline(c);
    // Must come before the redraw: an entry left in the list would go on being changed by Update.
    // Erases each entry of this outline, including duplicates.
    std::erase_if(outlinablesToBlinkList, [outline](const BlinkOutliner& b) { return b.outlinable.get() == outline; });
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    DrawOutLine(outline, c->IsHacked(), c->IsContainerEnable(), data.get(), nullptr);

    if (human) human->StartStopOpeningLootContainer(c, true);
}

void ClickablesContainersHandler::OnContainerOpened(ILootContainer* c) {
    // Runs before the null check, so the sector outlines are refreshed even when no container is
    // given.
    TurnOffOutlines();
    if (!c) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    // Only a required-resources asset has an item list to search. One dynamite entry anywhere in
    // it is enough for the explosion; producer assets show none.
    if (auto* req = dynamic_cast<const RequiredResourcesSO*>(data.get())) {
        const bool dynamite = std::any_of(req->itemsList.begin(), req->itemsList.end(), [](const NeedResource& n) {
            return n.collectablesItemCount.resourceType == ResourceType::dynamite;
        });
        if (dynamite && explosionPrefab) {
            Transform* at = c->GetOpenPoint();
            if (!at) at = c->GetTransform();
            Scene& sc = engine().scene();
            GameObject* fx = sc.Instantiate(explosionPrefab.get(), at ? at->position() : Vector3::zero(),
                                            Quaternion::identity());
            // The effect removes itself from the scene after 5 seconds, so no reference to it is
            // kept.
            sc.Destroy(fx, 5.0f);
        }
    }
    // The container's sound list need not hold an opening sound; nothing is played then.
    if (const std::optional<SoundType> opened = LootContainerSounds::FromList(c->GetSoundTypes()).opened)
        if (ISoundMusic* s = soundMusic.get()) s->PlaySound(*opened);
    // The event below is raised at once, so what its listeners change directly is in place before
    // the save 3 seconds later.
    Invoke("SaveDataDelayed", 3.0f);
    OnContainerOpenedAction.Raise(c);
}

// ------------------------------------------------------------------ outlines

void ClickablesContainersHandler::DrawOutLine(Outlinable* outline, bool isHacked, bool isEnable,
                                              const IScriptableObjectData* SOData, Object* obj) {
    // May be called before Start has filled the references, for instance by a container that
    // starts earlier, so they are fetched on demand.
    if (!main) SetRefs();
    if (!outline) return;
    Main* m = MainOrShared();
    const std::string& name = outline->gameObject()->name();
    if (Contains(name, kWheelNamePart)) {
        ItemImprovement* farm = m ? m->GetCraftItemImprovement(ResourceType::farm) : nullptr;
        ITutorial* t = TutorialRunner();
        // During the tutorial a wheel stays dark until the farm item is enabled; a missing farm
        // item counts as not enabled. The early return keeps the later steps from switching the
        // effect back on.
        if (t && t->IsTutorialActive() && !(farm && farm->IsEnable())) {
            outline->SetEffectOn(false);
            return;
        }
        outline->SetEffectOn(true);
    }
    if (name == kCarSmallDynamiteObject) {
        if (m && m->HaveAnyStorageThisResource(ResourceType::trainWheel, 1.0f)) {
            // Having a wheel in stock only lights the car for now; if it is already opened, the
            // checks at the end can still switch the effect off.
            outline->SetEffectOn(true);
        } else {
            outline->SetEffectOn(false);
            return;
        }
    }
    // Only switches on. A container that is not enabled keeps the effect it had, unless a later
    // step turns it off.
    if (isEnable) outline->SetEffectOn(true);

    ILootContainer* container = outline->GetComponentInParent<ILootContainer>(true);
    // While survivors work on the container its colour is left alone, so a stock change in the
    // middle of an opening does not repaint it.
    const bool opening = container && container->IsInHackProcess();
    if (!isHacked && !opening) {
        outline->SetColor(requirements::IsUnacceptable(m, SOData) ? unavalableColor : Color::white());
    }
    // For a producer passed in obj: still closed, it keeps the colour set above; opened and
    // enabled, it turns yellow, stays lit and gets a resource panel; opened but not enabled, it
    // goes dark.
    if (dynamic_cast<AbstractResourceProducer*>(obj)) {
        if (!isHacked) return;
        outline->SetColor(Color::yellow());
        if (isEnable) {
            CreateResourcePanel(outline->gameObject());
            return;
        }
        outline->SetEffectOn(false);
        return;
    }
    if (isHacked) outline->SetEffectOn(false);
}

void ClickablesContainersHandler::RedrawOutlines() {
    // a redraw may change the list (a container destroyed meanwhile reads as none)
    const std::vector<Ref<ILootContainer>> list = clickablesContainersList;
    for (const auto& ref : list) {
        ILootContainer* c = ref.get();
        if (!c) continue;
        std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
        // No producer is passed, so a redraw creates no resource panels, and an opened container
        // ends with its effect off.
        DrawOutLine(FindOutline(c), c->IsHacked(), c->IsContainerEnable(), data.get(), nullptr);
    }
}

void ClickablesContainersHandler::TurnOffOutlines() {
    // the sectors switch the drawing of the outlines behind closed path blocks; walking
    // them backwards lets an inner sector's switches give way to the sector around it
    GameObject* world = World();
    if (!world) return;
    // Held as references rather than plain pointers, so a sector destroyed during the walk reads
    // as none and is skipped.
    std::vector<Ref<SectorLootContainersHelper>> sectors;
    for (SectorLootContainersHelper* s : world->GetComponentsInChildren<SectorLootContainersHelper>(true))
        sectors.emplace_back(s);
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it)
        if (SectorLootContainersHelper* s = it->get()) s->DrawSectorOutlines();
}

// ------------------------------------------------------------------ requirement tests

ResourceType ClickablesContainersHandler::CheckConditions(const IScriptableObjectData* SOData) {
    return requirements::CheckConditions(MainOrShared(), SOData);
}

ResourceType ClickablesContainersHandler::CheckOtherConditions(const IScriptableObjectData* SOData) {
    return requirements::CheckOtherConditions(MainOrShared(), SOData);
}

// ------------------------------------------------------------------ times and payments

ItemImprovement* ClickablesContainersHandler::HumanCraftItem() {
    // A failed lookup is not remembered, so the item is searched for again on the next call until
    // it is found.
    if (!humanCraft)
        if (Main* m = MainOrShared()) humanCraft = m->GetCraftItemImprovement(ResourceType::human);
    return humanCraft.get();
}

float ClickablesContainersHandler::CalculateTime(float defaultTime, CollectAnimationType type) {
    ItemImprovement* item = HumanCraftItem();
    int skill = 0;
    // The cast of a missing item gives none, which leaves the skill at 0. A skill other than 0
    // therefore implies that item exists, and the block below relies on this.
    if (auto* holder = dynamic_cast<ICollectorCraftDataHolder*>(item))
        if (std::shared_ptr<CollectorCraftData> d = holder->GetCollectorCraftData()) skill = GetItemLevel(*d, type);
    std::optional<float> levelCount;
    if (skill != 0) {
        std::shared_ptr<IScriptableObjectData> data = item->GetSOData();
        // a missing "levelCount" is logged once by the asset; skills then do not shorten the time
        levelCount = data ? data->GetFloatTag("levelCount") : std::nullopt;
    }
    return opening::ShortenedTime(defaultTime, skill, levelCount);
}

// Works on a clone, so the container's own entry keeps its base time and maximum, and repeated
// calls do not shorten or multiply them again. The first entry of the type wins.
std::optional<ProduceResource> ClickablesContainersHandler::GetCurrentItemChangeProduceTime(ILootContainer* c,
                                                                                           ResourceType type) {
    if (!c) return std::nullopt;
    for (const ProduceResource& e : c->GetLootItems()) {
        if (e.produceResourceType != type) continue;
        ProduceResource copy = e.Clone();
        copy.produceTime = CalculateTime(copy.produceTime, c->GetOpenTypeAnim());
        if (auto* p = dynamic_cast<AbstractResourceProducer*>(c); p && p->isMaxCountDependsOnLevel)
            copy.maxProduceCount *= static_cast<float>(p->level);
        return copy;
    }
    return std::nullopt;
}

void ClickablesContainersHandler::SpendResourceRequiredSO(const RequiredResourcesSO* SOData) {
    requirements::SpendRequired(MainOrShared(), SOData);
}

void ClickablesContainersHandler::CreateResourcePanel(GameObject* obj) {
    if (!obj) return;
    if (IScreenPanels* screen = engine().scene().FindObjectOfType<IScreenPanels>(true))
        screen->CreateResourcePanel(obj);
    else
        Debug::LogError("CreateResourcePanel: no main screen to show the resource panel of " + obj->name());
}

// ------------------------------------------------------------------ reactions

void ClickablesContainersHandler::OnResourceCountChanged(ResourceType, float) {
    // This order matters: rebuilding repeats the tap, which is ignored while the outline is off.
    // Redrawing first lets a container that the new stock has just lit pass that test.
    RedrawOutlines();
    RebuildPanel();
}

// The arguments are placeholders; the reaction reads neither the type nor the count.
void ClickablesContainersHandler::OnItemCrafted(ItemImprovement*) { OnResourceCountChanged(ResourceType::none, 0.0f); }

// The panel is replaced rather than updated: the repeated tap dismisses the old one and works out
// the needs afresh. An asset of neither class leaves the panel as it is.
void ClickablesContainersHandler::RebuildPanel() {
    ILootContainer* c = lootContainer.get();
    if (!lootContainerPanel || !c) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    if (dynamic_cast<RequiredResourcesSO*>(data.get()))
        OnPlayerTapObjectRequaredSO(c);
    else if (dynamic_cast<ResourceProducerSO*>(data.get()))
        OnPlayerTapObjectProducerSO(c);
}

// ------------------------------------------------------------------ dump

void ClickablesContainersHandler::DumpState(nlohmann::json& out) const {
    MainRefs::DumpState(out);
    nlohmann::json blink = nlohmann::json::array();
    for (const BlinkOutliner& b : outlinablesToBlinkList) {
        const Outlinable* o = b.outlinable.get();
        blink.push_back({{"outline", o ? nlohmann::json(o->gameObject()->Path()) : nlohmann::json()},
                         {"dir", b.dir},
                         {"alpha", o ? o->color().a : 0.0f}});
    }
    out["outlinablesToBlinkList"] = std::move(blink);
    // The container is written only while it still exists; the panel can outlive it, and what it
    // shows is dumped either way.
    if (const GameObject* panel = lootContainerPanel.get()) {
        nlohmann::json p = {{"object", panel->Path()}};
        if (ILootContainer* c = lootContainer.get(); c && ObjectOf(c)) p["lootContainer"] = ObjectOf(c)->Path();
        p["shows"] = DescribePanel(*panel);
        out["lootContainerPanel"] = std::move(p);
    } else {
        out["lootContainerPanel"] = nullptr;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& ref : clickablesContainersList) {
        ILootContainer* c = ref.get();
        GameObject* go = ObjectOf(c);
        // Also covers a container destroyed since Start: it reads as none, has no object and is
        // left out, so the calls below have a container to work on.
        if (!go) continue;
        nlohmann::json e = {{"object", go->Path()}, {"isHacked", c->IsHacked()}, {"isInHackProcess", c->IsInHackProcess()}};
        if (const Outlinable* o = FindOutline(c)) {
            nlohmann::json ol;
            o->DumpState(ol);
            e["outline"] = std::move(ol);
        } else {
            e["outline"] = nullptr;
        }
        list.push_back(std::move(e));
    }
    out["clickablesContainersList"] = std::move(list);
}

}  // namespace ash
