// The remote ad configuration and the feed ad's pictures fetched from a real HTTP server
// on 127.0.0.1: each answer gives its configuration (or the defaults) and a log line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AdsTestSupport.h"
#include "TestHttpServer.h"
#include "ads/mmAdFeed.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// Binary mode keeps the PNG and JPEG bytes exactly as stored on platforms that translate line
// ends. A file that cannot be opened gives an empty string rather than an error, so a wrong name
// shows up later, as a picture that does not decode.
std::string ReadFile(const std::string& name) {
    std::ifstream in(std::string(ASHGROVE_SOURCE_DIR) + "/tests/ads/data/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Interstitials are on and banners off here, so a test can tell that each switch is read from its
// own key. FeedAdTime has a fraction to show that it is not cut to a whole number.
const char* kGoodConfig = R"({"status": "ok", "ivTag": true, "ivTime": 30, "bannerTag": false, "bannerTime": 5,
  "FullAdTag": true, "FullAdTime": 60, "autoFullAdTime": 90, "messageAdTag": true, "messageTime": 3,
  "FeedAd": true, "FeedAdTime": 12.5, "isShowIcon": false, "isShowIconTime": 99})";

// Addresses absent from this map matter too: the tests ask for /missing, /nothing-here.json and
// /gone.png and expect HTTP 404, so do not add routes with those names.
std::map<std::string, HttpAnswer> Routes() {
    std::map<std::string, HttpAnswer> r;
    r["/good.json"] = Reply(200, kGoodConfig);
    r["/missing.json"] = Reply(200, R"({"ivTime": 20, "bannerTag": true, "FeedAd": "yes"})");
    r["/malformed.json"] = Reply(200, R"({"ivTag": true, "ivTime": )");
    r["/array.json"] = Reply(200, "[1, 2, 3]");
    // Held back well beyond the one second that Settings allows, so a client with those limits
    // gives up first although the body itself is good.
    r["/slow.json"] = Reply(200, kGoodConfig, "application/json", 3000);
    // 5u << 20 is 5242880 bytes, five times the 1048576 that Settings accepts.
    r["/huge.json"] = Reply(200, std::string(5u << 20, ' '));
    // The same oversized body with the last argument switched off; the size limit has to give the
    // same error for both forms of answer.
    r["/huge-unsized.json"] = Reply(200, std::string(5u << 20, ' '), "application/json", 0, "", false);
    // Redirects to itself, so only the limit on redirects can end the fetch.
    r["/loop"] = Reply(302, "", "text/plain", 0, "/loop");
    r["/moved"] = Reply(301, "", "text/plain", 0, "/good.json");
    r["/error.json"] = Reply(500, "oops");
    r["/feed.png"] = Reply(200, ReadFile("feed.png"), "image/png");
    r["/icon.jpg"] = Reply(200, ReadFile("icon.jpg"), "image/jpeg");
    // The first 40 bytes keep the PNG signature and the whole IHDR chunk (8 + 25 bytes), so the
    // data starts as a real PNG and breaks only afterwards. /notapicture.png covers data with no
    // picture header at all.
    r["/corrupt.png"] = Reply(200, ReadFile("feed.png").substr(0, 40) + std::string(40, 'x'), "image/png");
    r["/notapicture.png"] = Reply(200, "just text", "image/png");
    return r;
}

// The limits are small to keep the failing cases quick, and other places depend on them:
// /slow.json must outlast totalTimeout, the huge bodies must exceed maxBytes, and the expected log
// lines quote 1048576 bytes and 3 redirects. Change them together.
nlohmann::json Settings(const std::string& url) {
    nlohmann::json s;
    s["adsConfigUrl"] = url;
    s["web"] = {{"connectTimeout", 1}, {"totalTimeout", 1}, {"maxBytes", 1 << 20}, {"maxRedirects", 3}};
    s["android"] = BridgeWorld::Android("silent");
    return s;
}

