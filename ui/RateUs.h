#pragma once
/// The rating panel: the player picks 1–5 stars (the first `count` stars light up and the
/// rate button becomes usable), then rates (the save record's rateUsCount becomes 2 and
/// rateUsStarsCount the stars) or closes it (rateUsCount counts one more refusal). Either
/// answer hides the panel and tells OnRateEvent (index, stars; 0 stars for a close). A
/// 450 s timer counted in physics steps starts at the first frame; the game's logic never
/// opens the panel itself.

#include <functional>
#include <vector>

#include "core/MainRefs.h"
#include "core/Timer.h"
#include "platform/math/Math.h"
#include "platform/outline/Outlinable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ash {

class SavingData;

class RateUs : public MainRefs {
    ASH_COMPONENT(RateUs)
public:
    /// Seconds of the timer started at the first frame.
    static constexpr float kTimerSeconds = 450.0f;

    RateUs() = default;
    /// A copy keeps the designer fields only.
    RateUs(const RateUs& o)
        : MainRefs(o), starsFolder(o.starsFolder), rateBtn(o.rateBtn), rateUsPanel(o.rateUsPanel), defaultColor(o.defaultColor),
          ratedStarColor(o.ratedStarColor), rateUsOpenIndex(o.rateUsOpenIndex), showRateUsContainer(o.showRateUsContainer) {}

    Ref<Transform> starsFolder;  ///< the star images are its children, in order
    Ref<Button> rateBtn;
    Ref<GameObject> rateUsPanel;
    Color defaultColor = Color::white();
    Color ratedStarColor = Color::white();
    int32_t starsCount = 0;
    Timer timer{TimerMode::counterFixedUpdate, false};
    std::function<void(int32_t, int32_t)> OnRateEvent;  ///< (rateUsOpenIndex, stars) after an answer
    int32_t rateUsOpenIndex = 0;
    Ref<Outlinable> showRateUsContainer;

    template <class F>
    static void Describe(F& f) {
        f.Field("starsFolder", &RateUs::starsFolder);
        f.Field("rateBtn", &RateUs::rateBtn);
        f.Field("rateUsPanel", &RateUs::rateUsPanel);
        f.Field("defaultColor", &RateUs::defaultColor);
        f.Field("ratedStarColor", &RateUs::ratedStarColor);
        f.Field("rateUsOpenIndex", &RateUs::rateUsOpenIndex);
        f.Field("showRateUsContainer", &RateUs::showRateUsContainer);
    }

    /// References; the timer starts.
    void Start() override;
    /// Advances the timer.
    void FixedUpdate() override;
    /// Every star in defaultColor, the first `count` (clamped to the stars there are) in
    /// ratedStarColor; the rate button becomes usable.
    void SetStarsCount(int32_t count);
    /// Rate: rateUsCount = 2, rateUsStarsCount = the stars; the panel hides.
    void OnClickRateUsBtn();
    /// Close: rateUsCount + 1; the panel hides.
    void OnClickCloseBtn();
    /// Answers "OnClickRateUsBtn", "OnClickCloseBtn" and "SetStarsCountN" (N stars, the
    /// star controls' bindings).
    bool CallMethod(std::string_view name) override;
    void DumpState(nlohmann::json& out) const override;

private:
    SavingData* Saved() const;
    std::vector<Image*> Stars() const;
    void Hide();
};

}  // namespace ash
