/*
 * Runs a patrol, a standstill and an attack pose from one Update, with targetPoint and attackingTr
 * as its state. Each frame first picks the next patrol leg on arrival, then sets whether the agent
 * is stopped, then turns to the victim or looks for one, and last derives "Run" from the agent's
 * desired velocity. The container's opening state is read once and used by both the stop and the
 * attack steps. A missing or disabled agent skips the movement steps but not the attack.
 */
#include "survivors/Zombie.h"

#include <cmath>

#include "core/Main.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/ContainerOpening.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

void Zombie::Start() {
    MainRefs::Start();
    agent = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
    animator = Ref<Animator>(GetComponent<Animator>());
    lootContainer = Ref<ILootContainer>(opening::ContainerAbove(gameObject()));
    WalkTo(point2.get());
}

void Zombie::WalkTo(Transform* point) {
    targetPoint = Ref<Transform>(point);
    // The target is recorded even if the agent cannot take the destination; a null point clears
    // the target, and with it the patrol.
    if (NavMeshAgent* a = agent.get(); a && point && a->isActiveAndEnabled()) a->SetDestination(point->position());
}

void Zombie::Update() {
    NavMeshAgent* a = agent.get();
    // A pending path is excluded because its remaining distance does not yet describe the new leg.
    // The extra 0.1 m counts a stop just short of the point as arrival.
    if (targetPoint && a && a->isActiveAndEnabled() && !a->pathPending() &&
        a->remainingDistance() <= a->stoppingDistance + 0.1f) {
        // any other target than the two patrol points: it stays
        if (targetPoint.get() == point1.get()) WalkTo(point2.get());
        else if (targetPoint.get() == point2.get()) WalkTo(point1.get());
    }

    ILootContainer* c = lootContainer.get();
    const bool opening = c && c->IsInHackProcess();
    if (a && a->isActiveAndEnabled()) {
        if (opening) {
            a->SetIsStopped(true);
            // With the target gone the arrival check above no longer passes, so the patrol does
            // not pick another leg after the opening ends.
            targetPoint.reset();
        } else {
            ClickablesContainersHandler* h =
                clickablesContainersHandler ? clickablesContainersHandler.get() : ClickablesContainersHandler::shared(*this);
            a->SetIsStopped(h && h->lootContainerPanel);
        }
    }

    if (Transform* victim = attackingTr.get()) {
        const Vector3 d = victim->position() - transform()->position();
        // A victim straight above or below has no bearing; atan2(0, 0) gives 0 and would turn the
        // zombie towards +z.
        if (d.x != 0.0f || d.z != 0.0f) {
            const float yaw = transform()->eulerAngles().y;
            // Yaw is measured from +z towards +x, hence x before z: a victim at x = 1, z = 0 has
            // bearing 90.
            const float bearing = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
            const float turned = Mathf::MoveTowardsAngle(yaw, bearing, kMaxTurn);
            transform()->SetRotation(Quaternion::Euler(0, turned, 0));
        }
    } else if (opening) {
        Main* m = main ? main.get() : Main::shared(*this);
        if (m)
            for (const Ref<AbstractResourceCollector>& ref : m->resourceCollectorsList) {
                AbstractResourceCollector* s = ref.get();
                if (!s) continue;
                // The distance includes height, and exactly 3 m counts. The first match in list
                // order is taken, which need not be the nearest.
                if ((s->transform()->position() - transform()->position()).magnitude() <= kAttackDistance) {
                    attackingTr = Ref<Transform>(s->transform());
                    if (Animator* an = animator.get()) an->SetBool("Attack", true);
                    break;
                }
            }
    }

    if (Animator* an = animator.get()) {
        const Vector3 v = a && a->isActiveAndEnabled() ? a->desiredVelocity() : Vector3::zero();
        an->SetBool("Run", v.x != 0.0f || v.y != 0.0f || v.z != 0.0f);
    }
}

void Zombie::DumpState(nlohmann::json& out) const {
    out["targetPoint"] = targetPoint ? nlohmann::json(targetPoint->gameObject()->Path()) : nlohmann::json();
    out["attackingTr"] = attackingTr ? nlohmann::json(attackingTr->gameObject()->Path()) : nlohmann::json();
    out["isStopped"] = agent ? agent->isStopped() : false;
}

}  // namespace ash
