/*
 * Turns taps on loot containers into a requirement panel, sends survivors to open them, and keeps
 * the container outlines in step with stock and craft levels. A tap passes the IsTapIgnored gate,
 * OpenPanelFor replaces the single open panel, and CalculateNeedResources decides what that panel
 * shows. CreateOpenContainerTask queues the walk, StartOpenContainer runs the unlock timer for the
 * workers, and OnContainerOpened handles effects, sound and the delayed save. Stock and crafting
 * events redraw the outlines first and then rebuild the open panel, because the tap gate reads the
 * outline state. The blink list is shared: CreateHackIcon fills it, Update animates it and
 * StartOpenContainer empties it of the container being opened.
 */
#include "producers/ClickablesContainersHandler.h"

#include <algorithm>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "core/vocabulary/ISoundMusic.h"
#include "core/vocabulary/ITutorial.h"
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
#include "producers/SectorLootContainersHelper.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/HumanCollector.h"
#include "ui/BigLootContainerUI.h"

namespace ash {

namespace {

// Case-sensitive, and matches anywhere in the text, so every object name with "Wheel" in it falls
// under the wheel rules below.
bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Null both for a null container and for one without a transform, so callers test a single result.
GameObject* ObjectOf(ILootContainer* c) {
    Transform* t = c ? c->GetTransform() : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------ engine calls

void ClickablesContainersHandler::Awake() {
    shared = Ref<ClickablesContainersHandler>(this);
    Main::RegisterSharedObject(this);
}

void ClickablesContainersHandler::Start() {
    MainRefs::Start();
    // Rebuilt from scratch, so running Start again does not list a container twice; the
    // subscriptions below are guarded by subscribed_ for the same reason.
    clickablesContainersList.clear();
    for (ILootContainer* c : GetLootContainers()) clickablesContainersList.emplace_back(c);
    if (!subscribed_) {
        subscribed_ = true;
        if (Main* m = MainOrShared()) {
            Subscribe(m->GetStorageWithThisResource(ResourceType::dynamite));
            Subscribe(m->GetStorageWithThisResource(ResourceType::trainWheel));
            m->OnItemCrafted.Subscribe(this, &ClickablesContainersHandler::OnItemCrafted);
            // Remembered separately so that OnDestroy unsubscribes from the very instance
            // subscribed to, whatever `main` or Main::shared refers to by then.
            subscribedMain_ = m;
        }
    }
    TurnOffOutlines();
}

void ClickablesContainersHandler::Subscribe(ItemImprovement* storage) {
    if (!storage) return;
    // one storage may keep both kinds: one reaction per change is enough
    if (storage->OnResourceCountChanged.Contains(this, &ClickablesContainersHandler::OnResourceCountChanged)) return;
    storage->OnResourceCountChanged.Subscribe(this, &ClickablesContainersHandler::OnResourceCountChanged);
    // Kept for OnDestroy. A storage destroyed earlier reads as null there and is skipped.
    subscribedStorages_.emplace_back(storage);
}

// Fades each listed outline between transparent and opaque. Every frame covers a fraction of the
// remaining distance: at 0.02 s per frame the step is 0.08, so alpha goes 1, 0.92, 0.846 and so
// on. Such a fade only creeps towards its end value, which is why the direction turns at 0.1 and
// 0.9 and not at 0 and 1.
void ClickablesContainersHandler::Update() {
    const float step = Time::deltaTime() * 4.0f;
    for (size_t i = 0; i < outlinablesToBlinkList.size();) {
        BlinkOutliner& b = outlinablesToBlinkList[i];
        Outlinable* o = b.outlinable.get();
        if (!o) {
            // The next entry slides into slot i, so i must not advance; `b` refers into the vector
            // and must not be used after the erase.
            outlinablesToBlinkList.erase(outlinablesToBlinkList.begin() + static_cast<long>(i));
            continue;
        }
        const Color c = o->color();
        const float a = c.a;  // read before this frame's change
        Color toward = c;
        toward.a = b.dir == 0 ? 0.0f : 1.0f;
        o->SetColor(Color::Lerp(c, toward, step));
        // The test uses the alpha from before this frame's step, so a turn shows from the next
        // frame on. The wide gap between the two limits keeps the direction from flickering.
        if (b.dir == 0 && a < 0.1f) b.dir = 1;
        else if (b.dir == 1 && a > 0.9f) b.dir = 0;
        ++i;
    }
}

void ClickablesContainersHandler::OnDestroy() {
    for (const auto& s : subscribedStorages_)
        if (ItemImprovement* st = s.get())
            st->OnResourceCountChanged.Unsubscribe(this, &ClickablesContainersHandler::OnResourceCountChanged);
    if (Main* m = subscribedMain_.get()) m->OnItemCrafted.Unsubscribe(this, &ClickablesContainersHandler::OnItemCrafted);
    // Cleared only if it still points here, so destroying an older handler does not drop a newer
    // one that has taken its place.
    if (shared == this) shared.reset();
}

bool ClickablesContainersHandler::CallMethod(std::string_view name) {
    // The string must match the one given to Invoke in OnContainerOpened; names not handled here
    // go on to the base class.
    if (name == "SaveDataDelayed") {
        // the save 3 s after an opening
        Main* m = MainOrShared();
        if (m && m->savingManager) m->savingManager->SaveData(true);
        return true;
    }
    return MainRefs::CallMethod(name);
}

// The fallback serves calls that arrive before this object's own references are set. The result
// can still be null, and callers test for that.
Main* ClickablesContainersHandler::MainOrShared() const { return main ? main.get() : Main::shared.get(); }

// ------------------------------------------------------------------ containers

GameObject* ClickablesContainersHandler::World() const {
    // Walks the scene's objects on each call and takes the first living one with this exact name;
    // without it there are no containers and no sectors to handle.
    for (const auto& o : engine().scene().objects())
        if (o->IsAlive() && o->name() == "World") return o.get();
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
    // An opened container, or one being opened, takes no tap, even in debug mode.
    if (c->IsHacked() || c->IsInHackProcess()) return true;
    // Outside debug mode the outline doubles as the permission to tap: a container without one, or
    // with its effect or drawing off, is ignored. Switching an effect off in DrawOutLine therefore
    // also blocks the tap.
    if (!Main::IsDebugMode()) {
        Outlinable* o = FindOutline(c);
        if (!o || !o->IsEffectOn() || !o->IsDrawingOn()) return true;
    }
    return !c->IsNeedTap();
}

// Creates a panel and gives its caller and anchor point to every ICraftPanelUI on it. The template
// is used without a test, so it must not be null.
GameObject* ClickablesContainersHandler::CreateCraftPanel(GameObject* panelTemplate, GameObject* caller, Transform* point) {
    GameObject* panel = engine().scene().Instantiate(panelTemplate);
    for (ICraftPanelUI* p : panel->GetComponents<ICraftPanelUI>()) p->SetParameters(caller, point);
    return panel;
}

// Keeps at most one container panel: the old one goes before the new one is made. Returns null
// when there is no template or the new panel has no BigLootContainerUI, and the tap handlers then
// stop.
BigLootContainerUI* ClickablesContainersHandler::OpenPanelFor(ILootContainer* c) {
    if (GameObject* old = lootContainerPanel.get()) {
        // A panel with the expected view closes through that view; only one without it is
        // destroyed directly.
        if (BigLootContainerUI* ui = old->GetComponent<BigLootContainerUI>())
            ui->Dismiss();
        else
            engine().scene().Destroy(old);
    }
    // Emptied before the template test, so after a failed opening RebuildPanel finds no panel and
    // does nothing.
    lootContainerPanel.reset();
    // RebuildPanel reads this to know which container to show again after a stock or craft change.
    lootContainer = Ref<ILootContainer>(c);
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared.get();
    GameObject* tmpl = so ? so->uiPanelPrefab.get() : nullptr;
    if (!tmpl) {
        Debug::LogError("ClickablesContainersHandler: no container panel template (uiPanelPrefab of SharedObjects)");
        return nullptr;
    }
    GameObject* panel = CreateCraftPanel(tmpl, ObjectOf(c), c->GetOpenPoint());
    lootContainerPanel = panel;
    BigLootContainerUI* ui = panel->GetComponent<BigLootContainerUI>();
    if (!ui) Debug::LogError("ClickablesContainersHandler: the container panel template has no BigLootContainerUI");
    return ui;
}

void ClickablesContainersHandler::OnPlayerTapObjectProducerSO(ILootContainer* c) {
    if (!c) return;
    GameObject* go = ObjectOf(c);
    const std::string name = go ? go->name() : std::string();
    // wheels wait until the tutorial has shown where they are
    ITutorial* tutorialRunner = TutorialRunner();
    if (Contains(name, "Wheel") && tutorialRunner && tutorialRunner->IsBeforeTag("tutorial_7442")) return;
    // The same train wheel condition that lights this car's outline in DrawOutLine. It stands
    // before IsTapIgnored, so debug mode does not lift it.
    if (name == "Car_Small_Dynamite") {
        Main* m = MainOrShared();
        if (!m || !m->HaveAnyStorageThisResource(ResourceType::trainWheel, 1.0f)) return;
    }
    if (IsTapIgnored(c)) return;
    BigLootContainerUI* panel = OpenPanelFor(c);
    if (!panel) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    // Without data the list is empty, nothing blocks, and the panel is told that the requirements
    // are met.
    const NeedResourceChoice choice =
        CalculateNeedResources(data ? data->GetNeedResourceList() : std::vector<NeedResource>{});
    panel->SetRequirements(!choice.blocking, choice.shown.collectablesItemCount.resourceType,
                           choice.shown.needResourceLevel, 0.0f);
}

// Checks the craft levels first and the stock second, and shows one requirement: the first unmet
// one if there is any.
void ClickablesContainersHandler::OnPlayerTapObjectRequaredSO(ILootContainer* c) {
    if (!c || IsTapIgnored(c)) return;
    BigLootContainerUI* panel = OpenPanelFor(c);
    if (!panel) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    std::vector<NeedResource> levels;
    if (data)
        for (const NeedOtherResource& o : data->GetNeedOtherResourceList()) {
            NeedResource n;
            // Puts a level requirement into the NeedResource form so that CalculateNeedResources
            // can judge both lists. The count of 1 matters only if the type has no craft item and
            // is looked up in the storages.
            n.collectablesItemCount = {o.needResource, 1.0f};
            n.needResourceLevel = o.needResourceLevel;
            levels.push_back(n);
        }
    NeedResourceChoice chosen = CalculateNeedResources(levels);
    // Stock is looked at only once the levels pass. It takes over the panel if something is short
    // or if there was no level to show. With the level met and 3 dynamite needed but 2 held, the
    // panel shows dynamite; with both met it keeps the level.
    if (!chosen.blocking) {
        NeedResourceChoice stock =
            CalculateNeedResources(data ? data->GetNeedResourceList() : std::vector<NeedResource>{});
        if (stock.blocking || chosen.shown.collectablesItemCount.resourceType == ResourceType::none)
            chosen = std::move(stock);
    }
    panel->SetRequirements(!chosen.blocking, chosen.shown.collectablesItemCount.resourceType,
                           chosen.shown.needResourceLevel, chosen.shown.collectablesItemCount.count);
}

// Picks the requirement to show and, if one is unmet, the one that blocks. `blocking` stays empty
// when everything is met, and `shown` is then the first craft item, or the first stock entry if
// there is no craft item.
NeedResourceChoice ClickablesContainersHandler::CalculateNeedResources(const std::vector<NeedResource>& list) {
    NeedResourceChoice out;
    Main* m = MainOrShared();
    // Pointers into the caller's list, valid only during this call; what is returned is copied out
    // of them.
    std::vector<const NeedResource*> items, stock;
    for (const NeedResource& n : list) {
        const ResourceType t = n.collectablesItemCount.resourceType;
        if (t == ResourceType::none) continue;
        (m && m->GetCraftItemImprovement(t) ? items : stock).push_back(&n);
    }
    // `items` is filled only when Main was found, so `m` needs no test inside this block.
    if (!items.empty()) {
        out.shown = *items.front();
        for (const NeedResource* n : items)
            if (m->GetCraftItemImprovement(n->collectablesItemCount.resourceType)->level < n->needResourceLevel) {
                out.blocking = *n;
                break;
            }
    }
    // Skipped once a level blocks. If a craft item at level 1 must reach level 2 and dynamite is
    // short as well, only the craft item is reported.
    if (!out.blocking && !stock.empty()) {
        if (out.shown.collectablesItemCount.resourceType == ResourceType::none) out.shown = *stock.front();
        // Stops at the first shortage, in list order. Without a Main no stock can be confirmed, so
        // the first entry blocks.
        for (const NeedResource* n : stock)
            if (!m || !m->HaveAnyStorageThisResource(n->collectablesItemCount.resourceType, n->collectablesItemCount.count)) {
                out.blocking = *n;
                break;
            }
    }
    // An unmet requirement replaces the default choice, so the player sees what is still needed.
    if (out.blocking) out.shown = *out.blocking;
    return out;
}

// ------------------------------------------------------------------ opening

void ClickablesContainersHandler::CreateOpenContainerTask(ILootContainer* c, ArrivalAction action) {
    if (!c) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    // the number of survivors is designer text read as a number and cut to a whole one
    int n = data ? static_cast<int>(data->GetFloatTag("HackCollectorsCount").value_or(0.0f)) : 0;
    // Missing, zero and fractional values below one all end up as a single survivor: 0.5 is cut to
    // 0 and becomes 1, while 2.7 becomes 2.
    if (n == 0) n = 1;
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->needCollectorsCount = n;
    task->OnReachedDestination = std::move(action);
    Transform* target = c->GetOpenPoint();
    // Containers without a separate open point are approached at their own transform.
    task->target = target ? target : c->GetTransform();
    task->priority = 2.0f;
    task->SOData = data;
    ResourceManager* rm = resourceManager ? resourceManager.get() : ResourceManager::shared.get();
    if (!rm) {
        // Returns before the tutorial signal, so a tutorial step is not told of an order that was
        // never queued.
        Debug::LogError("CreateOpenContainerTask: the scene has no ResourceManager");
        return;
    }
    rm->CreateMoveTask(task);
    // the tutorial may be waiting for this container to be ordered open
    if (ITutorial* t = TutorialRunner(); t && t->IsTutorialActive()) t->SignalCurrentStep(c->GetTransform());
}

// Starts the container's outline blinking, beginning with the fade-out, until StartOpenContainer
// removes the entry. No object is created, hence the null result. If the container has no outline,
// Update drops the empty entry on its next pass.
GameObject* ClickablesContainersHandler::CreateHackIcon(ILootContainer* c) {
    BlinkOutliner b;
    b.outlinable = FindOutline(c);
    b.dir = 0;
    outlinablesToBlinkList.push_back(b);
    return nullptr;
}

void ClickablesContainersHandler::StartOpenContainer(ILootContainer* c, AbstractResourceCollector* collector) {
    // An already opened container changes nothing for the late worker, who is not marked busy
    // either.
    if (!c || c->IsHacked()) return;
    // The first worker starts the timer and creates the progress panel; later ones only raise the
    // worker count, so neither the time nor the panel is set up twice.
    if (Timer* timer = c->GetUnlockTimer()) {
        if (timer->isTimerActive) {
            timer->count += 1;  // one more worker
        } else {
            std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
            const float openTime = data ? data->GetFloatTag("OpenTime").value_or(0.0f) : 0.0f;
            // The duration is fixed here from the skill for this container's opening animation. A
            // missing "OpenTime" gives 0, which CalculateTime raises to 0.1 s.
            timer->StartTimer(CalculateTime(openTime, c->GetOpenTypeAnim()), 1);
            Transform* at = c->GetOpenPoint();
            if (!at) at = c->GetTransform();
            SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared.get();
            if (GameObject* tmpl = so ? so->fillerPanelPrefab.get() : nullptr; tmpl && at)
                CreateCraftPanel(tmpl, at->gameObject(), at);
            else
                Debug::LogError("StartOpenContainer: no progress panel template (fillerPanelPrefab of SharedObjects)");
        }
    } else {
        Debug::LogError("StartOpenContainer: " + (ObjectOf(c) ? ObjectOf(c)->name() : std::string("a container")) +
                        " has no unlock timer");
    }
    // The animation and the opening call at the end are for human collectors only, whereas the
    // busy flag is set on any collector.
    auto* human = dynamic_cast<HumanCollector*>(collector);
    if (human) human->SetCollectingAnimation(c->GetOpenTypeAnim());
    if (collector) collector->isBusy = true;

    Outlinable* outline = FindOutline(c);
    // Blinking has to stop before the redraw, or Update would go on changing the alpha of the
    // outline. All entries for this outline go, including repeated ones.
    std::erase_if(outlinablesToBlinkList, [outline](const BlinkOutliner& b) { return b.outlinable.get() == outline; });
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    DrawOutLine(outline, c->IsHacked(), c->IsContainerEnable(), data.get(), nullptr);

    if (human) human->StartStopOpeningLootContainer(c, true);
}

// The outlines are refreshed even for a null container; everything after that needs a real one.
void ClickablesContainersHandler::OnContainerOpened(ILootContainer* c) {
    TurnOffOutlines();
    if (!c) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    // The cast yields null for missing data and for data of another kind, so the explosion is
    // limited to containers with a RequiredResourcesSO that lists dynamite.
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
            // The effect object is removed 5 s later, so explosions do not pile up in the scene.
            sc.Destroy(fx, 5.0f);
        }
    }
    // entry 1 is the one-shot of an opening; lists hold none or all three sounds
    const std::vector<SoundType> sounds = c->GetSoundTypes();
    if (sounds.size() >= 2)
        if (ISoundMusic* s = soundMusic.get()) s->PlaySound(sounds[1]);
    // CallMethod receives this name after the delay. Changes that listeners make in those 3 s,
    // including those made by the event below, are in place before the save is written.
    Invoke("SaveDataDelayed", 3.0f);
    OnContainerOpenedAction.Raise(c);
}

// ------------------------------------------------------------------ outlines

void ClickablesContainersHandler::DrawOutLine(Outlinable* outline, bool isHacked, bool isEnable,
                                              const IScriptableObjectData* SOData, Object* obj) {
    // Can be called before Start has set the references. The steps below depend on their order:
    // name rules may end the call early, then an enabled container is lit, then coloured, and an
    // opened one is handled last.
    if (!main) SetRefs();
    if (!outline) return;
    Main* m = MainOrShared();
    const std::string& name = outline->gameObject()->name();
    if (Contains(name, "Wheel")) {
        ItemImprovement* farm = m ? m->GetCraftItemImprovement(ResourceType::farm) : nullptr;
        ITutorial* t = TutorialRunner();
        // While a tutorial runs, wheels stay dark until the farm is enabled. A missing farm counts
        // as not enabled.
        if (t && t->IsTutorialActive() && !(farm && farm->IsEnable())) {
            outline->SetEffectOn(false);
            return;
        }
        outline->SetEffectOn(true);
    }
    if (name == "Car_Small_Dynamite") {
        if (m && m->HaveAnyStorageThisResource(ResourceType::trainWheel, 1.0f)) {
            outline->SetEffectOn(true);
        } else {
            outline->SetEffectOn(false);
            // Returns at once, since the isEnable line below would switch the effect back on.
            return;
        }
    }
    // Only ever switches on; a disabled container keeps the effect state it had.
    if (isEnable) outline->SetEffectOn(true);

    ILootContainer* container = outline->GetComponentInParent<ILootContainer>(true);
    const bool opening = container && container->IsInHackProcess();
    // The availability colour is for untouched containers. One being opened, or already opened,
    // keeps its colour here.
    if (!isHacked && !opening) {
        // Both tests must pass for white. A result of `none` means there is no requirement and
        // counts as passed.
        const bool unmet = CheckConditions(SOData) == ResourceType::unacceptable ||
                           CheckOtherConditions(SOData) == ResourceType::unacceptable;
        outline->SetColor(unmet ? unavalableColor : Color::white());
    }
    if (dynamic_cast<AbstractResourceProducer*>(obj)) {
        if (!isHacked) return;
        // Yellow marks an opened producer. While it is enabled its outline stays on and a resource
        // panel is attached; once disabled the outline goes dark.
        outline->SetColor(Color::yellow());
        if (isEnable) {
            CreateResourcePanel(outline->gameObject());
            return;
        }
        outline->SetEffectOn(false);
        return;
    }
    // Comes last so that it overrides any switching on above: an opened container that is not
    // handled as a producer ends without an outline.
    if (isHacked) outline->SetEffectOn(false);
}

void ClickablesContainersHandler::RedrawOutlines() {
    // a redraw may change the list (a container destroyed meanwhile reads as none)
    const std::vector<Ref<ILootContainer>> list = clickablesContainersList;
    for (const auto& ref : list) {
        ILootContainer* c = ref.get();
        if (!c) continue;
        std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
        DrawOutLine(FindOutline(c), c->IsHacked(), c->IsContainerEnable(), data.get(), nullptr);
    }
}

void ClickablesContainersHandler::TurnOffOutlines() {
    // the sectors switch the drawing of the outlines behind closed path blocks; walking
    // them backwards lets an inner sector's switches give way to the sector around it
    GameObject* world = World();
    if (!world) return;
    // Held as Refs so that a sector destroyed while an earlier one is drawn is skipped instead of
    // being used.
    std::vector<Ref<SectorLootContainersHelper>> sectors;
    for (SectorLootContainersHelper* s : world->GetComponentsInChildren<SectorLootContainersHelper>(true))
        sectors.emplace_back(s);
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it)
        if (SectorLootContainersHelper* s = it->get()) s->DrawSectorOutlines();
}

