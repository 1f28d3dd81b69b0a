#pragma once
// The script shortcuts of the expedition, airdrop, checkpoint and train loading flows,
// played through their panels the way the player does: a panel opened, its sliders moved
// and its buttons pressed. A control the player could not use, or a value the player
// could not set, is an error (returned as text) and the panel is left as the player
// would leave it.
#include <string>

#include "core/vocabulary/Enums.h"

namespace ash {

class Engine;
class GameObject;
class KPPUI;
class UI;

namespace panels {

/// Whether the screen makes expedition panels (the UI has their template).
bool HasExpeditionPanel(const UI& ui);
/// The expedition button's press, `survivors` on the panel's slider, OK.
std::string StartExpedition(Engine& e, UI& ui, int survivors);
/// The airdrop offer's accept or cancel control; "" when the screen has no offer panel
/// (`handled` false).
std::string AnswerAirdrop(Engine& e, UI& ui, bool accept, bool& handled);
/// The checkpoint market opened when closed, the two sliders set, the food or fuel buy
/// button pressed.
std::string TradeAtCheckpoint(KPPUI& market, GameObject& marketPanel, float buildingMaterial, float parts, ResourceType pay);
/// The train loading panel opened for the fill item on `fillItem`, its slider set, OK.
std::string LoadTrain(Engine& e, UI& ui, GameObject& fillItem, float food, float fuel);

}  // namespace panels
}  // namespace ash
