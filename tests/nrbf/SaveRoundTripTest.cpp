// The save record through MS-NRBF: every field of every sample survives a write and a
// read, shared strings and objects stay shared, and files that do not hold a save record
// of the expected classes are refused with the field path and byte offset.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SaveSamples.h"
#include "persistence/SaveCodecs.h"
#include "persistence/SaveSerializer.h"

namespace ash {
namespace {

using test::DiffSaves;
using test::MakeSample;

// A failed read is reported here with the reader's own error text, but EXPECT does not stop the
// test and the result is then null, so callers check the pointer with ASSERT_TRUE before they use
// it.
std::shared_ptr<SavingData> ReadBack(const std::string& bytes) {
    nrbf::ReadError err;
    auto data = SaveSerializer::Read(bytes, err);
    EXPECT_TRUE(data) << err.ToString();
    return data;
}

// One serializer writes all the samples in turn, two times for each. The ASSERT ends the whole
// test at the first sample that cannot be read, and the trace names that sample.
TEST(SaveRoundTrip, EverySampleReadsBackIdenticalAndRewritesToTheSameBytes) {
    SaveSerializer s;
    for (const auto& name : test::SampleNames()) {
        SCOPED_TRACE(name);
        auto original = MakeSample(name);
        std::string bytes = s.Write(*original);
        auto back = ReadBack(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(DiffSaves(*original, *back), "");
        // DiffSaves compares contents, not pointers, so it would accept two equal copies in place
        // of one shared object. Writing the result again catches that, because a copy would add
        // records to the file.
        EXPECT_EQ(s.Write(*back), bytes);
    }
}

// No field is set before writing, so these are SavingData's own start values. Some differ from
// zeroed memory: both sound flags are true and comicsCount is -1.
TEST(SaveRoundTrip, NewRecordKeepsItsStartValues) {
    SaveSerializer s;
    auto back = ReadBack(s.Write(SavingData{}));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isSoundOn);
    EXPECT_TRUE(back->isMusicOn);
    EXPECT_FALSE(back->isGDRPAccepted);
    EXPECT_EQ(back->comicsCount, -1);
    EXPECT_EQ(back->sceneIndex, 0);
    EXPECT_EQ(back->startExpeditionDateTime.ticks, 0);
    EXPECT_EQ(back->lastDateRateUsShown.ticks, 0);
    // A new record holds empty containers, not null ones. The pointers are checked first because
    // the next lines dereference them.
    ASSERT_TRUE(back->craftItemsList && back->backpackCollectedResources && back->collectorCraftData);
    EXPECT_TRUE(back->craftItemsList->empty());
    EXPECT_EQ(back->backpackCollectedResources->Count(), 0);
}

// In the "full" sample, item 1 has the id "" and an untouched, empty list, while item 2 is given
// no id and has its list set to null. A codec that merged empty with absent would fail on one of
// the two.
TEST(SaveRoundTrip, EmptyAndAbsentStringsAndListsStayDistinct) {
    SaveSerializer s;
    auto back = ReadBack(s.Write(*MakeSample("full")));
    ASSERT_TRUE(back);
    const auto& items = *back->craftItemsList;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->id, SaveString(""));
    EXPECT_TRUE(items[1]->collectedList && items[1]->collectedList->empty());
    EXPECT_FALSE(items[2]->id.has_value());
    EXPECT_EQ(items[2]->collectedList, nullptr);
    EXPECT_EQ(back->startExpeditionDateTime.ticks, 0);
    EXPECT_EQ(back->lastDateRateUsShown.ticks, 638400000000000000LL);
    EXPECT_EQ(back->lastDateRateUsShown.kind, DateTimeKind::Utc);
}

TEST(SaveRoundTrip, EveryResourceTypeValueRoundTrips) {
    SaveSerializer s;
    auto back = ReadBack(s.Write(*MakeSample("enums")));
    ASSERT_TRUE(back);
    const auto& list = *(*back->craftItemsList)[0]->collectedList;
    // The 47 values from 0 to 46, then 47, -1 and the largest int32, make 50 entries.
    ASSERT_EQ(list.size(), 50u);
    for (int i = 0; i <= 46; ++i) {
        EXPECT_EQ(static_cast<int>(list[i].resourceType), i);
        EXPECT_FALSE(ToString(list[i].resourceType).empty());
    }
    EXPECT_EQ(list[46].resourceType, ResourceType::unacceptable);
    EXPECT_EQ(static_cast<int32_t>(list[48].resourceType), -1);  // values outside the enumeration stay numbers
    // The sample adds its keys from 46 down to 0, so finding key 46 at the front shows that
    // insertion order survives the trip.
    EXPECT_EQ(back->backpackCollectedResources->Count(), 47);
    EXPECT_EQ(back->backpackCollectedResources->Entries().front().first, ResourceType::unacceptable);
}

// the String records holding `text`
int StringRecords(const std::string& bytes, std::string_view text) {
    // This parses the bare record graph without the save classes, so it counts records in the
    // file, not strings in memory. A string referenced from several places counts once.
    nrbf::Graph g;
    nrbf::ReadError err;
    EXPECT_TRUE(g.Parse(bytes, err)) << err.ToString();
    int n = 0;
    for (size_t i = 0; i < g.recordCount(); ++i)
        if (g.record(i).kind == nrbf::Graph::RecordKind::String && g.record(i).text == text) ++n;
    return n;
}

TEST(SaveRoundTrip, SurvivorIdAndPassengerListShareOneString) {
    SaveSerializer s;
    // In the sample the two ids are separate strings with equal text, so a single record shows
    // that the writer shares strings by content.
    std::string bytes = s.Write(*MakeSample("full"));
    const std::string guid = "5d0c1f9e-0000-4000-8000-000000000002";
    EXPECT_EQ(StringRecords(bytes, guid), 1);
    EXPECT_EQ(StringRecords(bytes, "0"), 1);  // the id of every producer without identifier
    auto back = ReadBack(bytes);
    ASSERT_TRUE(back);
    // Collector i has an id ending in the digit i, and the first truck lists the ids ending in 0
    // and 2, so passenger 1 is collector 2.
    const auto& survivor = *(*back->collectorDatasList)[2];
    const auto& passengers = *(*back->transportStatesList)[0]->collectorsIDsList;
    ASSERT_EQ(passengers.size(), 2u);
    EXPECT_EQ(survivor.id, SaveString(guid));
    EXPECT_EQ(passengers[1], survivor.id);
}

TEST(SaveRoundTrip, SharedObjectsComeBackShared) {
    SaveSerializer s;
    auto back = ReadBack(s.Write(*MakeSample("shared")));
    ASSERT_TRUE(back);
    const auto& survivors = *back->collectorDatasList;
    // Comparing shared_ptrs compares addresses, so equality here means one object, not two with
    // equal contents.
    EXPECT_EQ(survivors[0], survivors[2]);
    EXPECT_NE(survivors[0], survivors[1]);
    const auto& items = *back->craftItemsList;
    EXPECT_EQ(items[0], items[1]);
    // Item 2 is a different object from item 0 but points at the same list, so sharing has to hold
    // for a list apart from its owner.
    EXPECT_EQ(items[0]->collectedList, items[2]->collectedList);
    const auto& producers = *back->resourceProducersList;
    EXPECT_EQ(producers[0]->resourceGiven, producers[2]->resourceGiven);
    // Producer 1 keeps its own dictionary. Without this check, a reader that gave one dictionary
    // to all producers would pass.
    EXPECT_NE(producers[0]->resourceGiven, producers[1]->resourceGiven);
}

// ---- files that are not a save record ------------------------------------------------------

// Writes a new record, except that the root layout and the value of one field may be
// replaced, to make files the game never writes.
struct Tamper {
    // When null, the root layout stays as the schema gives it.
    std::function<void(nrbf::ClassLayout&)> layout;
    std::string field;
    // Runs in place of the codec for the member named by `field`. It has to write one member
    // value, or the members after it would be read out of step.
    std::function<void(nrbf::Writer&)> value;
};

// The root callback receives just a writer and an object pointer, so the tamper and its layout
// reach it through these two variables. WriteTampered sets both before it serializes. The pointer
// is borrowed, so the Tamper has to live until that call ends.
const Tamper* gTamper = nullptr;
nrbf::ClassLayout gRootLayout;

// In MS-NRBF the class record carries member names and types, and the values follow in the same
// order without names. Changing a member's type therefore needs a matching value, while renaming a
// member leaves the value bytes as they were.
void WriteTamperedRoot(nrbf::Writer& w, const void* object) {
    const auto& r = *static_cast<const SavingData*>(object);
    w.ClassRecord(gRootLayout);
    save::ForEachField<SavingData>([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Type;
        if (f.name == gTamper->field) gTamper->value(w);
        else save::Codec<T>::Write(w, f.Get(r));
    });
}

std::string WriteTampered(const Tamper& t) {
    static save::Schema schema{std::string(SaveSerializer::kDefaultLibraryName)};
    gTamper = &t;
    // This is a copy, so a layout change lasts for one call and the static schema stays intact for
    // the next.
    gRootLayout = schema.Layout<SavingData>();
    if (t.layout) t.layout(gRootLayout);
    nrbf::Writer w(schema.libraryName());
    // The value callbacks are handed no schema and ask save::SchemaOf for it with just the writer,
    // so the context is set before Serialize runs them.
    w.SetContext(&schema);
    SavingData data;
    std::string out;
    w.Serialize(&data, &WriteTamperedRoot, out);
    return out;
}

// A name that matches no member leaves the layout unchanged and reports nothing.
void SetMemberType(nrbf::ClassLayout& l, std::string_view name, nrbf::MemberType t) {
    for (size_t i = 0; i < l.memberNames.size(); ++i)
        if (l.memberNames[i] == name) l.memberTypes[i] = t;
}

// a List<string> with `count` references to one string of `length` characters
void WriteStringFlood(nrbf::Writer& w, int32_t count, size_t length) {
    // The nested lambdas capture nothing, so count and text reach them through statics, which are
    // assigned afresh on each call.
    static int32_t n;
    static std::string text;
    n = count;
    text.assign(length, 'x');
    // The variable's value is unused; its address serves as the identity of the list object. The
    // item array has its own static for the same reason.
    static const char key = 0;
    w.Reference(&key, [](nrbf::Writer& lw, const void*) {
        lw.ClassRecord(save::SchemaOf(lw).Layout<save::ListTag<SaveString>>());
        static const char items = 0;
        lw.Reference(&items, [](nrbf::Writer& aw, const void*) {
            aw.StringArray(n);
            for (int32_t i = 0; i < n; ++i) aw.String(text);
            aw.EndArray();
        });
        // A .NET List is stored as its item array, its size and a version number, in that order.
        lw.Int32(n);
        lw.Int32(n);
    });
}

struct RefusedCase {
    const char* name;
    Tamper tamper;
    const char* message;
};

std::vector<RefusedCase> RefusedCases() {
    using nrbf::MemberType;
    using nrbf::PrimitiveType;
    std::vector<RefusedCase> v;
    // Just the class name changes; the members and their values stay correct, so the name alone
    // has to cause the refusal.
    v.push_back({"another root class", {[](nrbf::ClassLayout& l) { l.name = "SaveGame"; }, "", nullptr},
                 "SavingData: expected a SavingData object, found a SaveGame object"});
    v.push_back({"a member missing",
                 {[](nrbf::ClassLayout& l) { l.memberNames.back() = "comicCount"; }, "", nullptr},
                 "class SavingData has no member \"comicsCount\""});
    // Layout and value change together, so the file stays well formed and the refusal comes from
    // the type check, not from misread bytes.
    v.push_back({"a primitive of another type",
                 {[](nrbf::ClassLayout& l) { SetMemberType(l, "tutorialStep", MemberType::Primitive(PrimitiveType::Single)); },
                  "tutorialStep", [](nrbf::Writer& w) { w.Single(1.0f); }},
                 "SavingData.tutorialStep: expected an Int32, found a Single"});
    v.push_back({"a list of another class",
                 {nullptr, "craftItemsList",
                  [](nrbf::Writer& w) {
                      static SaveList<std::shared_ptr<CollectorData>> list = NewSaveList<std::shared_ptr<CollectorData>>();
                      save::Codec<SaveList<std::shared_ptr<CollectorData>>>::Write(w, list);
                  }},
                 "SavingData.craftItemsList: expected a System.Collections.Generic.List`1[[CraftItemData]] object, "
                 "found a System.Collections.Generic.List`1[[CollectorData]] object"});
    v.push_back({"a string where a record belongs",
                 {nullptr, "collectorCraftData", [](nrbf::Writer& w) { w.String("levels"); }},
                 "SavingData.collectorCraftData: expected a CollectorCraftData object, found a String"});
    // One tick past the maximum: 3155378975999999999 + 1 gives the number in the message.
    v.push_back({"a date-time past the last instant",
                 {nullptr, "lastDateRateUsShown",
                  [](nrbf::Writer& w) { w.DateTime(nrbf::PackDateTime(nrbf::kMaxDateTimeTicks + 1, 1)); }},
                 "SavingData.lastDateRateUsShown: date-time of 3155378976000000000 ticks"});
    // The array really holds two elements, both null, while the size field claims 3.
    v.push_back({"a list longer than its items",
                 {nullptr, "transportStatesList",
                  [](nrbf::Writer& w) {
                      static const char key = 0;
                      w.Reference(&key, [](nrbf::Writer& lw, const void*) {
                          lw.ClassRecord(save::SchemaOf(lw).Layout<save::ListTag<std::shared_ptr<TransportState>>>());
                          static const char items = 0;
                          lw.Reference(&items, [](nrbf::Writer& aw, const void*) {
                              aw.ClassArray(nrbf::BinaryType::Class, "TransportState", 2);
                              aw.Nulls(2);
                              aw.EndArray();
                          });
                          lw.Int32(3);
                          lw.Int32(3);
                      });
                  }},
                 "SavingData.transportStatesList._size: list size 3 exceeds its 2 items"});
    // One null-run record stands for 2147483647 elements, so the file stays tiny while the list it
    // describes would be huge.
    v.push_back({"a null run standing for two billion list elements",
                 {nullptr, "airdropDatasList",
                  [](nrbf::Writer& w) {
                      static const char key = 0;
                      w.Reference(&key, [](nrbf::Writer& lw, const void*) {
                          lw.ClassRecord(save::SchemaOf(lw).Layout<save::ListTag<std::shared_ptr<AirdropData>>>());
                          static const char items = 0;
                          lw.Reference(&items, [](nrbf::Writer& aw, const void*) {
                              aw.ClassArray(nrbf::BinaryType::Class, "AirdropData", 0x7fffffff);
                              aw.Nulls(0x7fffffff);
                              aw.EndArray();
                          });
                          lw.Int32(0x7fffffff);
                          lw.Int32(0);
                      });
                  }},
                 "SavingData.airdropDatasList: the file expands beyond"});
    // Both pairs use the key food, whose number is 6, with amounts 1 and 2. The path names index
    // 1, the second pair, where the repeat shows up.
    v.push_back({"a dictionary key twice",
                 {nullptr, "backpackCollectedResources",
                  [](nrbf::Writer& w) {
                      static const char key = 0;
                      w.Reference(&key, [](nrbf::Writer& dw, const void*) {
                          const auto& s = save::SchemaOf(dw);
                          dw.ClassRecord(s.Layout<save::DictionaryTag>());
                          dw.Int32(2);
                          dw.Null();
                          dw.Int32(3);
                          static const char pairs = 0;
                          dw.Reference(&pairs, [](nrbf::Writer& pw, const void*) {
                              const auto& pair = save::SchemaOf(pw).Layout<save::KeyValuePairTag>();
                              pw.ClassArray(nrbf::BinaryType::SystemClass, pair.name, 2);
                              for (float amount : {1.0f, 2.0f}) {
                                  // Pairs are written in place inside the array, not as references
                                  // to separate objects.
                                  pw.InlineClass(pair);
                                  save::Codec<ResourceType>::Write(pw, ResourceType::food);
                                  pw.Single(amount);
                              }
                              pw.EndArray();
                          });
                      });
                  }},
                 "SavingData.backpackCollectedResources[1].key: the key 6 appears twice"});
    return v;
}

TEST(SaveRoundTrip, RefusesFilesThatAreNotASaveRecord) {
    for (const auto& c : RefusedCases()) {
        SCOPED_TRACE(c.name);
        std::string bytes = WriteTampered(c.tamper);
        nrbf::ReadError err;
        EXPECT_FALSE(SaveSerializer::Read(bytes, err));
        // The expected text is searched for as a part of the message, so the reader may put more
        // around it.
        EXPECT_NE(err.message.find(c.message), std::string::npos) << err.ToString();
        // The offset has to point inside the file, past its first byte, so that it can help find
        // the damage.
        EXPECT_GT(err.offset, 0u);
        EXPECT_LT(err.offset, bytes.size());
    }
}

// A string shared by many list entries is one record in the file but a copy per entry in
// memory; past a budget proportional to the file the reader refuses instead of growing.
TEST(SaveRoundTrip, RefusesStringsThatWouldExpandWithoutBound) {
    Tamper t{nullptr, "transportStatesList", nullptr};
    // a string list standing where the passenger list of a truck would be
    t.value = [](nrbf::Writer& w) {
        static const char key = 0;
        w.Reference(&key, [](nrbf::Writer& lw, const void*) {
            lw.ClassRecord(save::SchemaOf(lw).Layout<save::ListTag<std::shared_ptr<TransportState>>>());
            static const char items = 0;
            lw.Reference(&items, [](nrbf::Writer& aw, const void*) {
                aw.ClassArray(nrbf::BinaryType::Class, "TransportState", 1);
                static const char truck = 0;
                aw.Reference(&truck, [](nrbf::Writer& tw, const void*) {
                    // Supplies start values for pos and rot. The writes below follow the member
                    // order pos, rot, stateIndex, collectorsIDsList, id, with null for the id.
                    static TransportState state;
                    tw.ClassRecord(save::SchemaOf(tw).Layout<TransportState>());
                    save::Codec<Vector3Serialized>::Write(tw, state.pos);
                    save::Codec<Vector3Serialized>::Write(tw, state.rot);
                    tw.Single(0);
                    // Copying the text per entry would take 200000 * 10000 = 2 billion characters.
                    WriteStringFlood(tw, 200000, 10000);
                    tw.Null();
                });
                aw.EndArray();
            });
            lw.Int32(1);
            lw.Int32(1);
        });
    };
    std::string bytes = WriteTampered(t);
    // The file holds the 10000 characters once, plus 200000 references of 5 bytes each, about 1 MB
    // in all.
    EXPECT_LT(bytes.size(), 2'000'000u);
    nrbf::ReadError err;
    EXPECT_FALSE(SaveSerializer::Read(bytes, err));
    EXPECT_NE(err.message.find("expands beyond"), std::string::npos) << err.ToString();
    // The path is matched up to the opening bracket because the entry at which the budget runs out
    // is not fixed here.
    EXPECT_NE(err.message.find("SavingData.transportStatesList[0].collectorsIDsList["), std::string::npos)
        << err.ToString();
}

}  // namespace
}  // namespace ash
