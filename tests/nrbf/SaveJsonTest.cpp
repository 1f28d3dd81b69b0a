// The JSON form of the save record: its shape, exact round trips (floats to the same 32
// bits), and errors that name the JSON path.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "SaveSamples.h"
#include "persistence/SaveJson.h"
#include "persistence/SaveJsonFast.h"
#include "persistence/SaveJsonParse.h"
#include "persistence/SaveSerializer.h"

namespace ash {
namespace {

using Json = nlohmann::ordered_json;

// The output order is part of the format, so the test walks the keys as they were inserted. An
// ordered_json keeps that order, where the library's default object type would sort them.
TEST(SaveJson, ShowsFieldsInOrderWithTheirValues) {
    Json j = SaveToJson(*test::MakeSample("full"));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "craftItemsList", "collectorDatasList", "collectorCraftData", "lootContainersList",
                        "resourceProducersList", "backpackCollectedResources", "tutorialStep", "rateUsCount",
                        "lastDateRateUsShown", "isGDRPAccepted", "isSoundOn", "isMusicOn", "rateUsStarsCount",
                        "sceneIndex", "startExpeditionDateTime", "transportStatesList", "airdropDatasList",
                        "comicsCount"}));
    // The count 0.1 is a 32-bit float. Widened to a double as it stands it would print as
    // 0.10000000149011612, so the short form shows that the decimal is chosen for 32 bits.
    EXPECT_EQ(j["craftItemsList"][0].dump(),
              R"({"level":3,"collectedList":[{"resourceType":4,"count":12.5},{"resourceType":5,"count":0.1}],)"
              R"("isInImproveProgress":true,"id":"craft-workbench","name":"Workbench"})");
    // A null list or string stays null and does not turn into an empty one, since the two differ
    // in the save.
    EXPECT_EQ(j["craftItemsList"][2]["collectedList"], nullptr);
    EXPECT_EQ(j["craftItemsList"][2]["id"], nullptr);
    // The dictionary is an array of [key, value] pairs, because JSON object keys would have to be
    // strings. The pairs also keep their order.
    EXPECT_EQ(j["backpackCollectedResources"].dump(), "[[6,4.0],[29,2.5]]");
    EXPECT_EQ(j["lastDateRateUsShown"].dump(), R"({"ticks":638400000000000000,"kind":1})");
    EXPECT_EQ(j["resourceProducersList"][1]["pos"].dump(), R"({"x":-4.0,"y":10000000000.0,"z":0.5})");
    EXPECT_EQ(j["resourceProducersList"][1]["producerType"], 2);
    EXPECT_EQ(j["comicsCount"], -1);
}

TEST(SaveJson, NamesOptionShowsEnumerationMembers) {
    SaveJsonOptions o;
    o.names = true;
    Json j = SaveToJson(*test::MakeSample("enums"), o);
    // With names on, the number stays next to the name, so reading back does not depend on the
    // name alone.
    EXPECT_EQ(j["resourceProducersList"][1]["producerType"].dump(), R"({"value":1,"name":"onScene"})");
    EXPECT_EQ(j["craftItemsList"][0]["collectedList"][46]["resourceType"].dump(), R"({"value":46,"name":"unacceptable"})");
    // The value 47 has no member, so its name is null while the number is kept. Without that, a
    // value from outside the enumeration would be lost on the way back.
    EXPECT_EQ(j["craftItemsList"][0]["collectedList"][47]["resourceType"].dump(), R"({"value":47,"name":null})");
    // Dictionary keys take the same form as ordinary fields.
    EXPECT_EQ(j["backpackCollectedResources"][0][0].dump(), R"({"value":46,"name":"unacceptable"})");
}

TEST(SaveJson, FloatsReadBackToTheSameBits) {
    Json j = SaveToJson(*test::MakeSample("floats"));
    const Json& counts = j["craftItemsList"][0]["collectedList"];
    EXPECT_EQ(counts[0]["count"].dump(), "0.1");
    // The sign of a negative zero must survive, though the value compares equal to 0.
    EXPECT_EQ(counts[1]["count"].dump(), "-0.0");
    // This is the smallest positive 32-bit float, about 1.4e-45. The single digit is enough, as
    // 1e-45 rounds to the same bits.
    EXPECT_EQ(counts[3]["count"].dump(), "1e-45");
    // JSON has no number for infinity or NaN, so these are strings.
    EXPECT_EQ(counts[7]["count"], "Infinity");
    EXPECT_EQ(counts[8]["count"], "-Infinity");
    EXPECT_EQ(counts[9]["count"], "NaN");
    // A NaN with other bits than the plain one carries them in hexadecimal, because the name alone
    // could not restore the sign and payload.
    EXPECT_EQ(counts[10]["count"], "NaN:0xffc00001");
}

