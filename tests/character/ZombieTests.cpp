// Zombies guarding a container on the walled block map: the endless patrol, the stop while
// the container is being opened or its panel is open, and the 3 m attack rule.
#include "producers/HouseLootContainer.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/Zombie.h"
#include "tests/pathblocks/PathBlockTestSupport.h"

namespace ash::test {
namespace {

/// A survivor without a body: where it stands is all a zombie looks at.
class StandingSurvivor : public AbstractResourceCollector {
    ASH_COMPONENT(StandingSurvivor)
public:
    void LetsCollectIt() override {}
    bool IsCollectorHaveTarget(Transform*) override { return false; }
    Vector3 GetCollectorCirclePoint() override { return Vector3::zero(); }
};

struct Guarded : BlockMap {
    Zombie* zombie = nullptr;
    HouseLootContainer* shed = nullptr;
    Guarded() {
        Settle();
        shed = Get<HouseLootContainer>("World/Shed");
        Scene& sc = engine->scene();
        Transform* p1 = sc.CreateObject("P1")->transform();
        p1->SetPosition({-10, 0, 5});
        Transform* p2 = sc.CreateObject("P2")->transform();
        p2->SetPosition({-2, 0, 5});
        sc.BeginBatch();
        GameObject* z = sc.CreateObject("Zombie", Find("World/Shed")->transform());
        z->transform()->SetPosition({-6, 0, 5});
        auto* agent = z->AddComponent<NavMeshAgent>();
        agent->areaMask = kSurvivorAreas;
        z->AddComponent<Animator>();
        zombie = z->AddComponent<Zombie>();
        zombie->point1 = Ref<Transform>(p1);
        zombie->point2 = Ref<Transform>(p2);
        sc.EndBatch();
        Frames(1);
    }
    StandingSurvivor* Survivor(const char* name, const Vector3& at) {
        GameObject* go = engine->scene().CreateObject(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<StandingSurvivor>();
        Main::shared(*engine)->resourceCollectorsList.emplace_back(s);
        return s;
    }
};

TEST(Zombie, AZombieWhoseContainerIsNeverOpenedPatrolsForever) {
    Guarded g;
    EXPECT_EQ(g.zombie->lootContainer.get(), static_cast<ILootContainer*>(g.shed));
    EXPECT_EQ(g.zombie->targetPoint.get(), g.zombie->point2.get());
    int legs = 0;
    Transform* last = g.zombie->targetPoint.get();
    float westmost = 0, eastmost = -100;
    for (int f = 0; f < 30 * 120; ++f) {
        g.Frames(1);
        Transform* now = g.zombie->targetPoint.get();
        ASSERT_NE(now, nullptr) << "frame " << f;
        if (now != last) ++legs;
        last = now;
        const float x = g.zombie->transform()->position().x;
        westmost = std::min(westmost, x);
        eastmost = std::max(eastmost, x);
    }
    EXPECT_GE(legs, 10);
    EXPECT_LT(westmost, -9.0f);
    EXPECT_GT(eastmost, -3.0f);
    EXPECT_FALSE(g.zombie->attackingTr);
}

TEST(Zombie, ItStandsWhileTheContainerPanelIsOpen) {
    Guarded g;
    g.Frames(10);
    ASSERT_EQ(g.Act({{"action", "tap"}, {"object", "World/Shed"}}), "");
    g.Frames(3);
    ASSERT_NE(ClickablesContainersHandler::shared(*g.engine)->lootContainerPanel.get(), nullptr);
    EXPECT_TRUE(g.zombie->agent->isStopped());
    EXPECT_TRUE(g.zombie->targetPoint);  // it keeps its way and goes on after
    ClickablesContainersHandler::shared(*g.engine)->lootContainerPanel->scene()->Destroy(
        ClickablesContainersHandler::shared(*g.engine)->lootContainerPanel.get());
    ClickablesContainersHandler::shared(*g.engine)->lootContainerPanel.reset();
    g.Frames(1);
    EXPECT_FALSE(g.zombie->agent->isStopped());
}

TEST(Zombie, WhileTheContainerOpensTheFirstSurvivorWithinThreeMetresIsAttacked) {
    struct Setup {
        const char* name;
        float first, second;  // metres from the zombie, in Main's list order
        int attacked;         // 0: none, 1: first, 2: second
    };
    for (const Setup& s : {Setup{"2.9 attacked, 3.1 not", 3.1f, 2.9f, 2}, Setup{"only 3.1", 3.1f, 3.5f, 0},
                           Setup{"both near: the first", 2.0f, 1.0f, 1}}) {
        SCOPED_TRACE(s.name);
        Guarded g;
        g.Frames(5);
        g.shed->isInHackProcess = true;  // survivors are at work on it
        g.Frames(1);
        EXPECT_TRUE(g.zombie->agent->isStopped());
        EXPECT_FALSE(g.zombie->targetPoint);
        g.Frames(30);  // the agent brakes to a stand (and stops turning it)
        const Vector3 at = g.zombie->transform()->position();
        StandingSurvivor* a = g.Survivor("A", at + Vector3(s.first, 0, 0));
        StandingSurvivor* b = g.Survivor("B", at + Vector3(0, 0, s.second));
        g.Frames(1);
        Transform* want = s.attacked == 1 ? a->transform() : (s.attacked == 2 ? b->transform() : nullptr);
        EXPECT_EQ(g.zombie->attackingTr.get(), want);
        EXPECT_EQ(g.zombie->animator->GetBool("Attack"), want != nullptr);
        if (!want) continue;
        // it turns towards its victim by at most a degree a frame, and keeps it
        for (int f = 0; f < 20; ++f) {
            const float before = g.zombie->transform()->eulerAngles().y;
            g.Frames(1);
            EXPECT_LE(std::fabs(Mathf::DeltaAngle(before, g.zombie->transform()->eulerAngles().y)), 1.0001f);
        }
        g.shed->isInHackProcess = false;
        g.Frames(2);
        EXPECT_EQ(g.zombie->attackingTr.get(), want);
    }
}

}  // namespace
}  // namespace ash::test
