// Seasonal artwork: the period test on the virtual UTC clock, dates read day.month.year;
// golden airdrop crates created from the seasonal template while its period holds.
#include <gtest/gtest.h>

#include "content/SceneLoader.h"
#include "ads/AdsHandler.h"
#include "craft/ContentReplacer.h"
#include "expeditions/GoldenAirdropDelivery.h"
#include "expeditions/GoldenAirdropResource.h"
#include "platform/loop/Engine.h"
#include "tests/support/GameWorld.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// Runs the seasonal swap at chosen moments of a virtual clock, first on objects built in memory,
// then through golden food orders in a loaded scene. Replacer fills both record lists before its
// one Step, because the picture is swapped in that frame, and the tests then query the component
// directly. The other path goes from GoldenCrateScene to OrderGoldenFood, which steps a frame so
// that the crate is there, to CrateTemplates, which reads the template from the clone's name. Both
// paths use the period 24.12.2025 to 07.01.2026, so the same moments suit either one.
struct Replacer {
    // Owns the scene that the raw pointers below lead into, so they are good only as long as this
    // engine lives.
    std::unique_ptr<Engine> e;
    ContentReplacer* replacer = nullptr;
    Image* image = nullptr;
    GameObject* usual = nullptr;
    GameObject* festive = nullptr;

    explicit Replacer(const DateTime& now) {
        RegisterAll();
        EngineSettings s;
        s.startTime = now;
        s.echoLog = false;
        e = std::make_unique<Engine>(s);
        Scene& sc = e->scene();
        image = sc.CreateObject("Logo")->AddComponent<Image>();
        image->sprite = "logo";
        usual = sc.CreateTemplateObject("Crate");
        festive = sc.CreateTemplateObject("FestiveCrate");
        replacer = sc.CreateObject("Replacer")->AddComponent<ContentReplacer>();
        replacer->spritesToReplaceList.push_back({Ref<Image>(image), "logo_winter", "24.12.2025", "07.01.2026"});
        replacer->gameObjectsToReplaceList.push_back(
            {Ref<GameObject>(usual), Ref<GameObject>(festive), "24.12.2025", "07.01.2026"});
        e->Step();  // the first frame swaps the pictures
    }
};

TEST(ContentReplacer, TheEndDateCountsAsAWholeDayOnTheUtcClock) {
    struct Case {
        DateTime now;
        bool swapped;
    };
    // Two moments at each edge. The end date 07.01.2026 still holds at 23:00 that day and is over
    // one second into the 8th; the start date holds from 00:00:00 on the 24th and not one second
    // earlier.
    const Case cases[] = {
        {DateTime::FromCivil(2026, 1, 7, 23, 0, 0), true},
        {DateTime::FromCivil(2026, 1, 8, 0, 0, 1), false},
        {DateTime::FromCivil(2025, 12, 24, 0, 0, 0), true},
        {DateTime::FromCivil(2025, 12, 23, 23, 59, 59), false},
    };
    for (const Case& c : cases) {
        // A new engine for each case, since the sprite has to start as "logo" and meet its first
        // frame at that case's time.
        Replacer r(c.now);
        EXPECT_EQ(r.image->sprite, c.swapped ? "logo_winter" : "logo") << c.now.ToIso8601();
        EXPECT_EQ(r.replacer->GetNewGameObject(r.usual), c.swapped ? r.festive : r.usual) << c.now.ToIso8601();
    }
}

TEST(ContentReplacer, ATemplateWithoutARecordIsItselfAndBadDatesReplaceNothing) {
    // The two dates fail in different ways: the first has the year in front and dashes, the second
    // has the right form but names a day February does not have. The message quotes both ends of
    // the period although only the start is bad.
    ExpectLogged("ContentReplacer: dates \"2025-12-24\" and \"07.01.2026\" are not day.month.year dates");
    ExpectLogged("ContentReplacer: dates \"31.02.2025\" and \"07.01.2026\" are not day.month.year dates");
    Replacer r(DateTime::FromCivil(2026, 1, 1, 12, 0, 0));
    // Noon on 1 January lies inside the period, so the record is active. The festive crate still
    // maps to itself, because a record is found by the template it replaces and not by the one it
    // brings in.
    EXPECT_EQ(r.replacer->GetNewGameObject(r.festive), r.festive);
    EXPECT_EQ(r.replacer->GetNewGameObject(nullptr), nullptr);
    EXPECT_FALSE(r.replacer->IsInPeriod("2025-12-24", "07.01.2026"));
    EXPECT_FALSE(r.replacer->IsInPeriod("31.02.2025", "07.01.2026"));
    // The clock stands at 12:00:00 on that day. A start at 11:59 has passed, and an end date
    // without a time covers the rest of the day, so a period may begin and end on one date. With
    // the start at 12:00:01 it is one second too early. Days and months may be written with one
    // digit.
    EXPECT_TRUE(r.replacer->IsInPeriod("1.1.2026 11:59", "1.1.2026"));
    EXPECT_FALSE(r.replacer->IsInPeriod("1.1.2026 12:00:01", "1.1.2026"));
}

