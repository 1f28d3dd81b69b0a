#pragma once
// Small scenes for the main screen: the game context with its managers, craft items with
// designer data made in code, one storage holding every resource the panels price, and a
// screen built the way the demo's is: a craft button (with its ready icon) opening a craft
// panel of item rows, a train panel, an end panel and a train truck.

#include <string>
#include <vector>

#include "craft/SimpleCraftItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "tests/craft_special/SpecialTestSupport.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/UI.h"

namespace ash::test {

class ScreenScene : public SpecialScene {
protected:
    UI* ui = nullptr;
    StuffStorage* stock = nullptr;
    GameObject* craftPanel = nullptr;
    GameObject* trainPanel = nullptr;
    GameObject* endPanel = nullptr;
    GameObject* readyIcon = nullptr;
    Button* craftBtn = nullptr;

    /// The context, the storage and the screen; call Rows() and other items before End().
    void BeginScreen() {
        Begin();
        ui = managers.ui;
        GiveIcons(*managers.sharedObjects);
        stock = AddStorage("Stock",
                           {ResourceType::buildingMaterial, ResourceType::parts, ResourceType::food, ResourceType::fuel,
                            ResourceType::trainWheel, ResourceType::trainFuelTank, ResourceType::trainAccumulator},
                           1000);
        GameObject* hud = Object("HUD");
        craftBtn = Object("CraftBtn", hud)->AddComponent<Button>();
        craftBtn->target = Ref<GameObject>(ui->gameObject());
        craftBtn->method = "OnClickCraftBtn";
        readyIcon = Object("ReadyIcon", craftBtn->gameObject(), false);
        craftPanel = PanelObject("CraftPanel");
        trainPanel = PanelObject("TrainPanel");
        endPanel = PanelObject("EndPanel");
        ui->craftPanel = Ref<GameObject>(craftPanel);
        ui->truckTrainCraftPanel = Ref<GameObject>(trainPanel);
        ui->endGamePanel = Ref<GameObject>(endPanel);
        ui->craftBtn = Ref<Button>(craftBtn);
        ui->nextCraftItemReadyIcon = Ref<GameObject>(readyIcon);
    }
    GameObject* PanelObject(const std::string& name) {
        GameObject* p = Object(name, nullptr, false);
        p->AddComponent<Panel>();
        return p;
    }
    /// A plain craft item whose level costs `needs`.
    SimpleCraftItem* Item(const std::string& name, ResourceType type, std::vector<NeedResource> needs, int level = 0) {
        return AddItem<SimpleCraftItem>(name, type, level, std::move(needs));
    }
    /// A row of the craft panel for `type`, with its four price labels, a level label, a
    /// lock with its labels and image, and the order button (bound to the row).
    CraftTaskPanelUI* Row(ResourceType type) {
        GameObject* row = Object(std::string(EnumName(type)) + "Row", craftPanel);
        auto* p = row->AddComponent<CraftTaskPanelUI>();
        p->craftResourceType = type;
        p->headerText = Ref<Text>(Object("Header", row)->AddComponent<Text>());
        Ref<Text>* prices[] = {&p->resource1Count, &p->resource2Count, &p->resource3Count, &p->resource4Count};
        for (int i = 0; i < 4; ++i) *prices[i] = Ref<Text>(Object("Price" + std::to_string(i), row)->AddComponent<Text>());
        p->levelText = Ref<Text>(Object("Level", row)->AddComponent<Text>());
        GameObject* mask = Object("Mask", row, false);
        p->maskPanel = Ref<GameObject>(mask);
        p->maskPanelLevelText = Ref<Text>(Object("Level", mask)->AddComponent<Text>());
        p->maskNeedResourceText = Ref<Text>(Object("Need", mask)->AddComponent<Text>());
        p->maskPanelImg = Ref<Image>(Object("Icon", mask)->AddComponent<Image>());
        GameObject* btn = Object("CraftBtn", row);
        p->craftBtn = Ref<Button>(btn->AddComponent<Button>());
        p->craftBtn->target = Ref<GameObject>(row);
        p->craftBtn->method = "OnCraftBtnPressed";
        p->craftUpgradeText = Ref<Text>(Object("Label", btn)->AddComponent<Text>());
        return p;
    }
    void Stock(ResourceType type, float count) { stock->ReceiveResource(type, count, true); }
    /// Opens (or closes) the craft panel as the player does: the screen's Craft button.
    void PressCraftButton() { ASSERT_TRUE(craftBtn->Click()); }
    std::vector<ResourceType> SortedNeeds() const {
        std::vector<ResourceType> out;
        for (const CraftItemNeedResources& e : ui->requaredResourcesListTemp) out.push_back(e.craftItemResource);
        return out;
    }
};

}  // namespace ash::test
