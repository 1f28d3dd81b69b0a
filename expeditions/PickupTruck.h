#pragma once
/// The expedition's pickup truck: survivors board it on seats (riding at scale 0.8), it
/// drives on its own navigation agent (its obstacle lifted while it drives, so that it
/// does not block itself), turns its wheels, tilts its body to the ground under two of
/// its wheels, and tells its manager of each arrival. Reversing into its home spot turns
/// the body round.

#include <vector>

#include "expeditions/AbstractTransport.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/routines/Routine.h"

namespace ash {

class PickupTruck : public AbstractTransport {
    ASH_COMPONENT(PickupTruck)
public:
    PickupTruck() = default;
    /// A copy keeps the designer fields; the journey starts afresh.
    PickupTruck(const PickupTruck& o);

    /// Distance to the target below which the truck has arrived, metres.
    static constexpr float kArrivalDistance = 0.5f;
    /// Length of the downward rays that find the ground under the wheels, metres.
    static constexpr float kGroundRayLength = 10.0f;

    // ---- fields, in declaration order ----
    std::vector<Ref<Transform>> wheelsList;  ///< at least three; 0 and 2 tilt the body
    Ref<Transform> pickup;      ///< the body that tilts and turns round
    Ref<Transform> startPoint;  ///< home marker: its pose becomes defaultPos / defaultRot
    Ref<NavMeshAgent> agent;    ///< drives the truck (the object's own when not set)
    Ref<NavMeshObstacle> meshObstacle;  ///< blocks survivors while parked (the object's own when not set)
    bool isLoaded = false;      ///< set at the first frame; drives wait for it

    template <class F>
    static void Describe(F& f) {
        AbstractTransport::Describe(f);
        f.Field("wheelsList", &PickupTruck::wheelsList);
        f.Field("pickup", &PickupTruck::pickup);
        f.Field("startPoint", &PickupTruck::startPoint);
        f.Field("agent", &PickupTruck::agent);
        f.Field("meshObstacle", &PickupTruck::meshObstacle);
    }

    /// First frame: references, agent and obstacle, the home pose (the agent is switched
    /// off unless a drive is under way); isLoaded.
    void Start() override;
    /// While driving: the arrival check, the wheels and the body tilt.
    void Update() override;

    /// Seats the survivor on the first free seat (agent off, re-parented with zero local
    /// pose, scale 0.8) and marks it busy; nothing when the truck is full.
    void OnTransportEnter(AbstractResourceCollector* collector) override;
    bool CanEnter(AbstractResourceCollector* collector) override { return AbstractTransport::CanEnter(collector); }
    /// Drives to `point`: waits for the first frame, lifts the obstacle, after 0.2 s
    /// enables the agent and sets the destination; the engine loop plays.
    void MoveToTarget(const Vector3& point) override;
    /// Scale 0.8 for seat indices below 2.
    void SetCollectorScale(AbstractResourceCollector* collector, int32_t placeIndex) override;
    /// Every passenger gets off: free again, scale 1, back in the survivors' folder, its
    /// agent on and placed on a free point 3 m around its seat; the engine loop stops.
    void ExitTransportAllCollectors() override;
    /// The body's local Euler angles become (0, 180, 0) with true, (0, 0, 0) with false.
    void TurnOnRevers(bool on) override;

    /// The body's tilt from the ground under wheels 0 and 2 (nothing when a ray misses).
    void UpdateBodyTilt();

    void DumpState(nlohmann::json& out) const override;

private:
    Routine DriveRoutine(Vector3 point);
    void Arrive();
};

}  // namespace ash
