#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDirTest.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

struct InputLimits : test::TempDirTest {};

/// A chain of `depth` objects, each the only child of the one before ("n1" … "nD").
std::string Chain(int depth) {
    std::string s;
    for (int i = 1; i <= depth; ++i) s += "{\"name\": \"n" + std::to_string(i) + "\"" + (i < depth ? ", \"children\": [" : "");
    s += "}";
    for (int i = 1; i < depth; ++i) s += "]}";
    return s;
}

/// The message of the ContentError loading `file` throws; "" when it loads.
std::string LoadError(Engine& e, const fs::path& file) {
    try {
        LoadScene(e, file);
    } catch (const ContentError& err) {
        return err.what();
    }
    return "";
}

TEST_F(InputLimits, ObjectsMayNestToTheLimitAndNoDeeper) {
    {
        Engine e;
        EXPECT_EQ(LoadError(e, Write("ok.json", "{\"objects\": [" + Chain(kMaxObjectDepth) + "]}")), "");
        std::string path = "n1";
        for (int i = 2; i <= kMaxObjectDepth; ++i) path += "/n" + std::to_string(i);
        EXPECT_NE(e.scene().FindByPath(path), nullptr);
    }
    struct Case {
        const char* label;
        std::string text;
        std::string where;
    };
    std::string deepest = "/objects/0";
    for (int i = 1; i <= kMaxObjectDepth; ++i) deepest += "/children/0";
    std::string deepestTemplate = "/templates/0";
    for (int i = 1; i <= kMaxObjectDepth; ++i) deepestTemplate += "/children/0";
    const Case cases[] = {
        {"objects", "{\"objects\": [" + Chain(kMaxObjectDepth + 1) + "]}", deepest},
        {"templates", "{\"templates\": [" + Chain(kMaxObjectDepth + 1) + "], \"objects\": []}", deepestTemplate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine e;
        const fs::path f = Write(std::string(c.label) + ".json", c.text);
        const std::string msg = LoadError(e, f);
        EXPECT_NE(msg.find(f.string() + ": " + c.where + ": objects nest deeper than 100 levels"), std::string::npos)
            << msg.substr(0, 300);
        EXPECT_TRUE(e.scene().objects().empty());
    }
}

TEST_F(InputLimits, JsonNestingPastTheLimitIsRefusedBeforeParsingWithItsPlace) {
    // 20,000 nested objects: refused at once, without the parser or the loader recursing
    const fs::path hostile = Write("hostile.json", "{\"objects\": [" + Chain(20000) + "]}");
    Engine e;
    const std::string msg = LoadError(e, hostile);
    EXPECT_NE(msg.find(hostile.string() + ": line 1, column "), std::string::npos) << msg;
    EXPECT_NE(msg.find("nest deeper than 256 levels"), std::string::npos) << msg;
    EXPECT_TRUE(e.scene().objects().empty());

    // brackets inside strings do not count; the place is the bracket that goes too deep
    std::string text = "{\"description\": \"" + std::string(300, '[') + "\",\n\"x\": ";
    for (int i = 0; i < kMaxJsonDepth; ++i) text += "[";
    const fs::path f = Write("arrays.json", text);
    EXPECT_NE(LoadError(e, f).find("line 2, column " + std::to_string(6 + kMaxJsonDepth - 1)), std::string::npos)
        << LoadError(e, f);
    // one level less only fails as bad JSON (the file is unfinished)
    text.pop_back();
    EXPECT_NE(LoadError(e, Write("arrays2.json", text)).find("not valid JSON"), std::string::npos);
}

TEST_F(InputLimits, ManyObjectsLoadAndUnload) {
    // wide and deep at once: 200 chains at the depth limit
    std::string text = "{\"objects\": [";
    for (int i = 0; i < 200; ++i) text += (i ? ", " : "") + Chain(kMaxObjectDepth);
    text += "]}";
    const fs::path f = Write("many.json", text);
    auto e = std::make_unique<Engine>();
    EXPECT_EQ(LoadError(*e, f), "");
    EXPECT_EQ(e->scene().objects().size(), 200u * kMaxObjectDepth);
    e->Step();
    e.reset();  // the scene's teardown
}

}  // namespace
}  // namespace ash