// ------------------------------------------------------------------ requirement tests

ResourceType ClickablesContainersHandler::CheckConditions(const IScriptableObjectData* SOData) {
    // Answers `none` when nothing is required, `unacceptable` when the requirement is unmet, and
    // otherwise the met type. The first entry with a real type decides.
    if (!SOData) return ResourceType::none;
    for (const NeedResource& n : SOData->GetNeedResourceList()) {
        const ResourceType t = n.collectablesItemCount.resourceType;
        if (t == ResourceType::none) continue;
        Main* m = MainOrShared();
        // Without a Main neither stock nor level can be confirmed, so the requirement counts as
        // unmet.
        if (!m) return ResourceType::unacceptable;
        // The stock must suffice, and if the type also has a craft item its level must be high
        // enough too. With 3 units needed and 2 held the answer is `unacceptable` at any level.
        bool ok = m->HaveAnyStorageThisResource(t, n.collectablesItemCount.count);
        if (ItemImprovement* item = m->GetCraftItemImprovement(t); item && item->level < n.needResourceLevel) ok = false;
        return ok ? t : ResourceType::unacceptable;
    }
    return ResourceType::none;
}

// Uses the same three kinds of answer as CheckConditions, taken from the front entry of the other
// list.
ResourceType ClickablesContainersHandler::CheckOtherConditions(const IScriptableObjectData* SOData) {
    if (!SOData) return ResourceType::none;
    const std::vector<NeedOtherResource> list = SOData->GetNeedOtherResourceList();
    if (list.empty()) return ResourceType::none;
    const NeedOtherResource& o = list.front();
    Main* m = MainOrShared();
    if (!m) return ResourceType::unacceptable;
    // For a type with a craft item the level alone decides; any other type needs at least one unit
    // in a storage.
    if (ItemImprovement* item = m->GetCraftItemImprovement(o.needResource))
        return item->level < o.needResourceLevel ? ResourceType::unacceptable : o.needResource;
    return m->HaveAnyStorageThisResource(o.needResource, 1.0f) ? o.needResource : ResourceType::unacceptable;
}

