// Seasonal artwork: the period test on the virtual UTC clock, dates read day.month.year.
#include <gtest/gtest.h>

#include "content/SceneLoader.h"
#include "craft/ContentReplacer.h"
#include "platform/loop/Engine.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

struct Replacer {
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
    const Case cases[] = {
        {DateTime::FromCivil(2026, 1, 7, 23, 0, 0), true},
        {DateTime::FromCivil(2026, 1, 8, 0, 0, 1), false},
        {DateTime::FromCivil(2025, 12, 24, 0, 0, 0), true},
        {DateTime::FromCivil(2025, 12, 23, 23, 59, 59), false},
    };
    for (const Case& c : cases) {
        Replacer r(c.now);
        EXPECT_EQ(r.image->sprite, c.swapped ? "logo_winter" : "logo") << c.now.ToIso8601();
        EXPECT_EQ(r.replacer->GetNewGameObject(r.usual), c.swapped ? r.festive : r.usual) << c.now.ToIso8601();
    }
}

TEST(ContentReplacer, ATemplateWithoutARecordIsItselfAndBadDatesReplaceNothing) {
    ExpectLogged("ContentReplacer: dates \"2025-12-24\" and \"07.01.2026\" are not day.month.year dates");
    ExpectLogged("ContentReplacer: dates \"31.02.2025\" and \"07.01.2026\" are not day.month.year dates");
    Replacer r(DateTime::FromCivil(2026, 1, 1, 12, 0, 0));
    EXPECT_EQ(r.replacer->GetNewGameObject(r.festive), r.festive);
    EXPECT_EQ(r.replacer->GetNewGameObject(nullptr), nullptr);
    EXPECT_FALSE(r.replacer->IsInPeriod("2025-12-24", "07.01.2026"));
    EXPECT_FALSE(r.replacer->IsInPeriod("31.02.2025", "07.01.2026"));
    EXPECT_TRUE(r.replacer->IsInPeriod("1.1.2026 11:59", "1.1.2026"));
    EXPECT_FALSE(r.replacer->IsInPeriod("1.1.2026 12:00:01", "1.1.2026"));
}

}  // namespace
}  // namespace ash::test
