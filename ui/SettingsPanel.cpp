/*
 * Shows and flips the sound and music switches, moves between panels and passes web addresses on.
 * Each switch's state is read from the save record first and from the sound player otherwise. A
 * click writes the new value to both, then redraws the buttons by reading it back. Click handlers
 * can also be reached by name through CallMethod.
 */
#include "ui/SettingsPanel.h"

#include "ads/NBSDKManager.h"
#include "persistence/SaveRecords.h"
#include "ui/SavedRecord.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "sound/SoundMusic.h"
#include "ui/PanelControls.h"
#include "ui/UI.h"

namespace ash {

SavingData* SettingsPanel::Saved() const {
    SavingData* d = SavedRecord(*this);
    return d;
}

// With neither a save record nor a sound player the answer is true, so the switch shows as on.
bool SettingsPanel::IsSoundOn() const {
    if (const SavingData* d = Saved()) return d->isSoundOn;
    const SoundMusic* s = SoundMusic::shared(*this);
    return !s || s->IsSoundOn();
}

bool SettingsPanel::IsMusicOn() const {
    if (const SavingData* d = Saved()) return d->isMusicOn;
    const SoundMusic* s = SoundMusic::shared(*this);
    return !s || s->IsMusicOn();
}

void SettingsPanel::OnEnable() {
    SetRefs();
    RefreshButtons();
    if (NBSDKManager* nb = NBSDKManager::Instance()) nb->showTemplateAd(1);
}

void SettingsPanel::OnDisable() {
    if (NBSDKManager* nb = NBSDKManager::Instance()) nb->closeTemplateAd("");
}

void SettingsPanel::ShowSwitch(Image* img, Text* text, bool on, const char* onTerm, const char* offTerm) {
    // The music switch uses the same pair of sprites as the sound switch.
    if (img) img->sprite = on ? soundOnSprite : soundOfSprite;
    if (text) {
        const char* term = on ? onTerm : offTerm;
        text->text = engine().GetSystem<LocalizationSystem>().GetLocalizedString(term, term);
    }
}

void SettingsPanel::RefreshButtons() {
    ShowSwitch(soundBtnImg.get(), soundText.get(), IsSoundOn(), "Sound On", "Sound Off");
    ShowSwitch(musicBtnImage.get(), musicText.get(), IsMusicOn(), "Music On", "Music Off");
}

void SettingsPanel::OnClickSoundBtn() {
    // The new value is worked out once, before anything is written. Calling IsSoundOn again after
    // the record changes would return the flipped value and undo the click.
    const bool on = !IsSoundOn();
    if (SavingData* d = Saved()) d->isSoundOn = on;
    if (SoundMusic* s = SoundMusic::shared(*this)) {
        s->SetSoundOn(on);
        s->SetSoundEnable(on);
    }
    RefreshButtons();
}

void SettingsPanel::OnClickMusicBtn() {
    const bool on = !IsMusicOn();
    if (SavingData* d = Saved()) d->isMusicOn = on;
    if (SoundMusic* s = SoundMusic::shared(*this)) {
        s->SetMusicOn(on);
        s->SetMusicEnable(on);
    }
    // Has to come last, because the buttons are drawn from the stored state and not from the local
    // value.
    RefreshButtons();
}

void SettingsPanel::OnClickLanguageBtn() {
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (!u) return;
    // Each panel is toggled on its own, so a missing one does not stop the other.
    if (GameObject* p = u->settingsPanel.get()) TogglePanel(*p);
    if (GameObject* p = u->languagePanel.get()) TogglePanel(*p);
}

void SettingsPanel::OnClickRateUsBtn() {
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (GameObject* p = u ? u->settingsPanel.get() : nullptr) TogglePanel(*p);
}

void SettingsPanel::OpenPage(const std::string& address) {
    // only the publisher's secure pages go to the browser
    if (address.rfind("https://", 0) != 0) {
        Debug::LogError("SettingsPanel: \"" + address + "\" is not an https address; not opened");
        return;
    }
    Debug::Log("OpenURL: " + address);
    openedUrls.push_back(address);
}

void SettingsPanel::openUrl() { OpenPage(url); }

void SettingsPanel::openUrl1() { OpenPage(url1); }

bool SettingsPanel::CallMethod(std::string_view name) {
    static const std::pair<std::string_view, void (SettingsPanel::*)()> kBindings[] = {{"OnClickSoundBtn", &SettingsPanel::OnClickSoundBtn}, {"OnClickMusicBtn", &SettingsPanel::OnClickMusicBtn}, {"OnClickLanguageBtn", &SettingsPanel::OnClickLanguageBtn}, {"OnClickRateUsBtn", &SettingsPanel::OnClickRateUsBtn}, {"openUrl", &SettingsPanel::openUrl}, {"openUrl1", &SettingsPanel::openUrl1}};
    // The table is tried first and the base class gets names it does not hold. A new handler needs
    // an entry here to be reachable through this table.
    return CallByName(this, name, kBindings) || MainRefs::CallMethod(name);
}

void SettingsPanel::DumpState(nlohmann::json& out) const {
    out["isSoundOn"] = IsSoundOn();
    out["isMusicOn"] = IsMusicOn();
    out["openedUrls"] = openedUrls;
}

}  // namespace ash