// ------------------------------------------------------------------ times and payments

ItemImprovement* ClickablesContainersHandler::HumanCraftItem() {
    // Looked up on first use and then kept; while nothing is found, each call tries again.
    if (!humanCraft)
        if (Main* m = MainOrShared()) humanCraft = m->GetCraftItemImprovement(ResourceType::human);
    return humanCraft.get();
}

// Each skill level takes an equal share off the time: 10 s with a levelCount of 5 and skill 2
// gives 10 - 10 / 5 * 2 = 6 s.
float ClickablesContainersHandler::CalculateTime(float defaultTime, CollectAnimationType type) {
    ItemImprovement* item = HumanCraftItem();
    int skill = 0;
    if (auto* holder = dynamic_cast<ICollectorCraftDataHolder*>(item))
        if (std::shared_ptr<CollectorCraftData> d = holder->GetCollectorCraftData()) skill = GetItemLevel(*d, type);
    float t = defaultTime;
    if (skill != 0) {
        // `item` cannot be null here, because a non-zero skill was read from it.
        std::shared_ptr<IScriptableObjectData> data = item->GetSOData();
        // a missing "levelCount" is logged once by the asset; skills then do not shorten the time
        const std::optional<float> n = data ? data->GetFloatTag("levelCount") : std::nullopt;
        // A levelCount of zero would divide by zero, so the full time is kept, as it is for a
        // missing one.
        if (n && *n != 0.0f) t = defaultTime - defaultTime / *n * static_cast<float>(skill);
    }
    // At skill equal to levelCount the formula reaches 0, and beyond it goes negative; the floor
    // keeps the time positive.
    return std::max(t, 0.1f);
}

