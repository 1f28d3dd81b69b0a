#pragma once
/// The world tap: turns the player's tap on the scene (a touch that ends where it began,
/// not a drag) into the action on what was tapped. Each frame it takes the taps of the
/// touch input, casts a ray from the game camera through each tap point, 100 units long,
/// against every layer but 2, 9 and 10, and on a hit object H:
///  1. while the tutorial runs, H is reported as the current step's goal;
///  2. when H or a parent is a loot container, the container's OnPlayerTapObject runs and
///     the click sound plays;
///  3. when H is tagged "TruckTrain", the train craft panel opens (UI::ShowTruckTrainPanel);
///  4. when H or a parent is the checkpoint (a craft item whose data names kpp), the
///     checkpoint market opens or closes;
///  5. when H carries the supply plane (AirPlane), AdsHandler offers an airdrop.
/// All that apply run, in this order. A touch that moved (a drag) is no tap: nothing.

#include "core/MainRefs.h"
#include "platform/math/Math.h"

namespace ash {

class GameObject;

class TapPanel : public MainRefs {
    ASH_COMPONENT(TapPanel)
public:
    /// Ray length, world units.
    static constexpr float kRayLength = 100.0f;
    /// Tag of the train truck.
    static constexpr const char* kTruckTrainTag = "TruckTrain";

    /// Reads this frame's taps.
    void Update() override;
    /// One tap at a screen point (pixels from the bottom-left).
    /// @return the object hit, or none
    GameObject* OnTap(const Vector2& screenPoint);
    /// What a hit on `hit` does (the steps above).
    void OnObjectTapped(GameObject* hit);
};

}  // namespace ash
