#pragma once
/// The rewarded-ad placements and their in-game rewards. It takes its place in the scene's
/// start-up (it becomes `shared` and registers with the start-up barrier in its creation
/// step) and runs:
///  - the two boosts of the main screen: the invitation (extra survivors for
///    inviteHumanDelay seconds) and the speed boost (game speed x2 for a time that grows
///    by 60 s with each use in a run), their availability, buttons and timers;
///  - the airdrop side: the supply plane's flights while the crowbar exists, the crate a
///    tap on the plane offers, the player's answer, the crates on the map and the totals
///    panel over them;
///  - the expedition load offer (forwarded to the transport manager) and the free
///    survivor upgrade's reward.
/// Every reward goes through RequestReward: the placements with a video (speed, invite)
/// ask the ad bridge for a rewarded video and reward in its callback (which the bridge
/// also runs when the ad fails); the others reward at once.

#include <memory>
#include <vector>

#include <functional>
#include <string>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/Timer.h"
#include "core/vocabulary/Enums.h"
#include "core/vocabulary/IAirdropExtension.h"
#include "persistence/SaveRecords.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ash {

class AirdropPanelUI;
class AbstractResourceCollector;
class HumanCraft;
class ItemImprovement;

class AdsHandler : public MainRefs, public SharedManager<AdsHandler> {
    ASH_COMPONENT(AdsHandler)
public:
    /// Seconds from the start of the first wait to the first flight.
    static constexpr float kFirstFlightDelay = 6.0f;
    /// Half the side of the square around airDropPoint a crate starts over, metres.
    static constexpr float kDropSpread = 1.5f;

    // ---- airdrop fields ----
    int32_t airPlaneInterval = 0;  ///< seconds between the end of one launch step and the next launch
    Ref<GameObject> airPlane;      ///< the plane
    std::vector<Ref<IAirdropExtension>> airdropsList;  ///< every crate in the scene, in creation order
    Ref<AirdropPanelUI> airdropPanel;  ///< the totals panel, or none
    Vector3 airPlaneDefaultPos;        ///< where each flight begins (the plane's position at start)
    Tween airPlaneTween;               ///< the running flight
    Vector3 dropResourceTargetPoint{-100.0f, 10.0f, -70.0f};  ///< where each flight ends
    float airPlaneMoveDuration = 150.0f;  ///< seconds per flight
    Ref<IAirdropExtension> lastAirdrop;   ///< the crate offered by the last tap on the plane
    Vector2 minMaxStorageCapacity;        ///< share of a storage's capacity a crate holds (min, max)
    Ref<Transform> airDropPoint;          ///< centre of the drop zone

    // ---- boost fields ----
    /// The survivor count at which no more guests are invited and a full house keeps them.
    static constexpr int kMaxSurvivors = 50;
    Ref<Button> inviteHumanBtn, speedMultiplierBtn;  ///< the two boost buttons (optional)
    float inviteHumanDelay = 0;     ///< seconds invited survivors stay
    float speedMultiplierTime = 0;  ///< seconds of the first speed boost
    float inviteCoeff = 0;          ///< invited survivors per present survivor
    Timer inviteHumanTimer{TimerMode::counterFixedUpdate, false};
    Timer speedMultiplierTimer{TimerMode::counterFixedUpdate, false};
    Ref<ItemImprovement> workbench;  ///< looked up at start; the boosts open with it
    Ref<Text> inviteHumanTimerText, inviteHumanCountText;
    Ref<Text> speedMultiplierTimerText, speedMultiplierDurationText;
    int32_t speedMultiplierCounter = 0;  ///< speed boosts taken in this run; not saved
    std::vector<Ref<AbstractResourceCollector>> invitedHumansList;  ///< the guests now on the map
    bool isInviteEnable = false;           ///< the invite button is shown
    bool isSpeedMultiplierEnable = false;  ///< the speed button is shown
    /// Whether each button can be pressed (kept also without a button object).
    bool isInviteInteractable = false, isSpeedInteractable = false;
    /// The save's level index (0 = the first level); the boosts open on later levels
    /// without a workbench. Set by whoever restores the save.
    int32_t sceneIndex = 0;
    /// The placement of the last reward requested and of the last reward given.
    AdsPlacementType lastRequestedPlacement = AdsPlacementType::none;
    AdsPlacementType lastRewardedPlacement = AdsPlacementType::none;
    int rewardsGiven = 0;  ///< rewards given in this run, any placement

