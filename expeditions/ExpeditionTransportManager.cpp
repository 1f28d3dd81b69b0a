/*
 * Runs the trucks' round trip, from boarding survivors to unloading them at home. Survivors walk
 * to the first truck, the overflow moves on to the next, and once enough are aboard the trucks
 * leave and the fuel is paid. One arrival callback picks the next leg: the timer at the
 * destination, reversing at the parking point, unloading at home. Coroutines space out the legs
 * and recheck their truck after each wait. stateIndex records the leg (0 home, 1 outbound, 2 at
 * the destination, 3 returning, 4 parking), so a restore can resume it.
 */
#include "expeditions/ExpeditionTransportManager.h"

#include <algorithm>
#include <cmath>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "core/vocabulary/ITutorial.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "expeditions/AbstractTransport.h"
#include "expeditions/ExpeditionHandler.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "survivors/AbstractResourceCollector.h"
#include "ui/UI.h"

namespace ash {

namespace {

constexpr float kBoardingPriority = 0.5f;
constexpr float kLoadBonus = 1.5f;
constexpr float kUnloadDelay = 1.0f;
constexpr float kParkingStartDelay = 0.2f;
constexpr float kOutlinesDelay = 0.1f;

// the tutorial holds expeditions back until this step, and waits at that one for a truck to park
constexpr const char* kExpeditionStepTag = "expeditonAvalable";
constexpr const char* kParkingStepTag = "tutorial_5643";


}  // namespace

Main* ExpeditionTransportManager::MainOrShared() const { return main ? main.get() : Main::shared(*this); }

ExpeditionHandler* ExpeditionTransportManager::Handler() {
    if (!expeditionHandler) expeditionHandler = ExpeditionHandler::shared(*this);
    return expeditionHandler.get();
}

// An active truck object is one that takes part; CalculatePickupsCount sets this from the garage
// level. A null truck counts as not shown.
bool ExpeditionTransportManager::IsShown(const AbstractTransport* t) { return t && t->gameObject()->activeSelf(); }

// A start time in year 1 or earlier means that no expedition clock is running. MoveFromExpedition
// returns to this state by assigning a default DateTime.
bool ExpeditionTransportManager::IsStartUnset() const {
    int y, mo, d, h, mi, s, t;
    startExpeditionDateTime.ToCivil(y, mo, d, h, mi, s, t);
    return y <= 1;
}

// ---------------------------------------------------------------- engine calls

void ExpeditionTransportManager::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

void ExpeditionTransportManager::OnDestroy() {
    engine().managers().Remove(this);
}

void ExpeditionTransportManager::Start() {
    AbstractTransportManager::Start();
    // The callbacks below hold this reference instead of a bare pointer, so one that fires after
    // the manager is destroyed does nothing.
    Ref<ExpeditionTransportManager> self(this);
    expeditionTimer.OnTimerReached = [self] {
        if (ExpeditionTransportManager* m = self.get()) m->OnExpeditionTimerRiched();
    };
    if (Main* m = MainOrShared()) garage = Ref<ItemImprovement>(m->GetCraftItemImprovement(ResourceType::garage));
    if (ItemImprovement* g = garage.get())
        g->OnAssemblingComplete.Subscribe(SubscriberKey::Of(this, &ExpeditionTransportManager::CalculatePickupsCount),
                                          [self] {
                                              if (ExpeditionTransportManager* m = self.get()) m->CalculatePickupsCount();
                                          },
                                          this);
    // Survivors already in the list at this point belong to an expedition under way, so a new one
    // must not be offered.
    isInProcess = !collectorsList.empty();
    for (const Ref<AbstractTransport>& ref : pickupLists)
        if (AbstractTransport* t = ref.get())
            t->OnTransportReachedDestination = [self](AbstractTransport* arrived) {
                if (ExpeditionTransportManager* m = self.get()) m->OnTransportReachedDestination(arrived);
            };
    CalculatePickupsCount();
    status = "GO!";
    // A load that is still disabled has not been released by the player, so the panel with that
    // choice is opened again. One such load is enough, hence the break.
    for (const Ref<AbstractTransport>& ref : pickupLists)
        if (AbstractTransport* t = ref.get())
            if (AbstractResourceProducer* load = t->GetLoad(); load && !load->isEnable) {
                ShowHideMoreResourcesForAdsPanel();
                break;
            }
}

void ExpeditionTransportManager::FixedUpdate() {
    // The timer is advanced first, so the text below shows the time left after this step. While
    // the timer runs, the countdown replaces any text set by the other steps.
    expeditionTimer.TimerUpdate();
    if (expeditionTimer.isTimerActive) status = expeditionTimer.GetRemainUsualTime(3);
}

// ---------------------------------------------------------------- the fleet

void ExpeditionTransportManager::CalculatePickupsCount() {
    ItemImprovement* g = garage.get();
    const int level = g ? g->level : 0;
    for (size_t i = 0; i < pickupLists.size(); ++i)
        if (AbstractTransport* t = pickupLists[i].get()) {
            // Truck i is shown when the level exceeds i full trucks' worth of seats. With 4 seats,
            // level 4 gives 1.0 and shows only truck 0, while level 5 gives 1.25 and shows trucks
            // 0 and 1. Level 0, or no garage, hides them all.
            const bool shown = level > 0 && static_cast<float>(level) / pickupSeatsCount > static_cast<float>(i);
            t->gameObject()->SetActive(shown);
        }
}

float ExpeditionTransportManager::GetFuelToPersCount() {
    ExpeditionHandler* h = Handler();
    return h ? h->fuelToPersSpendCount : 0.0f;
}

std::vector<AbstractTransport*> ExpeditionTransportManager::GetTransportList() {
    std::vector<AbstractTransport*> out;
    for (const Ref<AbstractTransport>& ref : pickupLists)
        if (AbstractTransport* t = ref.get()) out.push_back(t);
    return out;
}

// An expedition can be offered once the tutorial has reached its step, the garage is enabled, none
// is in process and no truck still carries a load. The load check comes last, so it is skipped
// whenever an earlier condition already refuses.
bool ExpeditionTransportManager::GetButtonState() {
    static const std::string kStepTag = kExpeditionStepTag;
    if (ITutorial* t = TutorialRunner(); t && t->IsBeforeTag(kStepTag)) return false;
    ItemImprovement* g = garage.get();
    if (!g || !g->IsEnable() || isInProcess) return false;
    return !AnyTruckLoaded();
}

bool ExpeditionTransportManager::AnyTruckLoaded() {
    const Scene& scene = engine().scene();
    // The last answer is reused while the scene, its tree version and the truck list are
    // unchanged. The trucks are also compared one by one, because a replaced or destroyed truck
    // can leave the list's size the same.
    bool same = loadKnown_ && loadSceneId_ == scene.id() && loadVersion_ == scene.treeVersion() &&
                loadTrucks_.size() == pickupLists.size();
    for (size_t i = 0; same && i < pickupLists.size(); ++i) same = loadTrucks_[i] == pickupLists[i].get();
    if (same) return anyLoad_;
    anyLoad_ = false;
    loadTrucks_.clear();
    bool cacheable = true;
    for (const Ref<AbstractTransport>& ref : pickupLists) {
        AbstractTransport* t = ref.get();
        loadTrucks_.push_back(t);
        if (t && t->gameObject()->scene() != &scene) cacheable = false;  // not followed by this scene's version
        if (!anyLoad_ && t && t->GetLoad()) anyLoad_ = true;
    }
    // With a truck outside this scene the answer is still returned but not kept, so the next call
    // scans again.
    loadKnown_ = cacheable;
    loadSceneId_ = scene.id();
    loadVersion_ = scene.treeVersion();
    return anyLoad_;
}

// ---------------------------------------------------------------- boarding

void ExpeditionTransportManager::SendToTruck(AbstractTransport* target, int count,
                                             std::vector<Ref<AbstractResourceCollector>> collectors) {
    // Serves both the whole group at the start and a single survivor redirected from a full truck.
    // Each task reports back to OnCollectorReachedPickup, which is how a redirected survivor gets
    // checked again at the next truck.
    ResourceManager* rm = resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
    if (!rm) {
        Debug::LogError("CreateTransportTarget: no task scheduler in the scene");
        return;
    }
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->priority = kBoardingPriority;
    task->target = Ref<Transform>(target->transform());
    task->needCollectorsCount = count;
    task->needCollectorsList = std::move(collectors);
    Ref<ExpeditionTransportManager> self(this);
    task->OnReachedDestination = [self](AbstractResourceCollector* c) {
        if (ExpeditionTransportManager* m = self.get()) m->OnCollectorReachedPickup(c);
    };
    rm->CreateMoveTask(task);
}

void ExpeditionTransportManager::CreateTransportTarget(TrasportTargetType type, int32_t count) {
    if (count < 1) {
        Debug::LogError("CreateTransportTarget: an expedition needs at least one survivor (asked for " +
                        std::to_string(count) + ")");
        return;
    }
    AbstractTransport* first = pickupLists.empty() ? nullptr : pickupLists.front().get();
    if (!first) {
        Debug::LogError("CreateTransportTarget: no truck in pickupLists");
        return;
    }
    // The count and the departure flag are set before the task is created, because arrivals are
    // measured against them. A flag left over from the previous expedition would keep
    // DepartWhenComplete from ever starting this one.
    collectorsCount = count;
    departed_ = false;
    std::vector<Ref<AbstractResourceCollector>> saved;
    if (Main* m = MainOrShared())
        if (auto list = m->GetCollectorsWorkOnItem(nullptr, 1))
            for (AbstractResourceCollector* c : *list) saved.emplace_back(c);
    // The whole group heads for the first truck, even if it is too large for it. With six
    // survivors and room for four, the last two to arrive are sent on to the next shown truck.
    SendToTruck(first, count, std::move(saved));
    isInProcess = true;
    status = "Boarding";
}

void ExpeditionTransportManager::OnCollectorReachedPickup(AbstractResourceCollector* collector) {
    if (!collector) return;
    // The truck is identified by the target of the survivor's current task, since the callback
    // itself carries only the survivor.
    Transform* target = collector->managerParams && collector->managerParams->collectResourceTask
                            ? collector->managerParams->collectResourceTask->target.get()
                            : nullptr;
    for (size_t i = 0; i < pickupLists.size(); ++i) {
        AbstractTransport* t = pickupLists[i].get();
        if (!t || t->transform() != target) continue;
        if (t->CanEnter(collector)) {
            t->OnTransportEnter(collector);
            // Leaves the loop to be counted below. The returns further down skip the counting,
            // because a redirected survivor counts only after boarding and one left behind does
            // not count at all.
            break;
        }
        // full: on to the next truck that takes part
        for (size_t j = i + 1; j < pickupLists.size(); ++j)
            if (AbstractTransport* next = pickupLists[j].get(); IsShown(next)) {
                SendToTruck(next, 1, {Ref<AbstractResourceCollector>(collector)});
                return;
            }
        LeaveBehind(collector);
        return;
    }
    // A survivor who reports twice is listed once; a duplicate would reach collectorsCount too
    // early and send the trucks off before everyone is aboard.
    if (std::none_of(collectorsList.begin(), collectorsList.end(),
                     [&](const Ref<AbstractResourceCollector>& c) { return c.get() == collector; }))
        collectorsList.emplace_back(collector);
    DepartWhenComplete();
}

void ExpeditionTransportManager::LeaveBehind(AbstractResourceCollector* collector) {
    Debug::LogWarning("OnCollectorReachedPickup: every truck is full; " + collector->gameObject()->name() +
                      " stays behind and the expedition goes with one survivor less");
    // The target must shrink, or the trucks would wait for someone who cannot board. With six
    // asked for and five aboard, it drops to five and the expedition can leave. The check is made
    // from here because there may be no further arrival to trigger it.
    collectorsCount = std::max(0, collectorsCount - 1);
    DepartWhenComplete();
}

void ExpeditionTransportManager::DepartWhenComplete() {
    // An expedition with nobody aboard does not leave, even when the target has dropped to 0. The
    // flag lets one departure through, so the fuel is charged once.
    if (departed_ || collectorsList.empty() || static_cast<int>(collectorsList.size()) < collectorsCount) return;
    departed_ = true;
    StartCoroutine(MoveToExpedition());
    Main* m = MainOrShared();
    ExpeditionHandler* h = Handler();
    AbstractStorage* fuel = m ? m->GetStorageWithThisResource(ResourceType::fuel) : nullptr;
    if (!fuel || !h) {
        Debug::LogError("OnCollectorReachedPickup: no storage keeps fuel (or no expedition handler); the fuel is not paid");
        return;
    }
    // Charged for the survivors who boarded, not for the number first asked for: at 2.5 units
    // each, four survivors cost 10.
    fuel->SpendResource(ResourceType::fuel, h->fuelToPersSpendCount * static_cast<float>(collectorsList.size()));
}

// ---------------------------------------------------------------- journeys

Routine ExpeditionTransportManager::MoveToExpedition() {
    status = "Moving";
    ExpeditionHandler* h = Handler();
    if (!h) {
        Debug::LogError("MoveToExpedition: no expedition handler (the destination) in the scene");
        co_return;
    }
    const Vector3 point = h->ExpeditionPoint();
    // The coroutine sleeps between trucks, so it walks a copy of the list that later changes to
    // pickupLists cannot disturb. The references are resolved anew on each pass, which skips a
    // truck destroyed in the meantime.
    const std::vector<Ref<AbstractTransport>> trucks = pickupLists;
    for (const Ref<AbstractTransport>& ref : trucks) {
        AbstractTransport* t = ref.get();
        // Hidden and empty trucks stay at home and cost no waiting time.
        if (!IsShown(t) || t->PassengersCount() == 0) continue;
        t->MoveToTarget(point);
        t->stateIndex = 1;
        co_await WaitForSeconds{kDepartureGap};
    }
}

void ExpeditionTransportManager::OnExpeditionTimerRiched() { StartCoroutine(MoveFromExpedition()); }

Routine ExpeditionTransportManager::MoveFromExpedition() {
    status = "Returning";
    Transform* parking = pickupParkingPoint.get();
    if (!parking) {
        Debug::LogError("MoveFromExpedition: no parking point (pickupParkingPoint)");
        co_return;
    }
    const Vector3 point = parking->position();
    const std::vector<Ref<AbstractTransport>> trucks = pickupLists;
    // The trucks return in reverse order. The index is tested before it is decremented, so three
    // trucks give 2, 1, 0 and an empty list ends at once without wrapping the unsigned index.
    for (size_t k = trucks.size(); k-- > 0;) {
        AbstractTransport* t = trucks[k].get();
        if (!IsShown(t) || t->PassengersCount() == 0) continue;
        t->MoveToTarget(point);
        t->stateIndex = 3;
        // Truck 0 is the last in this order, so the start time is cleared once the others have
        // been sent. The next expedition then stamps a new one.
        if (k == 0) startExpeditionDateTime = DateTime{};
        co_await WaitForSeconds{kReturnGap};
    }
}

void ExpeditionTransportManager::OnTransportReachedDestination(AbstractTransport* transport) {
    if (!transport) return;
    // The finished leg is recognised by comparing the truck's target with the three known places;
    // stateIndex is not consulted.
    const Vector3 arrived = transport->targetPos;
    ExpeditionHandler* h = Handler();
    if (arrived == transport->defaultPos) {
        StartCoroutine(UnloadAtHome(Ref<AbstractTransport>(transport)));
    } else if (h && arrived == h->ExpeditionPoint()) {
        // Based on all survivors of the expedition, not on this truck's passengers, so every truck
        // that arrives works out the same duration.
        const float duration =
            h->CalculateTime(h->expeditionTimePerPerson * static_cast<float>(collectorsList.size()));
        // The first truck to arrive starts the clock and records the moment. A later truck, or one
        // resumed with a recorded start, passes that moment on, so its arrival does not begin the
        // wait anew.
        if (IsStartUnset()) {
            expeditionTimer.StartTimer(duration, 1);
            startExpeditionDateTime = engine().clock().UtcNow();
        } else {
            expeditionTimer.StartTimer(duration, startExpeditionDateTime, 1);
        }
        // A truck that already has a load keeps it, so a repeated arrival does not add a second
        // one.
        if (!transport->GetLoad()) h->GenerateResources(transport);
        transport->stateIndex = 2;
    } else if (pickupParkingPoint && arrived == pickupParkingPoint->position()) {
        StartCoroutine(ParkTransport(Ref<AbstractTransport>(transport)));
        transport->stateIndex = 4;
    }
}

Routine ExpeditionTransportManager::UnloadAtHome(Ref<AbstractTransport> ref) {
    co_await WaitForSeconds{kUnloadDelay};
    AbstractTransport* t = ref.get();
    if (!t) co_return;
    // Letting the passengers out also ends the wait in ParkTransport, which watches this truck's
    // passenger count.
    t->ExitTransportAllCollectors();
    collectorsList.clear();
    t->stateIndex = 0;
    ShowHideMoreResourcesForAdsPanel();
}

Routine ExpeditionTransportManager::ParkTransport(Ref<AbstractTransport> ref) {
    status = "Parking";
    co_await WaitForSeconds{kParkingStartDelay};
    AbstractTransport* t = ref.get();
    if (!t) co_return;
    t->TurnOnRevers(true);
    // Reaching defaultPos triggers UnloadAtHome through the arrival callback. The wait below
    // therefore covers both the reversing and the unloading.
    t->MoveToTarget(t->defaultPos);
    // (a loop, not WaitUntil: a capturing predicate in a co_await temporary is freed twice by this compiler)
    while (ref && ref->PassengersCount() > 0) co_await NextFrame{};
    if (AbstractTransport* parked = ref.get()) parked->TurnOnRevers(false);
    // GetButtonState stops refusing on this account, but a load still on a truck keeps the button
    // off.
    isInProcess = false;
    status = "GO!";
    // The tag is checked first so that parking a truck cannot signal some other tutorial step that
    // happens to be current.
    if (ITutorial* t = TutorialRunner(); t && t->HaveCurrentStepThisTag(kParkingStepTag)) {
        t->SignalCurrentStep();
        StartCoroutine(DrawOutlinesLater());
    }
}

Routine ExpeditionTransportManager::DrawOutlinesLater() {
    co_await WaitForSeconds{kOutlinesDelay};
    DrawOutlinesTutorial();
}

void ExpeditionTransportManager::DrawOutlinesTutorial() {
    ClickablesContainersHandler* h =
        clickablesContainersHandler ? clickablesContainersHandler.get() : ClickablesContainersHandler::shared(*this);
    // Type none with an amount of 0 goes through the handler's usual notification without
    // reporting a change in any real resource.
    if (h) h->OnResourceCountChanged(ResourceType::none, 0.0f);
}

// ---------------------------------------------------------------- the load

void ExpeditionTransportManager::ShowHideMoreResourcesForAdsPanel() {
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (GameObject* p = u ? u->moreExpeditionResourcesForAdsPanel.get() : nullptr; p && !p->activeSelf())
        p->SetActive(true);
}

void ExpeditionTransportManager::OnClickSomeBtn(int32_t value) {
    UI* u = ui ? ui.get() : UI::shared(*this);
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    for (const Ref<AbstractTransport>& ref : pickupLists) {
        AbstractTransport* t = ref.get();
        AbstractResourceProducer* load = t ? t->GetLoad() : nullptr;
        // Casting a null load gives null, so trucks without a load are skipped by the same test as
        // loads that take no resource list.
        auto* ext = dynamic_cast<IResourceProducerExtention*>(load);
        if (!ext) continue;
        if (value != 0) {
            std::vector<CollectablesItemCount> list = ext->GetResourceList();
            // Rounded up to whole units: 5 becomes 7.5 and then 8, while 10 becomes exactly 15.
            // The list is a local copy, so it has to be written back.
            for (CollectablesItemCount& c : list) c.count = std::ceil(c.count * kLoadBonus);
            ext->SetResourceList(list);
        }
        // Enabled after the amounts are final, so the load is not released with its old ones.
        load->SetEnable(true);
        if (u && so) u->CreateCraftPanelUI(so->resourcePanelPrefab.get(), load->gameObject(), t->transform(), u->gamePanelsFolder.get());
    }
    if (GameObject* p = u ? u->moreExpeditionResourcesForAdsPanel.get() : nullptr; p && p->activeSelf()) p->SetActive(false);
}

void ExpeditionTransportManager::AddMoreResources(bool isAdsDone) { OnClickSomeBtn(isAdsDone ? 1 : 0); }

// ---------------------------------------------------------------- save

void ExpeditionTransportManager::SetTransportsStates() {
    expeditionHandler = ExpeditionHandler::shared(*this);
    ExpeditionHandler* h = expeditionHandler.get();
    for (const Ref<AbstractTransport>& ref : pickupLists) {
        AbstractTransport* t = ref.get();
        if (!IsShown(t) || t->PassengersCount() == 0) continue;
        for (const Ref<AbstractResourceCollector>& c : t->GetCollectorsList())
            if (c) collectorsList.push_back(c);
        const int state = static_cast<int>(t->stateIndex);
        // A truck already at the destination is sent there again as well, because its arrival is
        // what restarts the timer.
        if ((state == 1 || state == 2) && h) {
            t->MoveToTarget(h->ExpeditionPoint());
        } else if (state == 3 && pickupParkingPoint) {
            t->MoveToTarget(pickupParkingPoint->position());
        } else if (state == 4 && pickupParkingPoint) {
            // The reversing is not resumed halfway: the truck is put back on the parking point and
            // the whole manoeuvre runs again.
            t->transform()->SetPositionAndRotation(pickupParkingPoint->position(), pickupParkingPoint->rotation());
            StartCoroutine(ParkTransport(ref));
        }
    }
}

std::vector<std::shared_ptr<TransportState>> ExpeditionTransportManager::CollectTransportsStates() {
    std::vector<std::shared_ptr<TransportState>> out;
    for (AbstractTransport* t : GetTransportList()) {
        auto s = std::make_shared<TransportState>();
        const Vector3 p = t->transform()->position();
        const Vector3 r = t->transform()->eulerAngles();
        s->pos = ExtensionClasses::ConvertToVector3Serialized(p);
        s->rot = ExtensionClasses::ConvertToVector3Serialized(r);
        s->stateIndex = t->stateIndex;
        s->id = t->GetID();
        // A passenger without data is saved with an empty id, which RecoverTransportsStates passes
        // over.
        for (const Ref<AbstractResourceCollector>& ref : t->GetCollectorsList())
            if (AbstractResourceCollector* c = ref.get())
                s->collectorsIDsList->push_back(c->collectorData ? c->collectorData->id : SaveString{});
        out.push_back(std::move(s));
    }
    return out;
}

void ExpeditionTransportManager::RecoverTransportsStates(const std::vector<std::shared_ptr<TransportState>>& states) {
    Main* m = MainOrShared();
    for (const std::shared_ptr<TransportState>& s : states) {
        // State 0 means the truck was at home, so it keeps its place in the scene.
        if (!s || s->stateIndex == 0.0f) continue;
        AbstractTransport* truck = nullptr;
        for (AbstractTransport* t : GetTransportList())
            if (s->id && t->GetID() == *s->id) {
                truck = t;
                break;
            }
        if (!truck) {
            Debug::LogWarning("RecoverTransportsStates: no truck with id " + s->id.value_or("(none)"));
            continue;
        }
        truck->transform()->SetPosition(ExtensionClasses::ConvertToVector3(s->pos));
        truck->transform()->SetEulerAngles(ExtensionClasses::ConvertToVector3(s->rot));
        truck->stateIndex = s->stateIndex;
        if (!m || !s->collectorsIDsList) continue;
        for (const SaveString& id : *s->collectorsIDsList) {
            // Two missing ids would compare equal, so without this test an empty entry could seat
            // a survivor who merely has no id.
            if (!id) continue;
            for (const Ref<AbstractResourceCollector>& ref : m->resourceCollectorsList)
                if (AbstractResourceCollector* c = ref.get(); c && c->collectorData && c->collectorData->id == id) {
                    // Boards directly, without the capacity check or the arrival callback, so
                    // restoring passengers cannot set off a departure.
                    truck->OnTransportEnter(c);
                    break;
                }
        }
    }
    // Comes last because it skips trucks without passengers; every truck must have its survivors,
    // position and state by now.
    SetTransportsStates();
}

// ---------------------------------------------------------------- dump

void ExpeditionTransportManager::DumpState(nlohmann::json& out) const {
    out["status"] = status;
    out["isInProcess"] = isInProcess;
    // The number still expected, while collectorsList below holds those who have boarded; the two
    // differ during boarding.
    out["collectorsCount"] = collectorsCount;
    nlohmann::json list = nlohmann::json::array();
    for (const Ref<AbstractResourceCollector>& ref : collectorsList)
        if (const AbstractResourceCollector* c = ref.get()) list.push_back(c->gameObject()->Path());
    out["collectorsList"] = std::move(list);
    out["timer"] = {{"active", expeditionTimer.isTimerActive},
                    {"done", expeditionTimer.isTimerDone},
                    {"duration", expeditionTimer.duration},
                    {"remainSeconds", expeditionTimer.GetRemainSeconds()}};
    // Null marks an expedition clock that is not running.
    out["startExpeditionDateTime"] = IsStartUnset() ? nlohmann::json() : nlohmann::json(startExpeditionDateTime.ToIso8601());
    nlohmann::json trucks = nlohmann::json::array();
    for (const Ref<AbstractTransport>& ref : pickupLists)
        if (const AbstractTransport* t = ref.get())
            trucks.push_back({{"object", t->gameObject()->Path()}, {"shown", IsShown(t)}});
    out["pickupLists"] = std::move(trucks);
    if (pickupParkingPoint) out["pickupParkingPoint"] = ToJson(pickupParkingPoint->position());
}

}  // namespace ash
