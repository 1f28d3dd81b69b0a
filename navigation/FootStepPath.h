#pragma once
/// The route preview: the walkable way from the lobby to a container, drawn as footsteps,
/// and the first path block standing on it. `lineRenderer` (on its own object) runs from
/// the lobby up to the first block, `lineRenderer1` from there to the container; without a
/// block the first line runs the whole way. The container panel uses `pathBlock` to keep
/// its Open button off and show the View button.

#include <vector>

#include "core/MainRefs.h"
#include "platform/navigation/NavMeshSurface.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "platform/math/Math.h"
#include "platform/physics/Ray.h"
#include "platform/ui/LineRenderer.h"

namespace ash {

class FootStepPath : public MainRefs {
    ASH_COMPONENT(FootStepPath)
public:
    /// Path blocks are found on this collision layer only.
    static constexpr int kPathBlockLayer = 7;
    /// Metres around each end searched for a walkable point.
    static constexpr float kSampleDistance = 10.0f;
    /// Metres the footsteps float above the path.
    static constexpr float kLift = 0.2f;

    // ---- fields, in declaration order ----
    Ref<LineRenderer> lineRenderer;   ///< lobby to the first block; taken from its own object at start
    Ref<LineRenderer> lineRenderer1;  ///< beyond the block. Designer-set.
    Ref<NavMeshSurface> navMeshSurface;  ///< its agent type is used for the path. Designer-set.
    Ref<IRemovablePathBlock> pathBlock;  ///< the block found by the last preview, or none
    Ray debugRay;  ///< the last ray that hit a block

    template <class F>
    static void Describe(F& f) {
        f.Field("lineRenderer1", &FootStepPath::lineRenderer1);
        f.Field("navMeshSurface", &FootStepPath::navMeshSurface);
    }

    /// First frame: references and the line on its own object.
    void Start() override;

    /// Previews the way from the lobby point to `point`: the path's corners, raised by
    /// kLift, are drawn up to the first collider of the path-block layer they cross (a hit
    /// on `caller`'s own object does not count) and the block found there, on the hit
    /// object or above it, else below it, becomes `pathBlock`. With no walkable path:
    /// "Path fail" and empty lines.
    /// @param[in] point   world position of the container (its open point)
    /// @param[in] caller  the tapped container's object; may be none
    void CreateFootSteps(const Vector3& point, GameObject* caller);
    /// Empties both lines.
    void DestroyFootSteps();

    /// The corners of the last previewed path (raised), or empty.
    const std::vector<Vector3>& Corners() const { return corners_; }
    /// The object carrying `pathBlock`, or none.
    GameObject* PathBlockObject() const;

    /// The block found, both lines, the path's corners.
    void DumpState(nlohmann::json& out) const override;

private:
    /// Whether the segment a→b meets the block layer (not on `caller`); sets pathBlock.
    bool BlockTest(const Vector3& a, const Vector3& b, GameObject* caller, Vector3& hitPoint);
    LineRenderer* FirstLine();
    std::vector<Vector3> corners_;
};

}  // namespace ash
