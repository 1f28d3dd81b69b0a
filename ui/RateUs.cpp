/*
 * Collects a star rating and records the answer. A star control reaches SetStarsCount through
 * CallMethod by a name that ends in the number, and starsCount holds the choice until the rate
 * handler writes it to the save record. Without a record both answers still hide the panel and
 * call OnRateEvent if it is set; only the saved values stay as they were.
 */
#include "ui/RateUs.h"

#include <algorithm>
#include <charconv>

#include "persistence/SaveRecords.h"
#include "ui/SavedRecord.h"
#include "platform/log/DebugLog.h"

namespace ash {

SavingData* RateUs::Saved() const {
    SavingData* d = SavedRecord(*this);
    if (!d) Debug::LogError("RateUs: no save record; the answer is not kept");
    return d;
}

void RateUs::Start() {
    MainRefs::Start();
    timer.StartTimer(kTimerSeconds);
}

void RateUs::FixedUpdate() { timer.TimerFixedUpdate(); }

// Direct children without an Image are skipped, so an index in the result counts images and can
// differ from the child index.
std::vector<Image*> RateUs::Stars() const {
    std::vector<Image*> out;
    if (Transform* folder = starsFolder.get())
        for (int i = 0; i < folder->childCount(); ++i)
            if (Image* img = folder->GetChild(i)->gameObject()->GetComponent<Image>()) out.push_back(img);
    return out;
}

void RateUs::SetStarsCount(int32_t count) {
    const std::vector<Image*> stars = Stars();
    // With five stars, a count of 7 is stored as 5 and one of -2 as 0, so starsCount stays within
    // what the panel can show.
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(stars.size()));
    for (size_t i = 0; i < stars.size(); ++i) stars[i]->color = static_cast<int32_t>(i) < count ? ratedStarColor : defaultColor;
    if (Button* b = rateBtn.get()) b->interactable = true;
    starsCount = count;
}

void RateUs::Hide() {
    if (GameObject* p = rateUsPanel.get()) p->SetActive(false);
}

void RateUs::OnClickRateUsBtn() {
    if (SavingData* d = Saved()) {
        d->rateUsCount = 2;
        d->rateUsStarsCount = starsCount;
    }
    if (OnRateEvent) OnRateEvent(rateUsOpenIndex, starsCount);
    Hide();
}

void RateUs::OnClickCloseBtn() {
    if (SavingData* d = Saved()) d->rateUsCount += 1;
    Hide();
    if (OnRateEvent) OnRateEvent(rateUsOpenIndex, 0);
}

bool RateUs::CallMethod(std::string_view name) {
    if (name == "OnClickRateUsBtn") {
        OnClickRateUsBtn();
        return true;
    }
    if (name == "OnClickCloseBtn") {
        OnClickCloseBtn();
        return true;
    }
    constexpr std::string_view kStars = "SetStarsCount";
    if (name.substr(0, kStars.size()) == kStars && name.size() > kStars.size()) {
        int n = 0;
        const char* first = name.data() + kStars.size();
        const char* last = name.data() + name.size();
        // The whole rest of the name must be a number: "SetStarsCount4" picks 4, while
        // "SetStarsCount4x" stops before the end and falls through to MainRefs.
        if (auto r = std::from_chars(first, last, n); r.ec == std::errc() && r.ptr == last) {
            SetStarsCount(n);
            return true;
        }
    }
    return MainRefs::CallMethod(name);
}

void RateUs::DumpState(nlohmann::json& out) const {
    out["starsCount"] = starsCount;
    out["timerRemain"] = timer.GetRemainSeconds();
    out["timerDone"] = timer.isTimerDone;
}

}  // namespace ash
