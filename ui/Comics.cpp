/*
 * Decides at start whether the level's comic is due, and ties its visibility to the music and a
 * pulsing hint. The saved count is the only lasting state: Start compares it with the level index,
 * and a tap raises it, which keeps the comic from returning on the next start.
 */
#include "ui/Comics.h"

#include "core/vocabulary/ISoundMusic.h"
#include "persistence/SaveRecords.h"
#include "ui/SavedRecord.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "sound/SoundMusic.h"

namespace ash {

SavingData* Comics::Saved() const {
    SavingData* d = SavedRecord(*this);
    return d;
}

int Comics::LevelIndex() const { return engine().preferences().GetInt("sceneIndex", 0); }

void Comics::Start() {
    MainRefs::Start();
    const SavingData* d = Saved();
    if (!d) {
        Debug::LogError("Comics: no save record; the comic is not shown");
        return;
    }
    // At index 2 with a count of 1 the comic shows; the tap makes the count 2 and the test fails
    // from then on. Index 0 shows nothing with a count of zero.
    if (d->comicsCount < LevelIndex()) ShowHideComics(true);
}

void Comics::ShowHideComics(bool show) {
    if (GameObject* c = comicsGO.get()) c->SetActive(show);
    ISoundMusic* s = soundMusic ? soundMusic.get() : SoundMusic::shared(*this);
    if (s) s->TemporaryMuteMusic(true);
    if (Text* t = tapText.get()) {
        // A running hint is stopped first, so two tweens never drive the same text colour.
        hint_.Kill();
        hint_ = Tween::ToAlpha([t] { return t->color; }, [t](const Color& c) { t->color = c; }, kHintAlpha, kHintSeconds)
                    .SetLoops(kHintLoops, LoopType::Yoyo)
                    .SetTarget(t);
    }
}

void Comics::OnTapComics() {
    if (SavingData* d = Saved()) d->comicsCount += 1;
    if (GameObject* c = comicsGO.get()) c->SetActive(false);
    hint_.Kill();
    ISoundMusic* s = soundMusic ? soundMusic.get() : SoundMusic::shared(*this);
    if (s) s->TemporaryMuteMusic(false);
}

bool Comics::CallMethod(std::string_view name) {
    if (name == "OnTapComics") {
        OnTapComics();
        return true;
    }
    return MainRefs::CallMethod(name);
}

void Comics::DumpState(nlohmann::json& out) const {
    out["shown"] = comicsGO && comicsGO->activeSelf();
    const SavingData* d = Saved();
    out["comicsCount"] = d ? d->comicsCount : 0;
}

}  // namespace ash