/// A drop zone with a golden food crate template and a festive one that stands in for it
/// from 24.12.2025 to 07.01.2026. No ground: the crates keep falling, so an empty one
/// (an order merged into the first crate) stays to be looked at.
std::unique_ptr<Engine> GoldenCrateScene(const DateTime& now) {
    RegisterAll();
    EngineSettings s;
    s.startTime = now;
    auto e = std::make_unique<Engine>(s);
    const char* crate = R"({"layer": 6, "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Rigidbody", "fields": {"mass": 5}},
        {"type": "GoldenAirdropResource", "fields": {"SOData": "AirdropSO", "animationType": "PickUp", "isEnable": false,
         "id": "0", "resourceType": "food", "maxCount": 30}}]})";
    // Both templates are copies of one description and differ in nothing but the name, so the
    // clone's name alone tells which was used.
    nlohmann::json usual = nlohmann::json::parse(crate), festive = usual;
    usual["name"] = "GoldenFood";
    festive["name"] = "FestiveGoldenFood";
    nlohmann::json doc = nlohmann::json::parse(R"({
      "scene": "Scene_0", "assets": ["../assets", "assets"],
      "objects": [)" + GameContextObjectsJson({"AdsHandler", "SharedObjects"}) + R"(,
        {"name": "Airdrops", "components": [
          {"type": "AdsHandler", "fields": {"airDropPoint": "DropPoint"}},
          {"type": "SharedObjects", "fields": {
            "goldenAirdropPrefabsList": [{"resourceType": "food", "gameObject": "template:GoldenFood"}]}}]},
        {"name": "Seasons", "components": [{"type": "ContentReplacer", "fields": {"gameObjectsToReplaceList": [
          {"defaultGameObject": "template:GoldenFood", "newGameObject": "template:FestiveGoldenFood",
           "startReplaceDate": "24.12.2025", "endReplaceDate": "07.01.2026"}]}}]},
        {"name": "DropPoint", "position": [0, 0, 0]}
        ]})");
    // Has to be in the document before LoadScene, because the "template:" references above name
    // these two.
    doc["templates"] = {usual, festive};
    LoadScene(*e, doc, std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo" / "level1.scene.json");
    e->Step();
    return e;
}

/// The template each golden crate of the scene was made from, in creation order.
std::vector<std::string> CrateTemplates(Engine& e) {
    std::vector<std::string> names;
    for (GoldenAirdropResource* g : e.scene().FindObjectsOfType<GoldenAirdropResource>(true))
        names.push_back(g->gameObject()->name());  // "<template>(Clone)"
    return names;
}

// Without a record this is a fresh order; with one it stands for a crate restored from a save, and
// the callers then pass the same count in both places.
void OrderGoldenFood(Engine& e, float count, std::shared_ptr<AirdropData> record = nullptr) {
    e.MakeCurrent();
    GoldenAirdropDelivery::Start(*AdsHandler::shared(e), ResourceType::food, count, std::move(record));
    e.Step();
}

TEST(ContentReplacer, GoldenCratesComeFromTheSeasonalTemplateWhileItsPeriodHolds) {
    struct Case {
        DateTime now;
        const char* crate;
    };
    const Case cases[] = {
        {DateTime::FromCivil(2026, 1, 7, 23, 0, 0), "FestiveGoldenFood(Clone)"},
        {DateTime::FromCivil(2026, 1, 8, 0, 0, 1), "GoldenFood(Clone)"},
        {DateTime::FromCivil(2025, 12, 23, 23, 59, 59), "GoldenFood(Clone)"},
    };
    for (const Case& c : cases) {
        auto e = GoldenCrateScene(c.now);
        OrderGoldenFood(*e, 30);
        // Compares the whole list, so a second crate from a single order would fail as well as a
        // wrong template.
        EXPECT_EQ(CrateTemplates(*e), std::vector<std::string>{c.crate}) << c.now.ToIso8601();
    }
}

TEST(ContentReplacer, EachDeliveryAsksAgainSoTheSeasonEndsWhileTheGameRuns) {
    auto e = GoldenCrateScene(DateTime::FromCivil(2026, 1, 7, 12, 0, 0));
    OrderGoldenFood(*e, 30);
    e->clock().Advance(86400.0);  // 8 January, 12:00: the period is over
    OrderGoldenFood(*e, 30);
    // a crate restored from the save is made again from today's template too
    auto record = std::make_shared<AirdropData>();
    record->count = 5;
    record->resourceType = ResourceType::food;
    OrderGoldenFood(*e, 5, record);
    EXPECT_EQ(CrateTemplates(*e), (std::vector<std::string>{"FestiveGoldenFood(Clone)", "GoldenFood(Clone)", "GoldenFood(Clone)"}));
    // the orders merge into the first crate of the type, whichever template it came from
    std::vector<GoldenAirdropResource*> crates = e->scene().FindObjectsOfType<GoldenAirdropResource>(true);
    // Stops the test here if a crate is missing, before the indexing below.
    ASSERT_EQ(crates.size(), 3u);
    // 30 + 30 + 5 = 65, which is above the template's maxCount of 30: merging orders does not cap
    // the count at that figure.
    EXPECT_FLOAT_EQ(crates[0]->count, 65.0f);
    EXPECT_FLOAT_EQ(crates[1]->count + crates[2]->count, 0.0f);
}

}  // namespace
}  // namespace ash::test