TEST(SaveJson, EverySampleRoundTripsThroughJsonText) {
    SaveSerializer s;
    for (const auto& name : test::SampleNames()) {
        if (name == "big") continue;  // the benchmark's record; its JSON is timed in bench_save_io
        for (bool names : {false, true}) {
            SCOPED_TRACE(name + (names ? " with names" : ""));
            auto original = test::MakeSample(name);
            SaveJsonOptions o;
            o.names = names;
            // Going through text and not just the Json object means that number printing and
            // parsing are covered as well.
            std::string text = SaveToJson(*original, o).dump(2);
            std::string error;
            auto back = SaveFromJson(Json::parse(text), error);
            ASSERT_TRUE(back) << error;
            // DiffSaves compares values and not object identity: it must be empty even for the
            // sample whose shared records come back as separate objects.
            EXPECT_EQ(test::DiffSaves(*original, *back), "");
            // shared records become separate objects, strings stay shared
            if (name != "shared") {
                // Equal bytes add what the value comparison leaves out, such as which strings are
                // shared and the order of ids.
                EXPECT_EQ(s.Write(*back), s.Write(*original));
            }
        }
    }
}

TEST(SaveJson, LeftOutFieldsKeepNewRecordValues) {
    std::string error;
    // One field is given at the top level and one inside a list element, so defaults are checked
    // at both depths.
    auto data = SaveFromJson(Json::parse(R"({"tutorialStep": 4, "craftItemsList": [{"level": 2}]})"), error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->tutorialStep, 4);
    EXPECT_TRUE(data->isSoundOn);
    EXPECT_EQ(data->comicsCount, -1);
    ASSERT_EQ(data->craftItemsList->size(), 1u);
    EXPECT_EQ((*data->craftItemsList)[0]->level, 2);
    // A left-out list is a new empty list and not null; an explicit null in the text would give
    // null.
    EXPECT_TRUE((*data->craftItemsList)[0]->collectedList && (*data->craftItemsList)[0]->collectedList->empty());
}

TEST(SaveJson, AcceptsEnumerationsByName) {
    std::string error;
    // The first key has a name alone, the second has a name and a number, which must agree.
    auto data = SaveFromJson(
        Json::parse(R"({"backpackCollectedResources": [[{"name": "food"}, 2], [{"value": 29, "name": "fuel"}, 1.5]]})"),
        error);
    ASSERT_TRUE(data) << error;
    auto entries = data->backpackCollectedResources->Entries();
    // Entries gives the pairs in the order of the text, so the checks below can go by index.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, ResourceType::food);
    EXPECT_EQ(entries[1].first, ResourceType::fuel);
    EXPECT_EQ(entries[1].second, 1.5f);
}

// A text that is valid JSON but not a valid save, with a part of the message it must give.
struct BadJson {
    const char* json;
    const char* message;
};