    template <class F>
    static void Describe(F& f) {
        f.Field("inviteHumanBtn", &AdsHandler::inviteHumanBtn);
        f.Field("speedMultiplierBtn", &AdsHandler::speedMultiplierBtn);
        f.Field("inviteHumanDelay", &AdsHandler::inviteHumanDelay);
        f.Field("speedMultiplierTime", &AdsHandler::speedMultiplierTime);
        f.Field("inviteCoeff", &AdsHandler::inviteCoeff);
        f.Field("inviteHumanTimerText", &AdsHandler::inviteHumanTimerText);
        f.Field("inviteHumanCountText", &AdsHandler::inviteHumanCountText);
        f.Field("speedMultiplierTimerText", &AdsHandler::speedMultiplierTimerText);
        f.Field("speedMultiplierDurationText", &AdsHandler::speedMultiplierDurationText);
        f.Field("airPlaneInterval", &AdsHandler::airPlaneInterval);
        f.Field("airPlane", &AdsHandler::airPlane);
        f.Field("dropResourceTargetPoint", &AdsHandler::dropResourceTargetPoint);
        f.Field("airPlaneMoveDuration", &AdsHandler::airPlaneMoveDuration);
        f.Field("minMaxStorageCapacity", &AdsHandler::minMaxStorageCapacity);
        f.Field("airDropPoint", &AdsHandler::airDropPoint);
    }

    void Awake() override;
    /// First frame: references; the workbench (while unbuilt, both offers open when it is
    /// built); both offers' availability; the timers' ends; the plane's start position;
    /// the flight loop and the buttons' attention animation.
    void Start() override;
    /// While the workbench is built the running boost timers advance and show their
    /// remaining time; the totals panel is refreshed while it exists.
    void FixedUpdate() override;
    void OnDestroy() override;
    /// The buttons' bindings and the offers' operations by name.
    bool CallMethod(std::string_view name) override;

    // ---- rewards ----
    /// Whether the placement shows a rewarded video before its reward (speed, invite).
    static bool NeedsVideo(AdsPlacementType placement);
    /// Asks for the reward of `placement`: the wrapper records the request; a video
    /// placement asks the bridge (ShowReward with an empty position) and `reward` runs in
    /// its callback (no bridge: a log line, no reward); the others run `reward` at once.
    /// none and foodDrop are not offered: a log line. @return false when nothing was asked
    bool RequestReward(AdsPlacementType placement, std::function<void()> reward);
    /// The free survivor upgrade's reward: the skill upgrade without spending food.
    bool FreeCollectorUpgrade(HumanCraft* human, CollectAnimationType skill);

    // ---- the invitation ----
    /// The invite button: a rewarded video, then InviteHuman.
    void OnClickInviteHumanBtn();
    /// ceiling(inviteCoeff × survivors) guests (survivor templates tagged "soldier") at
    /// "PersSpawnPoint"; the stay timer starts (under 50 survivors); the camera centres on
    /// the last guest.
    void InviteHuman();
    /// The button off; the stay timer for inviteHumanDelay s while under 50 survivors.
    void SetInviteHumanBtnEnable();
    /// Guests on the map: they are sent away ("Leaving..."). Otherwise "Invite", shown
    /// with the workbench built or on a later level, and pressable under 50 survivors.
    void SetInviteHumanBtnEnableOnStart();
    /// The guests walk to "PersSpawnPoint" (a move order) and leave the survivors list.
    void CreateCollectorMovingTask();
    /// A guest arrived: it is destroyed; the last one reopens the offer.
    void DestroyInvitedCollector(AbstractResourceCollector* collector);
    /// Guests the invite button offers now: ceiling(inviteCoeff × survivors).
    int InviteCount() const;

