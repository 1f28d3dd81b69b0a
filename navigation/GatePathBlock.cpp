/*
 * Brings one or two gate leaves to their open pose with tweens, rotating or sliding them by the
 * same flag. ShowOpenLook starts both leaves together, and only the second one carries the
 * callback that refreshes the walkable area.
 */
#include "navigation/GatePathBlock.h"

#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "platform/tween/Tween.h"

namespace ash {

void GatePathBlock::MoveLeaf(Transform* leaf, const Vector3& open, float seconds, std::function<void()> onDone) {
    if (!leaf) {
        // A missing leaf counts as arrived, so an animated gate without gate1 refreshes the
        // walkable area immediately, even while the other leaf is still moving.
        if (onDone) onDone();
        return;
    }
    Tween t = isRotateToOpen ? Tween::LocalRotate(leaf, open, seconds) : Tween::LocalMove(leaf, open, seconds);
    if (onDone) t.OnComplete(std::move(onDone));
    // at once means in this call, not at the next tween step
    if (seconds <= 0.0f) t.Complete();
}

void GatePathBlock::ShowOpenLook(bool animated) {
    const float seconds = animated ? gatesOpeningTime : 0.0f;
    if (animated) animated_ = true;
    MoveLeaf(gate.get(), gateOpenPoint, seconds, nullptr);
    std::function<void()> done;
    if (animated) {
        // The callback holds a Ref and checks it, because the gate may be gone by the time the
        // tween ends.
        Ref<GatePathBlock> self(this);
        done = [self] {
            if (GatePathBlock* g = self.get()) g->OnGate1Opened();
        };
    }
    MoveLeaf(gate1.get(), gate1OpenPoint, seconds, std::move(done));
}

void GatePathBlock::OnGate1Opened() {
    // False empties the helper's collected list after the request, so the opened leaves are not
    // gathered again.
    if (auto* nav = GetComponent<GeometryHelperForNavMeshUpdater>()) nav->UpdateGeometry(false);
}

void GatePathBlock::DumpLook(nlohmann::json& out) const {
    auto leaf = [](const Ref<Transform>& t) -> nlohmann::json {
        if (!t) return nullptr;
        const Vector3 p = t->localPosition();
        const Vector3 r = t->localEulerAngles();
        return {{"localPosition", {p.x, p.y, p.z}}, {"localRotation", {r.x, r.y, r.z}}};
    };
    out["gate"] = leaf(gate);
    out["gate1"] = leaf(gate1);
    out["animated"] = animated_;
}

}  // namespace ash
