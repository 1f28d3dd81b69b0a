/*
 * Plays a configured sound when the object's button is pressed or when code calls OnPointerClick;
 * both paths end in Play.
 */
#include "sound/SoundHelper.h"

#include "core/vocabulary/ISoundMusic.h"
#include "platform/ui/Button.h"
#include "sound/SoundMusic.h"

namespace ash {

void SoundHelper::Start() {
    MainRefs::Start();
    if (Button* b = GetComponent<Button>()) {
        button_ = Ref<Button>(b);
        // the button raises its listeners only for a press it accepts
        if (!b->onClick.Contains(this, &SoundHelper::Play)) b->onClick.Subscribe(this, &SoundHelper::Play);
    }
}

void SoundHelper::OnDestroy() {
    if (Button* b = button_.get()) b->onClick.Unsubscribe(this, &SoundHelper::Play);
}

void SoundHelper::OnPointerClick() {
    const Button* b = GetComponent<Button>();
    if (!b || b->interactable) Play();
}

void SoundHelper::Play() {
    // Without any sound player the click stays silent.
    ISoundMusic* s = soundMusic ? soundMusic.get() : SoundMusic::shared(*this);
    if (s) s->PlaySound(soundType);
}

}  // namespace ash
