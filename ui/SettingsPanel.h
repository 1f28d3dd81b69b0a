#pragma once
/// The settings panel: the sound and music switches (kept in the save record as
/// isSoundOn / isMusicOn, told to the sound player at once), the way to the language
/// and rating panels, and two of the publisher's web pages. While shown, the template ad
/// of the ad bridge is up.

#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {

class SavingData;

class SettingsPanel : public MainRefs {
    ASH_COMPONENT(SettingsPanel)
public:
    SettingsPanel() = default;
    /// A copy keeps the designer fields only.
    SettingsPanel(const SettingsPanel& o)
        : MainRefs(o), soundBtnImg(o.soundBtnImg), musicBtnImage(o.musicBtnImage), soundOnSprite(o.soundOnSprite),
          soundOfSprite(o.soundOfSprite), rateUsBtn(o.rateUsBtn), soundText(o.soundText), musicText(o.musicText),
          url(o.url), url1(o.url1) {}

    Ref<Image> soundBtnImg, musicBtnImage;
    std::string soundOnSprite, soundOfSprite;  ///< sprite names
    Ref<Button> rateUsBtn;
    Ref<Text> soundText, musicText;
    /// The publisher's two web pages (designer-set; only https addresses are opened).
    std::string url, url1;
    /// Addresses handed to the device browser, in order (the headless browser keeps them).
    std::vector<std::string> openedUrls;

    template <class F>
    static void Describe(F& f) {
        f.Field("soundBtnImg", &SettingsPanel::soundBtnImg);
        f.Field("musicBtnImage", &SettingsPanel::musicBtnImage);
        f.Field("soundOnSprite", &SettingsPanel::soundOnSprite);
        f.Field("soundOfSprite", &SettingsPanel::soundOfSprite);
        f.Field("rateUsBtn", &SettingsPanel::rateUsBtn);
        f.Field("soundText", &SettingsPanel::soundText);
        f.Field("musicText", &SettingsPanel::musicText);
        f.Field("url", &SettingsPanel::url);
        f.Field("url1", &SettingsPanel::url1);
    }

    /// Shown: the switches show their state; the bridge's template ad at position 1.
    void OnEnable() override;
    /// Hidden: the template ad goes.
    void OnDisable() override;
    /// Both switches' sprites and texts from the saved values.
    void RefreshButtons();
    /// Inverts the saved isSoundOn and tells the sound player.
    void OnClickSoundBtn();
    /// Inverts the saved isMusicOn and tells the sound player.
    void OnClickMusicBtn();
    /// Closes this panel and opens or closes the language panel.
    void OnClickLanguageBtn();
    /// Closes this panel.
    void OnClickRateUsBtn();
    void openUrl();
    void openUrl1();
    /// Answers the methods above by name.
    bool CallMethod(std::string_view name) override;
    void DumpState(nlohmann::json& out) const override;

    /// The saved switch values (the save record; the sound player's when there is none).
    bool IsSoundOn() const;
    bool IsMusicOn() const;

private:
    SavingData* Saved() const;
    void OpenPage(const std::string& address);
    void ShowSwitch(Image* img, Text* text, bool on, const char* onTerm, const char* offTerm);
};

}  // namespace ash
