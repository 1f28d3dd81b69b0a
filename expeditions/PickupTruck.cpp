/*
 * Drives a truck by navigation agent and carries survivors on its seats. MoveToTarget starts a
 * routine that swaps the truck's obstacle for its agent and sets targetPos; Update then animates
 * the drive and watches the distance left until Arrive reports to the handler and swaps back.
 * targetPos is the shared driving flag: the zero vector means no drive, so the world origin cannot
 * serve as a destination. Boarding and exit move survivors between the seats and Main's folder.
 */
#include "expeditions/PickupTruck.h"

#include <cmath>

#include "core/Main.h"
#include "core/vocabulary/ISoundMusic.h"
#include "core/vocabulary/SceneConventions.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

namespace {
// wheels turn 3 × 50 degrees per second of driving
constexpr float kWheelDegreesPerSecond = 3.0f * 50.0f;
constexpr float kSeatedScale = 0.8f;
constexpr float kHomeTurnSeconds = 0.2f;
// Pause between lifting the truck's own obstacle and enabling its agent, so that the agent does
// not start on ground the truck itself blocks.
constexpr float kObstacleLiftSeconds = 0.2f;
// passengers get off on a free point this far around their seat
constexpr float kExitRadius = 3.0f;
}  // namespace

PickupTruck::PickupTruck(const PickupTruck& o)
    : AbstractTransport(o),
      wheelsList(o.wheelsList),
      pickup(o.pickup),
      startPoint(o.startPoint),
      agent(o.agent),
      meshObstacle(o.meshObstacle) {}

void PickupTruck::Start() {
    AbstractTransport::Start();
    if (!agent) agent = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
    if (!meshObstacle) meshObstacle = Ref<NavMeshObstacle>(GetComponent<NavMeshObstacle>());
    // Without a start point, the pose the truck has at its first frame becomes its home.
    Transform* home = startPoint ? startPoint.get() : transform();
    defaultPos = home->position();
    defaultRot = home->eulerAngles();
    // a parked truck is an obstacle, not an agent: only a drive enables the agent
    if (NavMeshAgent* a = agent.get(); a && targetPos == Vector3::zero()) a->SetEnabled(false);
    // Set last, because it releases drives that were ordered before the home pose and the agent
    // were ready.
    isLoaded = true;
}

void PickupTruck::Update() {
    if (targetPos == Vector3::zero()) return;
    NavMeshAgent* a = agent.get();
    // While the path is still being worked out the remaining distance says nothing yet, and
    // reading it could end the drive at its start.
    if (a && a->enabled() && !a->pathPending() && a->remainingDistance() < kArrivalDistance) {
        Arrive();
        return;
    }
    const float turn = kWheelDegreesPerSecond * Time::deltaTime();
    for (const Ref<Transform>& w : wheelsList)
        if (Transform* wheel = w.get()) wheel->SetLocalRotation(wheel->localRotation() * Quaternion::AngleAxis(turn, Vector3::right()));
    UpdateBodyTilt();
}

// Pitches the body to the slope between the ground points under wheels 0 and 2. The rise is taken
// in world height, the run along the body's own z axis: a rise of 0.2 over a run of 2 gives about
// 5.7 degrees. If either ray misses, the last pitch stays.
void PickupTruck::UpdateBodyTilt() {
    Transform* body = pickup.get();
    if (!body || wheelsList.size() < 3) return;
    Transform* w1 = wheelsList[0].get();
    Transform* w2 = wheelsList[2].get();
    if (!w1 || !w2) return;
    const uint32_t mask = LayerMask::AllExcept({kIgnoreRaycastLayer});
    RaycastHit h1, h2;
    if (!Physics::Raycast(w1->position(), Vector3::down(), h1, kGroundRayLength, mask)) return;
    if (!Physics::Raycast(w2->position(), Vector3::down(), h2, kGroundRayLength, mask)) return;
    const float z1 = body->InverseTransformPoint(h1.point).z;
    const float z2 = body->InverseTransformPoint(h2.point).z;
    const float pitch = std::atan2(h2.point.y - h1.point.y, z1 - z2) * Mathf::Rad2Deg;
    const Vector3 e = body->localEulerAngles();
    // Only the pitch changes; y must be kept because TurnOnRevers stores its half turn there.
    body->SetLocalEulerAngles({pitch, e.y, e.z});
}

// The handler runs first, while targetPos still tells which place was reached. A drive ordered by
// the handler sets targetPos only after the pause in DriveRoutine, so the reset below does not
// wipe it.
void PickupTruck::Arrive() {
    if (OnTransportReachedDestination) OnTransportReachedDestination(this);
    // Must be compared before the reset. With a home yaw of 90 the truck ends up at 270.
    if (targetPos == defaultPos)
        Tween::Rotate(transform(), {defaultRot.x, defaultRot.y + 180.0f, defaultRot.z}, kHomeTurnSeconds);
    targetPos = Vector3::zero();
    if (NavMeshAgent* a = agent.get()) a->SetEnabled(false);
    if (NavMeshObstacle* o = meshObstacle.get()) o->SetEnabled(true);
}

