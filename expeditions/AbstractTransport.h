#pragma once
/// The base of the vehicles that carry survivors (the expedition's pickup trucks). A
/// transport has seats (the direct children of `pointsFolder`; a seat is free while it has
/// no children), a list of passengers in boarding order, a home pose and a drive target,
/// and the expedition state the save keeps (`stateIndex`, 0 to 4: home, driving out, at
/// the expedition, driving back, reversing in).

#include <functional>
#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/IIDExtention.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

namespace ash {

class AbstractResourceCollector;
class AbstractResourceProducer;

class AbstractTransport : public MainRefs, public IIDExtention {
public:
    AbstractTransport() = default;
    /// A copy keeps the designer fields; passengers and the journey start empty.
    AbstractTransport(const AbstractTransport& o);

    // ---- fields, in declaration order ----
    TrasportTargetType targetType = TrasportTargetType::none;  ///< designer-set; not read
    Ref<Transform> pointsFolder;  ///< parent of the seat points; its child count is the capacity
    std::string id;               ///< keys the truck's save record
    /// Invoked on every arrival at a target (set by the manager at its start).
    std::function<void(AbstractTransport*)> OnTransportReachedDestination;
    /// Passengers, in boarding order.
    std::vector<Ref<AbstractResourceCollector>> collectorsList;
    Vector3 defaultPos;  ///< home position (from the start point at the first frame)
    Vector3 defaultRot;  ///< home rotation, Euler degrees
    Vector3 targetPos;   ///< current drive target; zero = not driving
    Vector3 targetRot;   ///< not read
    float stateIndex = 0.0f;  ///< expedition state 0–4; saved

    template <class F>
    static void Describe(F& f) {
        f.Field("targetType", &AbstractTransport::targetType);
        f.Field("pointsFolder", &AbstractTransport::pointsFolder);
        f.Field("id", &AbstractTransport::id);
    }

    // ---- identity ----
    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject* GetGameObject() override { return gameObject(); }
    Object* GetObject() override { return this; }

    // ---- virtual operations, in slot order ----
    /// Seats `collector`; nothing here.
    virtual void OnTransportEnter(AbstractResourceCollector* collector) {}
    /// Removes the survivor from the passengers.
    virtual void OnTransportExit(AbstractResourceCollector* collector);
    /// Lets every passenger off; here the list is only cleared.
    virtual void ExitTransportAllCollectors() { collectorsList.clear(); }
    /// While the passengers are fewer than the seats.
    virtual bool CanEnter(AbstractResourceCollector* collector);
    /// Drives to `point` (world); here the point is only stored in targetPos.
    virtual void MoveToTarget(const Vector3& point) { targetPos = point; }
    /// Sizes a seated survivor; nothing here.
    virtual void SetCollectorScale(AbstractResourceCollector* collector, int32_t placeIndex) {}
    /// Turns the body round for reversing; nothing here.
    virtual void TurnOnRevers(bool on) {}

    // ---- plain operations ----
    const std::vector<Ref<AbstractResourceCollector>>& GetCollectorsList() const { return collectorsList; }
    /// Seats minus passengers (passengers destroyed meanwhile no longer count).
    int GetFreeSpace() const;
    /// Direct children of pointsFolder (0 without one).
    int SeatsCount() const;
    /// Passengers still alive.
    int PassengersCount() const;
    /// The load it carries: the first resource producer on or below its object (also
    /// inactive), or none.
    AbstractResourceProducer* GetLoad() const;

    /// State, target, home, passengers, seats.
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