/// Frames until the configuration is in (a bound keeps a fault from hanging the test).
void RunUntilConfigured(BridgeWorld& w) { w.RunFrames(300, [&] { return w.bridge->adsTime.has_value(); }); }

// googletest builds a new fixture for each test, so every test starts with its own server and an
// empty list of requested paths. The worlds are locals of the test bodies and are therefore gone
// before the server is.
class RemoteConfig : public ::testing::Test {
protected:
    TestHttpServer server{Routes()};
    void SetUp() override { ASSERT_TRUE(server.ok()); }
};

TEST_F(RemoteConfig, AGoodConfigurationIsInForceAndEachValueLogged) {
    BridgeWorld w(Settings(server.Url("/good.json")));
    EXPECT_FALSE(w.bridge->adsTime.has_value());  // until the answer is handed over
    // Asked for before any configuration is in force. The request is dropped, not queued: the
    // check for exactly one call at the end of this test would otherwise find two.
    w.bridge->ShowInterstitial("");
    EXPECT_TRUE(w.Calls("showInterstitialAd").empty());
    RunUntilConfigured(w);
    ASSERT_TRUE(w.bridge->adsTime.has_value());
    const AdsTime& t = *w.bridge->adsTime;
    EXPECT_EQ(t.status, "ok");
    EXPECT_TRUE(t.ivTag);
    EXPECT_EQ(t.ivTime, 30);
    EXPECT_FALSE(t.bannerTag);
    EXPECT_EQ(t.FullAdTime, 60);
    EXPECT_EQ(t.autoFullAdTime, 90);
    EXPECT_FLOAT_EQ(t.FeedAdTime, 12.5f);
    EXPECT_FALSE(t.isShowIcon);
    // On success the source is the bare address; after a failure it starts with "defaults ("
    // followed by the address.
    EXPECT_EQ(w.bridge->adsTimeSource, server.Url("/good.json"));
    EXPECT_TRUE(w.LogHas("ad configuration ivTime = 30"));
    EXPECT_TRUE(w.LogHas("ad configuration isShowIconTime = 99"));
    // the banner is off by this configuration, interstitials on
    w.bridge->ShowBanner("");
    w.bridge->ShowInterstitial("");
    EXPECT_TRUE(w.Calls("showBannerAd").empty());
    EXPECT_EQ(w.Calls("showInterstitialAd").size(), 1u);
}

// A quick answer, a timeout and a 404 must all arrive at the same frame, deliveryFrames, so that
// what happens in a run does not depend on how fast the network was.
TEST_F(RemoteConfig, TheAnswerIsHandedOverAtAFixedFrame) {
    ExpectLogged("/slow.json failed: timed out");
    ExpectLogged("/missing failed: HTTP 404");
    for (const char* path : {"/good.json", "/slow.json", "/missing"}) {
        SCOPED_TRACE(path);
        BridgeWorld w(Settings(server.Url(path)));
        auto& web = WebRequests::Of(*w.engine);
        // One frame is not enough even for the quick answer, which shows that it is held until its
        // frame.
        w.engine->Step();
        EXPECT_FALSE(w.bridge->adsTime.has_value());
        RunUntilConfigured(w);
        EXPECT_EQ(w.engine->frameCount(), web.deliveryFrames);
    }
}

// An object that parses is used as it stands: absent or wrongly typed keys become zero or false
// one by one, and the defaults do not fill the gaps. Only an answer that fails as a whole brings
// in AdsTime::Defaults().
TEST_F(RemoteConfig, MissingKeysKeepTheirZeroValue) {
    BridgeWorld w(Settings(server.Url("/missing.json")));
    RunUntilConfigured(w);
    ASSERT_TRUE(w.bridge->adsTime.has_value());
    const AdsTime& t = *w.bridge->adsTime;
    EXPECT_FALSE(t.ivTag);  // missing: interstitials are off
    EXPECT_EQ(t.ivTime, 20);
    EXPECT_TRUE(t.bannerTag);
    EXPECT_FALSE(t.FeedAd);  // not a bool: zero value
    EXPECT_EQ(t.autoFullAdTime, 0);
    EXPECT_TRUE(w.LogHas("ivTag = false (missing)"));
    EXPECT_TRUE(w.LogHas("FeedAd = false (not true or false)"));
    w.bridge->ShowInterstitial("");
    EXPECT_TRUE(w.Calls("showInterstitialAd").empty());
}

