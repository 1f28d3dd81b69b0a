#pragma once
/// A container's sounds by role. Designers give them as one list (`soundTypes`): entry 0
/// loops while survivors open the container, entry 1 plays once when it opens, entry 2
/// loops while a survivor takes from it. Lists are empty (a silent container) or hold all
/// three; a role the list does not reach is simply absent.

#include <optional>
#include <vector>

#include "core/vocabulary/Enums.h"

namespace ash {

struct LootContainerSounds {
    std::optional<SoundType> openingLoop;  ///< loops while survivors open it
    std::optional<SoundType> opened;       ///< plays once when it opens
    std::optional<SoundType> lootingLoop;  ///< loops while a survivor takes from it

    /// The roles of a designer list, in its order (0, 1, 2); entries beyond are ignored.
    static LootContainerSounds FromList(const std::vector<SoundType>& list) {
        LootContainerSounds s;
        if (list.size() > 0) s.openingLoop = list[0];
        if (list.size() > 1) s.opened = list[1];
        if (list.size() > 2) s.lootingLoop = list[2];
        return s;
    }
};

}  // namespace ash