    // ---- the speed boost ----
    /// The speed button: a rewarded video, then SetSpeedMultiplier.
    void OnClickSpeedBtn();
    /// Speed x2 for speedMultiplierTime + 60 × earlier boosts seconds; running assemblings
    /// are left half their remaining time; survivors re-apply their animation speed.
    void SetSpeedMultiplier();
    /// Speed x1; the button shown with the workbench built or on a later level, pressable
    /// then, with its caption and the next boost's length in minutes.
    void SetSpeedBtnEnableOnStart();
    /// Seconds the next speed boost lasts.
    float NextSpeedBoostSeconds() const;

    // ---- buttons ----
    /// Each button's object shown exactly while its offer is enabled.
    void ShowHideAdsButtons();
    /// Each pressable button hops up 20 and back four times, then 5 s rest, forever.
    Routine StartAdsBtnAnimation();
    /// The captions follow a new language (the speed offer is set up again: speed x1).
    void OnLocalizeEvent();

    // ---- the expedition load offer ----
    /// The load offer's two controls: forwarded to OnClickSomeBtn of the transport manager.
    void OnClickMoreResourcesForAdsBtn(int32_t value);

    // ---- airdrops ----
    /// The flight loop: every 6 + airPlaneInterval seconds, while the crowbar is built,
    /// the plane flies from its start to dropResourceTargetPoint in airPlaneMoveDuration
    /// seconds and can be tapped.
    Routine LaunchAirPlane();
    /// A tap on the plane: a simple crate is made (hidden, kinematic) and offered in the
    /// offer panel; the flight ends and the plane can no longer be tapped until the next one.
    void OnClickAirdropBtn();
    /// A crate from `airdropTemplate` over the drop zone (±1.5 m in x and z, 1 m below the
    /// plane), filled with CalculateAirdropResource of building materials, parts and fuel
    /// when it is a simple crate, and added to airdropsList. @return the crate, or none
    GameObject* CreateAirDrop(GameObject* airdropTemplate, bool iap);
    /// ceiling(capacity of the storage keeping `type` × a random share in
    /// minMaxStorageCapacity); 0 without a built storage. @return units
    float CalculateAirdropResource(ResourceType type);
    /// The player's answer to the offer: true = the crate falls, false = it is gone.
    void ShowAirDropAds(bool accepted);
    /// Shows the offered crate, lets it fall and centres the camera on the drop zone.
    void SetAirdropActive();
    /// Completes the running flight and puts the plane back at its start.
    void SetAirPlaneDefaultPos();
    /// Makes the totals panel again over the most recent crate (none without crates).
    void CreateAirdropPanel();
    /// The remaining sums of all crates to the totals panel.
    void ShowAirdropsResources();
    /// The crate leaves airdropsList; the panel is rebuilt, or removed with the last crate.
    void RemoveAirdrop(IAirdropExtension* airdrop);

    /// Whether a flight is running.
    bool IsFlightRunning() const { return airPlaneTween.IsActive(); }
    /// One save record per golden crate in the scene, in creation order.
    std::vector<std::shared_ptr<AirdropData>> CollectAirdropDatas() const;

    /// The offers (shown, available, running, remaining), the plane (position, flight),
    /// the crates, the offered crate and the totals panel.
    void DumpState(nlohmann::json& out) const override;

private:
    void SpeedBoostEnded();
    void SetInteractable(bool invite, bool on);
    void SetLabel(const Ref<Text>& label, const std::string& text);
    Transform* SpawnPoint() const;
    std::string Localized(const std::string& key, const std::string& defaultValue) const;
    bool OffersOpen() const;
    void DumpOffers(nlohmann::json& out) const;
    /// Sums over all crates: `max` of GetMaxResourceCount, else of GetRemainResourceCount.
    float Sum(ResourceType type, bool max) const;
    Main* MainOrShared() const;
};

}  // namespace ash
