#pragma once
/// The rules that decide whether a container may open now, and what its panel names:
/// free functions of the game context (stock in the storages, craft item levels) and the
/// container's designer data. ClickablesContainersHandler answers with them.

#include <optional>
#include <vector>

#include "core/vocabulary/Enums.h"
#include "core/vocabulary/NeedResource.h"

namespace ash {

class IScriptableObjectData;
class Main;
class RequiredResourcesSO;

/// What the container panel shows of a need list (CalculateNeedResources).
struct NeedResourceChoice {
    /// The first need that cannot be met now, if any.
    std::optional<NeedResource> blocking;
    /// The need the panel names (the blocking one when there is one); type none when the
    /// list names nothing.
    NeedResource shown;
};

namespace requirements {

/// The first need of a type (GetNeedResourceList): its type when some storage holds its
/// count and, when a craft item of that type exists, the item is at its level;
/// `unacceptable` otherwise (also without a game context); `none` without such a need.
ResourceType CheckConditions(Main* main, const IScriptableObjectData* SOData);

/// The first item-level condition (GetNeedOtherResourceList) only: with a craft item of
/// its type, `unacceptable` below the level, else the type; without one, the type when
/// some storage holds at least 1 of it, else `unacceptable`. `none` without a condition.
ResourceType CheckOtherConditions(Main* main, const IScriptableObjectData* SOData);

/// Whether either test answers `unacceptable` (the outline shows it).
bool IsUnacceptable(Main* main, const IScriptableObjectData* SOData);

/// What the panel shows of `list`: needs of craft items first (blocking = the first
/// whose item is below its level), then stock needs (blocking = the first no storage
/// holds); the shown need is the blocking one when there is one.
NeedResourceChoice CalculateNeedResources(Main* main, const std::vector<NeedResource>& list);

/// The panel of a producer container: CalculateNeedResources over its needs.
NeedResourceChoice ProducerNeeds(Main* main, const IScriptableObjectData* SOData);

/// The panel of a requirement container (house, path block): its item-level conditions
/// (each a need of count 1) first; when they are all met, its stock needs, shown when
/// one blocks or the conditions name nothing.
NeedResourceChoice RequiredNeeds(Main* main, const IScriptableObjectData* SOData);

/// How many survivors an opening sends: "HackCollectorsCount" truncated to a whole
/// number, 0 (or absent) meaning 1.
int HackCollectorsCount(const IScriptableObjectData* SOData);

/// Pays every need of the asset's itemsList from the storage keeping its type; a type no
/// storage keeps is logged and skipped.
void SpendRequired(Main* main, const RequiredResourcesSO* SOData);

}  // namespace requirements
}  // namespace ash