TEST(SaveJson, ErrorsNameThePathAndWhatWasExpected) {
    // The path starts at $ and leads to the value at fault: an unknown field is reported on the
    // object that holds it, and a repeated dictionary key on the key of the second pair, [1][0].
    // Several values sit just past a limit: 2147483648 is one above the largest 32-bit integer,
    // and 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    const BadJson cases[] = {
        {R"([])", "JSON path $: expected a SavingData object, found an array"},
        {R"({"tutorialstep": 1})", "JSON path $: unknown field \"tutorialstep\" in SavingData"},
        {R"({"tutorialStep": "1"})", "JSON path $.tutorialStep: expected an integer, found the string \"1\""},
        {R"({"tutorialStep": 2147483648})", "JSON path $.tutorialStep: the integer 2147483648 is outside the 32-bit range"},
        {R"({"tutorialStep": 1.5})", "JSON path $.tutorialStep: expected an integer, found the number 1.5"},
        {R"({"isSoundOn": 1})", "JSON path $.isSoundOn: expected true or false, found the number 1"},
        {R"({"craftItemsList": [{"collectedList": [{"count": "lots"}]}]})",
         "JSON path $.craftItemsList[0].collectedList[0].count: expected a number"},
        {R"({"craftItemsList": [{"collectedList": [null]}]})",
         "JSON path $.craftItemsList[0].collectedList[0]: expected a CollectablesItemCount object, found null"},
        {R"({"airdropDatasList": [{"count": 1e39}]})", "JSON path $.airdropDatasList[0].count: the number 1e+39 is outside"},
        {R"({"airdropDatasList": [{"resourceType": {"name": "gold"}}]})",
         "JSON path $.airdropDatasList[0].resourceType.name: \"gold\" is not a member of ResourceType"},
        {R"({"airdropDatasList": [{"resourceType": {"value": 6, "name": "fuel"}}]})",
         "the name \"fuel\" does not match the value 6"},
        {R"({"backpackCollectedResources": [[6, 1], [6, 2]]})",
         "JSON path $.backpackCollectedResources[1][0]: the key 6 appears twice"},
        {R"({"backpackCollectedResources": [[6]]})", "JSON path $.backpackCollectedResources[0]: expected a [key, value] pair"},
        {R"({"lastDateRateUsShown": {"ticks": -1}})", "JSON path $.lastDateRateUsShown.ticks: ticks must lie in 0.."},
        {R"({"lastDateRateUsShown": {"ticks": 0, "kind": 4}})", "JSON path $.lastDateRateUsShown.kind: kind must be"},
        {R"({"lastDateRateUsShown": 0})", "JSON path $.lastDateRateUsShown: expected {\"ticks\": N, \"kind\": K}"},
        {R"({"transportStatesList": [{"collectorsIDsList": [7]}]})",
         "JSON path $.transportStatesList[0].collectorsIDsList[0]: expected a string or null, found the number 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(SaveFromJson(Json::parse(c.json), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // read as it is parsed (save write): the same message
        SaveJsonParseError streamed;
        EXPECT_FALSE(SaveFromJsonText(c.json, streamed));
        // These texts are well-formed, so the failure must count as a field error and not as a
        // syntax error.
        EXPECT_FALSE(streamed.notJson);
        // The expected text above is a fragment, but the two readers must agree on the whole
        // message.
        EXPECT_EQ(streamed.message, error);
    }
}

TEST(SaveJson, ReadingAsItIsParsedGivesTheSameRecord) {
    std::vector<std::shared_ptr<SavingData>> records;
    for (const auto& name : test::SampleNames()) records.push_back(test::MakeSample(name));
    // The generated record adds long lists, which the small samples do not have.
    records.push_back(test::MakeBigSample(500, 50, 30));
    for (const auto& original : records) {
        for (bool names : {false, true}) {
            SaveJsonOptions o;
            o.names = names;
            // Names go with indented text and plain numbers with compact text, so two runs cover
            // both layouts and both enumeration forms.
            const std::string text = SaveToJson(*original, o).dump(names ? 2 : -1);
            SaveJsonParseError error;
            auto data = SaveFromJsonText(text, error);
            ASSERT_TRUE(data) << error.message;
            EXPECT_EQ(test::DiffSaves(*original, *data), "");
        }
    }
    // left-out fields keep their new-record values; a repeated key takes its last value
    SaveJsonParseError error;
    // The same field appears twice with different values, so a reader that kept the first one
    // would give 4.
    auto data = SaveFromJsonText(R"({"tutorialStep": 4, "tutorialStep": 5, "craftItemsList": [{"level": 2}]})", error);
    ASSERT_TRUE(data) << error.message;
    EXPECT_EQ(data->tutorialStep, 5);
    EXPECT_EQ(data->comicsCount, -1);
    ASSERT_EQ(data->craftItemsList->size(), 1u);
    EXPECT_EQ((*data->craftItemsList)[0]->level, 2);
}

