// The runner through the frame loop: when steps start and end, tags, signals, jumps,
// the saved step index, broken steps and the authoring operations.
#include <algorithm>

#include "tests/tutorial/TutorialTestSupport.h"
#include "tutorial/DelayForSignalByTagTutorial.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// An empty craftedItemsDataList leaves a part with nothing to wait for, so its first poll already
// finds it met. That makes these steps a clock for the frame loop: what is seen is the runner's
// own pace, not the pace of the game.
nlohmann::json MetAtOnce(const std::string& name, std::vector<int> ids) {
    nlohmann::json list = nlohmann::json::array();
    for (int id : ids) list.push_back({{"id", id}, {"craftedItemsDataList", nlohmann::json::array()}});
    return Module(name, "DelayForItemCraftTutorial", list);
}

// Traced over four frames: frame 1 starts step 0, frame 2 ends it and starts step 1, frame 3 moves
// to 2, and frame 4 moves to 3, which equals the step count and finishes the tutorial.
TEST(TutorialRunner, AStepMetAtItsStartEndsInTheNextFrameAndOnlyOneStepEndsPerFrame) {
    TutorialTown t({MetAtOnce("Met", {1001, 1002, 1003})}, {Step("Met", 1001), Step("Met", 1002), Step("Met", 1003)});
    t.Frames(1);  // start of play: step 0 starts, without OnStepStart, and is not polled yet
    EXPECT_EQ(t.step(), 0);
    EXPECT_TRUE(t.runner()->isTutorialActive);
    EXPECT_TRUE(t.started.empty());
    EXPECT_TRUE(t.completed.empty());
    for (int frame = 1; frame <= 3; ++frame) {
        t.Frames(1);
        EXPECT_EQ(t.step(), frame) << "frame " << frame + 1;
        EXPECT_EQ(t.completed.size(), static_cast<size_t>(frame));
    }
    EXPECT_EQ(t.completed, (std::vector<int>{0, 1, 2}));
    // Two starts stand against three completions: step 0 starts silently, and moving to index 3
    // starts nothing.
    EXPECT_EQ(t.started, (std::vector<int>{1, 2}));
    EXPECT_EQ(t.tutorialCompleted, 1);
    EXPECT_FALSE(t.runner()->isTutorialActive);
    EXPECT_EQ(t.runner()->GetCurrentStepData(), nullptr);
    EXPECT_EQ(t.runner()->GetDataBlock(), nullptr);
    // A finished runner must stay idle: more frames may neither raise OnTutorialComplete a second
    // time nor push the index past the count.
    t.Frames(3);
    EXPECT_EQ(t.tutorialCompleted, 1);
    EXPECT_EQ(t.step(), 3);
}

TEST(TutorialRunner, AnEmptyStepListNeverMakesTheTutorialActive) {
    TutorialTown t(nlohmann::json::array(), nlohmann::json::array());
    t.Frames(3);
    EXPECT_FALSE(t.runner()->isTutorialActive);
    EXPECT_EQ(t.step(), 0);
    EXPECT_EQ(t.tutorialCompleted, 0);
    // A tag that is not found gives the step count, which is 0 for an empty list. Callers
    // therefore can't tell a miss from step 0 here without looking at the count as well.
    EXPECT_EQ(t.runner()->GetStepByTag("anything"), 0);
}

TEST(TutorialRunner, ASignalTheCurrentModuleDoesNotTakeIsIgnoredAndNotKeptForLater) {
    TutorialTown t({Module("Click", "DelayForSceneObjClickTutorial", {{{"id", 2001}, {"target", "World/Box"}}}),
                    Signals("Signal", {{2002, ""}})},
                   {Step("Click", 2001), Step("Signal", 2002)});
    // The first frame starts the click step and the second polls it, so the signals below reach a
    // step that is already waiting.
    t.Frames(2);
    // a signal without object, and a tap on a child of the target: the click step waits
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}, {"object", "World/Box/Lid"}}), "");
    t.Frames(3);
    EXPECT_EQ(t.step(), 0);
    // the signal module was not current: nothing was raised there either
    EXPECT_FALSE(t.Find("Tutorial/Signal")->GetComponent<DelayForSignalByTagTutorial>()->isGoal);
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}, {"object", "World/Box"}}), "");
    // The signal raises the goal, and the next frame's poll takes it. One frame is enough for the
    // index to move.
    t.Frames(1);
    EXPECT_EQ(t.step(), 1);
    t.Frames(3);
    EXPECT_EQ(t.step(), 1) << "the signal step waits for its own signal";
    // The two earlier signals without an object went to the click step and were dropped, so this
    // step needs a fresh one.
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");
    t.Frames(1);
    EXPECT_EQ(t.step(), 2);
    EXPECT_EQ(t.tutorialCompleted, 1);
}