// Covers bad content, HTTP errors, the timeout, the size and redirect limits and a refused
// connection. The outcome is the same for each; only the logged reason differs.
TEST_F(RemoteConfig, EveryFailureGivesTheDefaultsAndALogLine) {
    struct Case {
        std::string url;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {server.Url("/malformed.json"), "is not JSON; defaults in force"},
        {server.Url("/array.json"), "is not a JSON object; defaults in force"},
        {server.Url("/nothing-here.json"), "failed: HTTP 404; defaults in force"},
        {server.Url("/error.json"), "failed: HTTP 500"},
        {server.Url("/slow.json"), "failed: timed out"},
        {server.Url("/huge.json"), "failed: the body is larger than 1048576 bytes"},
        {server.Url("/huge-unsized.json"), "failed: the body is larger than 1048576 bytes"},
        {server.Url("/loop"), "failed: more than 3 redirects"},
        {"http://127.0.0.1:" + std::to_string(TestHttpServer::RefusingPort()) + "/x.json", "failed: Couldn't connect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        BridgeWorld w(Settings(c.url));
        RunUntilConfigured(w);
        ASSERT_TRUE(w.bridge->adsTime.has_value());
        // Comparing the whole JSON form also catches a half-read answer: /malformed.json sets
        // ivTag before it breaks off, and nothing of it may be taken over separately from the
        // defaults.
        EXPECT_EQ(w.bridge->adsTime->ToJson(), AdsTime::Defaults().ToJson());
        ExpectLogged(c.logged);
        EXPECT_TRUE(w.LogHas(c.logged)) << "expected a log line with: " << c.logged << "\n" << w.LogText();
        EXPECT_THAT(w.bridge->adsTimeSource, ::testing::StartsWith("defaults (" + c.url));
    }
}

// /moved needs one redirect of the three allowed; 30 is the ivTime of /good.json, where it leads.
TEST_F(RemoteConfig, ARedirectWithinTheLimitIsFollowed) {
    BridgeWorld w(Settings(server.Url("/moved")));
    RunUntilConfigured(w);
    ASSERT_TRUE(w.bridge->adsTime.has_value());
    EXPECT_EQ(w.bridge->adsTime->ivTime, 30);
}

// Other schemes, an address without a host and one with a space in it all end in the defaults, and
// the count of paths seen by the server stays as it was.
TEST_F(RemoteConfig, OnlyHttpAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "http://", "http:// spaced/x"}) {
        SCOPED_TRACE(url);
        const size_t before = server.paths().size();
        BridgeWorld w(Settings(url));
        RunUntilConfigured(w);
        ASSERT_TRUE(w.bridge->adsTime.has_value());
        EXPECT_EQ(w.bridge->adsTime->ToJson(), AdsTime::Defaults().ToJson());
        ExpectLogged("defaults in force");
        EXPECT_EQ(server.paths().size(), before);
    }
}

// Without adsConfigUrl the defaults are in force as soon as the world is built, with no frames to
// wait for, and the WebRequests system is not even created.
TEST_F(RemoteConfig, NoAddressMeansNoFetchAndTheDefaults) {
    nlohmann::json s;
    s["android"] = BridgeWorld::Android();
    BridgeWorld w(s);
    ASSERT_TRUE(w.bridge->adsTime.has_value());
    EXPECT_EQ(w.bridge->adsTime->ToJson(), AdsTime::Defaults().ToJson());
    w.RunUntil(1);
    EXPECT_EQ(w.engine->FindSystem<WebRequests>(), nullptr);
    EXPECT_TRUE(server.paths().empty());
}

