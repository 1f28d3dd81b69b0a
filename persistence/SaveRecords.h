#pragma once
/// The state records the save file holds, field by field in file order (the order is the
/// file format: never reorder, and add a field only together with its descriptor in
/// SaveSchema.cpp). Records are shared by reference like the game's own objects (a
/// survivor holds its CollectorData, a craft item its collected list), hence the shared
/// pointers; a list or a record may be absent (null) in a file, a string too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/vocabulary/CollectablesItemCount.h"
#include "core/vocabulary/Enums.h"
#include "core/vocabulary/Vector3Serialized.h"
#include "persistence/Dictionary.h"
#include "platform/time/DateTime.h"

namespace ash {

/// A string that may be absent.
using SaveString = std::optional<std::string>;
/// A growable list that may be absent; shared by the records that hold it.
template <typename T>
using SaveList = std::shared_ptr<std::vector<T>>;
/// A new empty list.
template <typename T>
SaveList<T> NewSaveList() {
    return std::make_shared<std::vector<T>>();
}
/// Resource type → amount map, shared by the records that hold it.
using ResourceAmounts = std::shared_ptr<Dictionary<ResourceType, float>>;

/// One craft item's level and what it has received towards its next level.
class CraftItemData {
public:
    int32_t level = 0;
    SaveList<CollectablesItemCount> collectedList = NewSaveList<CollectablesItemCount>();
    bool isInImproveProgress = false;
    SaveString id;
    SaveString name;
};

/// One saved survivor.
class CollectorData {
public:
    int32_t prefabIndex = 0;
    bool isEnable = false;
    int32_t hairIndex = 0;
    Vector3Serialized pos;
    SaveString id;  ///< GUID text; transports list their passengers by it
};

/// The survivors' shared skill levels.
class CollectorCraftData {
public:
    int32_t movementLevel = 0;
    int32_t craftLevel = 0;
    int32_t lootingLevel = 0;
    int32_t shovelWorkingLevel = 0;
    int32_t crowbarWorkingLevel = 0;
    int32_t picklockWorkingLevel = 0;
    int32_t canisterWorkingLevel = 0;
    int32_t expeditionLevel = 0;
};

class LootContainerState {
public:
    SaveString id;
    bool isHacked = false;
    bool isEnable = false;
    bool isVisible = false;
    SaveString name;
};

class ResourceProducerState {
public:
    SaveString id;  ///< "0" for producers without identifier
    bool isEnable = false;
    bool isVisible = false;
    int32_t level = 0;
    ResourceAmounts resourceGiven = std::make_shared<Dictionary<ResourceType, float>>();
    Vector3Serialized pos;
    Vector3Serialized rot;  ///< Euler angles, degrees
    ResourceProducerType producerType = ResourceProducerType::none;
    SaveList<CollectablesItemCount> resourcesList = NewSaveList<CollectablesItemCount>();
    SaveString producerContainerId;
    SaveString name;
};

class TransportState {
public:
    Vector3Serialized pos;
    Vector3Serialized rot;  ///< Euler angles, degrees
    float stateIndex = 0.0f;
    SaveList<SaveString> collectorsIDsList = NewSaveList<SaveString>();  ///< passengers' CollectorData.id, boarding order
    SaveString id;
};

class AirdropData {
public:
    float posX = 0.0f;
    float posY = 0.0f;
    float posZ = 0.0f;
    float rotX = 0.0f;  ///< degrees
    float rotY = 0.0f;
    float rotZ = 0.0f;
    float count = 0.0f;
    ResourceType resourceType = ResourceType::none;
};

/// The root of the save file: the whole persistent state of a game in progress.
class SavingData {
public:
    SaveList<std::shared_ptr<CraftItemData>> craftItemsList = NewSaveList<std::shared_ptr<CraftItemData>>();
    SaveList<std::shared_ptr<CollectorData>> collectorDatasList = NewSaveList<std::shared_ptr<CollectorData>>();
    std::shared_ptr<CollectorCraftData> collectorCraftData = std::make_shared<CollectorCraftData>();
    SaveList<std::shared_ptr<LootContainerState>> lootContainersList =
        NewSaveList<std::shared_ptr<LootContainerState>>();
    SaveList<std::shared_ptr<ResourceProducerState>> resourceProducersList =
        NewSaveList<std::shared_ptr<ResourceProducerState>>();
    ResourceAmounts backpackCollectedResources = std::make_shared<Dictionary<ResourceType, float>>();
    int32_t tutorialStep = 0;
    int32_t rateUsCount = 0;
    DateTime lastDateRateUsShown;  ///< the zero instant (0 ticks) in a new record
    bool isGDRPAccepted = false;
    bool isSoundOn = true;
    bool isMusicOn = true;
    int32_t rateUsStarsCount = 0;
    int32_t sceneIndex = 0;
    DateTime startExpeditionDateTime;  ///< UTC; the zero instant means no expedition
    SaveList<std::shared_ptr<TransportState>> transportStatesList = NewSaveList<std::shared_ptr<TransportState>>();
    SaveList<std::shared_ptr<AirdropData>> airdropDatasList = NewSaveList<std::shared_ptr<AirdropData>>();
    int32_t comicsCount = -1;
};

}  // namespace ash
