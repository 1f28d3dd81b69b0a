#pragma once
/// A golden order button of the airdrop choice panel: one resource type, its golden
/// amount, and whether it can be ordered now (the storage for the type is built; fuel
/// also needs the canister). A press delivers a golden crate of the type and closes the
/// choice panel ("Choose Airdrop Panel").

#include "core/MainRefs.h"
#include "core/vocabulary/CollectablesItemCount.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {

class GoldenAirdropBtn : public MainRefs {
    ASH_COMPONENT(GoldenAirdropBtn)
public:
    GoldenAirdropBtn() = default;
    /// A copy keeps the designer fields.
    GoldenAirdropBtn(const GoldenAirdropBtn& o);

    ResourceType resourceType = ResourceType::none;  ///< designer-set
    Ref<Text> text;            ///< the amount label
    Ref<Image> icon;
    Ref<GameObject> amountGO;  ///< holds the amount; hidden while unavailable
    CollectablesItemCount collectablesItemCount;  ///< the order this button places
    Ref<Button> btn;           ///< its own button (found when not set)

    template <class F>
    static void Describe(F& f) {
        f.Field("resourceType", &GoldenAirdropBtn::resourceType);
        f.Field("text", &GoldenAirdropBtn::text);
        f.Field("icon", &GoldenAirdropBtn::icon);
        f.Field("amountGO", &GoldenAirdropBtn::amountGO);
        f.Field("btn", &GoldenAirdropBtn::btn);
    }

    /// References, its button, and the availability.
    void OnEnable() override;
    /// The order: (resourceType, maxCount of the type's golden template), shown in text.
    void Start() override;
    /// Answers "OnClick" (the button's binding).
    bool CallMethod(std::string_view name) override;

    /// Whether the type's storage is built (fuel: the fuel storage and the canister).
    bool IsAvailable();
    /// Interactable, amount shown and icon alpha 1 when available; otherwise not
    /// interactable, amount hidden, alpha 0.5.
    void SetAvailability();
    /// The delivery with this button's type and amount, and the choice panel closes.
    void OnClick();

    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
