// The main screen's part for the expedition, airdrop, checkpoint, train loading and
// settings panels: the expedition button, the train truck tap, the craft order for given
// amounts, and the localized texts the panels show.
#include <algorithm>

#include "ads/MaxSDKHandler.h"
#include "ads/NBSDKManager.h"
#include "core/Main.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "core/vocabulary/ISODataHandler.h"
#include "craft/HumanCraft.h"
#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "expeditions/AbstractTransportManager.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "ui/UI.h"

namespace ash {

// The steps run in a fixed order: ad request, panel, camera, banner. Only a missing template or a
// failed panel creation ends the method early; a missing manager, Main or truck just skips its own
// step.
GameObject* UI::OnClickExpeditionBtn() {
    // Asked for before the template check, so the request goes out even when no panel can be made.
    if (NBSDKManager* nb = NBSDKManager::Instance()) nb->showInterstitcalAdAndFullAd();
    if (!expeditionPanelPrefab) {
        Debug::LogError("OnClickExpeditionBtn: no expedition panel template (expeditionPanelPrefab of UI)");
        return nullptr;
    }
    // The screen's own object is the caller, and no anchor point is given because this panel does
    // not float over a scene object. With no folder passed it starts under the default parent, and
    // it stays there if popupFolder is unset.
    GameObject* panel = CreateCraftPanelUI(expeditionPanelPrefab.get(), gameObject(), nullptr, nullptr);
    if (!panel) return nullptr;
    if (Transform* folder = popupFolder.get()) panel->transform()->SetParent(folder, false);
    AbstractTransportManager* tm =
        expeditionTransportManager ? expeditionTransportManager.get() : ExpeditionTransportManager::shared(*this);
    Main* m = main ? main.get() : Main::shared(*this);
    if (tm && m) {
        const std::vector<AbstractTransport*> trucks = tm->GetTransportList();
        // The list may be empty or its first entry null, so both are tested before the position is
        // read.
        if (!trucks.empty() && trucks.front()) m->AlignCameraOnTarget(trucks.front()->transform()->position(), true, true);
    }
    if (MaxSDKHandler* ads = maxSDKHandler ? maxSDKHandler.get() : MaxSDKHandler::shared(*this)) ads->ShowBanner();
    return panel;
}

void UI::Update() { UpdateExpeditionButton(); }

void UI::UpdateExpeditionButton() {
    Button* b = expeditionBtn.get();
    if (!b) return;
    AbstractTransportManager* tm =
        expeditionTransportManager ? expeditionTransportManager.get() : ExpeditionTransportManager::shared(*this);
    // Set again on each update, so a change made to this flag elsewhere lasts only until the next
    // one. Without a transport manager the button is off.
    b->interactable = tm && tm->GetButtonState();
}

void UI::ShowTruckTrainPanel() {
    // a finished craft leaves the order behind
    if (ItemImprovement* item = craftItem.get(); item && !item->isInImproveProgress) craftItem.reset();
    // Finished orders were dropped above, so an item still held here is in progress and can block
    // the panel.
    if (ItemImprovement* item = craftItem.get()) {
        Main* m = main ? main.get() : Main::shared(*this);
        // Without Main the type stays none, which is not in the list below, so the tap still
        // toggles the panel.
        const ResourceType t = m ? m->GetResourceType(item) : ResourceType::none;
        static constexpr ResourceType kTrainParts[] = {ResourceType::trainHeadTruck, ResourceType::trainTrailerFuel,
                                                       ResourceType::trainTrailerHouse, ResourceType::trainFillFuel,
                                                       ResourceType::trainFillFood};
        // With trainFillFuel in progress the tap does nothing; an item of a type outside these
        // five lets the toggle through.
        if (std::find(std::begin(kTrainParts), std::end(kTrainParts), t) != std::end(kTrainParts)) return;
    }
    if (GameObject* p = truckTrainCraftPanel.get()) TogglePanel(*p);
}

void UI::CraftItem1(ItemImprovement* item, Transform* target, const std::vector<NeedResource>& needResourcesList) {
    ResourceManager* rm = resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
    if (!item || !rm) {
        Debug::LogError("CraftItem1: no craft item or no task scheduler");
        return;
    }
    // The scheduler takes a non-const pointer, so it gets a local copy and the caller's list
    // cannot be altered.
    std::vector<NeedResource> needs = needResourcesList;
    rm->AddNewResourceTask(BuildCraftTask(item, target), &needs);
    // A HumanCraft order is queued but not remembered, so it neither replaces the current
    // craftItem nor counts in the train part check of ShowTruckTrainPanel.
    if (!dynamic_cast<HumanCraft*>(item)) craftItem = Ref<ItemImprovement>(item);
}

std::string UI::GetLocalizedString(const std::string& key, const std::string& defaultValue) const {
    return engine().GetSystem<LocalizationSystem>().GetLocalizedString(key, defaultValue);
}

// The name is both the key stem and the fallback text. An asset named "Axe" without tags looks up
// "AxeName" and "AxeDescription", falling back to "Axe" and an empty text. A null asset gives two
// empty strings.
std::pair<std::string, std::string> UI::GetLocalizedNameDescription(const IScriptableObjectData* data) const {
    if (!data) return {};
    const TagValue nameTag = data->GetValueByTag("Name", "string");
    const std::string n = nameTag.IsString() ? nameTag.AsString() : data->GetAssetName();
    const TagValue descTag = data->GetValueByTag("Description", "string");
    return {GetLocalizedString(n + "Name", n), GetLocalizedString(n + "Description", descTag.IsString() ? descTag.AsString() : "")};
}

// The names handled here come first, then those of the resource panel part, then the base class.
// True means the name was known, not that the action succeeded: it is returned even when no
// expedition panel was made.
bool UI::CallMethod(std::string_view name) {
    if (name == "OnClickExpeditionBtn") {
        OnClickExpeditionBtn();
        return true;
    }
    if (name == "ShowAirPlanePanel") {
        ShowAirPlanePanel();
        return true;
    }
    if (CallResourcePanelMethod(name)) return true;
    return MainRefs::CallMethod(name);
}

}  // namespace ash