void PickupTruck::MoveToTarget(const Vector3& point) { StartCoroutine(DriveRoutine(point)); }

Routine PickupTruck::DriveRoutine(Vector3 point) {
    if (!isLoaded) co_await WaitUntil{[this] { return isLoaded; }};
    if (NavMeshObstacle* o = meshObstacle.get()) o->SetEnabled(false);
    co_await WaitForSeconds{kObstacleLiftSeconds};
    NavMeshAgent* a = agent.get();
    if (!a) {
        Debug::LogError("MoveToTarget: " + gameObject()->name() + " has no navigation agent");
        co_return;
    }
    a->SetEnabled(true);
    // No wait lies between setting the target and asking for the path, so Update does not see one
    // without the other.
    targetPos = point;
    if (!a->SetDestination(point))
        Debug::LogError("MoveToTarget: " + gameObject()->name() + " finds no way to " + std::to_string(point.x) + ", " +
                        std::to_string(point.y) + ", " + std::to_string(point.z));
    if (ISoundMusic* s = soundMusic.get()) s->PlayStopLoopSound(SoundType::carEngine, true, this);
}

// A seat is free when it has no child, so parenting the survivor is what takes it. Without a free
// seat the survivor still joins the list and becomes busy, but is not moved.
void PickupTruck::OnTransportEnter(AbstractResourceCollector* collector) {
    if (!collector || !CanEnter(collector)) return;
    collectorsList.emplace_back(collector);
    Transform* seat = nullptr;
    if (Transform* folder = pointsFolder.get())
        for (Transform* s : folder->children())
            if (s->childCount() == 0) {
                seat = s;
                break;
            }
    if (seat) {
        // before its first frame the survivor has not taken its agent yet
        NavMeshAgent* a = collector->agent ? collector->agent.get() : collector->GetComponent<NavMeshAgent>();
        // An active agent would go on steering the survivor's transform and work against the seat.
        if (a) a->SetEnabled(false);
        Transform* t = collector->transform();
        t->SetParent(seat, false);
        t->SetLocalPosition(Vector3::zero());
        t->SetLocalRotation(Quaternion::identity());
        SetCollectorScale(collector, 0);
    }
    collector->isBusy = true;
}

// Indices 0 and 1 shrink the survivor; OnTransportEnter passes 0, so each seated passenger is
// scaled to 0.8.
void PickupTruck::SetCollectorScale(AbstractResourceCollector* collector, int32_t placeIndex) {
    if (collector && placeIndex < 2) collector->transform()->SetLocalScale({kSeatedScale, kSeatedScale, kSeatedScale});
}

void PickupTruck::ExitTransportAllCollectors() {
    Main* m = main ? main.get() : Main::shared(*this);
    // The loop runs over a copy, so a change to the list during the exit cannot upset it.
    const std::vector<Ref<AbstractResourceCollector>> passengers = collectorsList;
    for (const Ref<AbstractResourceCollector>& ref : passengers) {
        AbstractResourceCollector* c = ref.get();
        if (!c) continue;
        c->isBusy = false;
        Transform* t = c->transform();
        t->SetLocalScale(Vector3::one());
        t->SetParent(m ? m->collectorsFolder.get() : nullptr, true);
        if (NavMeshAgent* a = c->agent ? c->agent.get() : c->GetComponent<NavMeshAgent>()) {
            // The agent has to be on before Warp can place it. A zero vector counts as no point
            // found, and the survivor then gets off where it sat.
            a->SetEnabled(true);
            const Vector3 p = m ? m->GetAgentCirclePosition(t, kExitRadius, c, kExitRadius) : Vector3::zero();
            a->Warp(p == Vector3::zero() ? t->position() : p);
        }
    }
    collectorsList.clear();
    // Arrive leaves the engine loop playing; it ends here, once the passengers are off.
    if (ISoundMusic* s = soundMusic.get()) s->PlayStopLoopSound(SoundType::carEngine, false, this);
}

// Turns the body alone, so the truck appears to reverse while its agent drives forward as usual.
// Any pitch is reset to 0.
void PickupTruck::TurnOnRevers(bool on) {
    if (Transform* body = pickup.get()) body->SetLocalEulerAngles({0.0f, on ? 180.0f : 0.0f, 0.0f});
}

void PickupTruck::DumpState(nlohmann::json& out) const {
    AbstractTransport::DumpState(out);
    const Vector3 p = transform()->position();
    out["position"] = {p.x, p.y, p.z};
    out["isLoaded"] = isLoaded;
    out["driving"] = agent && agent->enabled();
    if (const Transform* body = pickup.get()) {
        const Vector3 e = body->localEulerAngles();
        out["bodyEuler"] = {e.x, e.y, e.z};
    }
}

}  // namespace ash