// A miss returns the step count, 4 here, so "case" and "twic" both give 4, while "twice" gives 1
// although step 2 carries it too. The part without a tag answers to "tutorial_" followed by its
// id.
TEST(TutorialRunner, TagsMatchExactlyDefaultToTheIdAndTheFirstStepCarryingOneWins) {
    TutorialTown t({Signals("S", {{3001, ""}, {3002, "twice"}, {3003, "twice"}, {3004, "Case"}})},
                   {Step("S", 3001), Step("S", 3002), Step("S", 3003), Step("S", 3004)});
    Tutorial* r = t.runner();
    EXPECT_EQ(r->GetStepByTag("tutorial_3001"), 0);
    EXPECT_EQ(r->GetStepByTag("twice"), 1);
    EXPECT_EQ(r->GetStepByTag("case"), 4) << "case-sensitive";
    EXPECT_EQ(r->GetStepByTag("twic"), 4);
    EXPECT_FALSE(r->HaveCurrentStepThisTag("tutorial_3001")) << "not active before the first frame";
    t.Frames(1);
    EXPECT_TRUE(r->HaveCurrentStepThisTag("tutorial_3001"));
    // The tag differs from the current one by its last digit only, which proves that a prefix does
    // not match.
    EXPECT_FALSE(r->HaveCurrentStepThisTag("tutorial_300"));
    // The tag resolves to step 1 and the runner stands at 0.
    EXPECT_TRUE(r->IsBeforeTag("twice"));
    EXPECT_TRUE(r->IsBeforeTag("no such tag")) << "a missing tag holds for the whole tutorial";
}

TEST(TutorialRunner, AJumpLandsOnTheTaggedStepAndRaisesItsStartWithItsIndex) {
    TutorialTown t({Signals("S", {{4001, ""}, {4002, ""}, {4003, "late"}, {4004, ""}})},
                   {Step("S", 4001), Step("S", 4002), Step("S", 4003), Step("S", 4004)});
    t.Frames(2);
    ASSERT_EQ(t.Act({{"action", "tutorialJump"}, {"tag", "late"}}), "");
    // No frame runs between the action and this check: the jump moves the index and raises
    // OnStepStart at once, unlike a signal, which waits for the next poll.
    EXPECT_EQ(t.step(), 2);
    EXPECT_EQ(t.started, (std::vector<int>{2}));
    auto dump = t.RunnerDump();
    EXPECT_EQ(dump["currentStep"]["tag"], "late");
    EXPECT_EQ(dump["currentStep"]["id"], 4003);
    // a tag no step carries: refused, the runner stays
    EXPECT_NE(t.Act({{"action", "tutorialJump"}, {"tag", "nowhere"}}), "");
    EXPECT_EQ(t.step(), 2);
    // a jump brings a finished tutorial back
    t.runner()->StartStep(4);
    EXPECT_FALSE(t.runner()->isTutorialActive);
    ASSERT_EQ(t.Act({{"action", "tutorialJump"}, {"tag", "tutorial_4002"}}), "");
    EXPECT_TRUE(t.runner()->isTutorialActive);
    EXPECT_EQ(t.step(), 1);
}

// The field step is checked twice, as the value RestoreTutorialStep returns and as the runner's
// index after the first frame. The field logged must not be null, because the loop reads its first
// character to see whether a message is expected.
struct RestoreCase {
    const char* name;
    int saved;
    int step;
    bool active;
    const char* logged;  ///< a part of the error line, or ""
};

// The saved index is held to the range 0 to 4 for four steps: 9 becomes 4, which counts as
// finished, and -3 becomes 0. A saved 4 is the regular finished state and logs nothing.
TEST(TutorialRunner, TheSavedStepIndexResumesTheTutorialWhereItWas) {
    const RestoreCase cases[] = {
        {"middle", 2, 2, true, ""},
        {"first", 0, 0, true, ""},
        {"finished", 4, 4, false, ""},
        {"beyond the list", 9, 4, false, "the saved step 9 is beyond the 4 steps"},
        {"negative", -3, 0, true, "the saved step -3 is below 0"},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -100, so the check on kept also fails if the callback never ran.
        int kept = -100;
        TutorialTown t({Signals("S", {{5001, ""}, {5002, ""}, {5003, ""}, {5004, ""}})},
                       {Step("S", 5001), Step("S", 5002), Step("S", 5003), Step("S", 5004)},
                       [&](Tutorial& r) { kept = r.RestoreTutorialStep(c.saved); });
        EXPECT_EQ(kept, c.step);
        t.Frames(1);
        EXPECT_EQ(t.step(), c.step);
        EXPECT_EQ(t.runner()->isTutorialActive, c.active);
        // Restoring a finished tutorial leaves it inactive without raising OnTutorialComplete, so
        // listeners are not told again about an ending that happened before the save.
        EXPECT_EQ(t.tutorialCompleted, 0);
        if (*c.logged) {
            EXPECT_TRUE(t.Logged(c.logged));
            ExpectLogged(c.logged);
        }
        // Part ids follow the step index, so the "middle" case, resumed at 2, must show part 5003
        // in the module and move to step 3 after one signal.
        if (c.active) {
            // the restored step started afresh and runs on from there
            auto module = BuildDump(*t.engine, false)["objects"]["Tutorial/S"]["components"]["DelayForSignalByTagTutorial"];
            EXPECT_EQ(module["dataBlock"]["id"], 5001 + c.step);
            ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");
            t.Frames(1);
            EXPECT_EQ(t.step(), c.step + 1);
        }
    }
}

