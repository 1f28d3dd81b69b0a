/*
 * Builds save records in memory that exercise particular edges of the format, and compares two
 * records field by field. MakeSample turns a name from SampleNames into a freshly built
 * SavingData, which its builder fills, shares between owners or sets to null. DiffSaves sends two
 * records through the Eq overloads of Differ, which descend from the root through pointers and
 * lists to single values and keep the path of the first difference. The comparison looks at
 * values, so it does not tell a shared object from an equal copy. Tests address entries by index,
 * so the order in which builders append them matters.
 */
#include "SaveSamples.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace ash::test {

namespace {

CollectablesItemCount C(ResourceType t, float n) { return CollectablesItemCount(t, n); }
// Taking a plain int lets samples hold numbers that the enumeration does not name, such as 47 or
// -1.
CollectablesItemCount C(int t, float n) { return CollectablesItemCount(static_cast<ResourceType>(t), n); }
Vector3Serialized V(float x, float y, float z) { return Vector3Serialized(x, y, z); }

// Copying the bytes gives a float with exactly this bit pattern, which a numeric conversion would
// not. It is how the samples get particular NaNs.
float Bits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// A record with nearly every kind of content, in which neighbouring entries differ in what is set,
// empty or null. The round-trip tests rely on its three craft items, three collectors and first
// truck staying at their positions.
std::shared_ptr<SavingData> Full() {
    auto s = std::make_shared<SavingData>();
    auto a = std::make_shared<CraftItemData>();
    a->level = 3;
    a->collectedList->push_back(C(ResourceType::buildingMaterial, 12.5f));
    a->collectedList->push_back(C(ResourceType::parts, 0.1f));
    a->isInImproveProgress = true;
    a->id = "craft-workbench";
    a->name = "Workbench";
    s->craftItemsList->push_back(a);
    auto b = std::make_shared<CraftItemData>();
    // An empty string is a present value, unlike the id of the third item, which is left unset.
    // The reader has to keep the two apart.
    b->id = "";
    b->name = "";
    s->craftItemsList->push_back(b);
    auto c = std::make_shared<CraftItemData>();
    c->level = -7;
    // The start value is an empty list, so null has to be set explicitly.
    c->collectedList = nullptr;
    c->name = "Absent list";
    s->craftItemsList->push_back(c);

    // Entries differ in most fields. For i = 2 the collector is enabled, has hairIndex 4, stands
    // at (3, 0, -2) and has an id ending in 2.
    for (int i = 0; i < 3; i++) {
        auto d = std::make_shared<CollectorData>();
        d->prefabIndex = i;
        d->isEnable = i != 1;
        d->hairIndex = i * 2;
        d->pos = V(i * 1.5f, 0.0f, static_cast<float>(-i));
        // The single digit completes the id, so the ids for i = 0 and i = 2 have the same text as
        // the two passengers of the first truck below.
        d->id = "5d0c1f9e-0000-4000-8000-00000000000" + std::to_string(i);
        s->collectorDatasList->push_back(d);
    }
    auto& k = *s->collectorCraftData;
    // Eight different numbers, so that two levels swapped by a codec show up as a difference.
    k.movementLevel = 1;
    k.craftLevel = 2;
    k.lootingLevel = 3;
    k.shovelWorkingLevel = 4;
    k.crowbarWorkingLevel = 5;
    k.picklockWorkingLevel = 6;
    k.canisterWorkingLevel = 7;
    k.expeditionLevel = 8;

    auto l1 = std::make_shared<LootContainerState>();
    l1->id = "box-1";
    l1->isHacked = true;
    l1->isEnable = false;
    l1->isVisible = true;
    l1->name = "Box";
    s->lootContainersList->push_back(l1);
    // The flags are the reverse of the first container's, and the name stays unset where the first
    // one has text.
    auto l2 = std::make_shared<LootContainerState>();
    l2->id = "";
    l2->isHacked = false;
    l2->isEnable = true;
    l2->isVisible = false;
    s->lootContainersList->push_back(l2);

    auto p1 = std::make_shared<ResourceProducerState>();
    // The third producer repeats this id, so one string record has to serve both.
    p1->id = "0";
    p1->isEnable = true;
    p1->isVisible = true;
    p1->level = 2;
    p1->resourceGiven->Add(ResourceType::food, 3.25f);
    p1->resourceGiven->Add(ResourceType::parts, 7.0f);
    p1->pos = V(1, 2, 3);
    p1->rot = V(0, 90, -45.5f);
    p1->producerType = ResourceProducerType::onScene;
    // The three producers cover a null list here, a filled one in the second and the untouched
    // empty one in the third.
    p1->resourcesList = nullptr;
    p1->name = "Heap";
    s->resourceProducersList->push_back(p1);
    auto p2 = std::make_shared<ResourceProducerState>();
    p2->id = "loot-7";
    p2->isEnable = true;
    p2->isVisible = false;
    p2->pos = V(-4, 1e10f, 0.5f);
    p2->rot = V(10, 20, 30);
    p2->producerType = ResourceProducerType::loot;
    p2->resourcesList->push_back(C(ResourceType::food, 5));
    p2->resourcesList->push_back(C(ResourceType::goldenFood, 1));
    p2->producerContainerId = "container-1";
    p2->name = "";
    s->resourceProducersList->push_back(p2);
    auto p3 = std::make_shared<ResourceProducerState>();
    p3->id = "0";
    p3->level = 1;
    p3->producerType = ResourceProducerType::expedition;
    // Together with the first producer, where this field is unset, and the second, where it has
    // text, this covers all three states of an optional string.
    p3->producerContainerId = "";
    p3->name = "Expedition load";
    s->resourceProducersList->push_back(p3);

    s->backpackCollectedResources->Add(ResourceType::food, 4);
    s->backpackCollectedResources->Add(ResourceType::fuel, 2.5f);
    s->tutorialStep = 5;
    s->rateUsCount = 2;
    s->lastDateRateUsShown = DateTime{638400000000000000LL, DateTimeKind::Utc};
    s->isGDRPAccepted = true;
    // The start value is true, so false shows that the flag was really stored and read.
    s->isSoundOn = false;
    s->isMusicOn = true;
    s->rateUsStarsCount = 4;
    s->sceneIndex = 0;
    s->startExpeditionDateTime = DateTime{0, DateTimeKind::Unspecified};

    auto t1 = std::make_shared<TransportState>();
    t1->pos = V(5, 0, 5);
    t1->rot = V(0, 180, 0);
    t1->stateIndex = 2.5f;
    t1->collectorsIDsList->push_back("5d0c1f9e-0000-4000-8000-000000000000");
    t1->collectorsIDsList->push_back("5d0c1f9e-0000-4000-8000-000000000002");
    t1->id = "truck-1";
    s->transportStatesList->push_back(t1);
    // Apart from its id this truck keeps its start values, including an empty passenger list.
    auto t2 = std::make_shared<TransportState>();
    t2->id = "truck-2";
    s->transportStatesList->push_back(t2);

    auto ad = std::make_shared<AirdropData>();
    // The six coordinates all differ, so an exchanged pair would be noticed.
    ad->posX = 1;
    ad->posY = 2;
    ad->posZ = 3;
    ad->rotX = 4;
    ad->rotY = 5;
    ad->rotZ = 6;
    ad->count = 50;
    ad->resourceType = ResourceType::goldenParts;
    s->airdropDatasList->push_back(ad);
    s->comicsCount = -1;
    return s;
}

// Holds every ResourceType number from 0 to 46 as list values and as dictionary keys, and the
// producer types 0 to 6.
std::shared_ptr<SavingData> Enums() {
    auto s = std::make_shared<SavingData>();
    auto a = std::make_shared<CraftItemData>();
    a->id = "all-types";
    for (int i = 0; i <= 46; i++) a->collectedList->push_back(C(i, static_cast<float>(i)));
    // Three numbers outside 0 to 46 follow at indexes 47, 48 and 49. They have to come back as the
    // same numbers.
    a->collectedList->push_back(C(47, -1));
    a->collectedList->push_back(C(-1, -2));
    a->collectedList->push_back(C(std::numeric_limits<int32_t>::max(), -3));
    s->craftItemsList->push_back(a);
    // Keys go in descending, so insertion order and sorted order differ: the first entry is key 46
    // with 23.0, the last is key 0 with 0.
    for (int i = 46; i >= 0; i--) s->backpackCollectedResources->Add(static_cast<ResourceType>(i), i * 0.5f);
    for (int i = 0; i <= 6; i++) {
        auto p = std::make_shared<ResourceProducerState>();
        p->id = "producer-" + std::to_string(i);
        p->producerType = static_cast<ResourceProducerType>(i);
        p->resourceGiven->Add(static_cast<ResourceType>(46 - i), static_cast<float>(i));
        s->resourceProducersList->push_back(p);
    }
    // Steps through 0, 5, 10 and so on up to 45, which gives ten airdrops.
    for (int i = 0; i <= 46; i += 5) {
        auto ad = std::make_shared<AirdropData>();
        ad->resourceType = static_cast<ResourceType>(i);
        ad->count = static_cast<float>(i);
        s->airdropDatasList->push_back(ad);
    }
    s->comicsCount = 3;
    return s;
}

// Uses the same object from several places, and equal text in separate strings, so that object
// sharing and string sharing are both exercised.
std::shared_ptr<SavingData> Shared() {
    auto s = std::make_shared<SavingData>();
    auto survivor = std::make_shared<CollectorData>();
    survivor->id = "shared-survivor";
    survivor->pos = V(1, 1, 1);
    s->collectorDatasList->push_back(survivor);
    auto other = std::make_shared<CollectorData>();
    other->id = "other-survivor";
    s->collectorDatasList->push_back(other);
    // The same pointer as the first entry, with another collector between them.
    s->collectorDatasList->push_back(survivor);

    auto item = std::make_shared<CraftItemData>();
    item->id = "item";
    item->name = "item";
    item->collectedList->push_back(C(ResourceType::food, 1));
    s->craftItemsList->push_back(item);
    s->craftItemsList->push_back(item);
    auto twin = std::make_shared<CraftItemData>();
    twin->id = "twin";
    // Equal text in a string of its own, while the list on the next line is the very same object
    // as the first item's.
    twin->name = "item";
    twin->collectedList = item->collectedList;
    s->craftItemsList->push_back(twin);

    auto given = std::make_shared<Dictionary<ResourceType, float>>();
    given->Add(ResourceType::axe, 2);
    for (int i = 0; i < 5; i++) {
        auto p = std::make_shared<ResourceProducerState>();
        p->id = "0";
        p->name = "0";
        // Producers 0, 2 and 4 share one dictionary; 1 and 3 keep their own empty ones.
        if (i % 2 == 0) p->resourceGiven = given;
        s->resourceProducersList->push_back(p);
    }
    auto t = std::make_shared<TransportState>();
    t->id = "shared-survivor";
    // Seven entries with three different texts and one absent string. They cover a repeat right
    // after the first use, repeats after other entries, a null in the middle, and a text that is
    // also the truck's id and a collector's id.
    for (SaveString id : {SaveString("a"), SaveString("a"), SaveString("b"), SaveString("a"), SaveString(),
                          SaveString("b"), SaveString("shared-survivor")})
        t->collectorsIDsList->push_back(id);
    s->transportStatesList->push_back(t);
    s->lastDateRateUsShown = DateTime{636000000000000000LL, DateTimeKind::Local};
    // The largest tick count a date-time may have; the refusal tests use one tick more.
    s->startExpeditionDateTime = DateTime{3155378975999999999LL, DateTimeKind::Unspecified};
    return s;
}

// Varies the lengths of lists and dictionaries, mainly around the points where the .NET containers
// grow.
std::shared_ptr<SavingData> Sizes() {
    auto s = std::make_shared<SavingData>();
    // A .NET List grows to capacities of 4, 8, 16 and further powers of two. Several lengths sit
    // on such a power or one above it, for example 16 and 17, or 256 and 257.
    for (int n : {0, 1, 3, 4, 5, 8, 9, 16, 17, 255, 256, 257, 300, 1025}) {
        auto item = std::make_shared<CraftItemData>();
        item->level = n;
        for (int i = 0; i < n; i++) item->collectedList->push_back(C(i % 47, static_cast<float>(i)));
        s->craftItemsList->push_back(item);
    }
    // A .NET Dictionary grows through 3, 7, 17, 37 and 89 slots. Each of these counts appears
    // together with the next higher one, so a table is once exactly full and once just enlarged.
    for (int n : {0, 1, 2, 3, 4, 7, 8, 17, 18, 37, 38, 89, 90}) {
        auto p = std::make_shared<ResourceProducerState>();
        p->level = n;
        // Keys have to be distinct, so they are not wrapped at 47 as the list values above are.
        // With 90 entries they run up to 89, past the named values.
        for (int i = 0; i < n; i++) p->resourceGiven->Add(static_cast<ResourceType>(i), i + 0.25f);
        s->resourceProducersList->push_back(p);
    }
    for (int n = 0; n < 6; n++) {
        auto t = std::make_shared<TransportState>();
        // Trucks get 0, 3, 6, 9, 12 and 15 passengers drawn from four ids, so the longer lists
        // repeat their strings.
        for (int i = 0; i < n * 3; i++) t->collectorsIDsList->push_back("id-" + std::to_string(i % 4));
        s->transportStatesList->push_back(t);
    }
    return s;
}

// Puts null where lists, dictionaries, objects and strings may stand, both as members and as list
// elements.
std::shared_ptr<SavingData> Nulls() {
    auto s = std::make_shared<SavingData>();
    s->craftItemsList->push_back(nullptr);
    auto item = std::make_shared<CraftItemData>();
    item->collectedList = nullptr;
    s->craftItemsList->push_back(item);
    // Together with the next line this forms a run of two nulls, while the null before the item
    // stands alone.
    s->craftItemsList->push_back(nullptr);
    s->craftItemsList->push_back(nullptr);
    s->collectorDatasList = nullptr;
    s->collectorCraftData = nullptr;
    s->lootContainersList = nullptr;
    auto p = std::make_shared<ResourceProducerState>();
    p->resourceGiven = nullptr;
    p->resourcesList = nullptr;
    s->resourceProducersList->push_back(p);
    s->backpackCollectedResources = nullptr;
    auto t = std::make_shared<TransportState>();
    t->collectorsIDsList = nullptr;
    s->transportStatesList->push_back(t);
    auto t2 = std::make_shared<TransportState>();
    // A list of two absent strings, which has to stay different from the null list of the first
    // truck.
    t2->collectorsIDsList->push_back(std::nullopt);
    t2->collectorsIDsList->push_back(std::nullopt);
    s->transportStatesList->push_back(t2);
    s->airdropDatasList = nullptr;
    return s;
}

// Covers floats that are easily changed in transit: both zeros, the smallest subnormal and normal
// numbers, the largest finite ones, both infinities, and two NaNs with different bits.
std::shared_ptr<SavingData> Floats() {
    auto s = std::make_shared<SavingData>();
    const float values[] = {0.1f,
                            -0.0f,
                            0.0f,
                            1e-45f,
                            1.17549435e-38f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            Bits(0x7fc00000u),
                            Bits(0xffc00001u),
                            1.0f / 3.0f,
                            16777217.0f,
                            123456.789f,
                            3.4e-5f};
    // One list takes all the values; the lines after it place selected ones in plain members and
    // in a vector, which are written by other paths than list elements.
    auto item = std::make_shared<CraftItemData>();
    for (float v : values) item->collectedList->push_back(C(ResourceType::food, v));
    s->craftItemsList->push_back(item);
    auto ad = std::make_shared<AirdropData>();
    ad->posX = values[0];
    ad->posY = values[1];
    ad->posZ = values[3];
    ad->rotX = values[5];
    ad->rotY = values[7];
    ad->rotZ = values[9];
    ad->count = values[11];
    s->airdropDatasList->push_back(ad);
    auto t = std::make_shared<TransportState>();
    t->stateIndex = values[10];
    // The literal 16777217 is 2^24 + 1, which a float cannot hold, so pos.x is really 16777216.
    t->pos = V(values[12], values[13], values[14]);
    s->transportStatesList->push_back(t);
    return s;
}

// ---- comparison -------------------------------------------------------------------------

uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Each Eq returns true when its two arguments match. Compound overloads chain their members with
// &&, so the walk stops at the first mismatch. Overloads may call others declared further down,
// because member function bodies see the whole class.
struct Differ {
    std::string diff;