std::optional<ProduceResource> ClickablesContainersHandler::GetCurrentItemChangeProduceTime(ILootContainer* c,
                                                                                           ResourceType type) {
    if (!c) return std::nullopt;
    for (const ProduceResource& e : c->GetLootItems()) {
        if (e.produceResourceType != type) continue;
        // The time and maximum are changed on a copy, which leaves the container's own loot entry
        // as it was for the next call.
        ProduceResource copy = e.Clone();
        copy.produceTime = CalculateTime(copy.produceTime, c->GetOpenTypeAnim());
        // Only containers that are also producers scale with level: a maximum of 20 at level 3
        // becomes 60.
        if (auto* p = dynamic_cast<AbstractResourceProducer*>(c); p && p->isMaxCountDependsOnLevel)
            copy.maxProduceCount *= static_cast<float>(p->level);
        return copy;
    }
    return std::nullopt;
}

void ClickablesContainersHandler::SpendResourceRequiredSO(const RequiredResourcesSO* SOData) {
    if (!SOData) return;
    Main* m = MainOrShared();
    // Each entry is paid on its own. One without a storage is logged and skipped, and the others
    // are still spent.
    for (const NeedResource& n : SOData->itemsList) {
        const ResourceType t = n.collectablesItemCount.resourceType;
        AbstractStorage* storage = m ? m->GetStorageWithThisResource(t) : nullptr;
        if (!storage) {
            Debug::LogError("SpendResourceRequiredSO: no storage keeps " + std::string(ToString(t)));
            continue;
        }
        storage->SpendResource(t, n.collectablesItemCount.count);
    }
}