// ---- feed ads ----

/// A scene with the bridge (configured) and a feed-ad view with its widgets.
struct FeedWorld : BridgeWorld {
    // These pointers refer to objects that belong to the scene. Once the view has been shown and
    // hidden it is removed from the scene, so they must not be used after that.
    Tidewreck::mmAdFeed* view = nullptr;
    Image* picture = nullptr;
    Image* iconImage = nullptr;
    GameObject* iconObj = nullptr;
    Text* des = nullptr;
    Text* button = nullptr;
    explicit FeedWorld(const nlohmann::json& settings) : BridgeWorld(settings) {
        Scene& s = engine->scene();
        GameObject* v = s.CreateObject("FeedView");
        // The view stays inactive while its widgets are attached and wired; a test activates it
        // once the ad is ready, and the view then fills the widgets.
        v->SetActive(false);
        picture = s.CreateObject("Image", v->transform())->AddComponent<Image>();
        iconObj = s.CreateObject("IconObj", v->transform());
        iconImage = iconObj->AddComponent<Image>();
        des = s.CreateObject("Des", v->transform())->AddComponent<Text>();
        button = s.CreateObject("Button", v->transform())->AddComponent<Text>();
        view = v->AddComponent<Tidewreck::mmAdFeed>();
        view->image = picture;
        view->icon = iconImage;
        view->iconObj = iconObj;
        view->adDes = des;
        view->buttonDes = button;
    }
    // The ad travels as JSON text inside a JSON string, hence the two dump() calls. An empty icon
    // or cta is sent as an empty string, not left out.
    std::string FeedMessage(const std::string& picture, const std::string& icon, const std::string& cta) const {
        nlohmann::json ad{{"AdDes", "Build a fort"}, {"AdTitle", "Fort"}, {"mImageUrl", picture}, {"Icon", icon}, {"CTAText", cta}};
        return nlohmann::json{{"function", "Messads"}, {"message", ad.dump()}}.dump();
    }
};

