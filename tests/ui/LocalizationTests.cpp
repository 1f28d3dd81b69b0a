// Terms looked up in the current language's tables, with their fallbacks, and the texts
// that follow a change of language.
#include "UiTestSupport.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Text.h"

namespace ash::test {
namespace {

// Tries the term lookup at three levels: on the loaded test screen, on tables put straight into a
// scene's assets, and on tables read from files. A lookup searches the tables of the current
// language and falls back to the default it is given, or to the term itself when it is given none.
// Changing the language raises an event, and the localized labels are then expected to show the
// new language's texts.
TEST_F(ScreenTest, TermsComeFromTheCurrentLanguageElseTheirDefault) {
    LocalizationSystem& l = engine.GetSystem<LocalizationSystem>();
    EXPECT_EQ(l.CurrentLanguage(), "English");  // the first table, none being set
    EXPECT_EQ(l.Languages(), (std::vector<std::string>{"English", "Russian"}));
    struct Case {
        const char* term;
        const char* english;
        const char* russian;
    };
    // "Open" has an English text, yet in Russian the term itself comes back and not "Open it": a
    // missing text is not borrowed from another language.
    for (const Case& c : {Case{"CRAFT", "Craft", "Создать"}, Case{"Open", "Open it", "Open"},
                          Case{"EmptyTerm", "EmptyTerm", "EmptyTerm"}, Case{"Unknown", "Unknown", "Unknown"}}) {
        ASSERT_TRUE(l.SetLanguage("English"));
        EXPECT_EQ(Localization::Get(c.term), c.english) << c.term;
        ASSERT_TRUE(l.SetLanguage("Russian"));
        EXPECT_EQ(Localization::Get(c.term), c.russian) << c.term;
    }
    EXPECT_EQ(Localization::Get("Unknown", "a default"), "a default");
}

TEST_F(ScreenTest, ALanguageChangeRefreshesTheLocalizedTexts) {
    LocalizationSystem& l = engine.GetSystem<LocalizationSystem>();
    int changes = 0;
    // The counter's own address serves as the subscription key, which keeps it distinct from other
    // subscribers.
    l.onLanguageChanged.Subscribe(SubscriberKey::Tag(&changes), [&] { ++changes; });
    auto* label = Get<Text>("Canvas/HUD/CraftBtn/Label");
    auto* title = Get<Text>("Canvas/CraftPanel/Title");  // on a hidden panel
    EXPECT_EQ(label->text, "Craft");
    EXPECT_TRUE(l.SetLanguage("Russian"));
    EXPECT_EQ(label->text, "Создать");
    // True means that the language is available, not that anything changed; false is the answer
    // for a language without a table, as below.
    EXPECT_TRUE(l.SetLanguage("Russian"));  // already: no change to announce
    EXPECT_EQ(changes, 1);
    // The title is read only once its panel is active, so it is held to being right when shown,
    // not at the moment of the change.
    Obj("Canvas/CraftPanel")->SetActive(true);
    EXPECT_EQ(title->text, "Мастерская");
    // an unknown language changes nothing; a term with no text keeps the designer's text
    EXPECT_FALSE(l.SetLanguage("Klingon"));
    EXPECT_EQ(l.CurrentLanguage(), "Russian");
    EXPECT_EQ(Get<Text>("Canvas/HUD/UpgradeBtn/Label")->text, "UPGRADE");
}

TEST(LocalizationTables, OnlyTablesServeAndTheyAreSearchedInNameOrderAmongOtherAssets) {
    Engine e;
    auto table = [](const char* language, std::map<std::string, std::string> terms) {
        auto t = std::make_shared<LocalizationTable>();
        t->language = language;
        t->terms = std::move(terms);
        return t;
    };
    Scene& s = e.scene();
    // kinds that sort before, between and after the tables' own, with terms of their own
    s.AddAsset("Localization", "A", table("English", {{"CRAFT", "wrong kind"}}));
    // These assets are of the same C++ type as the real tables, so only the kind's name can tell
    // them apart. This one even begins with the real kind's name, which would catch a search by
    // prefix, and it is the sole holder of ONLY, so finding that term would give the mistake away.
    s.AddAsset("LocalizationTableX", "A", table("English", {{"CRAFT", "wrong kind"}, {"ONLY", "wrong kind"}}));
    s.AddAsset("Sound", "A", table("English", {{"OPEN", "wrong kind"}}));
    // Second is added before First, yet CRAFT must come from First: asset names set the order, not
    // the order of adding. OPEN, which First lacks, is then found in Second, so tables of one
    // language complete each other.
    s.AddAsset(LocalizationTable::kAssetKind, "Second", table("English", {{"CRAFT", "Craft 2"}, {"OPEN", "Open"}}));
    s.AddAsset(LocalizationTable::kAssetKind, "First", table("English", {{"CRAFT", "Craft 1"}}));
    s.AddAsset(LocalizationTable::kAssetKind, "Russian", table("Russian", {{"CRAFT", "Создать"}}));
    LocalizationSystem& l = e.GetSystem<LocalizationSystem>();
    // English is listed once although two tables carry it.
    EXPECT_EQ(l.Languages(), (std::vector<std::string>{"English", "Russian"}));
    EXPECT_EQ(l.GetLocalizedString("CRAFT", "?"), "Craft 1");
    EXPECT_EQ(l.GetLocalizedString("OPEN", "?"), "Open");
    EXPECT_EQ(l.GetLocalizedString("ONLY", "?"), "?");
}

TEST(LocalizationFiles, TheStartLanguageIsTheScenesSettingAndBadTablesAreReportedWithTheirPlace) {
    const nlohmann::json scene = {{"settings", {{"language", "Russian"}}}, {"assets", {"assets"}}, {"objects", nlohmann::json::array()}};
    Engine e;
    LoadScene(e, scene, kUiData / "inline.scene.json");
    EXPECT_EQ(e.GetSystem<LocalizationSystem>().CurrentLanguage(), "Russian");
    EXPECT_EQ(e.GetSystem<LocalizationSystem>().GetLocalizedString("CRAFT", "?"), "Создать");

    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ashgrove-ui-bad-table-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the scene load reads it.
        std::ofstream(dir / "Bad.json") << R"({"kind": "LocalizationTable", "data": {"language": "English", "terms": {"CRAFT": 3}}})";
    }
    Engine bad;
    try {
        // No s.scene.json is written: the document is given in memory, and the path serves to find
        // Bad.json beside it.
        LoadScene(bad, {{"assets", {"Bad.json"}}, {"objects", nlohmann::json::array()}}, dir / "s.scene.json");
        FAIL() << "a table with a number for a text loaded";
    } catch (const ContentError& err) {
        EXPECT_NE(err.file().find("Bad.json"), std::string::npos);
        // The place is a JSON pointer into the table's own file, not into the scene that lists it.
        EXPECT_EQ(err.where(), "/data/terms/CRAFT");
        EXPECT_EQ(err.message(), "expected a string");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ash::test
