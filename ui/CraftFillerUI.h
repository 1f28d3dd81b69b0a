#pragma once
/// The progress filler over a container being opened: a filled image and a percentage,
/// 200 units above the container's opening point on the screen; it goes at 100 %. Made by
/// the container tap handler from the shared filler template. Each physics step it reads
/// the opening timer of the container it stands for (the container found on or above its
/// caller) and shows its elapsed fraction.

#include "core/vocabulary/ICraftPanelUI.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {

class ILootContainer;

class CraftFillerUI : public Behaviour, public ICraftPanelUI {
    ASH_COMPONENT(CraftFillerUI)
public:
    static constexpr float kRaise = 200.0f;  ///< in its parent's units

    Ref<Image> fillerImg;
    Ref<Text> valueText;
    Ref<Transform> item;  ///< the node it follows

    template <class F>
    static void Describe(F& f) {
        f.Field("fillerImg", &CraftFillerUI::fillerImg);
        f.Field("valueText", &CraftFillerUI::valueText);
    }

    /// Follows the caller's node and finds the container whose opening it shows.
    void SetParameters(GameObject* caller, Transform* point) override;
    /// fill = value; label = value × 100 and "%"; at 1 the filler destroys itself.
    /// @param[in] value  0–1
    void SetValue(float value);
    /// The opening timer's elapsed fraction.
    void FixedUpdate() override;
    /// Its place over the node.
    void Update() override;

    void DumpState(nlohmann::json& out) const override;

private:
    Ref<ILootContainer> container_;
    bool done_ = false;
};

}  // namespace ash
