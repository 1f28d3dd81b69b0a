#pragma once
/// The expedition truck fleet. The player chooses how many survivors go; they walk to the
/// trucks and board them (a full truck hands the next survivor on to the next truck); once
/// all are aboard the fuel is paid and the trucks drive out 1.5 s apart. The expedition
/// runs on the wall clock from `startExpeditionDateTime`, so time away from the game
/// counts; when it ends the trucks come back in reverse order 2.5 s apart, stop at the
/// parking point, reverse into their home spots and let the survivors off. Each truck
/// brings a load (a producer on the truck) that stays disabled until the player releases
/// it from the load offer, with or without the ×1.5 bonus.
///
/// The number of trucks in use follows the garage level (one per six levels, counted
/// from level 1). One per engine (`ExpeditionTransportManager::shared(...)`, registered
/// with the start-up barrier in its creation step).
///
/// For the save: CollectTransportsStates gives one record per truck, and
/// RecoverTransportsStates puts saved trucks and passengers back and resumes the
/// journeys; startExpeditionDateTime is the save record's field of the same name.

#include <memory>
#include <string>
#include <vector>

#include "core/SharedManager.h"
#include "core/Timer.h"
#include "expeditions/AbstractTransport.h"
#include "expeditions/AbstractTransportManager.h"
#include "persistence/SaveRecords.h"
#include "platform/routines/Routine.h"
#include "platform/time/DateTime.h"

namespace ash {

class AbstractResourceCollector;
class ExpeditionHandler;
class ItemImprovement;

class ExpeditionTransportManager : public AbstractTransportManager, public SharedManager<ExpeditionTransportManager> {
    ASH_COMPONENT(ExpeditionTransportManager)
public:
    /// Seconds between trucks driving out, and between trucks coming back.
    static constexpr float kDepartureGap = 1.5f;
    static constexpr float kReturnGap = 2.5f;

    // ---- fields, in declaration order ----
    std::vector<Ref<AbstractTransport>> pickupLists;  ///< the trucks in designer order; truck 0 boards first
    Ref<Transform> pickupParkingPoint;  ///< where returning trucks stop before reversing in
    Timer expeditionTimer{TimerMode::dateTime, false};  ///< the expedition's wall-clock countdown
    std::vector<Ref<AbstractResourceCollector>> collectorsList;  ///< survivors of the current expedition
    Ref<ItemImprovement> garage;  ///< the garage item, looked up at the first frame
    static constexpr float pickupSeatsCount = 6.0f;  ///< seats per truck
    int32_t collectorsCount = 0;  ///< survivors asked for the current expedition
    bool isInProcess = false;     ///< from boarding until a truck has parked again
    /// UTC start of the running expedition; the minimum date (year 1) when none runs.
    /// The save keeps it in its record's field of the same name.
    DateTime startExpeditionDateTime;

    template <class F>
    static void Describe(F& f) {
        AbstractTransportManager::Describe(f);
        f.Field("pickupLists", &ExpeditionTransportManager::pickupLists);
        f.Field("pickupParkingPoint", &ExpeditionTransportManager::pickupParkingPoint);
    }

    // ---- engine calls ----
    void Awake() override;
    /// First frame: the timer's callback, the garage (its assemblings recount the trucks),
    /// isInProcess from the passengers, the trucks' arrival handler, the truck count,
    /// "GO!", and the load offer when a truck carries a load not yet released.
    void Start() override;
    /// Advances the expedition timer; while it runs the status shows the time left.
    void FixedUpdate() override;
    void OnDestroy() override;

    // ---- overrides ----
    /// Boarding: a move order (priority 0.5) for `count` saved survivors to truck 0.
    /// A count below 1 is refused (logged): the move order would take every free survivor.
    void CreateTransportTarget(TrasportTargetType type, int32_t count) override;
    float GetFuelToPersCount() override;
    std::vector<AbstractTransport*> GetTransportList() override;
    /// Resumes the trucks that have passengers by their saved state (1–2: to the
    /// expedition, 3: to the parking point, 4: parking).
    void SetTransportsStates() override;
    /// False while the tutorial holds expeditions back, while the garage is not built,
    /// while an expedition is in process or while a truck still carries a load.
    bool GetButtonState() override;
    /// Releases every truck's load: 1 = with the ×1.5 bonus (rounded up per entry),
    /// 0 = as it is.
    void OnClickSomeBtn(int32_t value) override;

    // ---- operations ----
    /// true: releases the loads with the bonus; false: as OnClickSomeBtn(0).
    void AddMoreResources(bool isAdsDone);
    /// Shows truck i exactly when the garage level L > 0 and L ÷ 6 > i.
    void CalculatePickupsCount();
    /// Opens the load offer panel unless it is open.
    void ShowHideMoreResourcesForAdsPanel();
    /// A survivor of the move order has reached its truck: boards it, or is sent on to
    /// the next truck when it is full. The last one aboard starts the drive out and the
    /// fuel is paid for all.
    void OnCollectorReachedPickup(AbstractResourceCollector* collector);
    /// A truck arrived at home, at the expedition or at the parking point.
    void OnTransportReachedDestination(AbstractTransport* transport);
    /// The expedition timer reached zero: the trucks come back.
    void OnExpeditionTimerRiched();
    /// Refreshes the container outlines after the tutorial's parking step.
    void DrawOutlinesTutorial();
    /// Whether truck `t` takes part (its object is active).
    static bool IsShown(const AbstractTransport* t);

    // ---- save ----
    /// One record per truck in list order: position, Euler angles, state, id, and its
    /// passengers' record ids in boarding order.
    std::vector<std::shared_ptr<TransportState>> CollectTransportsStates();
    /// For every record with a state other than 0: the truck with that id takes the
    /// saved pose and state, and each saved passenger id that matches a survivor of
    /// Main's list boards again; then SetTransportsStates resumes the journeys.
    void RecoverTransportsStates(const std::vector<std::shared_ptr<TransportState>>& states);
    /// Whether no expedition start is recorded (the minimum date, year 1).
    bool IsStartUnset() const;

    /// Status, process flag, asked and present survivors, timer, start instant, trucks.
    void DumpState(nlohmann::json& out) const override;

    // ---- routines ----
    Routine MoveToExpedition();
    Routine MoveFromExpedition();
    Routine ParkTransport(Ref<AbstractTransport> transport);

private:
    Routine UnloadAtHome(Ref<AbstractTransport> transport);
    Routine DrawOutlinesLater();
    /// A move order for `collectors` to `target`, arriving at OnCollectorReachedPickup.
    void SendToTruck(AbstractTransport* target, int count, std::vector<Ref<AbstractResourceCollector>> collectors);
    /// The survivor could not board (the last truck was full): it stays behind and the
    /// expedition goes with one survivor less.
    void LeaveBehind(AbstractResourceCollector* collector);
    /// Departure once everyone asked for is aboard, with the fuel paid for all.
    void DepartWhenComplete();
    ExpeditionHandler* Handler();
    Main* MainOrShared() const;
    /// Whether some truck of pickupLists carries a load. Kept under the scene's tree
    /// version and the trucks it was worked out for: a load is a producer somewhere below
    /// a truck, which only object and component creation, destruction and re-parenting change.
    bool AnyTruckLoaded();
    bool departed_ = false;
    bool loadKnown_ = false, anyLoad_ = false;
    uint64_t loadSceneId_ = 0, loadVersion_ = 0;
    std::vector<const AbstractTransport*> loadTrucks_;
};

}  // namespace ash
