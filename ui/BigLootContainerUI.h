#pragma once
/// The container panel: floats over a big container the player tapped, names it, says
/// what opening it needs (a tool at a level, an item level, or stock) and offers the Open
/// button, enabled only when the need is met. Made from the shared container panel
/// template by the container tap handler, one at a time.
///
/// Open asks the container to send survivors and closes the panel; Close closes it.

#include <string>

#include "core/MainRefs.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/ILootContainerPanel.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {

class IScriptableObjectData;
class FootStepPath;

class BigLootContainerUI : public MainRefs, public ICraftPanelUI, public ILootContainerPanel {
    ASH_COMPONENT(BigLootContainerUI)
public:
    BigLootContainerUI() = default;
    /// A copy (a panel made from the template) keeps the designer fields only.
    BigLootContainerUI(const BigLootContainerUI& o);

    // ---- designer fields ----
    Ref<Button> openButton;
    Ref<Button> viewBtn;
    Ref<Text> text;
    Ref<Text> needLevelText;
    Ref<Text> titleText;
    Ref<GameObject> needLevelCircle;
    Ref<GameObject> noToolsNeeded;
    Ref<Image> needCraftItemCircleImg;
    Ref<Image> needCraftItemIcon;
    Color unableToOpenColor = Color(1.0f, 0.0f, 0.0f, 1.0f);

    // ---- state ----
    /// The container the panel is about.
    Ref<ILootContainer> lootContainer;
    /// Where the panel stands (the container's open point, else the container).
    Ref<Transform> point;
    /// The scene's route preview, found at set-up.
    Ref<FootStepPath> footStepPath;

    template <class F>
    static void Describe(F& f) {
        f.Field("openButton", &BigLootContainerUI::openButton);
        f.Field("viewBtn", &BigLootContainerUI::viewBtn);
        f.Field("text", &BigLootContainerUI::text);
        f.Field("needLevelText", &BigLootContainerUI::needLevelText);
        f.Field("titleText", &BigLootContainerUI::titleText);
        f.Field("needLevelCircle", &BigLootContainerUI::needLevelCircle);
        f.Field("noToolsNeeded", &BigLootContainerUI::noToolsNeeded);
        f.Field("needCraftItemCircleImg", &BigLootContainerUI::needCraftItemCircleImg);
        f.Field("needCraftItemIcon", &BigLootContainerUI::needCraftItemIcon);
        f.Field("unableToOpenColor", &BigLootContainerUI::unableToOpenColor);
    }

    /// Creation step: `openButton` and `viewBtn` call OnClickOpenBtn and OnClickViewBtn
    /// unless the designer bound them to something else. Other buttons (Close) are bound
    /// by the designer: target the panel, method "OnClickCloseBtn".
    void Awake() override;
    /// Answers "OnClickOpenBtn", "OnClickCloseBtn", "OnClickViewBtn", "DestroyPanel".
    bool CallMethod(std::string_view name) override;

    /// The container on `caller` or its parents; the point defaults to the caller's node.
    /// The route from the lobby to the point is previewed: with a path block in the way the
    /// open button is not interactable and the view button is shown. The title is the
    /// container's localized name.
    void SetParameters(GameObject* caller, Transform* point) override;
    /// What the container needs.
    /// @param[in] canOpen    the need is met
    /// @param[in] need       the tool, item or stock type named (none: nothing needed)
    /// @param[in] needLevel  the level the need asks for (0: none)
    /// @param[in] count      units of stock needed (0: a tool or item level)
    void SetRequirements(bool canOpen, ResourceType need, int needLevel, float count) override;

    /// Open: the button is disabled, the container sends survivors, the panel closes.
    void OnClickOpenBtn();
    /// Close: the panel closes.
    void OnClickCloseBtn();
    /// Centres the camera where the preview meets the path block in the way; nothing
    /// without one.
    void OnClickViewBtn();
    /// Closes the panel: the footsteps go, it is destroyed and the handler forgets it; the
    /// ad wrapper is asked for its video.
    void DestroyPanel();
    /// Removes the panel without the closing reactions (a new panel replaces it); its
    /// buttons do nothing from now on.
    void Dismiss() override;

    /// Whether a path block stands between the survivors and the container.
    bool HasPathBlock() const { return hasPathBlock_; }

    /// The container, what the panel shows (texts, images, buttons).
    void DumpState(nlohmann::json& out) const override;

    /// A number as the panel prints it: the shortest text that reads back the same ("2",
    /// "2.5", "0.1").
    static std::string FormatNumber(float v);

private:
    /// The localized term `key`; `defaultValue` when there is no such term.
    std::string Localized(const std::string& key, const std::string& defaultValue) const;
    /// The localized name of a designer data asset (its "Name" tag + "Name").
    std::string LocalizedName(const IScriptableObjectData* data) const;

    bool hasPathBlock_ = false;
    bool closed_ = false;
};

}  // namespace ash