void ClickablesContainersHandler::CreateResourcePanel(GameObject* obj) {
    // Passed on as a Ref because the object may be destroyed while the routine waits.
    if (obj) StartCoroutine(CreateResourcePanelRoutine(Ref<GameObject>(obj)));
}

Routine ClickablesContainersHandler::CreateResourcePanelRoutine(Ref<GameObject> obj) {
    // The panel template lives in SharedObjects, which may not exist yet when an outline is drawn
    // early.
    co_await WaitUntil{[] { return SharedObjects::shared.get() != nullptr; }};
    GameObject* go = obj.get();
    if (!go) co_return;
    // Pairs whose object or panel is gone are dropped first, so a panel that was closed can be
    // shown again for the same object.
    std::erase_if(resourcePanels_, [](const auto& p) { return !p.first || !p.second; });
    for (const auto& p : resourcePanels_)
        if (p.first.get() == go) co_return;  // already shown
    GameObject* tmpl = SharedObjects::shared->resourcePanelPrefab.get();
    if (!tmpl) {
        Debug::LogError("CreateResourcePanel: no resource panel template (resourcePanelPrefab of SharedObjects)");
        co_return;
    }
    GameObject* panel = CreateCraftPanel(tmpl, go, go->transform());
    // Nothing suspends between the search above and this line, so two routines started for one
    // object still produce one panel.
    resourcePanels_.emplace_back(Ref<GameObject>(go), Ref<GameObject>(panel));
}

