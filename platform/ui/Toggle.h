#pragma once
/// An on/off switch of a screen panel. Its `graphic` (a check mark) is shown while on. A
/// change calls the designer binding and then `onValueChanged`. A finger's tap flips it.

#include "platform/events/Event.h"
#include "platform/ui/Selectable.h"

namespace ash {

class Toggle : public Selectable {
    ASH_COMPONENT(Toggle)
public:
    Toggle() = default;
    Toggle(const Toggle& o) : Selectable(o), isOn(o.isOn), graphic(o.graphic) {}

    /// Designer start state; read it in code, change it through SetIsOn.
    bool isOn = true;
    Ref<GameObject> graphic;
    Event<bool> onValueChanged;

    template <class F>
    static void Describe(F& f) {
        DescribeSelectable(f);
        f.Field("isOn", &Toggle::isOn);
        f.Field("graphic", &Toggle::graphic);
    }

    /// A change is announced.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    bool OnScreenTap(const Vector2& point, const ScreenBox& box) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void ShowGraphic();
};

}  // namespace ash
