// Script actions of the expedition and the airdrops: the wall clock moved on as if the
// app had been away, an expedition started with a crew size (through the expedition
// panel when the screen has one), the load released with or without the bonus, the
// airdrop offer answered (through its panel's controls when there is one), a golden
// order button pressed, the train's fillings loaded through the loading panel. The plane
// itself is tapped with "tap" through the world tap.
#include <cmath>

#include "ads/AdsHandler.h"
#include "content/ActionRegistry.h"
#include "content/actions/PanelDriving.h"
#include "core/vocabulary/EnumParse.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "expeditions/GoldenAirdropBtn.h"
#include "platform/loop/Engine.h"
#include "ui/UI.h"

namespace ash {

namespace {

// The key is required and must be a JSON boolean; 0 and 1 are refused. `out` is left alone when
// the result is false.
bool BoolArg(const nlohmann::json& a, const char* key, bool& out, std::string& err) {
    if (!a.contains(key) || !a[key].is_boolean()) {
        err = std::string("needs \"") + key + "\": true or false";
        return false;
    }
    out = a[key].get<bool>();
    return true;
}

/// The golden order button an action names: "object" (a path) or "type" (its resource type).
GoldenAirdropBtn* GoldenButtonArg(const nlohmann::json& a, Engine& e, std::string& err) {
    // "object" wins when both keys are given, and "type" is then not looked at.
    if (a.contains("object")) {
        GameObject* go = actions::ObjectArg(a, e, err);
        if (!go) return nullptr;
        auto* b = go->GetComponent<GoldenAirdropBtn>();
        if (!b) err = "object \"" + go->Path() + "\" has no GoldenAirdropBtn";
        return b;
    }
    const std::string name = actions::StringArg(a, "type", err);
    if (!err.empty()) {
        // Replaces the text from StringArg, so that the message names both ways to choose a button
        // and not just the missing "type".
        err = "needs \"object\": PATH or \"type\": RESOURCE TYPE";
        return nullptr;
    }
    ResourceType type{};
    if (!ParseEnumName(name, type)) {
        err = "unknown resource type \"" + name + "\"";
        return nullptr;
    }
    // The first button found with the type is taken; when several share a type, "object" is the
    // way to name a particular one.
    for (GoldenAirdropBtn* b : e.scene().FindObjectsOfType<GoldenAirdropBtn>())
        if (b->resourceType == type) return b;
    err = "no active golden order button for " + name;
    return nullptr;
}

}  // namespace

// Where the screen offers a control for an operation, the actions for expeditions, airdrop offers
// and golden orders go through it, so its own conditions apply. Their direct calls are the
// fallback for scenes without that control, and they make the availability checks themselves.
void RegisterExpeditionActions(ActionRegistry& r) {
    r.Register(
        "advanceClock",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            std::string err;
            const double s = actions::NumberArg(a, "seconds", err);
            if (!err.empty()) return err;
            // The limit is 100 years of 365 days, 3153600000 seconds. NaN needs the isfinite test,
            // since both comparisons are false for it and it would otherwise reach the clock.
            // Refusing negative values keeps this action from turning the clock back.
            if (!std::isfinite(s) || s < 0 || s > 100.0 * 365 * 86400) return "\"seconds\" must be from 0 to 100 years";
            e.clock().Advance(s);
            return {};
        },
        "{\"seconds\": S}: move the wall clock (UTC) forward as if the app had been away; simulated time stays");
    r.Register(
        "startExpedition",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            ExpeditionTransportManager* m = ExpeditionTransportManager::shared(e);
            if (!m) return "no ExpeditionTransportManager in the scene";
            std::string err;
            const double n = actions::NumberArg(a, "survivors", err);
            if (!err.empty()) return err;
            // The number is read as a double, so 3.0 counts as 3, while 2.5 differs from its floor
            // of 2 and is refused. NaN fails the same test because it is unequal to itself, and
            // the upper bound stops infinity before the casts to an integer.
            if (n != std::floor(n) || n < 1 || n > 10000) return "\"survivors\" must be a whole number of at least 1";
            // a screen with the expedition panel starts it through the panel
            if (UI* u = UI::shared(e); u && panels::HasExpeditionPanel(*u)) return panels::StartExpedition(e, *u, static_cast<int>(n));
            // Reached only without an expedition panel. CreateTransportTarget is called directly
            // below, so whether an expedition may start has to be asked here.
            if (!m->GetButtonState())
                return "an expedition cannot start now (no garage built, one in process, or a load still on a truck)";
            m->CreateTransportTarget(TrasportTargetType::expedition, static_cast<int32_t>(n));
            return {};
        },
        "{\"survivors\": N}: send N survivors on an expedition, as the expedition panel's OK does");
    r.Register(
        "releaseExpeditionLoad",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            AdsHandler* ads = AdsHandler::shared(e);
            ExpeditionTransportManager* m = ExpeditionTransportManager::shared(e);
            // Both are needed: the manager's transports show whether there is a load, and the ads
            // handler releases it.
            if (!ads || !m) return "no AdsHandler or ExpeditionTransportManager in the scene";
            std::string err;
            bool bonus = false;
            if (!BoolArg(a, "ads", bonus, err)) return err;
            bool any = false;
            // One loaded truck is enough; once it is found, GetLoad is not called on the rest. An
            // empty list leaves `any` false and ends in the error below.
            for (AbstractTransport* t : m->GetTransportList()) any = any || t->GetLoad();
            if (!any) return "no truck carries a load";
            ads->OnClickMoreResourcesForAdsBtn(bonus ? 1 : 0);
            return {};
        },
        "{\"ads\": BOOL}: release the expedition loads, with the x1.5 bonus (true) or as they are, as the load offer does");
    r.Register(
        "answerAirdrop",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            AdsHandler* ads = AdsHandler::shared(e);
            if (!ads) return "no AdsHandler in the scene";
            std::string err;
            bool accept = false;
            if (!BoolArg(a, "accept", accept, err)) return err;
            if (UI* u = UI::shared(e)) {
                bool handled = false;
                // `handled` tells whether the panel dealt with the offer. If so, its answer is
                // final even when it is an error; only an unhandled offer goes on to the direct
                // way below.
                std::string answer = panels::AnswerAirdrop(e, *u, accept, handled);
                if (handled) return answer;
            }
            IAirdropExtension* crate = ads->lastAirdrop.get();
            Transform* t = crate ? crate->GetTransform() : nullptr;
            // A crate on offer exists but its object is still inactive. No crate, a crate without
            // a transform or one that is already active all count as no offer.
            if (!t || t->gameObject()->activeSelf()) return "no airdrop is on offer (tap the plane first)";
            ads->ShowAirDropAds(accept);
            // the offer panel's controls close it afterwards
            if (UI* u = UI::shared(e)) u->ShowAirPlanePanel();
            return {};
        },
        "{\"accept\": BOOL}: answer the airdrop offer: the crate falls, or it is gone");
    r.Register(
        "loadTrain",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            std::string err;
            GameObject* fill = actions::ObjectArg(a, e, err);
            if (!fill) return err;
            float food = 0, fuel = 0;
            if (!actions::AmountArg(a, "food", food, err, true) || !actions::AmountArg(a, "fuel", fuel, err, true)) return err;
            // One positive amount is enough: food 0 with fuel 5 passes, and both at 0 are refused
            // before the panel is involved.
            if (food <= 0 && fuel <= 0) return "needs \"food\": N or \"fuel\": N above 0";
            UI* u = UI::shared(e);
            // There is no way round the panel here: without a UI the train cannot be loaded by
            // this action.
            if (!u) return "no UI in the scene";
            return panels::LoadTrain(e, *u, *fill, food, fuel);
        },
        "{\"object\": FILL ITEM PATH, \"food\"?: N, \"fuel\"?: N}: load the train's filling through the train "
        "loading panel: its slider set, OK pressed");
    r.Register(
        "orderGoldenAirdrop",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            std::string err;
            GoldenAirdropBtn* b = GoldenButtonArg(a, e, err);
            if (!b) return err;
            // With a button present, the result of its click decides; IsAvailable is asked only
            // when OnClick has to be called directly.
            if (Button* btn = b->btn.get()) {
                if (!btn->Click()) return "the golden order button of " + std::string(ToString(b->resourceType)) + " is not available";
                return {};
            }
            if (!b->IsAvailable()) return "golden airdrops of " + std::string(ToString(b->resourceType)) + " are not available";
            b->OnClick();
            return {};
        },
        "{\"type\": RESOURCE TYPE} or {\"object\": PATH}: press a golden order button of the airdrop choice panel");
}

}  // namespace ash
