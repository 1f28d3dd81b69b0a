#pragma once
/// A block replaced by its opened look: `hideGO` stands while it is closed, `showGO` once
/// it is open (a cleared passage, a moved car). There is no animation; the walkable area
/// is refreshed with the new look's geometry when it opens.

#include "navigation/PathBlock.h"

namespace ash {

class HidePathBlock : public PathBlock {
    ASH_COMPONENT(HidePathBlock)
public:
    HidePathBlock() = default;
    HidePathBlock(const HidePathBlock& o) = default;

    // ---- fields, in declaration order ----
    Ref<GameObject> hideGO;  ///< shown while closed
    Ref<GameObject> showGO;  ///< shown once open
    PathBlockType pathBlockType = PathBlockType::destroyablePathBlock;

    template <class F>
    static void Describe(F& f) {
        PathBlock::Describe(f);
        f.Field("hideGO", &HidePathBlock::hideGO);
        f.Field("showGO", &HidePathBlock::showGO);
        f.Field("pathBlockType", &HidePathBlock::pathBlockType);
    }

    /// First frame: the shared set-up, then the look for the current isHacked.
    void Start() override;
    PathBlockType GetPathBlockType() override { return pathBlockType; }

protected:
    /// hideGO active exactly while closed, showGO exactly while open (each when set).
    void ShowOpenLook(bool animated) override;
    /// UpdateGeometry(true) of the block's geometry helper, when it has one.
    void OnOpenedProcedure() override;
    void DumpLook(nlohmann::json& out) const override;
};

}  // namespace ash
