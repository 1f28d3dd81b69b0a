// The rewarded offers on the bundled demo level with the two boost buttons added and the
// stand-in Android side answering the rewarded videos: availability, the video's
// answers (a failed or unfilled video still rewards, a silent one does not), the boost
// lengths, the halved assembling, the invitation's guests and their leaving, the
// placements without a video, and the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "TestHttpServer.h"
#include "content/ActionRegistry.h"
#include "content/Dump.h"
#include "content/SceneLoader.h"
#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "craft/HumanCraft.h"
#include "craft/ItemImprovement.h"
#include "platform/android/AndroidSide.h"
#include "platform/loop/Engine.h"

namespace ash::test {
namespace {

// Used twice: to read the document that DemoWithOffers edits and as the path given to LoadScene
// with the edited document.
const std::filesystem::path kDemo = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo" / "level1.scene.json";

// Searches just the given array, not the children of its objects, and returns the first match or
// null. The pointer leads into the document, so adding to that array afterwards can leave it
// dangling.
nlohmann::json* FindObject(nlohmann::json& objects, const std::string& name) {
    for (auto& o : objects)
        if (o["name"] == name) return &o;
    return nullptr;
}

// Null when the object has no component of that type. An object without a "components" key gains a
// null one from operator[], which then iterates as empty.
nlohmann::json* FindComponent(nlohmann::json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// Each value is written into the scene document before it is loaded, so it is in place when the
// components start. Changing an OfferOptions after building an OfferWorld has no effect on that
// world.
struct OfferOptions {
    // 0 is a workbench that is not built yet, which keeps both boosts hidden on the first level.
    int workbenchLevel = 1;
    std::string rewardAnswer = "fill";
    float inviteCoeff = 0.5f;
    float inviteHumanDelay = 30;
    float speedMultiplierTime = 300;
    std::string configUrl;  ///< none: the configuration defaults
};

/// The demo level with the boost buttons and their labels, the bridge and the stand-in
/// Android side; the survivor template is one of the "soldier" templates.
nlohmann::json DemoWithOffers(const OfferOptions& o) {
    nlohmann::json doc = ReadJsonFile(kDemo);
    // The answer comes 0.5 s after the request. The tests rely on this: they look for "nothing
    // yet" right after asking and step 0.6 s or more to get past the callback.
    doc["settings"]["android"] = {{"network", {{"reward", {{"answer", o.rewardAnswer}, {"delay", 0.5}}}}}};
    if (!o.configUrl.empty()) doc["settings"]["adsConfigUrl"] = o.configUrl;
    for (auto& t : doc["templates"])
        if (t["name"] == "Survivor") t["tag"] = "soldier";
    nlohmann::json& objects = doc["objects"];
    // The extra pair of braces matters: it makes "components" an array holding one object, whereas
    // with one pair fewer nlohmann would build the object itself.
    auto text = [](const std::string& n) { return nlohmann::json{{"name", n}, {"components", {{{"type", "Text"}}}}}; };
    objects.push_back({{"name", "NBSDKManager"}, {"components", {{{"type", "NBSDKManager"}}}}});
    // The names here form the paths, such as AdsButtons/SpeedBtn/Timer, that the AdsHandler fields
    // below and the tests' Label and Shown calls use. Rename them in all three places.
    objects.push_back({{"name", "AdsButtons"},
                       {"children",
                        {{{"name", "InviteBtn"},
                          {"components", {{{"type", "Button"}, {"fields", {{"target", "Managers"}, {"method", "OnClickInviteHumanBtn"}}}}}},
                          {"children", {text("Timer"), text("Count")}}},
                         {{"name", "SpeedBtn"},
                          {"components", {{{"type", "Button"}, {"fields", {{"target", "Managers"}, {"method", "OnClickSpeedBtn"}}}}}},
                          {"children", {text("Timer"), text("Duration")}}}}}});
    // Taken only after the last push_back on objects, since growing the array could move its
    // elements and leave this reference dangling. The lookups are not checked for null: the demo
    // level has to contain Managers with an AdsHandler, and Craft.
    nlohmann::json& ads = (*FindComponent(*FindObject(objects, "Managers"), "AdsHandler"))["fields"];
    ads["inviteHumanBtn"] = "AdsButtons/InviteBtn";
    ads["speedMultiplierBtn"] = "AdsButtons/SpeedBtn";
    ads["inviteHumanTimerText"] = "AdsButtons/InviteBtn/Timer";
    ads["inviteHumanCountText"] = "AdsButtons/InviteBtn/Count";
    ads["speedMultiplierTimerText"] = "AdsButtons/SpeedBtn/Timer";
    ads["speedMultiplierDurationText"] = "AdsButtons/SpeedBtn/Duration";
    ads["inviteCoeff"] = o.inviteCoeff;
    ads["inviteHumanDelay"] = o.inviteHumanDelay;
    ads["speedMultiplierTime"] = o.speedMultiplierTime;
    // The workbench is a child of Craft, where FindObject on the top-level array would not find
    // it, so the children are walked here.
    for (auto& c : (*FindObject(objects, "Craft"))["children"])
        if (c["name"] == "Workbench") (*FindComponent(c, "SimpleCraftItem"))["fields"]["level"] = o.workbenchLevel;
    return doc;
}

// One engine running the edited demo level. The component types are registered before the scene
// that names them is loaded, and a first 0.1 s is run so that tests begin with the components
// started. Tests may hold several worlds at once.
struct OfferWorld {
    std::unique_ptr<Engine> engine;
    explicit OfferWorld(const OfferOptions& o = {}) {
        RegisterAll();
        engine = std::make_unique<Engine>();
        engine->log().SetEcho(false);
        LoadScene(*engine, DemoWithOffers(o), kDemo);
        Step(0.1);
    }
    // Makes this world's engine current first, because another world in the same test may have
    // been current. Tests that call components directly, without Step or Act, do the same
    // themselves.
    void Step(double seconds) {
        engine->MakeCurrent();
        engine->RunFor(seconds);
    }
    // Returns an empty string when the action was carried out and otherwise the reason it was
    // refused, so tests compare with "" or search the text.
    std::string Act(const nlohmann::json& a) {
        engine->MakeCurrent();
        return ActionRegistry::Global().Run(a, *engine);
    }
    AdsHandler& ads() { return *AdsHandler::shared(*engine); }
    Main& main() { return *Main::shared(*engine); }
    // The path must exist and carry a Text; neither is checked.
    std::string Label(const std::string& path) { return engine->scene().FindByPath(path)->GetComponent<Text>()->text; }
    // Looks at the object's own active flag, without regard to its parents.
    bool Shown(const std::string& path) { return engine->scene().FindByPath(path)->activeSelf(); }
    // Counts requests as they reach the Android side, whether or not they have been answered.
    int RewardCalls() {
        int n = 0;
        for (const auto& c : engine->FindSystem<AndroidSide>()->calls()) n += c.method == "showRewardAd";
        return n;
    }
    int Survivors() { return static_cast<int>(main().resourceCollectorsList.size()); }
};

TEST(RewardedOffers, BeforeTheWorkbenchNeitherBoostIsShownAndBothOpenWhenItIsBuilt) {
    OfferWorld w(OfferOptions{.workbenchLevel = 0, .configUrl = {}});
    EXPECT_FALSE(w.Shown("AdsButtons/InviteBtn"));
    EXPECT_FALSE(w.Shown("AdsButtons/SpeedBtn"));
    // The refusal comes before any video is requested, as the count of calls on the next line
    // shows.
    EXPECT_NE(w.Act({{"action", "adsOffer"}, {"placement", "speed"}}), "");
    EXPECT_EQ(w.RewardCalls(), 0);
    // the workbench's first level opens both offers
    ItemImprovement* bench = w.main().GetCraftItemImprovement(ResourceType::workbench);
    ASSERT_NE(bench, nullptr);
    w.engine->MakeCurrent();
    bench->AssemblingComplete();
    EXPECT_TRUE(w.Shown("AdsButtons/InviteBtn"));
    EXPECT_TRUE(w.Shown("AdsButtons/SpeedBtn"));
    EXPECT_TRUE(w.ads().isSpeedInteractable);
    EXPECT_EQ(w.Label("AdsButtons/SpeedBtn/Timer"), "2X SPEED");
    // on a later level they are open without a workbench
    OfferWorld later(OfferOptions{.workbenchLevel = 0, .configUrl = {}});
    later.engine->MakeCurrent();
    // The scene was started with the workbench missing and so with the button hidden. The index is
    // changed afterwards and the start-up check is run again to apply it.
    later.ads().sceneIndex = 1;
    later.ads().SetSpeedBtnEnableOnStart();
    EXPECT_TRUE(later.Shown("AdsButtons/SpeedBtn"));
}

TEST(RewardedOffers, TheSpeedBoostStartsOnTheVideosCallbackWhateverItsOutcome) {
    struct Case {
        std::string answer;
        bool boosted;
    };
    // an "onAdFailed" (failure or no fill) still rewards; no answer gives nothing
    for (const Case& c : {Case{"fill", true}, Case{"fail", true}, Case{"noFill", true}, Case{"silent", false}}) {
        SCOPED_TRACE(c.answer);
        OfferWorld w(OfferOptions{.rewardAnswer = c.answer, .configUrl = {}});
        ASSERT_EQ(w.Act({{"action", "adsOffer"}, {"placement", "speed"}}), "");
        // The request goes out at once, while the multiplier stays at 1 until the answer; the 1.0
        // s step below is long enough for the 0.5 s delay.
        EXPECT_EQ(w.RewardCalls(), 1);
        EXPECT_EQ(MaxSDKHandler::shared(*w.engine)->adsPlacementType, AdsPlacementType::speed);
        EXPECT_EQ(w.main().speedMultiplayer, 1.0f);  // nothing before the callback
        w.Step(1.0);
        EXPECT_EQ(w.main().speedMultiplayer, c.boosted ? 2.0f : 1.0f);
        EXPECT_EQ(w.ads().speedMultiplierTimer.isTimerActive, c.boosted);
        EXPECT_EQ(w.ads().speedMultiplierCounter, c.boosted ? 1 : 0);
    }
}

// The boosts run 300, 360 and 420 s. The label shows the length of the next one: 5 min at first
// and 8 min after three boosts, 300 + 3 * 60 = 480 s.
TEST(RewardedOffers, EachSpeedBoostInARunLastsAMinuteLongerAndTheButtonComesBack) {
    OfferWorld w;
    EXPECT_EQ(w.Label("AdsButtons/SpeedBtn/Duration"), "5 min");
    for (float seconds : {300.0f, 360.0f, 420.0f}) {
        SCOPED_TRACE(seconds);
        ASSERT_EQ(w.Act({{"action", "adsOffer"}, {"placement", "speed"}}), "");
        w.Step(0.6);  // the stand-in answers after 0.5 s
        ASSERT_TRUE(w.ads().speedMultiplierTimer.isTimerActive);
        EXPECT_EQ(w.ads().speedMultiplierTimer.duration, seconds);
        EXPECT_NE(w.Act({{"action", "adsOffer"}, {"placement", "speed"}}), "");  // pressed while it runs: refused
        // The answer came 0.1 s before the end of the previous step, so this leaves about 0.9 s of
        // the boost. The 1.5 s step below then passes its end.
        w.Step(seconds - 1.0);
        EXPECT_EQ(w.main().speedMultiplayer, 2.0f);
        EXPECT_EQ(w.Label("AdsButtons/SpeedBtn/Timer").size(), 5u);  // "mm:ss"
        w.Step(1.5);
        EXPECT_EQ(w.main().speedMultiplayer, 1.0f);
        EXPECT_TRUE(w.ads().isSpeedInteractable);
        EXPECT_EQ(w.Label("AdsButtons/SpeedBtn/Timer"), "2X SPEED");
    }
    EXPECT_EQ(w.Label("AdsButtons/SpeedBtn/Duration"), "8 min");
}

// Both items start at 100.5 s and have 100 s left after the half second. Only the one with
// isInImproveProgress set is cut to 50. SetSpeedMultiplier is called directly, so no video delay
// enters the numbers.
TEST(RewardedOffers, ASpeedBoostLeavesARunningAssemblingHalfItsTime) {
    OfferWorld w;
    w.engine->MakeCurrent();
    ItemImprovement* item = w.main().GetCraftItemImprovement(ResourceType::axe);
    ASSERT_NE(item, nullptr);
    item->isInImproveProgress = true;
    item->StartAssembling(100.5f, 1);
    ItemImprovement* idle = w.main().GetCraftItemImprovement(ResourceType::crowbar);
    idle->StartAssembling(100.5f, 1);  // timer running but no craft request: untouched
    w.Step(0.5);
    w.engine->MakeCurrent();
    w.ads().SetSpeedMultiplier();
    EXPECT_NEAR(item->craftTimer.GetRemainSeconds(), 50.0f, 0.05f);
    EXPECT_NEAR(idle->craftTimer.GetRemainSeconds(), 100.0f, 0.05f);
}

TEST(RewardedOffers, InvitedGuestsWorkForTheirStayThenWalkOffAndTheOfferReopens) {
    OfferWorld w(OfferOptions{.inviteCoeff = 0.5f, .inviteHumanDelay = 20, .configUrl = {}});
    const int present = w.Survivors();
    ASSERT_GT(present, 0);
    // The number of guests is rounded up: with 5 survivors and a coefficient of 0.5 it would be 3.
    // The button's count label must show this number before the invitation is taken.
    const int guests = static_cast<int>(std::ceil(present * 0.5));
    EXPECT_EQ(w.Label("AdsButtons/InviteBtn/Count"), std::to_string(guests) + "X");
    EXPECT_EQ(w.Label("AdsButtons/InviteBtn/Timer"), "Invite");
    ASSERT_EQ(w.Act({{"action", "adsOffer"}, {"placement", "invite"}}), "");
    EXPECT_TRUE(w.ads().invitedHumansList.empty());  // not before the video's callback
    w.Step(0.6);
    EXPECT_EQ(static_cast<int>(w.ads().invitedHumansList.size()), guests);
    EXPECT_EQ(w.Survivors(), present + guests);
    EXPECT_FALSE(w.ads().isInviteInteractable);
    EXPECT_TRUE(w.ads().inviteHumanTimer.isTimerActive);
    // The stay began at the answer, 0.1 s before this step, so 20 s more passes the end of the 20
    // s delay.
    w.Step(20.0);
    // the stay is over: they leave the survivors list and walk to the spawn point
    EXPECT_EQ(w.Label("AdsButtons/InviteBtn/Timer"), "Leaving...");
    EXPECT_EQ(w.Survivors(), present);
    // The guests are off the survivors list already but stay in invitedHumansList until they have
    // walked away, and the offer reopens only then. The bound of 120 simulated seconds ends the
    // loop if one never arrives.
    for (int i = 0; i < 120 && !w.ads().invitedHumansList.empty(); ++i) w.Step(1.0);
    EXPECT_TRUE(w.ads().invitedHumansList.empty());
    EXPECT_TRUE(w.ads().isInviteInteractable);
    EXPECT_EQ(w.Label("AdsButtons/InviteBtn/Timer"), "Invite");
}

TEST(RewardedOffers, AnInvitationThatFillsTheTownToFiftyStartsNoStay) {
    // A separate world only to count the survivors the level starts with, since the coefficient
    // has to be known before the tested world is loaded.
    OfferWorld probe;
    const int present = probe.Survivors();
    // enough guests to reach 50 in one invitation
    const float coeff = std::ceil((50.0f - present) / present);
    OfferWorld w(OfferOptions{.inviteCoeff = coeff, .configUrl = {}});
    ASSERT_EQ(w.Act({{"action", "adsOffer"}, {"placement", "invite"}}), "");
    w.Step(0.6);
    ASSERT_GE(w.Survivors(), 50);
    EXPECT_FALSE(w.ads().inviteHumanTimer.isTimerActive);
    // with no stay they are never sent away; the offer, looked at again, is not pressable
    w.Step(60.0);
    EXPECT_GE(w.Survivors(), 50);
    w.engine->MakeCurrent();
    // Emptying the list removes no survivors: the offer is looked at again with no guests listed
    // and the town still at 50 or more. It is then enabled but cannot be pressed.
    w.ads().invitedHumansList.clear();
    w.ads().SetInviteHumanBtnEnableOnStart();
    EXPECT_TRUE(w.ads().isInviteEnable);
    EXPECT_FALSE(w.ads().isInviteInteractable);
}

TEST(RewardedOffers, PlacementsWithoutAVideoRewardAtOnceAndTheOthersAreNotOffered) {
    OfferWorld w;
    const int calls = w.RewardCalls();
    // the free survivor upgrade: no food spent, no video
    HumanCraft* human = w.engine->scene().FindByPath("Craft/Human")->GetComponent<HumanCraft>();
    // Read before the upgrade so that the amount can be compared afterwards; an upgrade through
    // this placement must leave it unchanged.
    const float food = w.main().GetStorageWithThisResource(ResourceType::food)->GetAlreadyCollectedResource(ResourceType::food);
    // No Step follows before the checks: without a video the reward is given within the action
    // itself.
    ASSERT_EQ(w.Act({{"action", "adsOffer"}, {"placement", "collectorImprove"}, {"object", "Craft/Human"}, {"skill", "Movement"}}), "");
    EXPECT_EQ(w.ads().lastRewardedPlacement, AdsPlacementType::collectorImprove);
    EXPECT_EQ(MaxSDKHandler::shared(*w.engine)->adsPlacementType, AdsPlacementType::collectorImprove);
    EXPECT_EQ(w.main().GetStorageWithThisResource(ResourceType::food)->GetAlreadyCollectedResource(ResourceType::food), food);
    (void)human;
    EXPECT_EQ(w.RewardCalls(), calls);
    // Both names are valid placements, so the conversion below yields a value, yet they are
    // refused on both routes: the action answers with a reason, and RequestReward returns false
    // without running the callback.
    for (const char* p : {"none", "foodDrop"}) {
        SCOPED_TRACE(p);
        EXPECT_NE(w.Act({{"action", "adsOffer"}, {"placement", p}}).find("not offered"), std::string::npos);
        w.engine->MakeCurrent();
        bool ran = false;
        EXPECT_FALSE(w.ads().RequestReward(*EnumFromName<AdsPlacementType>(p), [&] { ran = true; }));
        EXPECT_FALSE(ran);
    }
    // Two other refusals with reasons of their own: airDrop is a known placement that has nothing
    // to offer at the moment, while "nonsense" is not a placement at all.
    EXPECT_NE(w.Act({{"action", "adsOffer"}, {"placement", "airDrop"}}).find("no airdrop is on offer"), std::string::npos);
    EXPECT_NE(w.Act({{"action", "adsOffer"}, {"placement", "nonsense"}}).find("unknown placement"), std::string::npos);
}

TEST(RewardedOffers, TheDumpShowsTheOffers) {
    OfferWorld w;
    ASSERT_EQ(w.Act({{"action", "adsOffer"}, {"placement", "speed"}}), "");
    // The boost starts at 0.5 s and has run for 10.1 s here, so about 289.9 of its 300 s remain,
    // within the tolerance used below.
    w.Step(10.6);
    const nlohmann::json d = BuildDump(*w.engine);
    const auto& offers = d["objects"]["Managers"]["components"]["AdsHandler"]["offers"];
    EXPECT_EQ(offers["speed"]["running"], true);
    EXPECT_EQ(offers["speed"]["available"], false);
    EXPECT_NEAR(offers["speed"]["remaining"].get<double>(), 290.0, 0.2);  // answered at 0.5 s
    EXPECT_EQ(offers["speed"]["speedMultiplayer"], 2.0);
    EXPECT_EQ(offers["invite"]["available"], true);
    EXPECT_EQ(offers["invite"]["running"], false);
    EXPECT_EQ(offers["lastRewarded"], "speed");
}

// The demo level with its ad configuration served on 127.0.0.1: an invitation and then a
// speed boost taken through their buttons; the boost halves what is left of an assembling,
// and the Android side saw the two rewarded requests in order.
TEST(RewardedOffers, DemoWithAServedConfigurationASpeedBoostHalvesTheTimeToTheNextLevel) {
    TestHttpServer server({{"/cfg.json", Reply(200, R"({"ivTag": true, "ivTime": 30, "bannerTag": true})")}});
    ASSERT_TRUE(server.ok());
    // Plays one run in a new world and returns the simulated seconds from the start of the
    // assembling to the next level. The two lists are filled only when given. The checks inside
    // are EXPECT because ASSERT needs a function that returns nothing.
    auto levelUpTime = [&](bool boost, std::vector<std::string>* rewards, std::vector<double>* callTimes) {
        OfferWorld w(OfferOptions{.configUrl = server.Url("/cfg.json")});
        w.engine->MakeCurrent();
        ItemImprovement* item = w.main().GetCraftItemImprovement(ResourceType::axe);
        const int level = item->level;
        // A speed boost shortens only assemblings that carry this flag; without it the boosted run
        // would take as long as the plain one.
        item->isInImproveProgress = true;
        EXPECT_EQ(w.Act({{"action", "startAssembling"}, {"object", "Craft/Axe"}, {"time", 100}, {"count", 1}}), "");
        const double start = w.engine->frameTime();
        if (boost) {
            EXPECT_EQ(w.Act({{"action", "adsOffer"}, {"placement", "invite"}}), "");
            // Long enough for the invitation to be answered before the speed boost is requested,
            // so the two rewards cannot overlap.
            w.Step(2.5);
            EXPECT_EQ(w.Act({{"action", "adsOffer"}, {"placement", "speed"}}), "");
        }
        // At most 200 simulated seconds, twice the plain time. The 0.1 s steps also limit how
        // exactly the level-up is timed, hence the tolerances on the results.
        for (int i = 0; i < 2000 && item->level == level; ++i) w.Step(0.1);
        EXPECT_EQ(item->level, level + 1);
        // The prefix searched for is 22 characters long, so substr(22) leaves the text after it,
        // here the placement's name.
        if (rewards)
            for (const auto& l : w.engine->log().lines())
                if (l.text.rfind("AdsHandler: reward of ", 0) == 0) rewards->push_back(l.text.substr(22));
        if (callTimes)
            for (const auto& c : w.engine->FindSystem<AndroidSide>()->calls()) {
                // Every call that reached the Android side in this run must be a rewarded request;
                // no banner or interstitial call may be among them.
                EXPECT_EQ(c.method, "showRewardAd");
                callTimes->push_back(c.time);
            }
        const nlohmann::json d = BuildDump(*w.engine);
        EXPECT_EQ(d["objects"]["NBSDKManager"]["components"]["NBSDKManager"]["configSource"], server.Url("/cfg.json"));
        return w.engine->frameTime() - start;
    };
    const double plain = levelUpTime(false, nullptr, nullptr);
    std::vector<std::string> rewards;
    std::vector<double> calls;
    const double boosted = levelUpTime(true, &rewards, &calls);
    EXPECT_NEAR(plain, 100.0, 0.2);
    // 3 s at full speed (the video answers 0.5 s after the request at 2.5 s), the rest halved
    EXPECT_NEAR(boosted, 3.0 + (plain - 3.0) / 2, 0.3);
    EXPECT_EQ(rewards, (std::vector<std::string>{"invite", "speed"}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[1] - calls[0], 2.5, 0.05);
    // One entry for each of the two runs: every world fetches its configuration once.
    EXPECT_EQ(server.paths(), (std::vector<std::string>{"/cfg.json", "/cfg.json"}));
}

}  // namespace
}  // namespace ash::test
