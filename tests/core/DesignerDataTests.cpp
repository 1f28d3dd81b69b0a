/*
 * Exercises the designer data assets: tag lookups, number parsing under several cultures, the
 * operations the asset kinds share, record defaults and loading from JSON. The tag tests run on a
 * fixture that gives three kinds of asset the same tag list, so one loop can compare them. They
 * judge a lookup by its return value and by the lines it leaves in the fixture engine's log.
 * Storage assets also depend on the scene's "deviceCulture" setting, which some tests change
 * between lookups. The loading tests fill a fresh registry, pick a loader by kind name and hand it
 * a reader that resolves no references.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/NumberCulture.h"
#include "economy/CollectorSO.h"
#include "economy/DebugData.h"
#include "economy/RegisterComponents.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/ResourceProducerSO.h"
#include "economy/StorageSO.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

// Keeps the given order and any repeated names, because a lookup of a repeated name answers with
// its first entry.
std::vector<AdditionalParameters> Params(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<AdditionalParameters> out;
    for (auto& [n, v] : list) out.push_back({n, v});
    return out;
}

// The lookups are given no engine, yet they follow this engine's scene settings and write to its
// log. Googletest builds a new fixture for each test, so settings and log lines do not carry over
// from one test to the next.
struct TagFixture : ::testing::Test {
    Engine engine;
    RequiredResourcesSO craft;
    StorageSO storage;
    ResourceProducerSO producer;
    void SetUp() override {
        // Only the echo is turned off. Lines are still recorded, and LogCount reads them back.
        engine.log().SetEcho(false);
        // Log messages quote these names after the asset kind, as in RequiredResourcesSO "AxeSO",
        // and the tests match that text.
        craft.name = "AxeSO";
        storage.name = "FoodStorageSO";
        producer.name = "CarSO";
        // "levelCount" and "comma" hold the same digits with opposite separators, so a culture
        // that reads one as 1.5 reads the other as 15 if it treats the second separator as
        // grouping. "twice" has two different values, so the result tells which entry was used.
        auto p = Params({{"Name", "Axe"}, {"levelCount", "1.5"}, {"comma", "1,5"}, {"bad", "1.5x"},
                         {"twice", "1"}, {"twice", "2"}});
        craft.additionalParamsList = storage.additionalParamsList = producer.additionalParamsList = p;
    }
    // Points at the fixture's own members through their common interface, so the pointers are
    // valid only while the fixture lives.
    std::vector<const IScriptableObjectData*> All() const { return {&craft, &storage, &producer}; }
};

TEST_F(TagFixture, LookupsCommonToEveryAsset) {
    for (const IScriptableObjectData* a : All()) {
        SCOPED_TRACE(a->GetAssetName());
        EXPECT_EQ(a->GetValueByTag("Name", "string"), TagValue::String("Axe"));
        EXPECT_EQ(a->GetValueByTag("levelCount", "string"), TagValue::String("1.5"));  // the text, not a number
        EXPECT_EQ(a->GetValueByTag("levelCount", "float"), TagValue::Float(1.5f));
        EXPECT_EQ(a->GetValueByTag("twice", "float"), TagValue::Float(1.0f));  // the first entry wins
        EXPECT_EQ(a->GetValueByTag("name", "string"), TagValue::Missing());    // names are case-sensitive
        EXPECT_EQ(a->GetValueByTag("Absent", "float"), TagValue::Missing());
        // The tag exists, but "int" is not a type the lookup answers, so the result is the same as
        // for an absent tag.
        EXPECT_EQ(a->GetValueByTag("levelCount", "int"), TagValue::Missing());
        // A missing value is an integer even when a string was asked for, so a caller has to check
        // for it before unboxing the type it wanted.
        EXPECT_TRUE(a->GetValueByTag("Absent", "string").IsInt());
        EXPECT_EQ(a->GetValueByTag("Absent", "string").AsInt(), -1000);
    }
}

// Only storage assets follow the device culture. Craft and producer assets read "1,5" as 15
// everywhere, since en-US takes the comma as a group separator and drops it.
TEST_F(TagFixture, NumberFormatPerAssetKindAndDeviceCulture) {
    struct Case {
        const char* device;  // nullptr = not set
        const char* tag;
        float craftOrProducer;  // en-US everywhere
        float storageValue;     // device culture
    };
    // Under de-DE the separators swap roles: storage reads "1.5" as 15 and "1,5" as 1.5. With the
    // setting absent, or naming the unknown "xx-XX", storage gives the en-US results.
    for (Case c : {Case{nullptr, "levelCount", 1.5f, 1.5f}, Case{nullptr, "comma", 15.0f, 15.0f},
                   Case{"en-US", "levelCount", 1.5f, 1.5f}, Case{"de-DE", "levelCount", 1.5f, 15.0f},
                   Case{"de-DE", "comma", 15.0f, 1.5f}, Case{"ru-RU", "comma", 15.0f, 1.5f},
                   Case{"xx-XX", "levelCount", 1.5f, 1.5f}}) {
        SCOPED_TRACE(::testing::Message() << (c.device ? c.device : "unset") << " " << c.tag);
        // Each round sets or erases the key, so no case inherits the culture of the one before it,
        // whatever the order of the table.
        if (c.device) engine.scene().settings()["deviceCulture"] = c.device;
        else engine.scene().settings().erase("deviceCulture");
        EXPECT_EQ(craft.GetValueByTag(c.tag, "float"), TagValue::Float(c.craftOrProducer));
        EXPECT_EQ(producer.GetValueByTag(c.tag, "float"), TagValue::Float(c.craftOrProducer));
        EXPECT_EQ(storage.GetValueByTag(c.tag, "float"), TagValue::Float(c.storageValue));
    }
}

// A failed parse returns the same missing value as an absent tag. Only the log tells the two
// apart, which is why the message has to carry the asset kind, its name, the tag and the offending
// text.
TEST_F(TagFixture, FloatTagThatDoesNotParseIsAnErrorNamingAssetAndTag) {
    TagValue v = craft.GetValueByTag("bad", "float");
    EXPECT_TRUE(v.IsMissing());
    test::ExpectLogged("FormatException");
    test::ExpectLogged("\"bad\" of RequiredResourcesSO \"AxeSO\" holds \"1.5x\"");
    // a caller that unboxes it as a float gets a logged cast error and 0, never garbage
    EXPECT_EQ(v.AsFloat(), 0.0f);
    test::ExpectLogged("cannot unbox -1000 as a float");
}

// Counts matching lines, not matches: a line that contains the text twice adds one. Text that was
// not logged gives 0, which lets a test prove silence.
size_t LogCount(const Engine& e, const std::string& text) {
    size_t n = 0;
    for (const auto& l : e.log().lines()) n += l.text.find(text) != std::string::npos;
    return n;
}

// GetFloatTag answers nullopt both for an absent tag and for one that does not parse, and the log
// says which it was. Five rounds of failing lookups must still leave one line per asset and tag.
TEST_F(TagFixture, TypedFloatTagsAreParsedOnceAndEachProblemIsLoggedOnceNamingAssetAndTag) {
    // These claims come before the lookups that log the lines, whereas other tests claim theirs
    // afterwards.
    test::ExpectLogged("has no \"Absent\" tag (a number); it reads as none");
    test::ExpectLogged("holds \"1.5x\", which is not a number");
    for (const IScriptableObjectData* a : All()) {
        SCOPED_TRACE(a->GetAssetName());
        EXPECT_EQ(a->GetFloatTag("levelCount"), 1.5f);
        EXPECT_EQ(a->GetFloatTag("twice"), 1.0f);
        for (int i = 0; i < 5; ++i) {  // asked on every animation change: one line each, not five
            EXPECT_EQ(a->GetFloatTag("Absent"), std::nullopt);
            EXPECT_EQ(a->GetFloatTag("bad"), std::nullopt);
            // The untyped lookup is mixed in on purpose: the count of one below covers both ways
            // of asking for the same bad tag.
            EXPECT_TRUE(a->GetValueByTag("bad", "float").IsMissing());
        }
    }
    // The asset's kind and name are part of the searched text, so a line logged for one asset
    // cannot make up for a missing line of another.
    for (const char* asset : {"RequiredResourcesSO \"AxeSO\"", "StorageSO \"FoodStorageSO\"", "ResourceProducerSO \"CarSO\""}) {
        SCOPED_TRACE(asset);
        EXPECT_EQ(LogCount(engine, std::string("the ") + asset + " has no \"Absent\" tag"), 1u);
        EXPECT_EQ(LogCount(engine, std::string("\"bad\" of ") + asset + " holds \"1.5x\""), 1u);
    }
    // The typed lookup hands out nullopt instead of the integer -1000, so there is nothing to
    // unbox wrongly.
    EXPECT_EQ(LogCount(engine, "cannot unbox"), 0u);
    // a text tag read as a number is a format problem of that tag, not a missing one
    EXPECT_EQ(craft.GetFloatTag("Name"), std::nullopt);
    test::ExpectLogged("\"Name\" of RequiredResourcesSO \"AxeSO\" holds \"Axe\"");
}

// A parsed value must not outlive the culture it was read under: "1,5" gives 1.5 first and 15
// after the switch, on the same asset and tag.
TEST_F(TagFixture, StorageTagsFollowADeviceCultureChange) {
    engine.scene().settings()["deviceCulture"] = "de-DE";
    EXPECT_EQ(storage.GetFloatTag("comma"), 1.5f);
    engine.scene().settings()["deviceCulture"] = "en-US";
    EXPECT_EQ(storage.GetFloatTag("comma"), 15.0f);
}

// An unsupported call logs an error and carries on with a harmless result: the type none,
// parameters with coef 1, or a list left as it was. It does not throw.
TEST_F(TagFixture, UnsupportedOperationsAreLoggedProgrammingErrors) {
    // With an entry in the list, the answer none cannot be put down to an empty asset.
    producer.itemsList.resize(1);
    EXPECT_EQ(producer.GetCraftItem(), ResourceType::none);
    test::ExpectLogged("NotImplementedException: ResourceProducerSO.GetCraftItem is not supported (asset \"CarSO\")");
    const CraftParameters& p = producer.GetCraftParameters();
    EXPECT_EQ(p.coef, 1.0f);
    test::ExpectLogged("ResourceProducerSO.GetCraftParameters is not supported");

    // Two entries are put in first, because a setter that did work would replace them with the
    // empty list and the size would drop to 0.
    storage.needForCraftList.resize(2);
    storage.SetNeedResourceList({});
    EXPECT_EQ(storage.needForCraftList.size(), 2u);
    test::ExpectLogged("StorageSO.SetNeedResourceList is not supported (asset \"FoodStorageSO\")");
}

// Of three entries the middle one has no tool condition, so the list of needs skips it and closes
// the gap, leaving crowbar and axe in their original order.
TEST(DesignerData, ProducerOperations) {
    ResourceProducerSO so;
    ProduceResource a, b, c;
    a.needResource = std::make_shared<NeedResource>();
    a.needResource->collectablesItemCount = {ResourceType::crowbar, 1};
    a.stopDistance = 1.25f;
    b.stopDistance = 3.0f;  // no tool condition
    c.needResource = std::make_shared<NeedResource>();
    c.needResource->collectablesItemCount = {ResourceType::axe, 2};
    // The entries are copied into the list, but each copy's needResource still points to the
    // record shared with a or c.
    so.itemsList = {a, b, c};
    auto needs = so.GetNeedResourceList();
    ASSERT_EQ(needs.size(), 2u);
    EXPECT_EQ(needs[0].collectablesItemCount.resourceType, ResourceType::crowbar);
    EXPECT_EQ(needs[1].collectablesItemCount.resourceType, ResourceType::axe);
    EXPECT_EQ(so.GetStopingDistance(), 1.25f);
    EXPECT_EQ(so.GetAssembleTime(), 0.0f);
    EXPECT_EQ(so.GetCollectorsCount(), 0);
    EXPECT_EQ(so.GetTakeResourceCount(), 0.0f);
    EXPECT_TRUE(so.GetNeedOtherResourceList().empty());
    // The list passed in holds two needs, so a setter that applied it could not go unnoticed among
    // three entries.
    so.SetNeedResourceList(needs);  // does nothing
    EXPECT_EQ(so.itemsList.size(), 3u);

    // Clone and original share one NeedResource, so a change made through either is seen by both,
    // while plain fields such as stopDistance are separate.
    ProduceResource clone = a.Clone();
    EXPECT_EQ(clone.needResource.get(), a.needResource.get());  // a shallow copy
    EXPECT_EQ(clone.stopDistance, 1.25f);
}

TEST(DesignerData, CraftAndStorageOperations) {
    RequiredResourcesSO r;
    r.craftItem = ResourceType::axe;
    // Craft and storage assets both report this field as their assemble time, 7 here and 4 for the
    // storage below.
    r.craftParams.craftTime = 7;
    r.stopingDistance = 2;
    r.collectorsCount = 3;
    r.takeResourceCount = 0.5f;
    r.needOtherResourceList = {{1, ResourceType::workbench, 2}};
    NeedResource n;
    n.collectablesItemCount = {ResourceType::parts, 4};
    r.SetNeedResourceList({n, n});
    EXPECT_EQ(r.GetNeedResourceList().size(), 2u);
    EXPECT_EQ(r.GetCraftItem(), ResourceType::axe);
    EXPECT_EQ(r.GetAssembleTime(), 7.0f);
    EXPECT_EQ(r.GetStopingDistance(), 2.0f);
    EXPECT_EQ(r.GetCollectorsCount(), 3);
    EXPECT_EQ(r.GetTakeResourceCount(), 0.5f);
    EXPECT_EQ(r.GetNeedOtherResourceList(), r.needOtherResourceList);
    // SetDefaults differs by kind: a craft asset and a collector end with an empty list, while a
    // storage keeps its needForCraftList entry.
    r.SetDefaults();
    EXPECT_TRUE(r.itemsList.empty());

    StorageSO s;
    s.craftItem = ResourceType::foodStorage;
    s.needForCraftList = {n};
    s.craftParams.craftTime = 4;
    EXPECT_EQ(s.GetNeedResourceList().size(), 1u);
    EXPECT_EQ(s.GetCraftItem(), ResourceType::foodStorage);
    EXPECT_EQ(s.GetAssembleTime(), 4.0f);
    s.SetDefaults();
    EXPECT_EQ(s.needForCraftList.size(), 1u);

    CollectorSO c;
    // Filled first, so that the empty list below can only be the work of SetDefaults.
    c.levelCollectingList.resize(2);
    c.SetDefaults();
    EXPECT_TRUE(c.levelCollectingList.empty());
}

// Defaults are not all zero: coef, craftTime and the debug level start at 1, while counts and
// levelIncrement start at 0.
TEST(DesignerData, NewRecordsHaveTheirDefaults) {
    NeedResource n;
    EXPECT_EQ(n.collectablesItemCount.resourceType, ResourceType::none);
    EXPECT_EQ(n.collectablesItemCount.count, 0.0f);
    CraftParameters p;
    EXPECT_EQ(p.coef, 1.0f);
    EXPECT_EQ(p.craftTime, 1.0f);
    EXPECT_EQ(p.levelIncrement, 0.0f);
    EXPECT_TRUE(p.coefOverridesList.empty());
    EXPECT_EQ(DebugData{}.level, 1);
    EXPECT_EQ(ProduceResource{}.needResource, nullptr);
}

// ParseSingle reports through its return value whether the text is a number in that culture and
// writes the number to its second argument.
TEST(NumberParsing, CulturesTable) {
    NumberCulture en = NumberCulture::EnUS(), de, ru, inv;
    ASSERT_TRUE(NumberCulture::FromName("de-DE", de));
    ASSERT_TRUE(NumberCulture::FromName("ru-RU", ru));
    ASSERT_TRUE(NumberCulture::FromName("", inv));
    // An unknown name is refused through the return value. Nothing is parsed with inv afterwards,
    // so its contents do not matter.
    EXPECT_FALSE(NumberCulture::FromName("tlh-KX", inv));
    struct Case {
        const NumberCulture* culture;
        const char* text;
        bool ok;
        float value;
    };
    // Going out of range is not a parse failure: "1e400" is accepted as infinity and "1e-400" as
    // 0.
    const float inf = std::numeric_limits<float>::infinity();
    // Group separators are dropped without checking for groups of three, so en-US turns "1,5" into
    // 15, yet a leading one as in ",5" is refused. Spaces around a number are fine, but a space
    // inside it is accepted only for ru-RU, where a plain or a non-breaking space separates
    // groups. A dot is neither separator in ru-RU, so "1.5" fails there.
    for (Case c : {Case{&en, "1.5", true, 1.5f}, Case{&en, "  -1.25e2 ", true, -125.0f}, Case{&en, "+3", true, 3.0f},
                   Case{&en, "1,000.5", true, 1000.5f}, Case{&en, ".5", true, 0.5f}, Case{&en, "5.", true, 5.0f},
                   Case{&en, "1E3", true, 1000.0f}, Case{&en, "0.1", true, 0.1f}, Case{&en, "1,5", true, 15.0f},
                   Case{&en, ",5", false, 0}, Case{&en, "1.2.3", false, 0}, Case{&en, "1e", false, 0},
                   Case{&en, "", false, 0}, Case{&en, "   ", false, 0}, Case{&en, "-", false, 0},
                   Case{&en, "1 5", false, 0}, Case{&en, "0x10", false, 0}, Case{&en, "1.5f", false, 0},
                   Case{&en, "Infinity", true, inf}, Case{&en, "-infinity", true, -inf}, Case{&en, "1e400", true, inf},
                   Case{&en, "-1e400", true, -inf}, Case{&en, "1e-400", true, 0.0f}, Case{&de, "1,5", true, 1.5f},
                   Case{&de, "1.5", true, 15.0f}, Case{&de, "1.000,25", true, 1000.25f},
                   Case{&ru, "1 000,5", true, 1000.5f}, Case{&ru, "1\u00A0000,5", true, 1000.5f},
                   Case{&ru, "1.5", false, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.culture->name << " \"" << c.text << "\"");
        // No case expects -7, so a parse that reports success without writing a result fails the
        // comparison.
        float v = -7.0f;
        EXPECT_EQ(c.culture->ParseSingle(c.text, v), c.ok);
        // For refused text the 0 in the table is only a filler: the test makes no promise about
        // what v then holds.
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    // NaN is unequal to itself, so it cannot be a row of the table, which compares with EXPECT_EQ.
    float nan = 0;
    EXPECT_TRUE(en.ParseSingle("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
}

/// Resolves nothing: designer data files here hold no references.
struct NoRefs : FieldReader {
    // Deferred work is kept but not run, so whatever a loader postpones has no effect in these
    // tests.
    std::vector<std::function<void()>> deferred;
    void Defer(std::function<void()> fn) override { deferred.push_back(std::move(fn)); }
    GameObject* FindObject(const std::string&) override { return nullptr; }
    std::shared_ptr<void> FindAsset(const std::string&, const std::string&) override { return nullptr; }
};

// Uses EXPECT because googletest's ASSERT macros need a function that returns void. After a failed
// open the name is reported and parse then throws on the empty input.
nlohmann::json ReadAssetFile(const std::string& name) {
    std::ifstream in(std::string(ASHGROVE_SOURCE_DIR) + "/data/assets/" + name);
    EXPECT_TRUE(in.good()) << name;
    return nlohmann::json::parse(in);
}

// The loader is chosen by the file's "kind" field, not by A. The static cast does not compare the
// two, so the caller must name the type that belongs to the file.
template <class A>
std::shared_ptr<A> Load(const nlohmann::json& file) {
    ComponentRegistry reg;
    RegisterEconomyComponents(reg);
    const auto* kind = reg.FindAsset(file.at("kind").get<std::string>());
    EXPECT_NE(kind, nullptr);
    NoRefs r;
    return std::static_pointer_cast<A>(kind->load(file.at("data"), r, file.at("name").get<std::string>()));
}

// Reads the files under data/assets, so an edit there can require one here: a third item in
// CarSO.json, for example, breaks the size check.
TEST(DesignerData, SampleFilesLoad) {
    auto axe = Load<RequiredResourcesSO>(ReadAssetFile("AxeSO.json"));
    EXPECT_EQ(axe->name, "AxeSO");
    EXPECT_EQ(axe->craftItem, ResourceType::axe);
    // ASSERT stops the test here, since indexing an empty list on the next line would be undefined
    // behaviour instead of a clean failure.
    ASSERT_FALSE(axe->itemsList.empty());
    EXPECT_EQ(axe->itemsList[0].collectablesItemCount.resourceType, ResourceType::buildingMaterial);
    EXPECT_EQ(axe->craftParams.coefOverridesList.size(), 1u);
    EXPECT_EQ(axe->GetValueByTag("Name", "string"), TagValue::String("Axe"));

    auto storage = Load<StorageSO>(ReadAssetFile("FoodStorageSO.json"));
    EXPECT_EQ(storage->craftItem, ResourceType::foodStorage);
    EXPECT_GT(storage->capacity, 0.0f);

    auto car = Load<ResourceProducerSO>(ReadAssetFile("CarSO.json"));
    ASSERT_EQ(car->itemsList.size(), 2u);
    ASSERT_NE(car->itemsList[0].needResource, nullptr);
    EXPECT_EQ(car->itemsList[0].needResource->collectablesItemCount.resourceType, ResourceType::crowbar);
    EXPECT_EQ(car->GetValueByTag("OpenTime", "float"), TagValue::Float(2.5f));

    auto survivor = Load<CollectorSO>(ReadAssetFile("SurvivorSO.json"));
    ASSERT_FALSE(survivor->levelCollectingList.empty());
    EXPECT_EQ(survivor->levelCollectingList[0].resourceType, ResourceType::buildingMaterial);
}

// A loader refuses bad data by throwing a FieldError, whose where() is a slash-separated path from
// the root of the data with list positions counted from 0.
TEST(DesignerData, BadFieldsAreReportedWithTheirPlace) {
    struct Case {
        const char* kind;
        const char* data;
        const char* where;
        const char* what;
    };
    // In the third row the first item is valid and the misspelt key sits in the second, so the
    // path starts with /itemsList/1. An unknown key is an error in itself, which keeps a typing
    // mistake from being silently ignored.
    for (Case c : {Case{"RequiredResourcesSO", R"({"craftParams": {"coef": "high"}})", "/craftParams/coef", "expected a number"},
                   Case{"RequiredResourcesSO", R"({"craftItem": "hammer"})", "/craftItem", "unknown member \"hammer\""},
                   Case{"RequiredResourcesSO", R"({"itemsList": [{"fromLevel": 0}, {"colectablesItemCount": {}}]})",
                        "/itemsList/1/colectablesItemCount", "unknown field"},
                   Case{"StorageSO", R"({"capacity": [1]})", "/capacity", "expected a number"},
                   Case{"ResourceProducerSO", R"({"itemsList": [{"needResource": {"collectablesItemCount": {"count": true}}}]})",
                        "/itemsList/0/needResource/collectablesItemCount/count", "expected a number"},
                   Case{"CollectorSO", R"({"levelCollectingList": {}})", "/levelCollectingList", "expected an array"}}) {
        SCOPED_TRACE(c.data);
        ComponentRegistry reg;
        RegisterEconomyComponents(reg);
        NoRefs r;
        try {
            reg.FindAsset(c.kind)->load(nlohmann::json::parse(c.data), r, "X");
            // Reached only if nothing was thrown. Without it, a loader that accepted the bad data
            // would pass the test.
            ADD_FAILURE() << "loaded";
        } catch (const FieldError& e) {
            // The path is compared whole, the message only in part, so the wording around the key
            // phrase is free to change.
            EXPECT_EQ(e.where(), c.where);
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace ash
