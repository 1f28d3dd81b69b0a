#pragma once
/// A zombie guarding a loot container (the nearest one above it in the scene): it walks to
/// and fro between `point1` and `point2`; while survivors open the container it stands
/// and goes for the first survivor within 3 metres, turning towards it by at most 1 degree
/// a frame. It stands still while the container panel is open. Decoration only: it
/// changes no game state.

#include "core/MainRefs.h"
#include "core/vocabulary/ILootContainer.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Transform.h"

namespace ash {

class Zombie : public MainRefs {
    ASH_COMPONENT(Zombie)
public:
    /// Metres within which a survivor is attacked.
    static constexpr float kAttackDistance = 3.0f;
    /// Degrees turned at most per frame towards the survivor attacked.
    static constexpr float kMaxTurn = 1.0f;

    // ---- fields, in declaration order ----
    Ref<Transform> point1;  ///< patrol point. Designer-set.
    Ref<Transform> point2;  ///< patrol point. Designer-set.
    Ref<Transform> targetPoint;  ///< where it walks, or none
    Ref<NavMeshAgent> agent;
    Ref<ILootContainer> lootContainer;  ///< the container it guards
    Ref<Transform> attackingTr;  ///< the survivor attacked, or none (never cleared)
    Ref<Animator> animator;

    template <class F>
    static void Describe(F& f) {
        f.Field("point1", &Zombie::point1);
        f.Field("point2", &Zombie::point2);
    }

    /// First frame: agent, animator, the container above it; it walks to point2.
    void Start() override;
    /// Arrival and the next patrol leg, the stops, the attack, "Run".
    void Update() override;
    /// Target point, attack target, stopped.
    void DumpState(nlohmann::json& out) const override;

private:
    void WalkTo(Transform* point);
};

}  // namespace ash
