#pragma once
/// What the game's rules expect of a level scene: the collision layers the designers put
/// objects on, and the object names and tags the code looks for. A level that breaks one
/// of these still loads; the rule that relies on it just finds nothing.

#include <string>

namespace ash {

// ---- collision layers (0..31) ----

/// Never hit by the world tap nor by a truck's ground ray ("Ignore Raycast").
inline constexpr int kIgnoreRaycastLayer = 2;
/// Producers that one survivor at a time takes from: the first survivor to choose one
/// claims it. Also keeps the producer's resource panel hidden after loading.
inline constexpr int kSingleCollectorLayer = 6;
/// Scene objects the world tap passes through (designer's choice).
inline constexpr int kNotTappableLayer = 9;
/// The ground the camera alignment ray lands on; the world tap passes through it.
inline constexpr int kCameraGroundLayer = 10;

// ---- objects found by name ----

/// The marker the camera alignment puts on a target and casts its ray from.
inline constexpr const char* kRaycasterObject = "Raycaster";
/// The root of every loot container and sector of the level.
inline constexpr const char* kWorldObject = "World";
/// Where a survivor made by a bedroom (without a saved record) appears.
inline constexpr const char* kPersSpawnPointObject = "PersSpawnPoint";
/// The train's storage: a survivor walking to it carries a unique resource.
inline constexpr const char* kTrainResourcesStorageObject = "TrainResourcesStorage";
/// The car that gives up its dynamite only once a train wheel is in storage.
inline constexpr const char* kCarSmallDynamiteObject = "Car_Small_Dynamite";
/// Ground a falling airdrop crate lands on.
inline constexpr const char* kTerrainObject = "Terrain";
/// Where the camera looks when a golden airdrop is ordered.
inline constexpr const char* kAirdropsPointObject = "AirdropsPoint";
/// The panel closed once a golden airdrop has been chosen.
inline constexpr const char* kChooseAirdropPanelObject = "Choose Airdrop Panel";
/// The child of a truck's model where its load is placed.
inline constexpr const char* kResourceProducerPointObject = "ResourceProducerPoint";

// ---- parts of object names ----

/// Containers with this in their name are wheels of the train: they wait for the tutorial.
inline constexpr const char* kWheelNamePart = "Wheel";
/// Golden loot (a golden airdrop's goods): a survivor takes all it wants in one portion.
inline constexpr const char* kGoldenNamePart = "Golden";
/// Golden loot a survivor stops claiming when it leaves to unload. Narrower than
/// kGoldenNamePart on purpose: both rules are kept as the levels were built for them.
inline constexpr const char* kGoldenLootNamePart = "GoldenLoot";
/// Another crate: a falling airdrop crate lands on it.
inline constexpr const char* kAirdropNamePart = "Airdrop";
/// Children of a craft item with this in their name are its level looks.
inline constexpr const char* kLevelNamePart = "Level";

/// The child of a craft item shown at `level` ("Level 0" is the construction site).
inline std::string LevelChildName(int level) { return std::string(kLevelNamePart) + " " + std::to_string(level); }

// ---- tags ----

/// Construction-site children that stay shown while resources arrive.
inline constexpr const char* kDontHideOnStartTag = "DontHideOnStart";

}  // namespace ash
