/*
 * Checks how three singleton bases hand out their instance: SingletonMono reports a component that
 * was added by hand and null without one, SingletonAutoMono creates its own named object on first
 * request, and BaseManager shares one plain object.
 */
#include <gtest/gtest.h>

#include "core/Singletons.h"

namespace ash {
namespace {

class Hud : public SingletonMono<Hud> {
    ASH_COMPONENT(Hud)
};

class Music : public SingletonAutoMono<Music> {
    ASH_COMPONENT(Music)
};

struct Counter {
    int value = 0;
};

TEST(Singletons, EachBaseHandsOutOneInstance) {
    Engine e;
    EXPECT_EQ(Hud::GetInstance(), nullptr);
    Hud* hud = e.scene().CreateObject("Hud")->AddComponent<Hud>();
    EXPECT_EQ(Hud::GetInstance(), hud);
    // Destruction is immediate, so no engine step is needed before the next read.
    e.scene().DestroyImmediate(hud->gameObject());
    EXPECT_EQ(Hud::GetInstance(), nullptr);  // reads none once destroyed

    Music* music = Music::GetInstance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject()->name(), "Music");
    EXPECT_EQ(Music::GetInstance(), music);

    BaseManager<Counter>::GetInstance()->value = 3;
    EXPECT_EQ(BaseManager<Counter>::GetInstance()->value, 3);
}

}  // namespace
}  // namespace ash
