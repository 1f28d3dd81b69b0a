#pragma once
/// The level comic: shown at the first frame while fewer comics have been seen
/// (comicsCount of the save record) than the level's index ("sceneIndex"), so each level
/// shows its comic once. While it shows the music is held muted and the tap hint pulses;
/// a tap counts the comic as seen, hides it and lets the music play again.

#include "core/MainRefs.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace ash {

class SavingData;

class Comics : public MainRefs {
    ASH_COMPONENT(Comics)
public:
    /// The tap hint fades to this alpha over kHintSeconds, kHintLoops times back and forth.
    static constexpr float kHintAlpha = 0.3f;
    static constexpr float kHintSeconds = 1.0f;
    static constexpr int kHintLoops = 100;

    Comics() = default;
    /// A copy keeps the designer fields only.
    Comics(const Comics& o) : MainRefs(o), comicsGO(o.comicsGO), tapText(o.tapText) {}

    Ref<GameObject> comicsGO;  ///< the comic
    Ref<Text> tapText;         ///< the "tap" hint

    template <class F>
    static void Describe(F& f) {
        f.Field("comicsGO", &Comics::comicsGO);
        f.Field("tapText", &Comics::tapText);
    }

    /// Shows the comic when comicsCount < the level index.
    void Start() override;
    /// Sets the comic's visibility, holds the music muted and starts the tap hint.
    void ShowHideComics(bool show);
    /// The player tapped the comic: seen once more, hidden, the music unmuted.
    void OnTapComics();
    /// Answers "OnTapComics".
    bool CallMethod(std::string_view name) override;
    void DumpState(nlohmann::json& out) const override;

    /// The level being played (the preference "sceneIndex").
    int LevelIndex() const;

private:
    SavingData* Saved() const;
    Tween hint_;
};

}  // namespace ash
