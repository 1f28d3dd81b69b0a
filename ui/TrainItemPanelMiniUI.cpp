/*
 * Keeps two small displays in step with the game: the state of one train item, and the loose train
 * parts in storage. Each looks up its source once in Start, subscribes to its events, draws the
 * present state at once and unsubscribes in OnDestroy. The item display switches from a status
 * text to a load bar when its item is built and needs one. The parts display redraws on each
 * receipt and after being shown again, and ends each completed redraw by asking UI whether the
 * level is over.
 */
#include "ui/TrainItemPanelMiniUI.h"

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/TrainCraftTaskPanelUI.h"
#include "ui/UI.h"

namespace ash {

void TrainItemPanelMiniUI::Start() {
    MainRefs::Start();
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) return;
    craftItem = Ref<ItemImprovement>(m->GetCraftItemImprovement(resourceType));
    if (ItemImprovement* item = craftItem.get()) item->OnAssemblingComplete.Subscribe(this, &TrainItemPanelMiniUI::CheckState);
    // Without a bar the fill item is never looked up, so fillCraftItem stays empty and the later
    // code skips it.
    if (isProgressBarNeeded) {
        fillCraftItem = Ref<ItemImprovement>(m->GetCraftItemImprovement(fillResourceType));
        if (ItemImprovement* fill = fillCraftItem.get()) {
            fill->OnResourceCountChanged.Subscribe(this, &TrainItemPanelMiniUI::OnResourceCountChanged);
            if (std::shared_ptr<IScriptableObjectData> d = fill->GetSOData()) {
                const std::vector<NeedResource> needs = d->GetNeedResourceList();
                if (!needs.empty()) {
                    // The first need of the fill item sets both the target amount and the resource
                    // type that change events are filtered by.
                    max = needs.front().collectablesItemCount.count;
                    fillType_ = needs.front().collectablesItemCount.resourceType;
                }
            }
        }
    }
    // Needed for an item that was built before this subscription, for which no completion event
    // would follow.
    CheckState();
}

void TrainItemPanelMiniUI::OnDestroy() {
    if (ItemImprovement* item = craftItem.get()) item->OnAssemblingComplete.Unsubscribe(this, &TrainItemPanelMiniUI::CheckState);
    if (ItemImprovement* fill = fillCraftItem.get())
        fill->OnResourceCountChanged.Unsubscribe(this, &TrainItemPanelMiniUI::OnResourceCountChanged);
}

void TrainItemPanelMiniUI::CheckState() {
    ItemImprovement* item = craftItem.get();
    if (!item || !item->IsEnable()) return;
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (Text* t = buildStatusText.get(); t && u) t->text = u->GetLocalizedString("Builded", "Builded");
    if (!isProgressBarNeeded) return;
    // The bar takes the place of the status text, which was filled just above but is hidden here.
    if (Text* t = buildStatusText.get()) t->gameObject()->SetActive(false);
    if (GameObject* g = barAndIconGO.get()) g->SetActive(true);
    if (ItemImprovement* fill = fillCraftItem.get())
        ShowTrainLoad(progressBar.get(), progressBarText.get(), fill->GetAlreadyCollectedResource(fillType_), max);
}

void TrainItemPanelMiniUI::OnResourceCountChanged(ResourceType type, float) {
    ItemImprovement* fill = fillCraftItem.get();
    // Events for other resources are dropped, as max belongs to fillType_ alone. The amount is
    // read from the fill item, not from the event.
    if (!fill || type != fillType_) return;
    ShowTrainLoad(progressBar.get(), progressBarText.get(), fill->GetAlreadyCollectedResource(type), max);
}

void TrainItemPanelMiniUI::DumpState(nlohmann::json& out) const {
    out["resourceType"] = std::string(EnumName(resourceType));
    // Gives the label's text even when CheckState has hidden the label.
    out["status"] = buildStatusText ? buildStatusText->text : std::string();
    out["load"] = progressBarText ? progressBarText->text : std::string();
}

// ------------------------------------------------------------------ loose parts

void TruckPartsIconsPanelUI::Start() {
    MainRefs::Start();
    Main* m = main ? main.get() : Main::shared(*this);
    // The storage is chosen by the wheel, yet Refresh also reads the fuel tank and accumulator
    // from it. Without Main the reference stays empty and Refresh does nothing.
    storage = Ref<AbstractStorage>(m ? m->GetStorageWithThisResource(ResourceType::trainWheel) : nullptr);
    if (AbstractStorage* s = storage.get()) s->OnReceiveResource.Subscribe(this, &TruckPartsIconsPanelUI::Refresh);
    Refresh();
}

void TruckPartsIconsPanelUI::OnEnable() {
    // The first enable comes before Start, which refreshes by itself, so only later ones schedule
    // a call. The string must match the name CallMethod accepts.
    if (started()) Invoke("Refresh", 0.2f);
}

void TruckPartsIconsPanelUI::OnDestroy() {
    if (AbstractStorage* s = storage.get()) s->OnReceiveResource.Unsubscribe(this, &TruckPartsIconsPanelUI::Refresh);
}

bool TruckPartsIconsPanelUI::CallMethod(std::string_view name) {
    if (name != "Refresh") return false;
    Refresh();
    return true;
}

void TruckPartsIconsPanelUI::Refresh() {
    AbstractStorage* s = storage.get();
    UI* u = ui ? ui.get() : UI::shared(*this);
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    if (!s || !u) return;
    auto sprite = [so](Image* img, ResourceType type) {
        // A missing image, shared object or picture leaves the icon as it is.
        if (!img || !so) return;
        if (std::optional<Sprite> sp = so->GetResourceSprite(type)) img->sprite = *sp;
    };
    const float wheels = s->GetStorageFillingSpace(ResourceType::trainWheel);
    // Below one wheel both icon and text stay untouched. With 3 wheels in stock and
    // trainWheelCount at 8 the text reads "3/8".
    if (wheels >= 1.0f) {
        sprite(wheelIcon.get(), ResourceType::trainWheel);
        if (Text* t = wheelCountText.get()) t->text = PanelNumber(wheels) + "/" + std::to_string(u->trainWheelCount);
    }
    if (s->GetStorageFillingSpace(ResourceType::trainFuelTank) >= 1.0f) sprite(fuelTankIcon.get(), ResourceType::trainFuelTank);
    if (s->GetStorageFillingSpace(ResourceType::trainAccumulator) >= 1.0f)
        sprite(accumulatorIcon.get(), ResourceType::trainAccumulator);
    // The stock of these parts is among the conditions for the end of the level, so a receipt may
    // be the one that completes them.
    u->CheckEndLevel();
}

}  // namespace ash
