/*
 * Extends the tap tests' world with what the panel tests need, all of it built in the constructor
 * on top of the scene, templates and folders the base has set up. The resource panel and the
 * golden loot are templates that the UI draws on when a test asks for a panel, while the upgrade
 * panel is a real scene object handed to the UI directly. A test adds its own sources or counters
 * after construction, calls Finish(), and then runs frames and reads the results through the
 * pointers and small accessors here.
 */
#pragma once
// The tap tests' small town with the screen's resource and upgrade panels: a resource
// panel template with its five rows, a golden building-material loot template worth 10, a
// food storage of 50, a medical centre, the survivor upgrade item (food 5 × 2 per level)
// and an upgrade panel (closed) with one row per skill given. Objects are made inside the
// batch; Finish() brings them to life.

#include <string>
#include <vector>

#include "craft/HumanCraft.h"
#include "tests/support/Builders.h"
#include "tests/taps/TapsTestSupport.h"
#include "ui/CollectorImprovePanelUI.h"
#include "ui/ResourceCountPanelUI.h"
#include "ui/ResourcesPanelUI.h"
#include "ui/UI.h"

namespace ash::test {

// The raw pointers refer to objects that live in the engine's scene; this struct does not delete
// them.
struct PanelWorld : TapWorld {
    UI* ui = nullptr;
    HumanCraft* upgrades = nullptr;
    TapItem* medicalCentre = nullptr;
    StuffStorage* food = nullptr;
    GameObject* upgradePanel = nullptr;

    explicit PanelWorld(std::vector<CollectAnimationType> skills = {CollectAnimationType::Movement,
                                                                     CollectAnimationType::Looting}) {
        Scene& sc = engine->scene();
        ui = sc.FindObjectOfType<UI>(true);
        BuildResourcePanel();
        // the tap town's stand-in survivor item gives way to the real one
        human->SOData->craftItem = ResourceType::none;
        upgrades = Object("Upgrades", {22, 0, 20}, craftFolder->transform())->AddComponent<HumanCraft>();
        upgrades->SOData = std::make_shared<RequiredResourcesSO>();
        upgrades->SOData->name = "UpgradesSO";
        upgrades->SOData->craftItem = ResourceType::human;
        upgrades->SOData->itemsList = {Need(ResourceType::food, 5)};
        upgrades->SOData->craftParams.coef = 2.0f;
        upgrades->level = 1;
        medicalCentre = Item("MedicalCenter", ResourceType::medicalCenter, 1, {24, 0, 20});
        Tag(medicalCentre->SOData->additionalParamsList, "Name", "medicalCenter");
        food = Storage("FoodStorage", ResourceType::foodStorage, {ResourceType::food});
        // This is the figure after the slash in the stored-resource counter, as in 12/50.
        food->SOData->capacity = 50;

        GameObject* canvas = sc.CreateObject("Screen");
        // The panel must exist before Row() is called, since each row is made as its child. It is
        // switched off once the rows are in, so a test starts with it closed. The button hangs on
        // the canvas beside the panel, not inside it, and so is not hidden along with it.
        upgradePanel = sc.CreateObject("UpgradePanel", canvas->transform());
        for (CollectAnimationType skill : skills) Row(skill);
        upgradePanel->SetActive(false);
        ui->improveCollectorsPanel = upgradePanel;
        ui->improveCollectorsBtn = sc.CreateObject("UpgradeBtn", canvas->transform())->AddComponent<Button>();
    }

    void BuildResourcePanel() {
        Scene& sc = engine->scene();
        auto* p = resourcePanelTemplate->AddComponent<ResourcesPanelUI>();
        // The filler is the whole row object and the count text is its child, so switching the
        // filler off hides both. Both references are written straight into the panel component's
        // fields.
        auto row = [&](const char* name, Ref<GameObject>& filler, Ref<Text>& count) {
            GameObject* r = sc.CreateTemplateObject(name, resourcePanelTemplate->transform());
            filler = r;
            count = sc.CreateTemplateObject("Count", r->transform())->AddComponent<Text>();
        };
        row("BuildingMaterial", p->buildingMaterialFiller, p->buildingMaterialCountText);
        row("Parts", p->partsFiller, p->partsCountText);
        row("Food", p->foodFiller, p->foodCountText);
        row("Fuel", p->fuelFiller, p->fuelCountText);
        row("Dynamite", p->dynamiteFiller, p->dynamiteCountText);

        // The worth of a golden unit is read from this template's own item list: one unit stands
        // for 10 building materials. The entry in lootPrefabsList is what ties the golden type to
        // the template.
        GameObject* golden = sc.CreateTemplateObject("GoldenBuildingMaterialLoot");
        auto* producer = golden->AddComponent<TestContainer>();
        producer->SOData = std::make_shared<ResourceProducerSO>();
        ProduceResource worth;
        worth.produceResourceType = ResourceType::buildingMaterial;
        worth.maxProduceCount = 10;
        producer->SOData->itemsList.push_back(worth);
        sc.AddTemplate("GoldenBuildingMaterialLoot", golden);
        shared->lootPrefabsList.push_back({ResourceType::goldenBuildingMaterial, golden});
    }

    /// An upgrade row for `skill` with its price, level, button, lock and free offer.
    CollectorImprovePanelUI* Row(CollectAnimationType skill) {
        Scene& sc = engine->scene();
        GameObject* go = sc.CreateObject(std::string(EnumName(skill)), upgradePanel->transform());
        auto* row = go->AddComponent<CollectorImprovePanelUI>();
        row->animationType = skill;
        // Without a parent the part goes directly under the row; the mask's and the ads panel's
        // parts pass one, so they show and hide with it.
        auto part = [&](const char* name, Transform* parent = nullptr) {
            return sc.CreateObject(name, parent ? parent : go->transform());
        };
        row->resource1Count = part("Price")->AddComponent<Text>();
        row->levelText = part("Level")->AddComponent<Text>();
        row->craftBtn = part("Btn")->AddComponent<Button>();
        GameObject* mask = part("Mask");
        row->maskPanel = mask;
        row->maskNeedResourceText = part("Need", mask->transform())->AddComponent<Text>();
        row->maskPanelLevelText = part("NeedLevel", mask->transform())->AddComponent<Text>();
        row->maskPanelImg = part("NeedIcon", mask->transform())->AddComponent<Image>();
        GameObject* ads = part("Ads");
        Button* free = part("AdsBtn", ads->transform())->AddComponent<Button>();
        // The handler is given as an object and a method name in text, so renaming the method has
        // to be followed here by hand; the compiler will not notice.
        free->target = go;
        free->method = "OnClickAdsBtn";
        row->adsPanel = ads;
        return row;
    }

    // Returns null for a skill that has no row, such as one left out of the constructor's list.
    CollectorImprovePanelUI* RowOf(CollectAnimationType skill) const {
        for (auto* r : upgradePanel->GetComponentsInChildren<CollectorImprovePanelUI>(true))
            if (r->animationType == skill) return r;
        return nullptr;
    }
    // Gives a reference into the live craft data, so a test can set a level as well as read it.
    // The skill must be one that SkillField has a field for.
    int& Skill(CollectAnimationType skill) { return *SkillField(*upgrades->collectorCraftData, skill); }
    float Food() const { return food->GetStorageFillingSpace(ResourceType::food); }
    // Clicks only while the panel is closed, so a second call does not press the button again; the
    // frame runs either way.
    void OpenUpgrades() {
        if (!upgradePanel->activeSelf()) ui->OnClickUpgradeBtn();
        Frames(1);
    }
};

}  // namespace ash::test