// The module holds parts 6001 and 6003 only, so step 1 points at nothing. It is logged when the
// runner reaches it and still takes one frame of its own, and its index is reported in completed
// like that of any other step.
TEST(TutorialRunner, AStepWhosePartCannotBeFoundIsLoggedAndSkipped) {
    TutorialTown t({Signals("S", {{6001, ""}, {6003, ""}})}, {Step("S", 6001), Step("S", 6002), Step("S", 6003)});
    t.Frames(1);
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");
    t.Frames(1);
    EXPECT_EQ(t.step(), 1);
    ExpectLogged("Tutorial: step 1 (part id 6002): DelayForSignalByTagTutorial on \"Tutorial/S\" has no part with that id");
    EXPECT_EQ(t.runner()->GetStepByTag("tutorial_6002"), 3) << "a broken step carries no tag";
    t.Frames(1);
    EXPECT_EQ(t.step(), 2);
    EXPECT_EQ(t.completed, (std::vector<int>{0, 1}));
}

TEST(TutorialRunner, AuthoringOperationsMakeUniqueIdsTagsAndCopies) {
    TutorialTown t({Signals("S", {{7001, "first"}})}, {Step("S", 7001)});
    Tutorial* r = t.runner();
    ASSERT_EQ(r->tutorialBlocksList.size(), 1u);
    AbstractTutorialBlock* m = r->tutorialBlocksList[0].get();
    EXPECT_EQ(m->GetName().text, "DelayForSignalByTag");
    EXPECT_EQ(m->GetName().tooltip, "DelayForSignalByTagTutorial");
    std::vector<int> ids;
    // The first argument picks the module in tutorialBlocksList. Each new step must come with a
    // part that the module can find by id, and the step's block must be that same object, not a
    // copy.
    for (int i = 0; i < 20; ++i) {
        StepData* s = r->AddNewStepDataToList(0, -1);
        ASSERT_NE(s, nullptr);
        EXPECT_GE(s->id, 1000);
        EXPECT_LE(s->id, 9999);
        EXPECT_EQ(s->block->tag, "tutorial_" + std::to_string(s->id));
        EXPECT_EQ(m->GetBlockPart(s->id), s->block);
        ids.push_back(s->id);
    }
    // Sorting puts equal ids next to each other, so adjacent_find returning end means there is no
    // duplicate.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids are unique in the module";
    EXPECT_EQ(r->GetStepsCount(), 21);
    // A second argument of 0 places the new step right behind step 0, at index 1, and brings the
    // list to 22 steps.
    StepData* inserted = r->AddNewStepDataToList(0, 0);
    EXPECT_EQ(r->stepDatasList[1].id, inserted->id);
    // There is only one module, so index 5 is out of range: the call gives null and adds no step.
    EXPECT_EQ(r->AddNewStepDataToList(5, -1), nullptr);

    // a copy takes the settings of part 0 and keeps its own id, tag and colour
    auto part = m->GetBlockPart(inserted->id);
    part->color = Color(0, 1, 0, 1);
    // The colour is set before the copy so that it differs from what part 0 could pass on. The
    // module must also find the part under its old id afterwards, or the step that names this id
    // would lose it.
    m->SetCopyIndex(0, part);
    EXPECT_EQ(part->id, inserted->id);
    EXPECT_EQ(part->tag, "tutorial_" + std::to_string(inserted->id));
    EXPECT_EQ(part->color, Color(0, 1, 0, 1));
    EXPECT_EQ(m->GetBlockPart(inserted->id), part);
    r->stepDatasList[1].block = part;  // as the step list view keeps the copy

    const int before = static_cast<int>(m->GetDataList().size());
    // Removing a step also removes its part from the module: the steps go from 22 back to 21 and
    // the data list shrinks by one. The pointer must refer to an element of stepDatasList itself.
    r->RemoveStepDataFromList(&r->stepDatasList[1]);
    EXPECT_EQ(static_cast<int>(m->GetDataList().size()), before - 1);
    EXPECT_EQ(r->GetStepsCount(), 21);
}

}  // namespace
}  // namespace ash::test