TEST(SaveJson, NotJsonIsReportedBeforeAFieldThatDoesNotFit) {
    // as when the whole text is parsed first: the syntax error wins
    for (const char* text : {R"({"tutorialStep": true, )", "", R"({"tutorialStep": 1e99999})"}) {
        // In the first text the wrong type comes before the missing end, so a streaming reader
        // meets the field error first. It has to read on to the end before it can tell which error
        // to report. The second text is empty, and the third has a number that overflows a double.
        SCOPED_TRACE(text);
        SaveJsonParseError error;
        EXPECT_FALSE(SaveFromJsonText(text, error));
        EXPECT_TRUE(error.notJson);
        EXPECT_NE(error.message.find("[json.exception."), std::string::npos) << error.message;
    }
}

// The quick reader (save write's usual way) either declines a text or gives exactly the
// record of the full reader; what save show prints, it takes.
TEST(SaveJson, TheQuickReaderTakesWhatSaveShowPrintsAndAgreesOrDeclinesElsewhere) {
    for (const auto& name : test::SampleNames())
        for (bool names : {false, true}) {
            SaveJsonOptions o;
            o.names = names;
            const std::string text = SaveToJson(*test::MakeSample(name), o).dump(names ? 2 : -1);
            // A null result means that the reader declines the text, which is not yet an error:
            // the full reader may still accept it.
            auto quick = save::QuickSaveFromJsonText(text);
            ASSERT_TRUE(quick) << name;
            EXPECT_EQ(test::DiffSaves(*test::MakeSample(name), *quick), "") << name;
        }
    // The flag binds in both directions: a text marked false must be declined, even if it is
    // valid.
    struct Case {
        std::string text;
        bool taken;  ///< the quick reader must take it
    };
    const Case cases[] = {
        {R"({})", true},
        {" \t\r\n{ \"tutorialStep\" : 7 , \"comicsCount\" : -0 } \n", true},
        {R"({"tutorialStep": 4, "tutorialStep": 5})", true},
        {R"({"craftItemsList": [{"id": "a\"b\\c\/d\b\f\n\r\t", "name": "Café Склад 倉庫 🚚"}]})", true},
        {R"({"craftItemsList": [{"id": null, "collectedList": null}, null], "collectorCraftData": null})", true},
        {R"({"collectorDatasList": [{"pos": {"x": -0.0, "y": 1e-3, "z": 3.4028234663852886e38}}]})", true},
        {R"({"airdropDatasList": [{"posX": "NaN", "posY": "-Infinity", "resourceType": {"value": 6, "name": "food"}}]})", true},
        {R"({"backpackCollectedResources": [[4, 1.5], [5, 0]], "lastDateRateUsShown": {"ticks": 5, "kind": 1}})", true},
        {R"({"lastDateRateUsShown": {"ticks": 5, "kind": 1, "ticks": 6}})", true},
        // left to the full reader, or refused by both
        {R"({"craftItemsList": [{"id": "\u0041\ud83d\ude9a"}]})", false},
        {"\xEF\xBB\xBF{}", false},
        {"{\"craftItemsList\": [{\"id\": \"\xC0\x80\"}]}", false},
        {"{\"craftItemsList\": [{\"id\": \"\xED\xA0\x80\"}]}", false},
        {"{\"craftItemsList\": [{\"id\": \"\xF4\x90\x80\x80\"}]}", false},
        {"{\"craftItemsList\": [{\"id\": \"tab\there\"}]}", false},
        {R"({"tutorialStep": 01})", false},
        {R"({"tutorialStep": 1.0})", false},
        {R"({"tutorialStep": 4294967296})", false},
        {R"({"tutorialStep": 18446744073709551616})", false},
        {R"({"tutorialStep": -9223372036854775809})", false},
        {R"({"collectorDatasList": [{"pos": {"x": 1e-400}}]})", false},
        {R"({"collectorDatasList": [{"pos": {"x": 1e400}}]})", false},
        {R"({"collectorDatasList": [{"pos": {"x": 1e300}}]})", false},
        {R"({"collectorDatasList": [{"pos": {"x": .5}}]})", false},
        {R"({"collectorDatasList": [{"pos": {"x": 5.}}]})", false},
        {R"({"collectorDatasList": [{"pos": {"x": -}}]})", false},
        {R"({"tutorialStep": 1,})", false},
        {R"({"craftItemsList": [1,]})", false},
        {R"({"tutorialStep": 1} x)", false},
        {R"({"tutorialStep": tru})", false},
        {R"({"tutorial\u0053tep": 1})", false},
        {R"({"unknown": 1})", false},
        {R"({"backpackCollectedResources": [[4, 1.5], [4, 2.5]]})", false},
        {R"({"airdropDatasList": [{"resourceType": {"value": 8, "name": "food"}}]})", false},
        {R"({"craftItemsList": {}})", false},
        {R"({"collectorCraftData": []})", false},
        {R"([])", false},
        {R"("text")", false},
        {"", false},
        {std::string("{\"tutorialStep\": 1}\0", 20), false},
        {R"({"backpackCollectedResources": )" + std::string(40, '[') + std::string(40, ']') + "}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto quick = save::QuickSaveFromJsonText(c.text);
        EXPECT_EQ(quick != nullptr, c.taken);
        std::string error;
        std::shared_ptr<SavingData> full;
        // The last argument turns exceptions off, so text that is not JSON gives a discarded
        // value.
        const Json j = Json::parse(c.text, nullptr, false);
        // The full result stays null both for bad syntax and for a field that does not fit, so one
        // null check below covers both.
        if (!j.is_discarded()) full = SaveFromJson(j, error);
        if (quick) {
            // Taking a text commits the quick reader: the full reader must accept it too, with the
            // same values.
            ASSERT_TRUE(full) << error;
            EXPECT_EQ(test::DiffSaves(*full, *quick), "");
        }
        // and save write's reader gives what the full reader gives, quick or not
        SaveJsonParseError parseError;
        auto written = SaveFromJsonText(c.text, parseError);
        EXPECT_EQ(written != nullptr, full != nullptr) << parseError.message;
        // Both may be null after an agreed refusal, and then there is nothing to compare.
        if (written && full) {
            EXPECT_EQ(test::DiffSaves(*full, *written), "");
        }
    }
}

