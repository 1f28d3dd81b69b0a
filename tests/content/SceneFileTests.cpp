/*
 * Writes small scene files into a temporary folder and checks what loading makes of them: objects,
 * fields, references, templates and included files, or a ContentError that gives file, place and
 * problem. A refused load has to leave the scene as it was. The later tests carry the same good
 * scene through Runner, with and without a script, and start the command line program to check its
 * exit codes. The test component draws its steps from the engine's random stream, so its position
 * in a dump shows which seed was used. It has to be registered before a scene that uses it is
 * loaded, which the fixture's set-up does.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDirTest.h"
#include "content/Dump.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "platform/scene/ComponentRegistry.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// A test component: wanders by random steps, points at another object.
struct Wanderer : Behaviour {
    ASH_COMPONENT(Wanderer)
    float speed = 1;
    // Not listed in Describe, so a scene file cannot set it; it reaches the dump through
    // DumpState.
    int steps = 0;
    // Can point at a live object or at a template, depending on the text in the scene file.
    Ref<GameObject> buddy;
    // The file names an object, and the reference resolves to the Wanderer on it; naming an object
    // without one is an error, as the wrongTarget case shows.
    Ref<Wanderer> leader;
    std::vector<float> weights;
    template <class F>
    static void Describe(F& f) {
        // These names are the keys accepted under "fields" in a scene file. A key that is not
        // listed is refused, as "sped" is below, so renaming one here breaks the scenes that use
        // it.
        f.Field("speed", &Wanderer::speed);
        f.Field("buddy", &Wanderer::buddy);
        f.Field("leader", &Wanderer::leader);
        f.Field("weights", &Wanderer::weights);
    }
    void Update() override {
        Random& r = Engine::Current()->random();
        // Both numbers are drawn even when speed is 0, so stopping a Wanderer does not shift the
        // random stream for whoever draws next. The braces also fix the order of the draws, x
        // before z, which a repeatable run relies on.
        transform()->Translate({r.Range(-1.0f, 1.0f) * speed, 0, r.Range(-1.0f, 1.0f) * speed});
        ++steps;
    }
    void DumpState(json& out) const override {
        // The base class writes its state first, then the step count is added to the same object.
        Behaviour::DumpState(out);
        out["steps"] = steps;
    }
};

struct SceneFiles : test::TempDirTest {
    void SetUp() override {
        // Runs before each test, so registering the type again has to be harmless when several
        // tests share a process.
        ComponentRegistry::Global().Register<Wanderer>();
        TempDirTest::SetUp();
    }
};

// Holds each way of writing a reference: a path inside a template, a path to a live object and an
// id with "#". A names Park/B, which comes later in the file, so references can be resolved only
// once the objects exist. B starts inactive, which the tests on waking and on the "activate"
// action need.
const char* kGoodScene = R"({
  "scene": "Walk",
  "settings": {"debugMode": false},
  "templates": [
    {"name": "Pup", "components": [{"type": "Wanderer", "fields": {"speed": 0.5, "buddy": "template:Pup/Tail"}}],
     "children": [{"name": "Tail", "position": [0, 0, -1]}]}
  ],
  "objects": [
    {"name": "Park", "children": [
      {"name": "A", "id": "a", "position": [1, 0, 0],
       "components": [{"type": "Wanderer", "fields": {"speed": 2, "buddy": "Park/B", "weights": [1, 2.5]}}]},
      {"name": "B", "active": false, "components": [{"type": "Wanderer", "fields": {"leader": "#a"}}]}
    ]}
  ]
})";

TEST_F(SceneFiles, LoadsObjectsFieldsReferencesAndTemplates) {
    Engine e;
    LoadScene(e, Write("walk.scene.json", kGoodScene));
    GameObject* a = e.scene().FindByPath("Park/A");
    GameObject* b = e.scene().FindByPath("Park/B");
    ASSERT_TRUE(a && b);
    auto* wa = a->GetComponent<Wanderer>();
    auto* wb = b->GetComponent<Wanderer>();
    EXPECT_EQ(wa->speed, 2);
    // The forward reference from A found its sibling, although B is inactive.
    EXPECT_EQ(wa->buddy.get(), b);
    EXPECT_EQ(wa->weights, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(wb->leader.get(), wa);
    EXPECT_FALSE(b->activeInHierarchy());
    // Loading wakes components on active objects; B is inactive, so its Wanderer has not woken
    // yet.
    EXPECT_TRUE(wa->awoken());
    EXPECT_FALSE(wb->awoken());
    EXPECT_EQ(e.scene().settings()["debugMode"], false);
    GameObject* pup = e.scene().Instantiate(e.scene().GetTemplate("Pup"), {0, 0, 0}, Quaternion::identity());
    // References inside a template follow the copy: the new Pup points at its own Tail, not at the
    // one in the template.
    EXPECT_EQ(pup->GetComponent<Wanderer>()->buddy.get(), pup->transform()->Find("Tail")->gameObject());
}

// One faulty scene and the parts its error message must contain.
struct BadCase {
    // Shown in the trace when a check fails, and also the name of the file written for the case,
    // so labels must be unique within a test.
    const char* label;
    const char* text;
    const char* where;  // expected in the message
    const char* what;
};

TEST_F(SceneFiles, EachKindOfErrorNamesFilePlaceAndProblemAndLoadsNothing) {
    // The places are JSON pointers with indexes from 0: in "weights": [1, "x"] the bad element is
    // the second, hence /weights/1. Text that does not parse has no tree to point into, so the
    // "json" case expects a line number instead; its stray comma is on the third line.
    const BadCase cases[] = {
        {"json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "line 3", "not valid JSON"},
        {"unknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
         "unknown component type \"Nope\""},
        {"wrongFieldType", R"({"objects": [{"name": "A", "components": [{"type": "Wanderer", "fields": {"speed": "fast"}}]}]})",
         "/objects/0/components/0/fields/speed", "expected a number"},
        {"wrongElement", R"({"objects": [{"name": "A", "components": [{"type": "Wanderer", "fields": {"weights": [1, "x"]}}]}]})",
         "/objects/0/components/0/fields/weights/1", "expected a number"},
        {"unknownField", R"({"objects": [{"name": "A", "components": [{"type": "Wanderer", "fields": {"sped": 1}}]}]})",
         "/objects/0/components/0/fields/sped", "unknown field"},
        {"missingName", R"({"objects": [{"components": []}]})", "/objects/0/name", "expected the object's name"},
        {"missingObjects", R"({"scene": "x"})", "/objects", "expected an array"},
        {"dangling", R"({"objects": [{"name": "A", "components": [{"type": "Wanderer", "fields": {"buddy": "Nowhere/X"}}]}]})",
         "/objects/0/components/0/fields/buddy", "dangling reference"},
        {"wrongTarget", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Wanderer", "fields": {"leader": "A"}}]}]})",
         "/objects/1/components/0/fields/leader", "does not name a Wanderer"},
        {"duplicateId", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})", "/objects/1/id",
         "duplicate object id"},
        {"ambiguousPath", R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "C", "components": [{"type": "Wanderer", "fields": {"buddy": "A"}}]}]})",
         "/objects/2/components/0/fields/buddy", "more than one object"},
        {"badLayer", R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer", "0 to 31"},
        {"badVector", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position", "[x, y, z]"},
        {"misspeltSetting", R"({"settings": {"debugMod": true}, "objects": []})", "/settings/debugMod",
         "unknown setting \"debugMod\" (known: debugMode, deviceCulture, adsConfigUrl, android, web, language)"},
        {"unknownCulture", R"({"settings": {"deviceCulture": "xx-XX"}, "objects": []})", "/settings/deviceCulture",
         "\"xx-XX\", which is not a known culture (one of \"en-US\""},
        {"cultureNotText", R"({"settings": {"deviceCulture": 7}, "objects": []})", "/settings/deviceCulture",
         "not a known culture"},
        {"debugModeNotBool", R"({"settings": {"debugMode": "yes"}, "objects": []})", "/settings/debugMode",
         "expected true or false"},
        {"settingsNotObject", R"({"settings": [], "objects": []})", "/settings", "expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new engine for each case, so that nothing from one load can hide or cause a fault in
        // the next.
        Engine e;
        // Present before the load, to show that a refused scene takes away its own objects and
        // leaves others alone.
        e.scene().CreateObject("Existing");
        fs::path f = Write(std::string(c.label) + ".json", c.text);
        try {
            LoadScene(e, f);
            // Reached only if LoadScene did not throw; the state checks after the catch still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& err) {
            std::string msg = err.what();
            EXPECT_NE(msg.find(f.string()), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
        }
        // nothing half-loaded: only what was there before
        ASSERT_EQ(e.scene().objects().size(), 1u);
        EXPECT_EQ(e.scene().objects()[0]->name(), "Existing");
        EXPECT_TRUE(e.scene().FindObjectsOfType<Wanderer>(true).empty());
        // The engine must still be able to run a frame after a refused load.
        e.Step();
    }
}

TEST_F(SceneFiles, IncludedObjectFilesJoinTheSceneAndTheirErrorsNameThem) {
    // Write opens the file but creates no folders, so the subfolder has to exist first.
    fs::create_directories(dir / "screen");
    Write("screen/panels.json", R"({
      "description": "a screen kept in its own file",
      "templates": [{"name": "Row", "components": [{"type": "Wanderer", "fields": {"buddy": "template:Row/Dot"}}],
                     "children": [{"name": "Dot"}]}],
      "objects": [{"name": "Panel", "components": [{"type": "Wanderer", "fields": {"leader": "#a", "buddy": "template:Pup"}}]}]
    })");
    std::string scene = kGoodScene;
    // Puts the "includes" key in front of the top-level "templates" key. The quotes in the search
    // text keep it from matching "template:Pup/Tail".
    scene.insert(scene.find("\"templates\""), "\"includes\": [\"screen/panels.json\"],\n  ");
    Engine e;
    LoadScene(e, Write("with-screen.scene.json", scene));
    GameObject* panel = e.scene().FindByPath("Panel");
    ASSERT_TRUE(panel);
    auto* w = panel->GetComponent<Wanderer>();
    EXPECT_EQ(w->leader.get(), e.scene().FindByPath("Park/A")->GetComponent<Wanderer>());  // across files by id
    EXPECT_EQ(w->buddy.get(), e.scene().GetTemplate("Pup"));                                 // a template of the scene
    EXPECT_TRUE(e.scene().GetTemplate("Row"));
    // the scene's objects come first, then the included ones
    EXPECT_EQ(e.scene().objects().back()->name(), "Panel");

    // The "twice" case spells one file in two ways, so paths must be compared by the file they
    // lead to and not by their text. The included file refers to "#a", which this scene lacks, yet
    // the expected error is the double include: that check comes before references are resolved.
    const BadCase cases[] = {
        {"missing", R"({"includes": ["nope.json"], "objects": []})", "/includes/0", "no object file"},
        {"twice", R"({"includes": ["screen/panels.json", "screen/../screen/panels.json"], "objects": []})", "/includes/1",
         "included twice"},
        {"notList", R"({"includes": "screen/panels.json", "objects": []})", "/includes", "expected an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Engine bad;
        const fs::path f = Write(std::string(c.label) + ".json", c.text);
        try {
            LoadScene(bad, f);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& err) {
            const std::string msg = err.what();
            EXPECT_NE(msg.find(f.string()), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
        }
        EXPECT_TRUE(bad.scene().objects().empty());
    }
    // a fault inside an included file names that file and the place in it, and nothing stays
    const fs::path part = Write("screen/broken.json",
                                R"({"objects": [{"name": "Ok"}, {"name": "B", "components": [{"type": "Wanderer", "fields": {"leader": "Nowhere"}}]}]})");
    // An included file may bring templates and objects, as above, but settings belong to the
    // scene, so this key is refused.
    const fs::path unknownKey = Write("screen/odd.json", R"({"settings": {}})");
    for (const auto& [file, where] : {std::pair{part, std::string("/objects/1/components/0/fields/leader")},
                                      std::pair{unknownKey, std::string("/settings")}}) {
        Engine bad;
        const std::string name = file.filename().string();
        try {
            // The including scene has no fault of its own. It is named "uses-" plus the part's
            // name and lies outside "screen", so its path cannot satisfy the search for the
            // included file's path.
            LoadScene(bad, Write("uses-" + name, R"({"includes": ["screen/)" + name + R"("], "objects": [{"name": "Mine"}]})"));
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& err) {
            const std::string msg = err.what();
            EXPECT_NE(msg.find(file.string()), std::string::npos) << msg;
            EXPECT_NE(msg.find(where), std::string::npos) << msg;
        }
        // "Mine" has to be gone too: a fault in an included file refuses the whole scene.
        EXPECT_TRUE(bad.scene().objects().empty());
    }
}

// Runs the scene for 5 simulated seconds in a Runner of its own and returns the final state. Load
// has to come before Run.
json RunDump(const fs::path& scene, uint64_t seed, const fs::path& dataDir) {
    RunOptions o;
    o.scene = scene;
    o.seed = seed;
    o.seconds = 5;
    o.quiet = true;
    o.dataDir = dataDir;
    Runner r(o);
    r.Load();
    r.Run();
    return BuildDump(r.engine());
}

TEST_F(SceneFiles, SameSeedSameDumpOtherSeedOtherState) {
    fs::path scene = Write("walk.scene.json", kGoodScene);
    json d1 = RunDump(scene, 7, dir / "data");
    // The same data folder as the first run, because the dump names it and the two texts are
    // compared whole.
    json d2 = RunDump(scene, 7, dir / "data");
    json d3 = RunDump(scene, 8, dir / "data");
    EXPECT_EQ(d1.dump(), d2.dump());
    // Only the position is compared here: the random steps depend on the seed, while the counts
    // below do not.
    EXPECT_NE(d1["objects"]["Park/A"]["position"], d3["objects"]["Park/A"]["position"]);
    // 5 s at 30 frames a second.
    EXPECT_EQ(d1["frames"], 150);
    // 5 s in fixed steps of 0.02 s, so physics runs more often than the frames do.
    EXPECT_EQ(d1["physicsSteps"], 250);
    // One Update for each frame, the first included.
    EXPECT_EQ(d1["objects"]["Park/A"]["components"]["Wanderer"]["steps"], 150);
    EXPECT_EQ(d1["objects"]["Park/A"]["components"]["Wanderer"]["buddy"], "Park/B");
}

TEST_F(SceneFiles, ScriptActionsRunAtTheirTimes) {
    fs::path scene = Write("walk.scene.json", kGoodScene);
    // This script is a bare array, so places in it begin with the index, as in "/0/action" below.
    // The last entry names an object that never exists, which shows up only when its time comes.
    fs::path script = Write("s.json", R"([
      {"at": 1.0, "action": "activate", "object": "Park/B"},
      {"at": 2.0, "action": "set", "object": "Park/A", "field": "speed", "value": 0},
      {"at": 3.0, "action": "destroy", "object": "Park/B"},
      {"at": 3.5, "action": "activate", "object": "Park/Gone"}
    ])");
    RunOptions o;
    o.scene = scene;
    o.script = script;
    o.seconds = 4;
    o.quiet = true;
    o.dataDir = dir / "data";
    Runner r(o);
    r.Load();
    // Stops at the first frame at or after 2.5 s, between the entries at 2.0 and 3.0, so their
    // effects can be checked apart. The second Run carries on from there to the full 4 s.
    r.Run([](Engine& e) { return e.frameTime() >= 2.5; });
    Engine& e = r.engine();
    EXPECT_TRUE(e.scene().FindByPath("Park/B")->activeInHierarchy());
    EXPECT_EQ(e.scene().FindByPath("Park/A")->GetComponent<Wanderer>()->speed, 0);
    r.Run();
    EXPECT_EQ(e.scene().FindByPath("Park/B"), nullptr);
    // The failing entry at 3.5 s is the last thing to be logged; the run goes on without a word
    // after it.
    EXPECT_NE(e.log().lines().back().text.find("no object \"Park/Gone\""), std::string::npos);
    test::ExpectLogged("(activate): no object \"Park/Gone\"");

    fs::path bad = Write("bad.json", R"([{"at": 1, "action": "fly"}])");
    try {
        // An unknown action is refused when the script is loaded, before anything runs, unlike an
        // unknown object.
        Script::Load(bad);
        ADD_FAILURE();
    } catch (const ContentError& err) {
        EXPECT_NE(std::string(err.what()).find("/0/action: unknown action \"fly\""), std::string::npos) << err.what();
    }
}

// Runs the program through the shell with its output dropped and returns its exit code, or -1 if
// it did not end normally. The arguments are not quoted, so paths in them must not contain spaces.
int RunCli(const std::string& args) {
    int rc = std::system((std::string(ASHGROVE_EXE) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST_F(SceneFiles, CliExitCodes) {
    fs::path ok = Write("ok.json", R"({"objects": [{"name": "A"}]})");
    fs::path broken = Write("broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    // Keeps the program's data inside the test's own folder, which is removed afterwards.
    const std::string data = " --data-dir " + (dir / "data").string();
    // The codes tell apart success (0), a command line that cannot be understood (2) and content
    // that cannot be loaded (3).
    EXPECT_EQ(RunCli("run " + ok.string() + " --seconds 1 --dump " + (dir / "d.json").string() + data), 0);
    EXPECT_TRUE(fs::exists(dir / "d.json"));
    EXPECT_EQ(RunCli("run " + broken.string() + data), 3);
    // A missing scene file counts as a content fault, not as a wrong command line.
    EXPECT_EQ(RunCli("run " + (dir / "missing.json").string() + data), 3);
    // The scene is good here, so the 2 comes from the unreadable start time alone.
    EXPECT_EQ(RunCli("run " + ok.string() + " --start-time yesterday" + data), 2);
    EXPECT_EQ(RunCli("run"), 2);
    EXPECT_EQ(RunCli("--help"), 0);
}

}  // namespace
}  // namespace ash
