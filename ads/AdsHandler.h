#pragma once
/// The rewarded-ad placements and their in-game rewards. It takes its place in the scene's
/// start-up (it becomes `shared` and registers with the start-up barrier in its creation
/// step) and, so far, runs the airdrop side: the supply plane's flights while the crowbar
/// exists, the crate a tap on the plane offers, the player's answer, the crates on the
/// map and the totals panel over them; and it forwards the expedition load offer's
/// controls to the transport manager. The boost offers come with the ads issue.

#include <memory>
#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/IAirdropExtension.h"
#include "persistence/SaveRecords.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace ash {

class AirdropPanelUI;

class AdsHandler : public MainRefs {
    ASH_COMPONENT(AdsHandler)
public:
    static inline Ref<AdsHandler> shared;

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

    template <class F>
    static void Describe(F& f) {
        f.Field("airPlaneInterval", &AdsHandler::airPlaneInterval);
        f.Field("airPlane", &AdsHandler::airPlane);
        f.Field("dropResourceTargetPoint", &AdsHandler::dropResourceTargetPoint);
        f.Field("airPlaneMoveDuration", &AdsHandler::airPlaneMoveDuration);
        f.Field("minMaxStorageCapacity", &AdsHandler::minMaxStorageCapacity);
        f.Field("airDropPoint", &AdsHandler::airDropPoint);
    }

    void Awake() override;
    /// First frame: references, the plane's start position, the flight loop.
    void Start() override;
    /// Refreshes the totals panel while it exists.
    void FixedUpdate() override;
    void OnDestroy() override;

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

    /// The plane (position, flight), the crates, the offered crate and the totals panel.
    void DumpState(nlohmann::json& out) const override;

private:
    /// Sums over all crates: `max` of GetMaxResourceCount, else of GetRemainResourceCount.
    float Sum(ResourceType type, bool max) const;
    Main* MainOrShared() const;
};

}  // namespace ash
