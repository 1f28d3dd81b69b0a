// The rewarded offers of AdsHandler: the reward requests of every placement, the
// invitation and the speed boost with their buttons and timers.
#include <charconv>
#include <cmath>

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "ads/NBSDKManager.h"
#include "core/Main.h"
#include "craft/HumanCraft.h"
#include "craft/ItemImprovement.h"
#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/HumanCollector.h"

namespace ash {

namespace {

/// A number of minutes as the duration label shows it: 5, 5.5, 6.
std::string BoostMinutesText(float minutes) {
    // to_chars writes the shortest text that reads back as the same float, for which 32 characters
    // are ample: 300 s arrive as 5 and give "5", 330 s as 5.5 and give "5.5". It adds no
    // terminating zero, so the end comes from r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, minutes);
    return std::string(buf, r.ptr);
}

/// The button hop of the attention animation, in its parent's space.
constexpr float kButtonHop = 20.0f;
constexpr float kHopSeconds = 0.2f;
// Has to be even. With Yoyo the loops run up, down, up, down, which brings the button back to its
// place; an odd count would leave it 20 higher, and it would climb further with each round.
constexpr int kHopLoops = 4;
constexpr double kAnimationRest = 5.0;
constexpr float kSpeedFactor = 2.0f;
constexpr float kSpeedBoostStep = 60.0f;  // seconds added by each earlier boost
}  // namespace

// ---------------------------------------------------------------- rewards

bool AdsHandler::NeedsVideo(AdsPlacementType placement) {
    // RequestReward rewards every other offered placement at once, so a new placement that must
    // wait for a video has to be added here.
    return placement == AdsPlacementType::speed || placement == AdsPlacementType::invite;
}

// True means the reward was given or a video was asked for, not that a video reward has already
// arrived. Both paths end in the same `give` step, so the counters and the log line are the same
// for each placement.
bool AdsHandler::RequestReward(AdsPlacementType placement, std::function<void()> reward) {
    if (placement == AdsPlacementType::none || placement == AdsPlacementType::foodDrop) {
        Debug::LogWarning(std::string("RequestReward: the placement ") + std::string(EnumName(placement)) +
                          " is not offered in this game");
        return false;
    }
    // Recorded before the bridge is looked up, so the dump names the last request even when no
    // bridge could serve it.
    lastRequestedPlacement = placement;
    if (MaxSDKHandler* w = maxSDKHandler ? maxSDKHandler.get() : MaxSDKHandler::shared(*this))
        w->ShowRewardedAd(placement, ResourceType::none);
    // The bookkeeping comes before the reward itself, so code run by the reward already sees it
    // counted.
    auto give = [this, placement, reward = std::move(reward)] {
        lastRewardedPlacement = placement;
        ++rewardsGiven;
        Debug::Log(std::string("AdsHandler: reward of ") + std::string(EnumName(placement)));
        if (reward) reward();
    };
    if (!NeedsVideo(placement)) {
        give();
        return true;
    }
    NBSDKManager* bridge = NBSDKManager::Instance();
    if (!bridge) {
        Debug::LogWarning(std::string("RequestReward: no ad bridge (NBSDKManager) in the scene; no video, no reward of ") +
                          std::string(EnumName(placement)));
        return false;
    }
    // the reward runs only from the bridge's callback (a watched or a failed video); a
    // handler destroyed meanwhile gives nothing
    std::shared_ptr<LifeBlock> alive = life();
    // `give` holds a bare `this` and may be called long after this method has returned, which is
    // why the life block is captured beside it and tested first.
    bridge->ShowReward("", [alive, give] {
        if (alive && alive->target) give();
    });
    return true;
}

bool AdsHandler::FreeCollectorUpgrade(HumanCraft* human, CollectAnimationType skill) {
    if (!human) {
        Debug::LogError("FreeCollectorUpgrade: no survivor upgrade item");
        return false;
    }
    // The item is held as a reference and looked up when the reward runs. As collectorImprove
    // needs no video, that happens before this method returns.
    Ref<HumanCraft> item(human);
    return RequestReward(AdsPlacementType::collectorImprove, [item, skill] {
        if (HumanCraft* h = item.get()) h->ImproveCollectorsLevel(skill, false);
    });
}

// ---------------------------------------------------------------- shared helpers

std::string AdsHandler::Localized(const std::string& key, const std::string& defaultValue) const {
    // no localisation table is loaded in this build: every term reads as its default
    (void)key;
    return defaultValue;
}

void AdsHandler::SetLabel(const Ref<Text>& label, const std::string& text) {
    // Labels are optional; without one the text is dropped.
    if (Text* t = label.get()) t->text = text;
}

// The first argument picks the button, true for the invitation and false for the speed boost; the
// second is the new state. SetInteractable(false, true) therefore makes the speed button
// pressable.
void AdsHandler::SetInteractable(bool invite, bool on) {
    (invite ? isInviteInteractable : isSpeedInteractable) = on;
    if (Button* b = (invite ? inviteHumanBtn : speedMultiplierBtn).get()) b->interactable = on;
}

bool AdsHandler::OffersOpen() const {
    const ItemImprovement* w = workbench.get();
    // On the first level (sceneIndex 0) a missing workbench or one at level 0 keeps the offers
    // closed; with sceneIndex 1 they are open whatever the workbench's state.
    return (w && w->level >= 1) || sceneIndex > 0;
}

Transform* AdsHandler::SpawnPoint() const {
    // Looked up by name on each call, and null when the scene has no such node.
    GameObject* p = engine().scene().Find("PersSpawnPoint");
    return p ? p->transform() : nullptr;
}

void AdsHandler::ShowHideAdsButtons() {
    // Reads the flags only, so callers must update isInviteEnable or isSpeedMultiplierEnable
    // before calling.
    if (Button* b = inviteHumanBtn.get()) b->gameObject()->SetActive(isInviteEnable);
    if (Button* b = speedMultiplierBtn.get()) b->gameObject()->SetActive(isSpeedMultiplierEnable);
}

Routine AdsHandler::StartAdsBtnAnimation() {
    for (;;) {
        for (Button* b : {inviteHumanBtn.get(), speedMultiplierBtn.get()}) {
            if (!b || !b->interactable) continue;
            Transform* t = b->transform();
            // The resting height is read again each round, so a button moved by its layout hops
            // from its new place. This relies on the previous hops being over.
            const Vector3 at = t->localPosition();
            Tween::LocalMoveY(t, at.y + kButtonHop, kHopSeconds).SetLoops(kHopLoops, LoopType::Yoyo);
        }
        // 0.2 × 4 + 5 = 5.8 s per round, of which the hops take 0.8 s. A wait shorter than the
        // hops would read a height in mid-hop as the resting one.
        co_await WaitForSeconds{kHopSeconds * kHopLoops + kAnimationRest};
    }
}

void AdsHandler::OnLocalizeEvent() { SetSpeedBtnEnableOnStart(); }

// ---------------------------------------------------------------- the invitation

int AdsHandler::InviteCount() const {
    const Main* m = main ? main.get() : Main::shared(*this);
    const size_t present = m ? m->resourceCollectorsList.size() : 0;
    // Rounded up: a coefficient of 0.5 with 5 survivors gives 2.5, so 3 guests. Without survivors,
    // or without Main, the count is 0.
    return static_cast<int>(std::ceil(inviteCoeff * static_cast<float>(present)));
}

void AdsHandler::OnClickInviteHumanBtn() {
    RequestReward(AdsPlacementType::invite, [this] { InviteHuman(); });
}

void AdsHandler::InviteHuman() {
    Main* m = MainOrShared();
    Transform* spawn = SpawnPoint();
    if (!m || !spawn) {
        Debug::LogError("InviteHuman: no Main or no scene node \"PersSpawnPoint\"");
        return;
    }
    // Fixed before the loop, because the count depends on the survivor list and spawning could
    // otherwise change the number of rounds.
    const int n = InviteCount();
    AbstractResourceCollector* last = nullptr;
    for (int i = 0; i < n; ++i) {
        GameObject* go = m->SpawnRandomCollector(spawn->position(), nullptr, "soldier");
        AbstractResourceCollector* c = go ? go->GetComponentInChildren<AbstractResourceCollector>(true) : nullptr;
        // A failed spawn is skipped without a retry, so fewer than n guests may come.
        if (!c) continue;
        invitedHumansList.emplace_back(c);
        last = c;
    }
    // Called after the spawning, so that its survivor limit is checked against the list as it
    // stands with the guests in the scene.
    SetInviteHumanBtnEnable();
    if (last) m->AlignCameraOnTarget(last->transform()->position(), true, true);
}

void AdsHandler::SetInviteHumanBtnEnable() {
    // Despite the method's name the button is switched off here; SetInviteHumanBtnEnableOnStart is
    // what makes it pressable again.
    SetInteractable(true, false);
    const Main* m = MainOrShared();
    // At 49 survivors the stay timer starts, at 50 it does not, and then no timer end sends the
    // guests away.
    if (m && static_cast<int>(m->resourceCollectorsList.size()) < kMaxSurvivors)
        inviteHumanTimer.StartTimer(inviteHumanDelay, 1);
}

void AdsHandler::SetInviteHumanBtnEnableOnStart() {
    // Guests destroyed elsewhere leave empty references behind. Kept in the list, they would hold
    // the offer at "Leaving..." with nobody left to arrive.
    std::erase_if(invitedHumansList, [](const Ref<AbstractResourceCollector>& r) { return !r; });
    // The offer reopens in two passes: this one sends the guests off and returns, and
    // DestroyInvitedCollector calls the method again when the last of them has arrived.
    if (!invitedHumansList.empty()) {
        CreateCollectorMovingTask();
        SetInteractable(true, false);
        SetLabel(inviteHumanTimerText, Localized("Leaving...", "Leaving..."));
        return;
    }
    SetLabel(inviteHumanTimerText, Localized("Invite", "Invite"));
    // Off by default, so the return below for a full house leaves the button shown but not
    // pressable.
    SetInteractable(true, false);
    isInviteEnable = OffersOpen();
    ShowHideAdsButtons();
    const Main* m = MainOrShared();
    const int present = m ? static_cast<int>(m->resourceCollectorsList.size()) : 0;
    if (present >= kMaxSurvivors || !isInviteEnable) return;
    // Reached only when the offer really opens. Until then the subscription stays, so finishing
    // the workbench can still open it.
    if (ItemImprovement* w = workbench.get()) w->OnAssemblingComplete.Unsubscribe(this, &AdsHandler::SetInviteHumanBtnEnableOnStart);
    SetInteractable(true, true);
    SetLabel(inviteHumanCountText, std::to_string(InviteCount()) + "X");
}

void AdsHandler::CreateCollectorMovingTask() {
    Main* m = MainOrShared();
    ResourceManager* rm = resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
    if (!m || !rm) {
        Debug::LogError("CreateCollectorMovingTask: no Main or ResourceManager");
        return;
    }
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->target = Ref<Transform>(SpawnPoint());
    task->needCollectorsCount = static_cast<int>(invitedHumansList.size());
    task->needCollectorsList = invitedHumansList;
    std::shared_ptr<LifeBlock> alive = life();
    // Runs for each guest that arrives, possibly long after this call, so the handler's life block
    // is tested before `this` is used.
    task->OnReachedDestination = [this, alive](AbstractResourceCollector* c) {
        if (alive && alive->target) DestroyInvitedCollector(c);
    };
    for (const Ref<AbstractResourceCollector>& r : invitedHumansList) {
        AbstractResourceCollector* c = r.get();
        if (auto* h = dynamic_cast<HumanCollector*>(c)) h->isNeedReturnCollectTasks = true;
        // Taken off the survivor list while still walking, so departing guests no longer count
        // towards the limit of 50 or the size of the next invitation.
        std::erase_if(m->resourceCollectorsList, [c](const Ref<AbstractResourceCollector>& x) { return x.get() == c; });
    }
    // Handed over last, when the task has its target, its guests and its arrival callback.
    rm->CreateMoveTask(task);
}

void AdsHandler::DestroyInvitedCollector(AbstractResourceCollector* collector) {
    // Comes before the check for the last guest below, and also drops guests that vanished on the
    // way. A null collector therefore only prunes the list.
    std::erase_if(invitedHumansList, [collector](const Ref<AbstractResourceCollector>& r) { return !r || r.get() == collector; });
    if (collector) engine().scene().Destroy(collector->gameObject());
    // The list is empty by now, so the call goes past the "Leaving..." branch and sets up the
    // offer instead of issuing another move order.
    if (invitedHumansList.empty()) SetInviteHumanBtnEnableOnStart();
}

// ---------------------------------------------------------------- the speed boost

float AdsHandler::NextSpeedBoostSeconds() const {
    // With a speedMultiplierTime of 300 the boosts last 300, 360, 420 s and so on.
    return speedMultiplierTime + static_cast<float>(speedMultiplierCounter) * kSpeedBoostStep;
}

void AdsHandler::OnClickSpeedBtn() {
    RequestReward(AdsPlacementType::speed, [this] { SetSpeedMultiplier(); });
}

void AdsHandler::SetSpeedMultiplier() {
    Main* m = MainOrShared();
    if (!m) {
        Debug::LogError("SetSpeedMultiplier: no Main");
        return;
    }
    // Set before the survivors re-apply their animation speed at the end of this method, so the
    // new factor is already in place.
    m->speedMultiplayer = kSpeedFactor;
    SetInteractable(false, false);
    // The length is taken before the counter rises. Swapped, the first boost would already be 60 s
    // longer than speedMultiplierTime.
    speedMultiplierTimer.StartTimer(NextSpeedBoostSeconds(), 1);
    ++speedMultiplierCounter;
    for (const Ref<ItemImprovement>& r : m->craftObjectsList) {
        ItemImprovement* item = r.get();
        // Only assemblings with a running timer are shortened, and only their remaining part: with
        // 80 s to go, 40 s are left.
        if (item && item->isInImproveProgress && item->craftTimer.isTimerActive)
            item->ChangeAssemblingTime(item->craftTimer.GetRemainSeconds() * 0.5f);
    }
    for (const Ref<AbstractResourceCollector>& r : m->resourceCollectorsList)
        if (AbstractResourceCollector* c = r.get()) c->SetAnimationSpeed(c->collectAnimationType);
}

void AdsHandler::SpeedBoostEnded() {
    // Goes first because it puts the game speed back to 1; the survivors re-apply their animation
    // speed after that.
    SetSpeedBtnEnableOnStart();
    if (Main* m = MainOrShared())
        for (const Ref<AbstractResourceCollector>& r : m->resourceCollectorsList)
            if (AbstractResourceCollector* c = r.get()) c->SetAnimationSpeed(c->collectAnimationType);
}

void AdsHandler::SetSpeedBtnEnableOnStart() {
    SetInteractable(false, false);
    isSpeedMultiplierEnable = OffersOpen();
    ShowHideAdsButtons();
    // A closed offer leaves here, before the game speed is touched and with the workbench
    // subscription still in place.
    if (!isSpeedMultiplierEnable) return;
    if (ItemImprovement* w = workbench.get()) w->OnAssemblingComplete.Unsubscribe(this, &AdsHandler::SetSpeedBtnEnableOnStart);
    SetInteractable(false, true);
    SetLabel(speedMultiplierTimerText, "2X " + Localized("SPEED", "SPEED"));
    // Setting up the offer also ends the doubled speed, so every caller of this method resets the
    // game speed, not only the end of the boost.
    if (Main* m = MainOrShared()) m->speedMultiplayer = 1.0f;
    // Shows the next boost, not the last one: after one boost with a base of 300 s the label reads
    // "6 min".
    SetLabel(speedMultiplierDurationText, BoostMinutesText(NextSpeedBoostSeconds() / 60.0f) + " " + Localized("min", "min"));
}

// ---------------------------------------------------------------- the dump

void AdsHandler::DumpOffers(nlohmann::json& out) const {
    // A label that is not bound is dumped as null, which keeps it apart from one with an empty
    // text.
    auto label = [](const Ref<Text>& t) { return t ? nlohmann::json(t->text) : nlohmann::json(); };
    nlohmann::json invite{{"shown", isInviteEnable},
                          {"available", isInviteInteractable},
                          {"running", inviteHumanTimer.isTimerActive},
                          {"remaining", inviteHumanTimer.isTimerActive ? inviteHumanTimer.GetRemainSeconds() : 0.0f},
                          {"offered", InviteCount()},
                          {"timerText", label(inviteHumanTimerText)},
                          {"countText", label(inviteHumanCountText)}};
    nlohmann::json guests = nlohmann::json::array();
    for (const Ref<AbstractResourceCollector>& r : invitedHumansList)
        if (const AbstractResourceCollector* c = r.get()) guests.push_back(c->gameObject()->Path());
    invite["guests"] = std::move(guests);
    const Main* m = main ? main.get() : Main::shared(*this);
    nlohmann::json speed{{"shown", isSpeedMultiplierEnable},
                         {"available", isSpeedInteractable},
                         {"running", speedMultiplierTimer.isTimerActive},
                         {"remaining", speedMultiplierTimer.isTimerActive ? speedMultiplierTimer.GetRemainSeconds() : 0.0f},
                         {"nextBoostSeconds", NextSpeedBoostSeconds()},
                         {"speedMultiplierCounter", speedMultiplierCounter},
                         {"speedMultiplayer", m ? m->speedMultiplayer : 1.0f},
                         {"timerText", label(speedMultiplierTimerText)},
                         {"durationText", label(speedMultiplierDurationText)}};
    const IAirdropExtension* offered = lastAirdrop.get();
    const Transform* ot = offered ? const_cast<IAirdropExtension*>(offered)->GetTransform() : nullptr;
    // Available means that a crate exists but is still hidden, which is the time between the tap
    // on the plane and the player's answer; once released, the crate is active and this turns
    // false.
    nlohmann::json airDrop{{"available", ot && !ot->gameObject()->activeSelf()}};
    out["offers"] = {{"invite", std::move(invite)},
                     {"speed", std::move(speed)},
                     {"airDrop", std::move(airDrop)},
                     {"lastRequested", std::string(EnumName(lastRequestedPlacement))},
                     {"lastRewarded", std::string(EnumName(lastRewardedPlacement))},
                     {"rewardsGiven", rewardsGiven}};
}

}  // namespace ash
