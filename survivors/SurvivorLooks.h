#pragma once
/// What a survivor shows of its work: the tool in hand (one child of the tools folder,
/// named exactly as the tool's ResourceType member), the backpack load (children of the
/// backpack whose names contain the carried type's name, one per whole unit), the work
/// animation bools, and the sounds its tool and crafting make.

#include "core/vocabulary/Enums.h"

namespace ash {

class AbstractResourceProducer;
class Animator;
class ItemImprovement;
class Main;
class Transform;

namespace survivor_looks {

/// The animator bools of the work animations ("Run" and "Crafting" are not work).
inline constexpr const char* kWorkBools[] = {"PickUp",          "Hacking",         "Looting", "ShovelWorking", "CrowbarWorking",
                                             "CanisterWorking", "PicklockWorking", "BatKick", "Chop"};

/// Every work animation bool off.
void StopWorkAnimations(Animator* animator);

/// The tool a producer asks for: the type of its designer data's first requirement, or
/// none when there is none or no storage holds at least one unit of it.
ResourceType ToolForProducer(AbstractResourceProducer* producer, Main* main);

/// Every child of `toolsFolder` hidden, then the one named exactly as `type` shown.
void ShowTool(Transform* toolsFolder, ResourceType type);

/// Shows the first floor(`carried`) children of `backpack` whose lower-case name contains
/// the lower-case type name, in child order (none for fuel, which is not shown).
void ShowBackpackLoad(Transform* backpack, ResourceType type, float carried);

/// Every child of `backpack` hidden.
void HideBackpackLoad(Transform* backpack);

/// The sound of a work stroke with a tool: chopWood for the axe, chopStone for the
/// pickaxe, kickZombie for the bat, none otherwise.
SoundType ToolSound(ResourceType toolType);

/// The loop while crafting at `item`: craftingInstruments at a storage item,
/// craftingBuildings otherwise.
SoundType CraftLoopSound(ItemImprovement* item);

}  // namespace survivor_looks
}  // namespace ash
