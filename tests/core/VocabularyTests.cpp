/*
 * Checks that resource and sound names, vectors and designer records convert between their text or
 * JSON form and their typed form without loss. The enum tests call ToString and ParseEnumName
 * directly and pin a few numeric values. The record test passes parsed JSON to ReadRecord together
 * with a NoRefs reader, which stands where a scene loader would otherwise resolve references.
 */
#include <gtest/gtest.h>

#include "core/vocabulary/Vocabulary.h"
#include "platform/scene/Fields.h"

namespace ash {
namespace {

TEST(Vocabulary, ResourceTypeNamesAreTheKeys) {
    struct Case {
        ResourceType type;
        const char* name;
    };
    for (Case c : {Case{ResourceType::none, "none"}, Case{ResourceType::backPack, "backPack"},
                   Case{ResourceType::kpp, "kpp"}, Case{ResourceType::trainFuelTank, "trainFuelTank"},
                   Case{ResourceType::goldenFood, "goldenFood"}, Case{ResourceType::unacceptable, "unacceptable"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToString(c.type), c.name);
        // Starting from none means a parse that reports success without writing its result fails
        // the comparison below, except in the none case itself.
        ResourceType back = ResourceType::none;
        ASSERT_TRUE(ParseEnumName(c.name, back));
        EXPECT_EQ(back, c.type);
    }
    EXPECT_EQ(static_cast<int>(ResourceType::unacceptable), 46);
    ResourceType t = ResourceType::axe;
    EXPECT_FALSE(ParseEnumName("Axe", t));  // exact spelling only
    // The variable was preset to axe, so this shows that a failed parse leaves its output
    // untouched.
    EXPECT_EQ(t, ResourceType::axe);
    SoundType s{};
    ASSERT_TRUE(ParseEnumName("kickZombie", s));
    EXPECT_EQ(static_cast<int>(s), 35);
}

TEST(Vocabulary, VectorConversionsCopyExactly) {
    const Vector3 v(1.1f, -2.25f, 1e-7f);
    const Vector3Serialized r = ExtensionClasses::ConvertToVector3Serialized(v);
    EXPECT_EQ(r, Vector3Serialized(1.1f, -2.25f, 1e-7f));
    EXPECT_EQ(ExtensionClasses::ConvertToVector3(r), v);
}

/// Records read from designer JSON by the same field tables the scene files use.
struct NoRefs : FieldReader {
    // Runs the work at once because no later loading phase exists here that could run it.
    void Defer(std::function<void()> fn) override { fn(); }
    GameObject* FindObject(const std::string&) override { return nullptr; }
    std::shared_ptr<void> FindAsset(const std::string&, const std::string&) override { return nullptr; }
};

TEST(Vocabulary, RecordsReadFromJsonByNameOrNumber) {
    NoRefs r;
    NeedResource n;
    // The resource type is given as a number here, and 12 must come back as axe; the next two
    // records give types by name.
    ReadRecord(n, nlohmann::json::parse(R"({"collectablesItemCount": {"resourceType": 12, "count": 2.5},
                                          "fromLevel": 1, "rect": {"x": 1, "y": 2, "width": 3, "height": 4}})"),
               r);
    EXPECT_EQ(n.collectablesItemCount, CollectablesItemCount(ResourceType::axe, 2.5f));
    EXPECT_EQ(n.fromLevel, 1);
    EXPECT_EQ(n.rect.height, 4.0f);

    NeedOtherResource o;
    ReadRecord(o, nlohmann::json::parse(R"({"forCraftLevel": 2, "needResource": "workbench", "needResourceLevel": 3})"), r);
    EXPECT_EQ(o.needResource, ResourceType::workbench);

    CraftItemNeedResources c;
    ReadRecord(c, nlohmann::json::parse(R"({"list": [{"resourceType": "food", "count": 1}], "craftItemResource": "farm"})"), r);
    ASSERT_EQ(c.list.size(), 1u);
    EXPECT_EQ(c.craftItemResource, ResourceType::farm);

    PathBlockIcon icon;
    // A blockType given as "wall" must raise FieldError rather than leave the field at its default
    // unnoticed.
    EXPECT_THROW(ReadRecord(icon, nlohmann::json::parse(R"({"blockType": "wall"})"), r), FieldError);
}

}  // namespace
}  // namespace ash