// ------------------------------------------------------------------ reactions

void ClickablesContainersHandler::OnResourceCountChanged(ResourceType, float) {
    // The order matters: RebuildPanel goes through the tap handlers, which ignore a container
    // whose outline is off, so the outlines must already reflect the new stock.
    RedrawOutlines();
    RebuildPanel();
}

// A crafted item can change both levels and outlines, so it takes the same path; the arguments are
// placeholders that the handler does not read.
void ClickablesContainersHandler::OnItemCrafted(ItemImprovement*) { OnResourceCountChanged(ResourceType::none, 0.0f); }

// Refreshes the open panel by repeating the tap, which replaces it with a new one. If the tap is
// ignored, the old panel stays as it is. Does nothing when no panel is open or its container is
// gone.
void ClickablesContainersHandler::RebuildPanel() {
    ILootContainer* c = lootContainer.get();
    if (!lootContainerPanel || !c) return;
    std::shared_ptr<IScriptableObjectData> data = c->GetSOData();
    // The kind of designer data selects the tap handler; data of any other kind leaves the panel
    // untouched.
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
        // A destroyed outline that Update has not removed yet appears as null with alpha 0.
        blink.push_back({{"outline", o ? nlohmann::json(o->gameObject()->Path()) : nlohmann::json()},
                         {"dir", b.dir},
                         {"alpha", o ? o->color().a : 0.0f}});
    }
    out["outlinablesToBlinkList"] = std::move(blink);
    if (const GameObject* panel = lootContainerPanel.get()) {
        nlohmann::json p = {{"object", panel->Path()}};
        if (ILootContainer* c = lootContainer.get(); c && ObjectOf(c)) p["lootContainer"] = ObjectOf(c)->Path();
        p["shows"] = DescribePanel(*panel);
        out["lootContainerPanel"] = std::move(p);
    } else {
        // Written as an explicit null, so the key is present whether or not a panel is open.
        out["lootContainerPanel"] = nullptr;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& ref : clickablesContainersList) {
        ILootContainer* c = ref.get();
        GameObject* go = ObjectOf(c);
        // Destroyed containers stay in the list as empty Refs and are left out of the dump.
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
