// Script actions of the ad bridge and the wrapper: play any answer of the Android side,
// change how the stand-in ad network answers, and make the requests the game makes.
#include "ads/MaxSDKHandler.h"
#include "ads/NBSDKManager.h"
#include "content/ActionRegistry.h"
#include "core/vocabulary/EnumParse.h"
#include "platform/android/AndroidSide.h"
#include "platform/loop/Engine.h"

namespace ash {

namespace {

// A null result comes with the reason in `err`, so a handler can return `err` as it is.
NBSDKManager* BridgeOf(Engine& e, std::string& err) {
    auto* b = e.scene().FindObjectOfType<NBSDKManager>(true);
    if (!b) err = "the scene has no NBSDKManager";
    return b;
}

/// The optional text under `key` ("" when absent); sets `err` when it is not a text.
std::string OptionalText(const nlohmann::json& a, const char* key, std::string& err) {
    // An absent key and a wrong kind both give "", so callers have to test `err`, not the text, to
    // tell them apart. `err` is not cleared here and must be empty on entry for that test to work.
    if (!a.contains(key)) return "";
    if (!a[key].is_string()) {
        err = std::string("\"") + key + "\": expected a text";
        return "";
    }
    return a[key].get<std::string>();
}

// Matches the name exactly, upper and lower case included, and passes `pos` only to the calls that
// take a position; for the others it is ignored. An empty result says that the call was made, not
// that an ad was shown.
std::string RunBridgeCall(NBSDKManager& b, const std::string& call, const std::string& pos, Engine& e) {
    // The lambda owns a copy of the call name because the reward may run after this function has
    // returned. The engine is captured by reference and has to outlive the callback.
    auto logReward = [&e, call] { e.log().Write(e.time(), LogLevel::Info, "adsRequest: the reward of " + call + " ran"); };
    if (call == "ShowReward") b.ShowReward(pos, logReward);
    else if (call == "ShowInterstitial") b.ShowInterstitial(pos);
    else if (call == "showInterstitcalAdAndFullAd") b.showInterstitcalAdAndFullAd();
    else if (call == "ShowBanner") b.ShowBanner(pos);
    else if (call == "CloseBanner") b.CloseBanner();
    else if (call == "LoadBanner") b.LoadBanner();
    else if (call == "showIcon") b.showIcon(pos);
    else if (call == "showFeedAd") b.showFeedAd(pos, SubscriberKey::Tag(&b), nullptr);
    else if (call == "closeFeedAd") b.closeFeedAd(pos, nullptr);
    else if (call == "loadTemplateAd") b.loadTemplateAd(pos);
    else if (call == "showTemplateAd") {
        char* end = nullptr;
        // strtol leaves `end` at the first character it could not use: "12" ends at the terminator
        // and passes, "12a" ends at 'a' and is refused. An empty text also ends at the terminator,
        // which is why it is tested separately.
        const long n = std::strtol(pos.c_str(), &end, 10);
        if (pos.empty() || *end != '\0') return "showTemplateAd: \"position\" must be a whole number";
        b.showTemplateAd(static_cast<int>(n));
    } else if (call == "closeTemplateAd") b.closeTemplateAd(pos);
    else if (call == "ShowFullReward") b.ShowFullReward(pos);
    else if (call == "GameQuit") b.GameQuit();
    else if (call == "GotoOppoMsater") b.GotoOppoMsater();
    else if (call == "Login") b.Login();
    else if (call == "Permissions") b.Permissions();
    else if (call == "GetDPI") e.log().Write(e.time(), LogLevel::Info, "adsRequest: GetDPI = " + std::to_string(b.GetDPI()));
    else return "unknown bridge call \"" + call + "\"";
    return "";
}

}  // namespace

void RegisterAdsActions(ActionRegistry& r) {
    // The handlers in this function declare no return type, so every return in one of them has to
    // have the same type. That is why plain literals are wrapped in std::string.
    r.Register(
        "androidCallback",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            NBSDKManager* b = BridgeOf(e, err);
            if (!b) return err;
            // The "json" form takes precedence: its text goes to the bridge unchanged, without
            // being parsed here, and "function", "message", "position" and "callbackObj" are
            // ignored.
            if (a.contains("json")) {
                if (!a["json"].is_string()) return std::string("\"json\": expected the message as a text");
                b->AndroidCallGame(a["json"].get<std::string>());
                return std::string();
            }
            const std::string function = actions::StringArg(a, "function", err);
            if (!err.empty()) return err;
            // All four keys are present in the message whatever the script leaves out. With only
            // "function": "F" the bridge receives
            // {"callbackObj":0,"function":"F","message":"","position":""}.
            nlohmann::json m{{"function", function}, {"message", ""}, {"position", ""}, {"callbackObj", 0}};
            // The message travels as a text inside the outer JSON. An object such as {"a": 1} is
            // therefore dumped to the text {"a":1} first, and a number or a boolean is turned into
            // text the same way.
            if (a.contains("message")) m["message"] = a["message"].is_string() ? a["message"].get<std::string>() : a["message"].dump();
            m["position"] = OptionalText(a, "position", err);
            if (!err.empty()) return err;
            if (a.contains("callbackObj")) {
                // A fraction is refused, and so is a number written as a text: 7 passes, 7.5 and
                // "7" do not.
                if (!a["callbackObj"].is_number_integer()) return std::string("\"callbackObj\": expected a whole number");
                m["callbackObj"] = a["callbackObj"];
            }
            b->AndroidCallGame(m.dump());
            return std::string();
        },
        "{\"function\": F, \"message\"?: TEXT|OBJECT, \"position\"?: P, \"callbackObj\"?: N} or {\"json\": TEXT}: "
        "the Android side's message to NBSDKManager.AndroidCallGame");
    r.Register(
        "androidNetwork",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            const std::string format = actions::StringArg(a, "format", err);
            if (!err.empty()) return err;
            AndroidSide* side = e.FindSystem<AndroidSide>();
            if (!side) return std::string("there is no Android side (set the scene setting \"android\")");
            // Works on a copy, so the script's own entry keeps its keys. What remains after the
            // erasures is the configuration alone: an entry with "format": "banner" and "answer":
            // "noFill" hands over {"answer":"noFill"}.
            nlohmann::json f = a;
            f.erase("at");
            f.erase("action");
            f.erase("format");
            if (!side->ConfigureFormat(format, f, &err)) return err;
            return std::string();
        },
        "{\"format\": reward|interstitial|fullVideo|banner|feed, \"answer\"?: fill|noFill|fail|silent, "
        "\"answers\"?: [...], \"delay\"?: S, \"ad\"?: OBJECT}: how the stand-in ad network answers from now on");
    r.Register(
        "adsRequest",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            const std::string call = actions::StringArg(a, "call", err);
            if (!err.empty()) return err;
            const std::string pos = OptionalText(a, "position", err);
            if (!err.empty()) return err;
            // The scene is searched only after the arguments have passed, so a wrong "position" is
            // reported first even when there is no bridge.
            NBSDKManager* b = BridgeOf(e, err);
            if (!b) return err;
            return RunBridgeCall(*b, call, pos, e);
        },
        "{\"call\": NAME, \"position\"?: P}: a request to NBSDKManager by its operation name (ShowReward, "
        "ShowInterstitial, ShowBanner, showFeedAd, ShowFullReward, GetDPI …)");
    r.Register(
        "adsWrapper",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            const std::string call = actions::StringArg(a, "call", err);
            if (!err.empty()) return err;
            auto* w = e.scene().FindObjectOfType<MaxSDKHandler>(true);
            if (!w) return std::string("the scene has no MaxSDKHandler");
            if (call == "ShowRewardedAd") {
                // An absent "placement" or "resource" leaves its value at none, while one that is
                // present but not a known name is an error. The is_string test has to come first,
                // because get<std::string>() throws on any other kind.
                AdsPlacementType p = AdsPlacementType::none;
                ResourceType t = ResourceType::none;
                if (a.contains("placement") && (!a["placement"].is_string() || !ParseEnumName(a["placement"].get<std::string>(), p)))
                    return std::string("\"placement\": expected an AdsPlacementType name");
                if (a.contains("resource") && (!a["resource"].is_string() || !ParseEnumName(a["resource"].get<std::string>(), t)))
                    return std::string("\"resource\": expected a ResourceType name");
                w->ShowRewardedAd(p, t);
                return std::string();
            }
            // ShowRewardedAd has already returned above, so four names are left. CallMethod takes
            // the name as a text, and this test keeps anything else from reaching it; a new
            // wrapper call has to be added here as well.
            if (call != "ShowBanner" && call != "HideBanner" && call != "ShowVideoAd" && call != "StartTimer")
                return "unknown wrapper call \"" + call + "\" (expected ShowBanner, HideBanner, ShowVideoAd, StartTimer or ShowRewardedAd)";
            if (call == "StartTimer") w->StartTimer();
            else w->CallMethod(call);
            return std::string();
        },
        "{\"call\": ShowBanner|HideBanner|ShowVideoAd|StartTimer|ShowRewardedAd, \"placement\"?, \"resource\"?}: "
        "what a panel asks of MaxSDKHandler");
}

}  // namespace ash
