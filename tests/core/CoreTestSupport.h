#pragma once
/// Small scene pieces for the game-context tests: a craft item with its own asset, a
/// survivor that stands where it is told, and a scene with every start-up manager.

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "craft/ItemImprovement.h"
#include "economy/ResourceManager.h"
#include "economy/RequiredResourcesSO.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/loop/Engine.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "sound/SoundMusic.h"
#include "survivors/AbstractResourceCollector.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"
#include "tests/support/GameWorld.h"

namespace ash::test {

/// An ordinary craft item of the asset's type.
class TestItem : public ItemImprovement {
    ASH_COMPONENT(TestItem)
public:
    std::shared_ptr<RequiredResourcesSO> SOData = std::make_shared<RequiredResourcesSO>();
    bool CanIImproveLevel(Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType) override {}
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
};

/// A craft item that counts as a unit of its type in the storage that keeps the type.
class TestStorageItem : public TestItem, public IStorageItem {
    ASH_COMPONENT(TestStorageItem)
};

/// A survivor that holds the target and standing point the test gives it.
class TestCollector : public AbstractResourceCollector {
    ASH_COMPONENT(TestCollector)
public:
    Ref<Transform> target;
    Vector3 circlePoint;
    std::vector<std::shared_ptr<CollectorData>> spawnedWith;
    int spawns = 0;
    void LetsCollectIt() override {}
    bool IsCollectorHaveTarget(Transform* t) override { return t && target.get() == t; }
    Vector3 GetCollectorCirclePoint() override { return circlePoint; }
    void OnSpawnProcedure(std::shared_ptr<CollectorData> data) override {
        ++spawns;
        spawnedWith.push_back(data);
    }
};

inline std::shared_ptr<RequiredResourcesSO> CraftAsset(ResourceType type, float base, float coef) {
    auto so = std::make_shared<RequiredResourcesSO>();
    so->name = std::string(ToString(type)) + "SO";
    so->craftItem = type;
    NeedResource n;
    n.collectablesItemCount = {ResourceType::buildingMaterial, base};
    so->itemsList.push_back(n);
    so->craftParams.coef = coef;
    return so;
}

inline bool LogHas(const Engine& e, const std::string& text) {
    for (const auto& l : e.log().lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace ash::test
