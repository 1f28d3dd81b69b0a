#pragma once
/// The game's enumerations. Their numeric values are written to the save file and are
/// compared numerically by the game, so every value here is fixed: never reorder.
/// Every enumeration runs contiguously from 0, so a member's name is found by index.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ash {

enum class ResourceType : int32_t {
    none = 0,
    unknown = 1,
    human = 2,
    backPack = 3,
    buildingMaterial = 4,
    parts = 5,
    food = 6,
    buildingMaterialStorage = 7,
    partsStorage = 8,
    foodStorage = 9,
    crowbar = 10,
    shovel = 11,
    axe = 12,
    pickaxe = 13,
    sledgehammer = 14,
    jackhammer = 15,
    buildingInstruments = 16,
    picklock = 17,
    canister = 18,
    bedroom = 19,
    fuelStorage = 20,
    workbench = 21,
    farm = 22,
    waterStation = 23,
    garage = 24,
    kpp = 25,
    trainHeadTruck = 26,
    generator = 27,
    medicalCenter = 28,
    fuel = 29,
    trainTrailerFuel = 30,
    trainTrailerHouse = 31,
    trainTrailerStorage = 32,
    dynamite = 33,
    trainAccumulator = 34,
    trainWheel = 35,
    trainFuelTank = 36,
    uniqueResourceStorage = 37,
    trainFillFuel = 38,
    trainFillFood = 39,
    goldenBuildingMaterial = 40,
    goldenParts = 41,
    goldenFood = 42,
    movementSpeed = 43,
    expedition = 44,
    bat = 45,
    unacceptable = 46,
};

enum class CollectorActionType : int32_t {
    none = 0,
    collect = 1,
    unload = 2,
    collectFinished = 3,
    craft = 4,
    craftFinished = 5,
    idler = 6,
    move = 7,
    moveFinished = 8,
    looting = 9,
    hacking = 10,
};

/// The member name is also the survivor animation trigger's name.
enum class CollectAnimationType : int32_t {
    none = 0,
    PickUp = 1,
    Movement = 2,
    Looting = 3,
    CrowbarWorking = 4,
    Craft = 5,
    ShovelWorking = 6,
    Expedition = 7,
    PicklockWorking = 8,
    CanisterWorking = 9,
    Chop = 10,
    BatKick = 11,
};

enum class ResourceProducerType : int32_t {
    none = 0,
    onScene = 1,
    loot = 2,
    expedition = 3,
    kpp = 4,
    drop = 5,
};

enum class PathBlockType : int32_t {
    none = 0,
    removeablePathBlock = 1,
    destroyablePathBlock = 2,
    createablePathBlock = 3,
};

enum class SoundType : int32_t {
    none = 0,
    craftFinished = 1,
    craftingBuildings = 2,
    pickUp = 3,
    airdropLanding = 4,
    finishGame = 5,
    closeWindow = 6,
    clickBtn = 7,
    openCarFinished = 8,
    openHeapFinished = 9,
    openLockFinished = 10,
    carEngine = 11,
    bagLooting = 12,
    openingHeap = 13,
    collectorImprove = 14,
    openingLock = 15,
    craftingInstruments = 16,
    goActionClickBtn = 17,
    unloadBackpack = 18,
    openingContainerWithDynamite = 19,
    openContainerWithDynamiteFinished = 20,
    openingCar = 21,
    uniqueResourcesUnloadBackpack = 22,
    bagLootingFinished = 23,
    containerLooting = 24,
    fuelBarrelLooting = 25,
    fuelBarrelOpening = 26,
    fuelBarrelOpenFinished = 27,
    tentOpening = 28,
    tentOpenFinished = 29,
    heliEngine = 30,
    chopWood = 31,
    chopWoodFinished = 32,
    chopStone = 33,
    miningStoneFinished = 34,
    kickZombie = 35,
};

enum class TimerMode : int32_t {
    dateTime = 0,
    counterFixedUpdate = 1,
};

enum class AdsPlacementType : int32_t {
    none = 0,
    foodDrop = 1,
    airDrop = 2,
    speed = 3,
    invite = 4,
    collectorImprove = 5,
    expedition = 6,
};

enum class TrasportTargetType : int32_t {
    none = 0,
    expedition = 1,
};

enum class TransportManagerType : int32_t {
    none = 0,
    expeditionManager = 1,
};

/// Member names of each enumeration, indexed by value, and the enumeration's own type
/// name (the name the save file carries for it).
template <typename E> struct EnumTraits;

