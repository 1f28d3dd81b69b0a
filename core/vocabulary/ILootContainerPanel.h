#pragma once
/// The panel that floats over a big container the player tapped: what the tap handler
/// tells it, so that the handler needs no screen code.

#include "core/vocabulary/Enums.h"

namespace ash {

class ILootContainerPanel {
public:
    virtual ~ILootContainerPanel() = default;
    /// What the container needs.
    /// @param[in] canOpen    the need is met
    /// @param[in] need       the tool, item or stock type named (none: nothing needed)
    /// @param[in] needLevel  the level the need asks for (0: none)
    /// @param[in] count      units of stock needed (0: a tool or item level)
    virtual void SetRequirements(bool canOpen, ResourceType need, int needLevel, float count) = 0;
    /// Removes the panel without the closing reactions (a new panel replaces it); its
    /// buttons do nothing from now on.
    virtual void Dismiss() = 0;
};

}  // namespace ash
