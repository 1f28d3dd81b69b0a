#pragma once
// Small scenes for the craft item and storage tests: an engine stepping one physics step
// per frame, a Main, plain craft items with their own data asset, and stand-ins for the
// producer and container components a storage talks to.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Main.h"
#include "core/vocabulary/ILootContainer.h"
#include "craft/AbstractStorage.h"
#include "core/vocabulary/IProducerControl.h"
#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/StorageSO.h"
#include "platform/loop/Engine.h"
#include "tests/support/BatchScene.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Builders.h"

namespace ash::test {

inline std::shared_ptr<RequiredResourcesSO> MakeItemSO(ResourceType craft, std::vector<NeedResource> needs, float coef = 1.0f) {
    auto so = std::make_shared<RequiredResourcesSO>();
    so->name = std::string(ToString(craft)) + "SO";
    so->craftItem = craft;
    so->itemsList = std::move(needs);
    so->craftParams.coef = coef;
    return so;
}

inline std::shared_ptr<StorageSO> MakeStorageSO(ResourceType craft, float capacity, std::vector<NeedResource> needs = {},
                                                float coef = 1.0f) {
    auto so = std::make_shared<StorageSO>();
    so->name = std::string(ToString(craft)) + "SO";
    so->craftItem = craft;
    so->capacity = capacity;
    so->needForCraftList = std::move(needs);
    so->craftParams.coef = coef;
    return so;
}

/// An ordinary craft item: the base behaviour with its own data asset.
class TestCraftItem : public ItemImprovement {
    ASH_COMPONENT(TestCraftItem)
public:
    std::shared_ptr<RequiredResourcesSO> SOData;
    std::vector<std::string>* calls = nullptr;  ///< hook calls, when a test listens

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object*) override { return level < 0; }
    void ImproveLevelWithResource(ResourceType) override {}
    void OnAssemblingStartProcedure() override {
        if (calls) calls->push_back("OnAssemblingStartProcedure");
    }
    void OnReceiveResourceProcedure(ResourceType t, float count) override {
        if (calls) calls->push_back("OnReceiveResourceProcedure " + std::string(ToString(t)) + " " + std::to_string(count));
    }
};

/// A craft item that counts as one unit of its own type in the storage keeping it.
class TestStorageCraftItem : public TestCraftItem, public IStorageItem {
    ASH_COMPONENT(TestStorageCraftItem)
};

/// Stands in for the producer component of a storage or a container.
class FakeProducer : public Behaviour, public IProducerControl {
    ASH_COMPONENT(FakeProducer)
public:
    std::vector<bool> enableCalls;
    std::map<ResourceType, float> remain;
    void SetEnable(bool enable) override { enableCalls.push_back(enable); }
    float GetRemainResourceCount(ResourceType type) override {
        auto it = remain.find(type);
        return it == remain.end() ? 0.0f : it->second;
    }
};

/// A container that is either opened (hacked) or not; nothing else.
class FakeLootContainer : public Behaviour, public ILootContainer {
    ASH_COMPONENT(FakeLootContainer)
public:
    bool hacked = false;
    void CreateOpenContainerTask() override {}
    void OnPlayerTapObject() override {}
    bool IsHacked() override { return hacked; }
    void SetHackedState(bool h) override { hacked = h; }
    bool IsContainerEnable() override { return true; }
    void SetEnableState(bool, ILootContainer*) override {}
    std::vector<ProduceResource> GetLootItems() override { return {}; }
    Transform* GetTransform() override { return transform(); }
    bool IsVisible() override { return true; }
    void SetVisible(bool) override {}
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return nullptr; }
    CollectAnimationType GetOpenTypeAnim() override { return CollectAnimationType::none; }
    Timer* GetUnlockTimer() override { return nullptr; }
    Transform* GetOpenPoint() override { return nullptr; }
    void SetCraftFillerUI(CraftFillerUI*) override {}
    bool IsNeedTap() override { return false; }
    bool IsInHackProcess() override { return false; }
    std::vector<SoundType> GetSoundTypes() override { return {}; }
};

/// An engine with one physics step per frame (0.02 s), a Main whose craft folder is
/// "Craft" and the other managers. Tests create their objects between Begin() and End(), as a scene load does.
class CraftScene : public BatchScene {
protected:
    Main* mainCtx = nullptr;
    GameObject* craftFolder = nullptr;

    void Begin() {
        scene().BeginBatch();
        GameObject* m = scene().CreateObject("Main");
        craftFolder = scene().CreateObject("Craft");
        mainCtx = m->AddComponent<Main>();
        mainCtx->craftFolder = Ref<Transform>(craftFolder->transform());
        AddManagers(scene());
    }

    GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* g = scene().CreateObject(name, parent->transform());
        g->SetActive(active);
        return g;
    }
    template <class T>
    T* AddItem(const std::string& name, int level = 0) {
        GameObject* go = scene().CreateObject(name, craftFolder->transform());
        T* item = go->AddComponent<T>();
        item->level = level;
        item->id = name;
        return item;
    }
    /// Names of the active children of `parent`, in order.
    static std::vector<std::string> Shown(GameObject* parent) {
        std::vector<std::string> out;
        for (Transform* c : parent->transform()->children())
            if (c->gameObject()->activeSelf()) out.push_back(c->gameObject()->name());
        return out;
    }
    static size_t ShownCount(GameObject* parent) { return Shown(parent).size(); }
};

}  // namespace ash::test
