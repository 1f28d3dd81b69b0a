// The demo's small screen pieces: the settings switches kept in the save record and told
// to the sound player, the rating panel's stars and answers, the level comic's
// once-per-level rule, the world tap's drag and train truck cases, the tooltip's
// pop-in and bob, and how the panels write times.
#include <gtest/gtest.h>

#include <cmath>

#include "persistence/SaveRecords.h"
#include "persistence/SavingManager.h"
#include "platform/input/Input.h"
#include "platform/camera/Camera.h"
#include "sound/SoundMusic.h"
#include "tests/support/LogClaims.h"
#include "tests/ui/PanelTestSupport.h"
#include "ui/Comics.h"
#include "ui/PanelFormat.h"
#include "ui/RateUs.h"
#include "ui/SavedRecord.h"
#include "ui/SettingsPanel.h"
#include "ui/TapPanel.h"
#include "ui/UI.h"

namespace ash::test {
namespace {

// Drives the demo levels by taps, direct calls and simulated time, and compares what the player
// sees with what the save record holds. Tests that need a level build a DemoScreen of their own,
// with a fresh engine and data folder, so no setting or count passes from one to another. Its Tap
// also steps 0.1 s, whereas Act and queued touches need a Step before their effect is read. The
// engine is made current before calls that look it up globally, such as Camera::main().
TEST(SettingsPanel, SoundSwitchIsKeptInTheSaveAndSilencesEffectsAtOnce) {
    DemoScreen d;
    d.Step(0.5);
    ASSERT_EQ(d.Tap("SmallPanels/HUD/SettingsBtn"), "");
    auto* settings = d.Get<SettingsPanel>("SmallPanels/SettingsPanel");
    ASSERT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_EQ(settings->soundText->text, "Sound On");
    EXPECT_EQ(settings->soundBtnImg->sprite, "sound_on");
    // This points at the live record, so the changes made by the taps below are seen through it
    // without fetching it again.
    SavingData* saved = SavedRecord(*settings);
    ASSERT_NE(saved, nullptr);
    SoundMusic* sound = d.Get<SoundMusic>("Managers");

    ASSERT_EQ(d.Tap("SmallPanels/SettingsPanel/SoundBtn"), "");
    EXPECT_FALSE(saved->isSoundOn);
    EXPECT_FALSE(sound->IsSoundOn());
    EXPECT_TRUE(sound->audioSource->mute);  // the effects' source, at once
    EXPECT_FALSE(sound->mainThemeAudioSource->mute);  // the music is another switch
    EXPECT_EQ(settings->soundText->text, "Sound Off");
    EXPECT_EQ(settings->soundBtnImg->sprite, "sound_off");

    ASSERT_EQ(d.Tap("SmallPanels/SettingsPanel/MusicBtn"), "");
    // The music's source gets a little more time than the effects' source, which has to be muted
    // within the tap's own frames.
    d.Step(0.1);
    EXPECT_FALSE(saved->isMusicOn);
    EXPECT_TRUE(sound->mainThemeAudioSource->mute);
    EXPECT_TRUE(sound->mainThemeAudioSource->isPlaying());  // muted, not stopped
    EXPECT_EQ(settings->musicText->text, "Music Off");

    ASSERT_EQ(d.Tap("SmallPanels/SettingsPanel/SoundBtn"), "");
    EXPECT_TRUE(saved->isSoundOn);
    EXPECT_FALSE(sound->audioSource->mute);
    // the record is what the save file keeps
    d.engine->MakeCurrent();
    SavingManager* sm = d.Get<SavingManager>("Managers");
    ASSERT_TRUE(sm->SaveData(false));
}

TEST(SettingsPanel, OpensOnlyTheSecurePublisherPages) {
    DemoScreen d;
    d.Step(0.2);
    auto* settings = d.Get<SettingsPanel>("SmallPanels/SettingsPanel");
    settings->openUrl();
    // The panel keeps a list of the pages it has opened, which lets the test check them without
    // looking at a browser.
    EXPECT_EQ(settings->openedUrls, std::vector<std::string>{"https://ashgrove.example/privacy"});
    settings->url1 = "javascript:alert(1)";
    ExpectLogged("is not an https address; not opened");
    settings->openUrl1();
    // The refused address is not added to the list. It was set after the level had loaded, so the
    // scheme is checked at the moment of opening.
    EXPECT_EQ(settings->openedUrls.size(), 1u);
}

TEST(RateUs, StarsLightUpAndTheAnswersAreKept) {
    DemoScreen d;
    d.Step(0.2);
    auto* rate = d.Get<RateUs>("SmallPanels/RateUs");
    std::vector<std::pair<int, int>> events;
    rate->OnRateEvent = [&](int32_t index, int32_t stars) { events.push_back({index, stars}); };
    SavingData* saved = SavedRecord(*rate);
    ASSERT_NE(saved, nullptr);
    GameObject* panel = d.Go("SmallPanels/RateUsPanel");
    EXPECT_FALSE(panel->activeSelf());  // the game never opens it by itself
    d.Step(10.0);
    // 10.2 is the first 0.2 s plus the 10 s just stepped: the timer runs from the start of the
    // level, with the panel closed.
    EXPECT_NEAR(rate->timer.GetRemainSeconds(), RateUs::kTimerSeconds - 10.2, 0.05);  // physics steps counted
    EXPECT_FALSE(panel->activeSelf());

    // the player closes it once, then rates three stars the next time
    panel->SetActive(true);
    ASSERT_EQ(d.Tap("SmallPanels/RateUsPanel/CloseBtn"), "");
    EXPECT_FALSE(panel->activeSelf());
    // Closing counts as an answer too, so rateUsCount goes to 1 here and to 2 after the rating.
    EXPECT_EQ(saved->rateUsCount, 1);
    panel->SetActive(true);
    // The rating button cannot be used until a star is chosen. The refused tap leaves the count
    // alone, which is why it reads 2 and not 3 at the end.
    EXPECT_NE(d.Act({{"action", "tap"}, {"object", "SmallPanels/RateUsPanel/RateBtn"}}), "");  // no stars yet
    ASSERT_EQ(d.Tap("SmallPanels/RateUsPanel/Stars/Star3"), "");
    // The star objects are numbered from 1. Tapping the third lights 1 to 3 and leaves 4 and 5 in
    // the default colour.
    for (int i = 1; i <= 5; ++i) {
        const Color c = d.Get<Image>("SmallPanels/RateUsPanel/Stars/Star" + std::to_string(i))->color;
        EXPECT_EQ(c, i <= 3 ? rate->ratedStarColor : rate->defaultColor) << i;
    }
    ASSERT_EQ(d.Tap("SmallPanels/RateUsPanel/RateBtn"), "");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(saved->rateUsCount, 2);
    EXPECT_EQ(saved->rateUsStarsCount, 3);
    // The close reports no stars and the rating reports three. The index is 1 both times although
    // rateUsCount has moved from 1 to 2, so the two must not be taken for the same number.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{1, 0}, {1, 3}}));
}

// The level index counts from 0, and a comic is due while comicsSeen is below it: 1 < 2 shows one,
// 1 < 1 does not, 0 < 1 does.
struct ComicCase {
    int levelIndex;
    int comicsSeen;
    bool shown;
};

class LevelComic : public ::testing::TestWithParam<ComicCase> {};

TEST_P(LevelComic, ShowsOncePerLevel) {
    const ComicCase& c = GetParam();
    // The cases share one scene file, and the preference alone tells the game which level it is.
    // It is set in the hook that runs before the scene is loaded, so start-up code already finds
    // it.
    DemoScreen d("level2.scene.json", [&](Engine& e) { e.preferences().SetInt("sceneIndex", c.levelIndex); });
    d.engine->MakeCurrent();
    SavingData* saved = SavedRecord(*d.Get<Comics>("ComicScreen/Comics"));
    ASSERT_NE(saved, nullptr);
    // This has to come between the load and the first step, because the comic decides from this
    // count as the level starts running.
    saved->comicsCount = c.comicsSeen;
    d.Step(0.2);
    GameObject* comic = d.Go("ComicScreen/Comic");
    SoundMusic* sound = d.Get<SoundMusic>("Managers");
    ASSERT_EQ(comic->activeSelf(), c.shown);
    EXPECT_EQ(sound->temporaryMuteMusic, c.shown);  // the music waits for the comic
    // The checks below need a comic on the screen, so the case without one ends here.
    if (!c.shown) return;
    const float alpha = d.Get<Text>("ComicScreen/Comic/TapText")->color.a;
    d.Step(0.5);
    EXPECT_LT(d.Get<Text>("ComicScreen/Comic/TapText")->color.a, alpha);  // the hint pulses
    ASSERT_EQ(d.Tap("ComicScreen/Comic"), "");
    EXPECT_FALSE(comic->activeSelf());
    EXPECT_FALSE(sound->temporaryMuteMusic);
    EXPECT_EQ(saved->comicsCount, c.comicsSeen + 1);
    // the same level started again (the count kept through a level change) shows nothing
    d.Get<SavingManager>("Managers")->ResetSavingData();
    // The record is fetched anew, since the reset may have put another object in place of the one
    // `saved` points to.
    EXPECT_EQ(SavedRecord(*d.Get<Comics>("ComicScreen/Comics"))->comicsCount, c.comicsSeen + 1);
    // This is the condition for showing a comic. One viewing is enough to end it: the case {2, 1}
    // now gives 2 < 2, and {1, 0} gives 1 < 1.
    EXPECT_FALSE(SavedRecord(*d.Get<Comics>("ComicScreen/Comics"))->comicsCount < c.levelIndex);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelComic,
                         ::testing::Values(ComicCase{2, 1, true},    // third level, one comic seen
                                           ComicCase{1, 1, false},   // second level, its comic seen
                                           ComicCase{1, 0, true}));  // second level, the first one's seen

TEST(TapPanel, ADragThatEndsOnTheCheckpointOpensNothingATapDoes) {
    DemoScreen d;
    d.Step(0.5);
    ASSERT_EQ(d.Act({{"action", "alignCamera"}, {"target", {10, 0, -8}}}), "");
    d.Step(1.5);
    d.engine->MakeCurrent();
    // The booth's place on the screen depends on the camera, so it is taken only after the camera
    // has had 1.5 s to reach its target.
    Vector3 at = Camera::main()->WorldToScreenPoint(d.Go("Craft/KPP/Booth")->transform()->position());
    InputSystem& in = d.e().GetSystem<InputSystem>();
    // The finger goes down 300 pixels away and is lifted exactly on the booth. The place of
    // release alone would make this a tap on the checkpoint; the movement before it is what rules
    // that out.
    in.QueueTouch(0, TouchPhase::Began, {at.x, at.y - 300});
    in.QueueTouch(0, TouchPhase::Moved, {at.x, at.y - 150});
    in.QueueTouch(0, TouchPhase::Moved, {at.x, at.y});
    in.QueueTouch(0, TouchPhase::Ended, {at.x, at.y});
    d.Step(0.3);
    GameObject* market = d.Go("ExpeditionScreen/KPPPanel");
    EXPECT_FALSE(market->activeSelf());
    // the drag panned the camera: the checkpoint is elsewhere on the screen now
    at = Camera::main()->WorldToScreenPoint(d.Go("Craft/KPP/Booth")->transform()->position());
    in.QueueTap({at.x, at.y});
    d.Step(0.2);
    EXPECT_TRUE(market->activeSelf());
}

TEST(TapPanel, TheTrainTruckOpensTheTrainCraftPanel) {
    DemoScreen d;
    d.Step(0.2);
    d.engine->MakeCurrent();
    UI* ui = d.Get<UI>("Managers");
    GameObject* trainPanel = d.e().scene().CreateObject("TrainCraftPanel");
    // The panel starts closed so that the first tap can be seen to open it.
    trainPanel->SetActive(false);
    ui->truckTrainCraftPanel = Ref<GameObject>(trainPanel);
    GameObject* truck = d.e().scene().CreateObject("TrainTruck");
    // The tag alone marks the truck, so a bare object will do. OnObjectTapped is called directly,
    // which leaves touches and the search for the object under the finger out of this test.
    truck->SetTag(TapPanel::kTruckTrainTag);
    d.Get<TapPanel>("TapPanel")->OnObjectTapped(truck);
    EXPECT_TRUE(trainPanel->activeSelf());
    // A second tap on the truck closes the panel again: the handler toggles it.
    d.Get<TapPanel>("TapPanel")->OnObjectTapped(truck);
    EXPECT_FALSE(trainPanel->activeSelf());
}

TEST(Tooltip, PopsInThenBobsAndRests) {
    DemoScreen d;
    Transform* bubble = d.Go("SmallPanels/Tooltip/Bubble")->transform();
    // The resting height is read before the first step, while nothing has moved the bubble yet.
    const float y0 = bubble->localPosition().y;
    d.Step(0.2);
    // At 0.2 s the bubble is still growing, so only a lower bound is checked. At 0.5 s the pop-in
    // of 0.4 s is over and the scale must be exactly 1.
    EXPECT_GT(bubble->localScale().x, 0.5f);
    d.Step(0.3);  // 0.3 s to 1.15, 0.1 s back to 1
    EXPECT_FLOAT_EQ(bubble->localScale().x, 1.0f);
    float highest = y0;
    // The loop covers 0.5 s to 2.5 s and keeps the highest position seen. The peak may fall
    // between two frames, hence the tolerance of 0.5 on the rise of 10.
    for (int i = 0; i < 60; ++i) {  // the bob: 2 s of legs
        d.Step(1.0 / 30);
        highest = std::max(highest, bubble->localPosition().y);
    }
    EXPECT_NEAR(highest, y0 + 10.0f, 0.5f);
    d.Step(0.2);
    EXPECT_NEAR(bubble->localPosition().y, y0, 1e-3);
    // The clock stands at 2.7 s before this step and at 5.7 s after it, with the bubble still at
    // rest; by 6.9 s the next bob must be under way. A change to the length of the pop-in, the bob
    // or the rest moves all of these points.
    d.Step(3.0);  // resting
    EXPECT_NEAR(bubble->localPosition().y, y0, 1e-3);
    d.Step(1.2);  // and again
    EXPECT_GT(bubble->localPosition().y, y0 + 1.0f);
}

TEST(PanelFormat, TimesAreWholeSecondsAsHoursMinutesSeconds) {
    // Parts of a second are cut off, not rounded, so 600.9 stays at ten minutes. Hours do not wrap
    // at a day: 90061 is 25 × 3600 + 60 + 1. Negative and NaN times read as zero.
    const std::pair<float, const char*> cases[] = {{0, "00:00:00"},       {300, "00:05:00"}, {600.9f, "00:10:00"},
                                                   {3599, "00:59:59"},    {90061, "25:01:01"}, {-5, "00:00:00"},
                                                   {NAN, "00:00:00"}};
    for (const auto& [s, text] : cases) EXPECT_EQ(FormatTimeSpan(s), text) << s;
    EXPECT_EQ(FormatRounded(1.0f / 3.0f, 2), "0.33");
    EXPECT_EQ(FormatNumber(2.5f), "2.5");
}

}  // namespace
}  // namespace ash::test