    // Returns false so that it can end an expression of the form `a == b || Fail(...)`. A text
    // already recorded is kept, so the first difference wins.
    bool Fail(const std::string& path, const std::string& what) {
        if (diff.empty()) diff = path + ": " + what;
        return false;
    }
    // The quotes tell an empty string from an absent one in the message.
    static std::string Show(const SaveString& s) { return s ? "\"" + *s + "\"" : "null"; }

    bool Eq(const std::string& p, int32_t a, int32_t b) {
        return a == b || Fail(p, std::to_string(a) + " vs " + std::to_string(b));
    }
    bool Eq(const std::string& p, bool a, bool b) { return a == b || Fail(p, "bool differs"); }
    // The decision rests on the bits; the decimal text is for display.
    bool Eq(const std::string& p, float a, float b) {
        return FloatBits(a) == FloatBits(b) || Fail(p, std::to_string(a) + " vs " + std::to_string(b));
    }
    // An absent string equals another absent one but not an empty one.
    bool Eq(const std::string& p, const SaveString& a, const SaveString& b) {
        return a == b || Fail(p, Show(a) + " vs " + Show(b));
    }
    bool Eq(const std::string& p, const DateTime& a, const DateTime& b) {
        return (a.ticks == b.ticks && a.kind == b.kind) || Fail(p, "date-times differ");
    }
    // Goes through the number, so values without a name in the enumeration compare and print as
    // well.
    bool Eq(const std::string& p, ResourceType a, ResourceType b) {
        return Eq(p, static_cast<int32_t>(a), static_cast<int32_t>(b));
    }
    bool Eq(const std::string& p, ResourceProducerType a, ResourceProducerType b) {
        return Eq(p, static_cast<int32_t>(a), static_cast<int32_t>(b));
    }
    bool Eq(const std::string& p, const Vector3Serialized& a, const Vector3Serialized& b) {
        return Eq(p + ".x", a.x, b.x) && Eq(p + ".y", a.y, b.y) && Eq(p + ".z", a.z, b.z);
    }
    bool Eq(const std::string& p, const CollectablesItemCount& a, const CollectablesItemCount& b) {
        return Eq(p + ".resourceType", a.resourceType, b.resourceType) && Eq(p + ".count", a.count, b.count);
    }
    // Null matches null alone, not an empty dictionary. Entries are compared position by position,
    // so the same pairs in another order count as a difference.
    bool Eq(const std::string& p, const ResourceAmounts& a, const ResourceAmounts& b) {
        if (!a || !b) return (!a && !b) || Fail(p, "one dictionary is null");
        auto ea = a->Entries(), eb = b->Entries();
        if (ea.size() != eb.size()) return Fail(p, "entry counts differ");
        for (size_t i = 0; i < ea.size(); ++i)
            if (!Eq(p + "[" + std::to_string(i) + "].key", ea[i].first, eb[i].first) ||
                !Eq(p + "[" + std::to_string(i) + "].value", ea[i].second, eb[i].second))
                return false;
        return true;
    }
    template <typename T>
    bool Eq(const std::string& p, const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
        // Two nulls are equal and one null is a difference. Otherwise the objects pointed to are
        // compared, so two separate copies with equal contents pass.
        if (!a || !b) return (!a && !b) || Fail(p, "one is null");
        return Eq(p, *a, *b);
    }
    template <typename T>
    bool Eq(const std::string& p, const std::vector<T>& a, const std::vector<T>& b) {
        // The sizes are compared first, so the loop can index both vectors by the length of one.
        if (a.size() != b.size()) return Fail(p, std::to_string(a.size()) + " items vs " + std::to_string(b.size()));
        for (size_t i = 0; i < a.size(); ++i)
            if (!Eq(p + "[" + std::to_string(i) + "]", a[i], b[i])) return false;
        return true;
    }
    // The member lists here and in the overloads below are written out by hand, so a field added
    // to one of these classes goes unnoticed until it is added here too.
    bool Eq(const std::string& p, const CraftItemData& a, const CraftItemData& b) {
        return Eq(p + ".level", a.level, b.level) && Eq(p + ".collectedList", a.collectedList, b.collectedList) &&
               Eq(p + ".isInImproveProgress", a.isInImproveProgress, b.isInImproveProgress) &&
               Eq(p + ".id", a.id, b.id) && Eq(p + ".name", a.name, b.name);
    }
    bool Eq(const std::string& p, const CollectorData& a, const CollectorData& b) {
        return Eq(p + ".prefabIndex", a.prefabIndex, b.prefabIndex) && Eq(p + ".isEnable", a.isEnable, b.isEnable) &&
               Eq(p + ".hairIndex", a.hairIndex, b.hairIndex) && Eq(p + ".pos", a.pos, b.pos) &&
               Eq(p + ".id", a.id, b.id);
    }
    bool Eq(const std::string& p, const CollectorCraftData& a, const CollectorCraftData& b) {
        return Eq(p + ".movementLevel", a.movementLevel, b.movementLevel) &&
               Eq(p + ".craftLevel", a.craftLevel, b.craftLevel) &&
               Eq(p + ".lootingLevel", a.lootingLevel, b.lootingLevel) &&
               Eq(p + ".shovelWorkingLevel", a.shovelWorkingLevel, b.shovelWorkingLevel) &&
               Eq(p + ".crowbarWorkingLevel", a.crowbarWorkingLevel, b.crowbarWorkingLevel) &&
               Eq(p + ".picklockWorkingLevel", a.picklockWorkingLevel, b.picklockWorkingLevel) &&
               Eq(p + ".canisterWorkingLevel", a.canisterWorkingLevel, b.canisterWorkingLevel) &&
               Eq(p + ".expeditionLevel", a.expeditionLevel, b.expeditionLevel);
    }
    bool Eq(const std::string& p, const LootContainerState& a, const LootContainerState& b) {
        return Eq(p + ".id", a.id, b.id) && Eq(p + ".isHacked", a.isHacked, b.isHacked) &&
               Eq(p + ".isEnable", a.isEnable, b.isEnable) && Eq(p + ".isVisible", a.isVisible, b.isVisible) &&
               Eq(p + ".name", a.name, b.name);
    }
    bool Eq(const std::string& p, const ResourceProducerState& a, const ResourceProducerState& b) {
        return Eq(p + ".id", a.id, b.id) && Eq(p + ".isEnable", a.isEnable, b.isEnable) &&
               Eq(p + ".isVisible", a.isVisible, b.isVisible) && Eq(p + ".level", a.level, b.level) &&
               Eq(p + ".resourceGiven", a.resourceGiven, b.resourceGiven) && Eq(p + ".pos", a.pos, b.pos) &&
               Eq(p + ".rot", a.rot, b.rot) && Eq(p + ".producerType", a.producerType, b.producerType) &&
               Eq(p + ".resourcesList", a.resourcesList, b.resourcesList) &&
               Eq(p + ".producerContainerId", a.producerContainerId, b.producerContainerId) &&
               Eq(p + ".name", a.name, b.name);
    }
    bool Eq(const std::string& p, const TransportState& a, const TransportState& b) {
        return Eq(p + ".pos", a.pos, b.pos) && Eq(p + ".rot", a.rot, b.rot) &&
               Eq(p + ".stateIndex", a.stateIndex, b.stateIndex) &&
               Eq(p + ".collectorsIDsList", a.collectorsIDsList, b.collectorsIDsList) && Eq(p + ".id", a.id, b.id);
    }
    bool Eq(const std::string& p, const AirdropData& a, const AirdropData& b) {
        return Eq(p + ".posX", a.posX, b.posX) && Eq(p + ".posY", a.posY, b.posY) && Eq(p + ".posZ", a.posZ, b.posZ) &&
               Eq(p + ".rotX", a.rotX, b.rotX) && Eq(p + ".rotY", a.rotY, b.rotY) && Eq(p + ".rotZ", a.rotZ, b.rotZ) &&
               Eq(p + ".count", a.count, b.count) && Eq(p + ".resourceType", a.resourceType, b.resourceType);
    }
    // The root of the walk. As with the nested classes, a new SavingData field takes part in the
    // comparison once it has a line here.
    bool Eq(const std::string& p, const SavingData& a, const SavingData& b) {
        return Eq(p + ".craftItemsList", a.craftItemsList, b.craftItemsList) &&
               Eq(p + ".collectorDatasList", a.collectorDatasList, b.collectorDatasList) &&
               Eq(p + ".collectorCraftData", a.collectorCraftData, b.collectorCraftData) &&
               Eq(p + ".lootContainersList", a.lootContainersList, b.lootContainersList) &&
               Eq(p + ".resourceProducersList", a.resourceProducersList, b.resourceProducersList) &&
               Eq(p + ".backpackCollectedResources", a.backpackCollectedResources, b.backpackCollectedResources) &&
               Eq(p + ".tutorialStep", a.tutorialStep, b.tutorialStep) &&
               Eq(p + ".rateUsCount", a.rateUsCount, b.rateUsCount) &&
               Eq(p + ".lastDateRateUsShown", a.lastDateRateUsShown, b.lastDateRateUsShown) &&
               Eq(p + ".isGDRPAccepted", a.isGDRPAccepted, b.isGDRPAccepted) &&
               Eq(p + ".isSoundOn", a.isSoundOn, b.isSoundOn) && Eq(p + ".isMusicOn", a.isMusicOn, b.isMusicOn) &&
               Eq(p + ".rateUsStarsCount", a.rateUsStarsCount, b.rateUsStarsCount) &&
               Eq(p + ".sceneIndex", a.sceneIndex, b.sceneIndex) &&
               Eq(p + ".startExpeditionDateTime", a.startExpeditionDateTime, b.startExpeditionDateTime) &&
               Eq(p + ".transportStatesList", a.transportStatesList, b.transportStatesList) &&
               Eq(p + ".airdropDatasList", a.airdropDatasList, b.airdropDatasList) &&
               Eq(p + ".comicsCount", a.comicsCount, b.comicsCount);
    }
};

}  // namespace

