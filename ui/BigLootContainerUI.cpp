/*
 * Builds a loot container's panel in two passes. SetParameters finds the container, lays the
 * footstep path to it and records whether something blocks the way; SetRequirements then uses that
 * record to choose the button state, icon, colour and texts, so it must come second. On a blocked
 * path the open button is off and the view button moves the camera to the path instead.
 * DestroyPanel clears the footsteps and the handler's reference before ending in Dismiss, which
 * destroys the object; `closed_` makes both work only once.
 */
#include "ui/BigLootContainerUI.h"

#include <charconv>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "ads/MaxSDKHandler.h"
#include "core/vocabulary/SceneConventions.h"
#include "craft/ItemImprovement.h"
#include "navigation/FootStepPath.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Localization.h"
#include "platform/ui/PanelView.h"
#include "producers/taps/ClickablesContainersHandler.h"

namespace ash {

// Only the designer's references and the colour are copied. The container, the path and the closed
// flag are left out so that a new panel does not inherit the state of the one it was made from.
BigLootContainerUI::BigLootContainerUI(const BigLootContainerUI& o)
    : MainRefs(o),
      openButton(o.openButton),
      viewBtn(o.viewBtn),
      text(o.text),
      needLevelText(o.needLevelText),
      titleText(o.titleText),
      needLevelCircle(o.needLevelCircle),
      noToolsNeeded(o.noToolsNeeded),
      needCraftItemCircleImg(o.needCraftItemCircleImg),
      needCraftItemIcon(o.needCraftItemIcon),
      unableToOpenColor(o.unableToOpenColor) {}

void BigLootContainerUI::Awake() {
    // A button that names a method is left alone, as its click comes in by name through
    // CallMethod; subscribing as well would run the handler twice.
    if (Button* b = openButton.get(); b && b->method.empty())
        b->onClick.Subscribe(this, &BigLootContainerUI::OnClickOpenBtn);
    if (Button* b = viewBtn.get(); b && b->method.empty())
        b->onClick.Subscribe(this, &BigLootContainerUI::OnClickViewBtn);
}

bool BigLootContainerUI::CallMethod(std::string_view name) {
    if (name == "OnClickOpenBtn") {
        OnClickOpenBtn();
        return true;
    }
    if (name == "OnClickCloseBtn") {
        OnClickCloseBtn();
        return true;
    }
    if (name == "OnClickViewBtn") {
        OnClickViewBtn();
        return true;
    }
    if (name == "DestroyPanel") {
        DestroyPanel();
        return true;
    }
    return MainRefs::CallMethod(name);
}

// ------------------------------------------------------------------ texts

std::string BigLootContainerUI::Localized(const std::string& key, const std::string& defaultValue) const {
    return engine().GetSystem<LocalizationSystem>().GetLocalizedString(key, defaultValue);
}

std::string BigLootContainerUI::LocalizedName(const IScriptableObjectData* data) const {
    if (!data) return {};
    const TagValue tag = data->GetValueByTag("Name", "string");
    // an asset without a "Name" tag is shown by its asset name
    const std::string n = tag.IsString() ? tag.AsString() : data->GetAssetName();
    // A name of "Crate" is looked up as "CrateName" and shown as "Crate" when there is no such
    // term.
    return Localized(n + "Name", n);
}

std::string BigLootContainerUI::FormatNumber(float v) {
    char buf[32];
    // Gives the shortest text that reads back as the same float, whatever the locale: 3 becomes
    // "3" and 2.5 becomes "2.5". The buffer is ample for any float in this form.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// ------------------------------------------------------------------ set-up

void BigLootContainerUI::SetParameters(GameObject* caller, Transform* at) {
    SetRefs();
    footStepPath = Ref<FootStepPath>(engine().scene().FindObjectOfType<FootStepPath>());
    // Footsteps from an earlier panel are cleared even when no new path can be laid.
    if (FootStepPath* f = footStepPath.get()) f->DestroyFootSteps();
    // The search goes from the caller up through its parents, so the caller may be a child object
    // of the container.
    lootContainer = caller ? Ref<ILootContainer>(caller->GetComponentInParent<ILootContainer>(true)) : nullptr;
    // An explicit point wins over the caller's own position. With neither, no path is laid and the
    // container counts as not blocked.
    point = at ? at : (caller ? caller->transform() : nullptr);
    hasPathBlock_ = false;
    if (FootStepPath* f = footStepPath.get(); f && point) {
        f->CreateFootSteps(point->position(), caller);
        // Read after the path is made and kept, so the buttons, SetRequirements and the dump all
        // go by the same answer.
        hasPathBlock_ = static_cast<bool>(f->pathBlock);
    }
    if (Button* b = openButton.get()) b->interactable = !hasPathBlock_;
    if (Button* b = viewBtn.get()) b->gameObject()->SetActive(hasPathBlock_);
    if (Text* t = titleText.get()) {
        ILootContainer* c = lootContainer.get();
        std::shared_ptr<IScriptableObjectData> data = c ? c->GetSOData() : nullptr;
        t->text = LocalizedName(data.get());
    }
    // The panel stays up in this case, with an empty title, and its open button only closes it.
    if (!lootContainer) Debug::LogError("BigLootContainerUI: " + (caller ? caller->name() : std::string("no caller")) +
                                        " is not a loot container");
}

void BigLootContainerUI::SetRequirements(bool canOpen, ResourceType need, int needLevel, float count) {
    SetRefs();
    Main* m = main ? main.get() : Main::shared(*this);
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    const bool pathBlock = hasPathBlock_;

    // a panel behind a path block stays closed whatever the container needs
    if (Button* b = openButton.get(); b && b->interactable) b->interactable = canOpen;

    std::string line;
    if (canOpen || need == ResourceType::none) {
        line = Localized("Open", "Open");
    } else {
        std::string name;
        // The need is first tried as a craft item, which has a localized name of its own;
        // otherwise the enum name serves as both the term and the default text.
        if (ItemImprovement* item = m ? m->GetCraftItemImprovement(need) : nullptr) {
            std::shared_ptr<IScriptableObjectData> data = item->GetSOData();
            name = LocalizedName(data.get());
        } else {
            const std::string term(EnumName(need));
            name = Localized(term, term);
        }
        line = Localized("Need", "Need") + ": " + name;
    }

    // Shown for any stated need on a free path, even one already met.
    if (GameObject* circle = needLevelCircle.get()) circle->SetActive(need != ResourceType::none && !pathBlock);
    // The colour is changed only for a refusal and is not put back here, so an openable panel
    // keeps the colour it has.
    if (Image* img = needCraftItemCircleImg.get(); img && (!canOpen || pathBlock)) img->color = unableToOpenColor;
    if (Image* icon = needCraftItemIcon.get()) {
        // The obstacle's picture takes precedence over the needed resource, since the path has to
        // be cleared first. A missing sprite leaves the icon empty.
        if (pathBlock) {
            FootStepPath* f = footStepPath.get();
            IRemovablePathBlock* block = f ? f->pathBlock.get() : nullptr;
            std::optional<Sprite> sprite =
                block && so ? so->GetPathBlockSprite(block->GetPathBlockType()) : std::optional<Sprite>();
            icon->sprite = sprite.value_or(Sprite());
        }
        else if (need != ResourceType::none)
            icon->sprite = so ? so->GetResourceSprite(need).value_or(Sprite()) : Sprite();
        else
            icon->sprite.clear();
    }

    // A count of 0 marks a need measured by level: an unmet need at level 3 reads "Need: name
    // Level 3", while a count of 5 leaves the line at "Need: name".
    if (count == 0.0f && !canOpen) line += " " + Localized("Level", "Level") + " " + std::to_string(needLevel);
    if (Text* t = text.get()) t->text = line;

    if (Text* t = needLevelText.get()) {
        // The level wins when both are given: level 3 shows "lv:3", level 0 with a count of 5
        // shows "5", and with both at 0 the label keeps its text.
        if (needLevel > 0)
            t->text = "lv:" + std::to_string(needLevel);
        else if (count > 0.0f)
            t->text = FormatNumber(count);
    }

    if (GameObject* none = noToolsNeeded.get()) {
        ILootContainer* c = lootContainer.get();
        Transform* node = c ? c->GetTransform() : nullptr;
        // A container whose object name holds kWheelNamePart shows the no-tools mark whatever its
        // need or path; others show it only when they need nothing and can be opened now.
        const bool wheel = node && node->gameObject()->name().find(kWheelNamePart) != std::string::npos;
        none->SetActive(wheel || (need == ResourceType::none && canOpen && !pathBlock));
    }
}

// ------------------------------------------------------------------ buttons

void BigLootContainerUI::OnClickOpenBtn() {
    if (closed_) return;
    if (Button* b = openButton.get()) b->interactable = false;
    // The task is requested before the panel is torn down; without a container the click just
    // closes the panel.
    if (ILootContainer* c = lootContainer.get()) c->CreateOpenContainerTask();
    DestroyPanel();
}

void BigLootContainerUI::OnClickCloseBtn() { DestroyPanel(); }

void BigLootContainerUI::OnClickViewBtn() {
    if (closed_) return;
    FootStepPath* f = footStepPath.get();
    LineRenderer* beyond = f ? f->lineRenderer1.get() : nullptr;
    // Without a line, or with one that has no points, there is no position to look at. The panel
    // stays open after this click either way.
    if (!beyond || beyond->positionCount() == 0) return;
    Main* m = main ? main.get() : Main::shared(*this);
    if (m) m->AlignCameraOnTarget(beyond->GetPosition(0), false, false);
}

void BigLootContainerUI::DestroyPanel() {
    if (closed_) return;
    if (FootStepPath* f = footStepPath.get()) f->DestroyFootSteps();
    if (ClickablesContainersHandler* h = ClickablesContainersHandler::shared(*this);
        h && h->lootContainerPanel.get() == gameObject())
        h->lootContainerPanel.reset();
    // Dismiss sets `closed_` itself; setting it earlier in this method would make Dismiss return
    // before destroying the object.
    Dismiss();
    // a closed panel is a moment the wrapper may show its video
    if (MaxSDKHandler* ads = MaxSDKHandler::shared(*this)) ads->ShowVideoAd();
}

void BigLootContainerUI::Dismiss() {
    if (closed_) return;
    // Set before Destroy so that later clicks or a second close return at once.
    closed_ = true;
    engine().scene().Destroy(gameObject());
}

// ------------------------------------------------------------------ dump

void BigLootContainerUI::DumpState(nlohmann::json& out) const {
    ILootContainer* c = lootContainer.get();
    Transform* node = c ? c->GetTransform() : nullptr;
    // Null when the panel has no container or the container has no transform.
    out["lootContainer"] = node ? nlohmann::json(node->gameObject()->Path()) : nlohmann::json();
    out["pathBlock"] = hasPathBlock_;
    if (FootStepPath* f = footStepPath.get(); f && hasPathBlock_)
        if (GameObject* b = f->PathBlockObject()) out["pathBlockObject"] = b->Path();
    out["closed"] = closed_;
    out["shows"] = DescribePanel(*gameObject());
}

}  // namespace ash