#define ASH_ENUM_TRAITS(E, ...)                                                    \
    template <> struct EnumTraits<E> {                                             \
        static constexpr std::string_view typeName = #E;                           \
        static constexpr std::string_view names[] = {__VA_ARGS__};                 \
        static constexpr std::size_t count = std::size(names);                     \
    };

ASH_ENUM_TRAITS(ResourceType, "none", "unknown", "human", "backPack", "buildingMaterial", "parts",
                "food", "buildingMaterialStorage", "partsStorage", "foodStorage", "crowbar",
                "shovel", "axe", "pickaxe", "sledgehammer", "jackhammer", "buildingInstruments",
                "picklock", "canister", "bedroom", "fuelStorage", "workbench", "farm",
                "waterStation", "garage", "kpp", "trainHeadTruck", "generator", "medicalCenter",
                "fuel", "trainTrailerFuel", "trainTrailerHouse", "trainTrailerStorage", "dynamite",
                "trainAccumulator", "trainWheel", "trainFuelTank", "uniqueResourceStorage",
                "trainFillFuel", "trainFillFood", "goldenBuildingMaterial", "goldenParts",
                "goldenFood", "movementSpeed", "expedition", "bat", "unacceptable")
ASH_ENUM_TRAITS(CollectorActionType, "none", "collect", "unload", "collectFinished", "craft",
                "craftFinished", "idler", "move", "moveFinished", "looting", "hacking")
ASH_ENUM_TRAITS(CollectAnimationType, "none", "PickUp", "Movement", "Looting", "CrowbarWorking",
                "Craft", "ShovelWorking", "Expedition", "PicklockWorking", "CanisterWorking",
                "Chop", "BatKick")
ASH_ENUM_TRAITS(ResourceProducerType, "none", "onScene", "loot", "expedition", "kpp", "drop")
ASH_ENUM_TRAITS(PathBlockType, "none", "removeablePathBlock", "destroyablePathBlock",
                "createablePathBlock")
ASH_ENUM_TRAITS(SoundType, "none", "craftFinished", "craftingBuildings", "pickUp",
                "airdropLanding", "finishGame", "closeWindow", "clickBtn", "openCarFinished",
                "openHeapFinished", "openLockFinished", "carEngine", "bagLooting", "openingHeap",
                "collectorImprove", "openingLock", "craftingInstruments", "goActionClickBtn",
                "unloadBackpack", "openingContainerWithDynamite",
                "openContainerWithDynamiteFinished", "openingCar", "uniqueResourcesUnloadBackpack",
                "bagLootingFinished", "containerLooting", "fuelBarrelLooting", "fuelBarrelOpening",
                "fuelBarrelOpenFinished", "tentOpening", "tentOpenFinished", "heliEngine",
                "chopWood", "chopWoodFinished", "chopStone", "miningStoneFinished", "kickZombie")
ASH_ENUM_TRAITS(TimerMode, "dateTime", "counterFixedUpdate")
ASH_ENUM_TRAITS(AdsPlacementType, "none", "foodDrop", "airDrop", "speed", "invite",
                "collectorImprove", "expedition")
ASH_ENUM_TRAITS(TrasportTargetType, "none", "expedition")
ASH_ENUM_TRAITS(TransportManagerType, "none", "expeditionManager")

#undef ASH_ENUM_TRAITS

/// The member name of `value`, exactly as spelled in the enumeration; empty for a value
/// outside the enumeration (a save file may carry any integer).
template <typename E>
    requires requires { EnumTraits<E>::count; }
constexpr std::string_view EnumName(E value) {
    auto i = static_cast<int32_t>(value);
    if (i < 0 || static_cast<std::size_t>(i) >= EnumTraits<E>::count) return {};
    return EnumTraits<E>::names[i];
}

/// The member called `name` (exact, case-sensitive match), or none.
template <typename E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (std::size_t i = 0; i < EnumTraits<E>::count; ++i)
        if (EnumTraits<E>::names[i] == name) return static_cast<E>(static_cast<int32_t>(i));
    return std::nullopt;
}

/// True when `value` is one of the enumeration's members.
template <typename E>
constexpr bool IsEnumMember(int32_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < EnumTraits<E>::count;
}

/// The text the game uses as a key for a resource type (tool and backpack model names,
/// error messages): the member name; the number itself for a value outside the enumeration.
std::string_view ToString(ResourceType type);

/// Member name of `value` in the enumeration whose type name is `enumTypeName`
/// ("ResourceType", "SoundType", …); empty when either is unknown. Used by tools that
/// only know an enumeration by the name a save file gives it.
std::string_view EnumMemberName(std::string_view enumTypeName, int32_t value);

}  // namespace ash