// Everything is derived from the loop index, so equal arguments give equal records. The three
// counts set the number of producers, craft items and collectors; the ten trucks and five backpack
// entries are fixed.
std::shared_ptr<SavingData> MakeBigSample(int producers, int craftItems, int survivors) {
    auto s = std::make_shared<SavingData>();
    for (int i = 0; i < craftItems; i++) {
        auto c = std::make_shared<CraftItemData>();
        c->level = i % 10;
        // Gives 0 to 3 entries. For i = 46 there are two, with types 46 and 0, because the type
        // wraps at 47.
        for (int k = 0; k < i % 4; k++) c->collectedList->push_back(C((i + k) % 47, k + 0.5f));
        c->isInImproveProgress = i % 3 == 0;
        c->id = "craft-" + std::to_string(i);
        c->name = "Craft item " + std::to_string(i);
        s->craftItemsList->push_back(c);
    }
    for (int i = 0; i < survivors; i++) {
        auto d = std::make_shared<CollectorData>();
        d->prefabIndex = i % 5;
        d->isEnable = true;
        d->hairIndex = i % 3;
        d->pos = V(static_cast<float>(i), 0.0f, -i * 0.5f);
        d->id = "guid-" + std::to_string(i);
        s->collectorDatasList->push_back(d);
    }
    for (int i = 0; i < producers; i++) {
        auto p = std::make_shared<ResourceProducerState>();
        // Every tenth producer gets the shared id "0", so a large record also repeats strings.
        p->id = i % 10 == 0 ? std::string("0") : "producer-" + std::to_string(i);
        p->isEnable = i % 2 == 0;
        p->isVisible = true;
        p->level = i % 4;
        // At most two entries, whose keys are neighbours modulo 47 and so cannot collide.
        for (int k = 0; k < i % 3; k++) p->resourceGiven->Add(static_cast<ResourceType>((i + k) % 47), k * 1.25f);
        p->pos = V(i * 0.1f, 1.0f, i * 0.2f);
        p->rot = V(0.0f, static_cast<float>(i % 360), 0.0f);
        p->producerType = static_cast<ResourceProducerType>(i % 6);
        // Every fifth producer has a null list and the others have 0 to 2 entries. Producer 7 gets
        // one, of type 49 % 47 = 2 with count 1.
        if (i % 5 == 0) p->resourcesList = nullptr;
        else
            for (int k = 0; k < i % 3; k++) p->resourcesList->push_back(C((i * 7 + k) % 47, k + 1.0f));
        // Every seventh producer has a container id, such as "container-2" for producer 14; the
        // others have none.
        if (i % 7 == 0) p->producerContainerId = "container-" + std::to_string(i / 7);
        else p->producerContainerId = std::nullopt;
        p->name = "Producer " + std::to_string(i);
        s->resourceProducersList->push_back(p);
    }
    for (int k = 0; k < 10; k++) {
        auto t = std::make_shared<TransportState>();
        t->stateIndex = static_cast<float>(k);
        // Without collectors the passenger lists stay empty, which also avoids a modulo by zero.
        if (survivors > 0) {
            // The ids follow the pattern given to the collectors above. With 500 of them, truck 9
            // carries "guid-27" and "guid-28".
            t->collectorsIDsList->push_back("guid-" + std::to_string((k * 3) % survivors));
            t->collectorsIDsList->push_back("guid-" + std::to_string((k * 3 + 1) % survivors));
        }
        t->id = "truck-" + std::to_string(k);
        s->transportStatesList->push_back(t);
    }
    for (int k = 0; k < 5; k++) s->backpackCollectedResources->Add(static_cast<ResourceType>(k + 4), k * 2.0f);
    s->tutorialStep = 12;
    return s;
}

// Each name needs a branch in MakeSample, since the round-trip test builds every sample listed
// here.
const std::vector<std::string>& SampleNames() {
    static const std::vector<std::string> names = {"empty", "full", "enums", "shared", "sizes", "nulls", "floats", "big"};
    return names;
}

// Builds a new record on each call, so a caller may change the result without affecting others. An
// unknown name throws, which shows a mistyped one at once.
std::shared_ptr<SavingData> MakeSample(const std::string& name) {
    if (name == "empty") return std::make_shared<SavingData>();
    if (name == "full") return Full();
    if (name == "enums") return Enums();
    if (name == "shared") return Shared();
    if (name == "sizes") return Sizes();
    if (name == "nulls") return Nulls();
    if (name == "floats") return Floats();
    if (name == "big") return MakeBigSample(10000, 1000, 500);
    throw std::invalid_argument("no sample " + name);
}

// Returns empty text when the records match, otherwise the path and description of the first
// difference in comparison order.
std::string DiffSaves(const SavingData& a, const SavingData& b) {
    Differ d;
    d.Eq("SavingData", a, b);
    return d.diff;
}

}  // namespace ash::test
