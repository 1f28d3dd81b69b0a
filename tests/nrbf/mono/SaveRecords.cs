// A C# mirror of the save records, used only as a reference peer by the interop tests:
// Mono's binary formatter writes and reads these classes so that Ashgrove's files can be
// checked byte for byte. Field order is the file format; keep it in step with persistence/.
using System;
using System.Collections.Generic;

[Serializable]
public enum ResourceType {
    none = 0, unknown = 1, human = 2, backPack = 3, buildingMaterial = 4, parts = 5, food = 6,
    buildingMaterialStorage = 7, partsStorage = 8, foodStorage = 9, crowbar = 10, shovel = 11,
    axe = 12, pickaxe = 13, sledgehammer = 14, jackhammer = 15, buildingInstruments = 16,
    picklock = 17, canister = 18, bedroom = 19, fuelStorage = 20, workbench = 21, farm = 22,
    waterStation = 23, garage = 24, kpp = 25, trainHeadTruck = 26, generator = 27,
    medicalCenter = 28, fuel = 29, trainTrailerFuel = 30, trainTrailerHouse = 31,
    trainTrailerStorage = 32, dynamite = 33, trainAccumulator = 34, trainWheel = 35,
    trainFuelTank = 36, uniqueResourceStorage = 37, trainFillFuel = 38, trainFillFood = 39,
    goldenBuildingMaterial = 40, goldenParts = 41, goldenFood = 42, movementSpeed = 43,
    expedition = 44, bat = 45, unacceptable = 46
}

[Serializable]
public enum ResourceProducerType { none = 0, onScene = 1, loot = 2, expedition = 3, kpp = 4, drop = 5 }

[Serializable]
public struct Vector3Serialized {
    public float x;
    public float y;
    public float z;
    public Vector3Serialized(float x, float y, float z) { this.x = x; this.y = y; this.z = z; }
}

[Serializable]
public class CollectablesItemCount {
    public ResourceType resourceType;
    public float count;
}

[Serializable]
public class CraftItemData {
    public int level;
    public List<CollectablesItemCount> collectedList = new List<CollectablesItemCount>();
    public bool isInImproveProgress;
    public string id;
    public string name;
}

[Serializable]
public class CollectorData {
    public int prefabIndex;
    public bool isEnable;
    public int hairIndex;
    public Vector3Serialized pos;
    public string id;
}

[Serializable]
public class CollectorCraftData {
    public int movementLevel;
    public int craftLevel;
    public int lootingLevel;
    public int shovelWorkingLevel;
    public int crowbarWorkingLevel;
    public int picklockWorkingLevel;
    public int canisterWorkingLevel;
    public int expeditionLevel;
}

[Serializable]
public class LootContainerState {
    public string id;
    public bool isHacked;
    public bool isEnable;
    public bool isVisible;
    public string name;
}

[Serializable]
public class ResourceProducerState {
    public string id;
    public bool isEnable;
    public bool isVisible;
    public int level;
    public Dictionary<ResourceType, float> resourceGiven = new Dictionary<ResourceType, float>();
    public Vector3Serialized pos;
    public Vector3Serialized rot;
    public ResourceProducerType producerType;
    public List<CollectablesItemCount> resourcesList = new List<CollectablesItemCount>();
    public string producerContainerId;
    public string name;
}

[Serializable]
public class TransportState {
    public Vector3Serialized pos;
    public Vector3Serialized rot;
    public float stateIndex;
    public List<string> collectorsIDsList = new List<string>();
    public string id;
}

[Serializable]
public class AirdropData {
    public float posX;
    public float posY;
    public float posZ;
    public float rotX;
    public float rotY;
    public float rotZ;
    public float count;
    public ResourceType resourceType;
}

[Serializable]
public class SavingData {
    public List<CraftItemData> craftItemsList = new List<CraftItemData>();
    public List<CollectorData> collectorDatasList = new List<CollectorData>();
    public CollectorCraftData collectorCraftData = new CollectorCraftData();
    public List<LootContainerState> lootContainersList = new List<LootContainerState>();
    public List<ResourceProducerState> resourceProducersList = new List<ResourceProducerState>();
    public Dictionary<ResourceType, float> backpackCollectedResources = new Dictionary<ResourceType, float>();
    public int tutorialStep;
    public int rateUsCount;
    public DateTime lastDateRateUsShown;
    public bool isGDRPAccepted;
    public bool isSoundOn = true;
    public bool isMusicOn = true;
    public int rateUsStarsCount;
    public int sceneIndex;
    public DateTime startExpeditionDateTime;
    public List<TransportState> transportStatesList = new List<TransportState>();
    public List<AirdropData> airdropDatasList = new List<AirdropData>();
    public int comicsCount = -1;
}
