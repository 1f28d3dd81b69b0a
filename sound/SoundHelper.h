#pragma once
/// A click sound on a control: a press of the object's button plays `soundType` through
/// the sound player. A press of a button that is not interactable is silent (the button
/// does nothing then). Code may call OnPointerClick to play the same sound (the craft
/// row does); on an object without a button that always plays.

#include "core/MainRefs.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/Enums.h"

namespace ash {

class Button;

class SoundHelper : public MainRefs {
    ASH_COMPONENT(SoundHelper)
public:
    SoundHelper() = default;
    SoundHelper(const SoundHelper& o) : MainRefs(o), soundType(o.soundType) {}

    SoundType soundType = SoundType::none;

    template <class F>
    static void Describe(F& f) {
        f.Field("soundType", &SoundHelper::soundType);
    }

    /// Listens to the object's button.
    void Start() override;
    void OnDestroy() override;
    /// The click: PlaySound(soundType) when the object has no button or its button is
    /// interactable.
    void OnPointerClick();

private:
    void Play();
    Ref<Button> button_;  ///< the button listened to
};

}  // namespace ash
