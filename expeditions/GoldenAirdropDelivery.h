#pragma once
/// The golden delivery: a golden crate of one type falls at the drop zone. When a golden
/// crate of that type is already in the scene the amount goes into it, and the new crate
/// falls empty and vanishes on landing, so each type has one crate holding the sum. A
/// delivery from a save record lands where the crate lay, without its landing sound. The
/// crate template is the type's golden template of SharedObjects, or what the scene's
/// ContentReplacer puts in its place today.

#include <memory>

#include "core/vocabulary/Enums.h"
#include "persistence/SaveRecords.h"
#include "platform/routines/Routine.h"

namespace ash {

class Behaviour;
class Engine;

struct GoldenAirdropDelivery {
    /// The routine: waits for `engine`'s AdsHandler and SharedObjects, then delivers.
    /// @param[in] count  units
    /// @param[in] data   the saved record when restoring, none for a new order
    static Routine CreateAirdropObject(Engine& engine, ResourceType resource, float count,
                                       std::shared_ptr<AirdropData> data);
    /// Starts the routine on the AdsHandler of `fallbackOwner`'s engine when there is one
    /// (so that it outlives a panel that closes), else on `fallbackOwner`.
    static void Start(Behaviour& fallbackOwner, ResourceType resource, float count, std::shared_ptr<AirdropData> data);
};

}  // namespace ash
