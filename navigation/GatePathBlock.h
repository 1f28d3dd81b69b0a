#pragma once
/// A gate closing a way: one or two leaves that swing (isRotateToOpen) or slide to their
/// open pose over gatesOpeningTime seconds once it has been opened. When the `gate1` leaf
/// arrives the walkable area is refreshed through the block's geometry helper; restored as
/// open, the leaves stand open at once and nothing is refreshed (the start-up rebuild
/// covers it).

#include "navigation/PathBlock.h"
#include "platform/math/Math.h"
#include "platform/scene/Transform.h"

namespace ash {

class GatePathBlock : public PathBlock {
    ASH_COMPONENT(GatePathBlock)
public:
    GatePathBlock() = default;
    GatePathBlock(const GatePathBlock& o) = default;

    // ---- fields, in declaration order ----
    Ref<Transform> gate;   ///< first leaf; may be absent
    Ref<Transform> gate1;  ///< second leaf
    /// Open local position of each leaf, or its open local rotation in degrees.
    Vector3 gateOpenPoint;
    Vector3 gate1OpenPoint;
    float gatesOpeningTime = 1.0f;  ///< seconds
    bool isRotateToOpen = false;    ///< the leaves rotate instead of sliding

    template <class F>
    static void Describe(F& f) {
        PathBlock::Describe(f);
        f.Field("gate", &GatePathBlock::gate);
        f.Field("gate1", &GatePathBlock::gate1);
        f.Field("gateOpenPoint", &GatePathBlock::gateOpenPoint);
        f.Field("gate1OpenPoint", &GatePathBlock::gate1OpenPoint);
        f.Field("gatesOpeningTime", &GatePathBlock::gatesOpeningTime);
        f.Field("isRotateToOpen", &GatePathBlock::isRotateToOpen);
    }

    /// Always destroyablePathBlock.
    PathBlockType GetPathBlockType() override { return PathBlockType::destroyablePathBlock; }

    /// Whether the leaves have been animated open (false for a gate shown open at once).
    bool WasAnimated() const { return animated_; }

protected:
    void ShowOpenLook(bool animated) override;
    /// The leaves' local positions and rotations.
    void DumpLook(nlohmann::json& out) const override;

private:
    /// Moves one leaf to its open pose over `seconds` (0: at once); `onDone` after it arrives.
    void MoveLeaf(Transform* leaf, const Vector3& open, float seconds, std::function<void()> onDone);
    void OnGate1Opened();
    bool animated_ = false;
};

}  // namespace ash
