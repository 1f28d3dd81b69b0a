/*
 * Enters the storages, the craft items, and the level carry-over and artwork components in the
 * registry it is given, with one Register call per type. It keeps no state of its own.
 */
#include "craft/RegisterComponents.h"

#include "craft/BackPack.h"
#include "craft/Bedroom.h"
#include "craft/ContainerStorage.h"
#include "craft/ContentReplacer.h"
#include "craft/CraftItemsLevelToNewSceneTranslation.h"
#include "craft/Farm.h"
#include "craft/HumanCraft.h"
#include "craft/KPP.h"
#include "craft/SimpleCraftItem.h"
#include "craft/SimpleCraftItemStorageItem.h"
#include "craft/SimpleStorage.h"
#include "craft/StuffStorage.h"
#include "craft/TrainFillCraftItem.h"
#include "craft/TrainResourceStorage.h"
#include "craft/UniqueResourceStorage.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

// The types are template arguments, so each needs its full class definition: a new craft component
// takes both an include above and a line here.
void RegisterCraftComponents(ComponentRegistry& reg) {
    reg.Register<SimpleStorage>();
    reg.Register<UniqueResourceStorage>();
    reg.Register<TrainResourceStorage>();
    reg.Register<ContainerStorage>();
    reg.Register<StuffStorage>();
    // the special craft items
    reg.Register<SimpleCraftItem>();
    reg.Register<SimpleCraftItemStorageItem>();
    reg.Register<BackPack>();
    reg.Register<Bedroom>();
    reg.Register<Farm>();
    reg.Register<HumanCraft>();
    reg.Register<KPP>();
    reg.Register<TrainFillCraftItem>();
    // level carry-over and seasonal artwork
    reg.Register<CraftItemsLevelToNewSceneTranslation>();
    reg.Register<ContentReplacer>();
}

}  // namespace ash