TEST_F(RemoteConfig, AFeedAdWithAPngPictureAndAJpegIconIsShown) {
    FeedWorld w(Settings(server.Url("/good.json")));
    RunUntilConfigured(w);
    int ready = 0;
    // The address of the local counter serves as the subscriber's key, and the callback counts how
    // often the ad is reported ready.
    w.bridge->showFeedAd("feed", SubscriberKey::Tag(&ready), [&] { ++ready; });
    w.bridge->AndroidCallGame(w.FeedMessage(server.Url("/feed.png"), server.Url("/icon.jpg"), ""));
    w.RunFrames(300, [&] { return ready > 0; });
    ASSERT_EQ(ready, 1);
    ASSERT_TRUE(w.bridge->adInfo && w.bridge->adInfo->Sprite && w.bridge->adInfo->icon);
    EXPECT_EQ(w.bridge->adInfo->Sprite->width, 3);
    EXPECT_EQ(w.bridge->adInfo->Sprite->height, 2);
    // Three by two pixels at four bytes each, 24 bytes. The last pixel has index 1 * 3 + 2 = 5, so
    // its first byte is at 4 * 5 = 20.
    EXPECT_EQ(w.bridge->adInfo->Sprite->pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(w.bridge->adInfo->Sprite->pixels[4 * 5 + 0], 200);  // the last pixel's red
    EXPECT_EQ(w.bridge->adInfo->icon->width, 8);
    EXPECT_EQ(w.bridge->adInfo->icon->height, 4);
    // the view shows it
    w.view->gameObject()->SetActive(true);
    EXPECT_EQ(w.des->text, "Build a fort");
    EXPECT_EQ(w.button->text, "点击下载");  // the ad has no button text
    EXPECT_TRUE(w.iconObj->activeSelf());
    nlohmann::json d;
    w.view->DumpState(d);
    EXPECT_EQ(d["picture"], nlohmann::json({3, 2}));
    EXPECT_EQ(d["icon"], nlohmann::json({8, 4}));
    // hidden: the ad is dropped, the Android side closes it, the view goes
    w.view->gameObject()->SetActive(false);
    w.engine->Step();
    EXPECT_FALSE(w.bridge->adInfo);
    EXPECT_EQ(w.Calls("closeFeedAd").size(), 1u);
    EXPECT_EQ(w.engine->scene().Find("FeedView"), nullptr);
}

TEST_F(RemoteConfig, AFeedAdWithoutIconHidesTheIcon) {
    FeedWorld w(Settings(server.Url("/good.json")));
    RunUntilConfigured(w);
    // Nobody has subscribed through showFeedAd here; the ad is still prepared, so the wait is on
    // the picture itself.
    w.bridge->AndroidCallGame(w.FeedMessage(server.Url("/feed.png"), "", "Play"));
    w.RunFrames(300, [&] { return w.bridge->adInfo && w.bridge->adInfo->Sprite; });
    w.view->gameObject()->SetActive(true);
    EXPECT_FALSE(w.iconObj->activeSelf());
    EXPECT_EQ(w.button->text, "Play");
}

TEST_F(RemoteConfig, AFeedPictureThatFailsStopsThatFeedAd) {
    struct Case {
        std::string picture, icon, logged;
    };
    // The fourth case pairs a good picture with a corrupt icon: a given icon must decode too
    // before subscribers are told, and the log says which of the two failed.
    const std::vector<Case> cases = {
        {"/corrupt.png", "/icon.jpg", "feed ad picture " + server.Url("/corrupt.png") + " failed: the picture does not decode"},
        {"/notapicture.png", "/icon.jpg", "failed: the picture does not decode"},
        {"/gone.png", "/icon.jpg", "failed: HTTP 404"},
        {"/feed.png", "/corrupt.png", "feed ad icon " + server.Url("/corrupt.png") + " failed: the picture does not decode"},
        {"/huge.json", "/icon.jpg", "failed: the body is larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture + " " + c.icon);
        FeedWorld w(Settings(server.Url("/good.json")));
        RunUntilConfigured(w);
        int ready = 0;
        w.bridge->showFeedAd("feed", SubscriberKey::Tag(&ready), [&] { ++ready; });
        w.bridge->AndroidCallGame(w.FeedMessage(server.Url(c.picture), server.Url(c.icon), ""));
        // The condition is never true, so all 120 frames run; that a callback stays away can only
        // be checked after giving it time to come.
        w.RunFrames(120, [] { return false; });
        EXPECT_EQ(ready, 0);
        ExpectLogged(c.logged);
        EXPECT_TRUE(w.LogHas(c.logged)) << "expected a log line with: " << c.logged << "\n" << w.LogText();
    }
}

// Only the function name differs in effect from the "Messads" message: the picture is fetched and
// stored in adInfo, but the subscriber is not called. The ad has no Icon key at all, which does
// not hold up the picture.
TEST_F(RemoteConfig, LoadMessadsPreparesWithoutShowing) {
    FeedWorld w(Settings(server.Url("/good.json")));
    RunUntilConfigured(w);
    int ready = 0;
    w.bridge->showFeedAd("feed", SubscriberKey::Tag(&ready), [&] { ++ready; });
    nlohmann::json ad{{"AdDes", "d"}, {"mImageUrl", server.Url("/feed.png")}};
    w.bridge->AndroidCallGame(nlohmann::json{{"function", "loadMessads"}, {"message", ad.dump()}}.dump());
    w.RunFrames(120, [] { return false; });
    ASSERT_TRUE(w.bridge->adInfo && w.bridge->adInfo->Sprite);
    EXPECT_EQ(ready, 0);
}

}  // namespace
}  // namespace ash::test
