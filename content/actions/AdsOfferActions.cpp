// Script action of the rewarded offers: take the offer of a placement as the player would
// (the boost buttons are pressed when the scene has them).
#include "ads/AdsHandler.h"
#include "content/ActionRegistry.h"
#include "core/vocabulary/EnumParse.h"
#include "craft/HumanCraft.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"

namespace ash {

namespace {

/// A boost offer: its button pressed, or without one its operation while it is available.
std::string TakeBoost(AdsHandler& ads, bool invite) {
    // The button is null when the handler has none assigned; the offer is then taken by calling
    // its operation directly.
    Button* btn = (invite ? ads.inviteHumanBtn : ads.speedMultiplierBtn).get();
    const char* what = invite ? "invite" : "speed";
    if (btn) {
        // With a button present, its own answer to the click decides, and the handler's
        // interactable flags are not read here.
        if (!btn->Click()) return std::string("the ") + what + " button is not available";
        return {};
    }
    // Without a button nothing else holds back an offer that is not ready, so the flag is checked
    // before the operation is called.
    if (!(invite ? ads.isInviteInteractable : ads.isSpeedInteractable))
        return std::string("the ") + what + " offer is not available";
    if (invite) ads.OnClickInviteHumanBtn();
    else ads.OnClickSpeedBtn();
    return {};
}

// The registry is passed in because two placements are carried out by running other actions; an
// error from such an action is returned as this one's.
std::string TakeOffer(const ActionRegistry& r, AdsHandler& ads, AdsPlacementType placement, const nlohmann::json& a,
                      Engine& e) {
    switch (placement) {
        case AdsPlacementType::speed: return TakeBoost(ads, false);
        case AdsPlacementType::invite: return TakeBoost(ads, true);
        // the two offers without a video are answered in their panels, as their own actions do
        case AdsPlacementType::airDrop: return r.Run({{"action", "answerAirdrop"}, {"accept", true}}, e);
        // "ads": true asks for the load with its bonus, as a player who takes the offer would get
        // it.
        case AdsPlacementType::expedition: return r.Run({{"action", "releaseExpeditionLoad"}, {"ads", true}}, e);
        // The only placement that reads further keys of the entry: "object" for the upgrade item
        // and "skill" for what to improve. Both are checked before the upgrade is called.
        case AdsPlacementType::collectorImprove: {
            std::string err;
            GameObject* go = actions::ObjectArg(a, e, err);
            if (!go) return err;
            auto* human = go->GetComponent<HumanCraft>();
            if (!human) return "object \"" + go->Path() + "\" has no HumanCraft";
            const std::string name = actions::StringArg(a, "skill", err);
            if (!err.empty()) return err;
            CollectAnimationType skill{};
            if (!ParseEnumName(name, skill)) return "unknown skill \"" + name + "\" (a CollectAnimationType member)";
            ads.FreeCollectorUpgrade(human, skill);
            return {};
        }
        default: return std::string("the placement ") + std::string(EnumName(placement)) + " is not offered in this game";
    }
}

}  // namespace

void RegisterAdsOfferActions(ActionRegistry& r) {
    // The handler keeps a reference to the registry it is registered in, so that registry must
    // stay at its address for as long as the handler can run.
    r.Register(
        "adsOffer",
        [&r](const nlohmann::json& a, Engine& e) -> std::string {
            std::string err;
            const std::string name = actions::StringArg(a, "placement", err);
            if (!err.empty()) return err;
            AdsPlacementType placement{};
            if (!ParseEnumName(name, placement)) return "unknown placement \"" + name + "\" (an AdsPlacementType member)";
            AdsHandler* ads = AdsHandler::shared(e);
            if (!ads) return "no AdsHandler in the scene";
            return TakeOffer(r, *ads, placement, a, e);
        },
        "{\"placement\": speed|invite|airDrop|expedition|collectorImprove, \"object\"?: PATH, \"skill\"?: S}: take a "
        "rewarded offer as the player does (speed and invite press their button and wait for the video's "
        "callback; collectorImprove names the upgrade item and the skill)");
}

}  // namespace ash
