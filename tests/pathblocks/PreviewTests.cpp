// The route preview from the lobby: the first block on the way, the hit on the tapped
// container's own body, a way that cannot be found, and the container panel that shows it.
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/pathblocks/PathBlockTestSupport.h"
#include "ui/BigLootContainerUI.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

TEST(FootStepPath, AWayAcrossTwoBlocksReportsTheFirstFromTheLobby) {
    BlockMap m;
    m.Settle();
    FootStepPath* f = m.footSteps();
    f->CreateFootSteps({0, 0, 15}, nullptr);
    EXPECT_EQ(f->PathBlockObject(), m.Find("World/Gate"));
    const auto& first = f->lineRenderer->positions();
    const auto& beyond = f->lineRenderer1->positions();
    ASSERT_GE(first.size(), 2u);
    ASSERT_GE(beyond.size(), 2u);
    EXPECT_EQ(first.front(), m.Find("Lobby")->transform()->position());  // the lobby itself, not its mesh point
    EXPECT_NEAR(first.back().z, -0.25f, 0.05f);  // the gate leaf's south face
    EXPECT_EQ(beyond.front(), first.back());
    EXPECT_NEAR(beyond.back().z, 15.0f, 0.3f);
    EXPECT_GT(beyond.back().y, FootStepPath::kLift);  // raised above the mesh
    EXPECT_LT(beyond.back().y, FootStepPath::kLift + 0.25f);
    EXPECT_EQ(f->lineRenderer->transform()->localEulerAngles(), Vector3(90, 0, 0));

    // with the gate open the rubble is the first block on the way
    ASSERT_EQ(m.Act({{"action", "hidePathBlock"}, {"object", "World/Gate"}}), "");
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    f->CreateFootSteps({0, 0, 15}, nullptr);
    EXPECT_EQ(f->PathBlockObject(), m.Find("World/Rubble"));
    EXPECT_NEAR(f->lineRenderer->positions().back().z, 9.5f, 0.05f);

    // and with both open the first line runs the whole way
    ASSERT_EQ(m.Act({{"action", "hidePathBlock"}, {"object", "World/Rubble"}}), "");
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    f->CreateFootSteps({0, 0, 15}, nullptr);
    EXPECT_EQ(f->pathBlock.get(), nullptr);
    EXPECT_EQ(f->lineRenderer->positions().back(), f->Corners().back());
    EXPECT_EQ(f->lineRenderer1->positionCount(), 0);
}

TEST(FootStepPath, AHitOnTheCallersOwnObjectIsIgnoredButOneOnItsChildCounts) {
    struct Setup {
        const char* name;
        bool ownColliderOnBlockLayer;
        bool blockFound;
    };
    for (const Setup& s : {Setup{"leaf child hit", false, true}, Setup{"own body hit", true, false}}) {
        SCOPED_TRACE(s.name);
        BlockMap m([&](nlohmann::json& doc) {
            if (!s.ownColliderOnBlockLayer) return;
            for (auto& o : doc["objects"])
                if (o["name"] == "World")
                    for (auto& c : o["children"])
                        if (c["name"] == "Gate") {
                            // its own body on the block layer, just in front of the leaf
                            c["layer"] = 7;
                            c["components"][0]["fields"] = {{"size", {4, 2, 0.6}}, {"center", {0, 1, 0}}};
                        }
        });
        m.Settle();
        FootStepPath* f = m.footSteps();
        // previewing the way to the gate itself, from its object, to beyond it
        f->CreateFootSteps({0, 0, 5}, m.Find("World/Gate"));
        EXPECT_EQ(f->pathBlock.get() != nullptr, s.blockFound);
        EXPECT_EQ(f->lineRenderer1->positionCount() > 0, s.blockFound);
    }
}

TEST(FootStepPath, NoWayPrintsPathFailAndLeavesTheLinesEmpty) {
    BlockMap m;
    m.Settle();
    FootStepPath* f = m.footSteps();
    f->CreateFootSteps({0, 0, 15}, nullptr);
    ASSERT_GT(f->lineRenderer->positionCount(), 0);
    f->CreateFootSteps({200, 0, 200}, nullptr);
    EXPECT_TRUE(m.LogHas("Path fail"));
    EXPECT_EQ(f->lineRenderer->positionCount(), 0);
    EXPECT_EQ(f->lineRenderer1->positionCount(), 0);
    EXPECT_EQ(f->pathBlock.get(), nullptr);
}

TEST(FootStepPath, TheContainerPanelBehindABlockKeepsOpenOffAndShowsViewAndTheBlocksIcon) {
    BlockMap m;
    m.Settle();
    ASSERT_EQ(m.Act({{"action", "tap"}, {"object", "World/Shed"}}), "");
    m.Frames(3);
    ClickablesContainersHandler* h = ClickablesContainersHandler::shared(*m.engine);
    GameObject* panel = h->lootContainerPanel.get();
    ASSERT_NE(panel, nullptr);
    auto* ui = panel->GetComponent<BigLootContainerUI>();
    EXPECT_TRUE(ui->HasPathBlock());
    EXPECT_FALSE(ui->openButton->interactable);
    EXPECT_TRUE(ui->viewBtn->gameObject()->activeSelf());
    EXPECT_EQ(ui->needCraftItemIcon->sprite, "gate_icon");
    EXPECT_NE(m.Act({{"action", "press"}}), "");
    nlohmann::json d = BuildDump(*m.engine, false);
    EXPECT_EQ(d["objects"][panel->Path()]["components"]["BigLootContainerUI"]["pathBlockObject"], "World/Gate");
    EXPECT_EQ(d["objects"]["FootSteps"]["components"]["FootStepPath"]["pathBlock"], "World/Gate");

    // closing the panel takes the footsteps away
    ui->DestroyPanel();
    EXPECT_EQ(m.footSteps()->lineRenderer->positionCount(), 0);

    // once the gate is open the same tap offers Open
    ASSERT_EQ(m.Act({{"action", "hidePathBlock"}, {"object", "World/Gate"}}), "");
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    ASSERT_EQ(m.Act({{"action", "tap"}, {"object", "World/Shed"}}), "");
    m.Frames(3);
    ui = h->lootContainerPanel->GetComponent<BigLootContainerUI>();
    EXPECT_FALSE(ui->HasPathBlock());
    EXPECT_TRUE(ui->openButton->interactable);
    EXPECT_FALSE(ui->viewBtn->gameObject()->activeSelf());
    EXPECT_EQ(m.Act({{"action", "press"}}), "");
}

TEST(FootStepPath, TheScriptActionPreviewsTheWayToAContainer) {
    BlockMap m;
    m.Settle();
    EXPECT_EQ(m.Act({{"action", "routePreview"}}), "needs \"object\": the container to preview the way to");
    EXPECT_EQ(m.Act({{"action", "routePreview"}, {"object", "World/WallW"}}), "\"World/WallW\" is not a container");
    ASSERT_EQ(m.Act({{"action", "routePreview"}, {"object", "World/Shed"}}), "");
    EXPECT_TRUE(m.LogHas("Route preview to World/Shed: "));
    EXPECT_TRUE(m.LogHas("first block World/Gate"));
    nlohmann::json d = BuildDump(*m.engine, false);
    const auto& f = d["objects"]["FootSteps"]["components"]["FootStepPath"];
    EXPECT_EQ(f["pathBlock"], "World/Gate");
    EXPECT_GE(f["corners"].size(), 2u);
}

}  // namespace
}  // namespace ash::test