// Damaged texts (bytes changed, dropped or repeated, from a fixed seed): whenever the
// quick reader takes one, the full reader gives the same record.
TEST(SaveJson, TheQuickReaderNeverTakesADamagedTextDifferently) {
    SaveJsonOptions o;
    o.names = true;
    const std::string original = SaveToJson(*test::MakeSample("full"), o).dump();
    // The characters are those JSON gives a meaning to: brackets, quotes, digits, signs and the
    // letters of true, false and null. The bytes from 0x80 up start or continue UTF-8 sequences,
    // so an edit can also break a string.
    const char alphabet[] = "{}[],:\"\\ 0123456789.-+eEtrufalsn\x80\xC3\xA9\xED\xF0";
    // The standard fixes the output of mt19937 for a given seed, and plain remainders are used in
    // place of distributions, whose results may differ between libraries. A failing round can
    // therefore be repeated anywhere.
    std::mt19937 rng(15);
    // Counts the damaged texts that were compared, since a reader that declined everything would
    // pass the loop without one comparison.
    int taken = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = original;
        // One to three edits keep most of the text intact, which leaves a chance that it still
        // reads.
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < edits; ++k) {
            const size_t at = rng() % text.size();
            // Subtracting 1 leaves out the terminating zero of the array.
            const char c = alphabet[rng() % (sizeof alphabet - 1)];
            switch (rng() % 3) {
                case 0: text[at] = c; break;
                case 1: text.insert(at, 1, c); break;
                // Drops one to four bytes. Near the end of the text erase stops at the last byte,
                // so the count needs no check.
                default: text.erase(at, 1 + rng() % 4); break;
            }
        }
        auto quick = save::QuickSaveFromJsonText(text);
        // Declining is allowed for any text, so there is nothing to check in that case.
        if (!quick) continue;
        ++taken;
        const Json j = Json::parse(text, nullptr, false);
        // From here on a failure ends the test and prints the damaged text, which is enough to
        // repeat the case by itself.
        ASSERT_FALSE(j.is_discarded()) << text;
        std::string error;
        auto full = SaveFromJson(j, error);
        ASSERT_TRUE(full) << error << "\n" << text;
        ASSERT_EQ(test::DiffSaves(*full, *quick), "") << text;
    }
    EXPECT_GT(taken, 0);  // some damage still reads (a digit changed, a space added)
}

}  // namespace
}  // namespace ash
