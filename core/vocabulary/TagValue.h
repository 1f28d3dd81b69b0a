#pragma once
/// The boxed value GetValueByTag answers: a float (a "float" tag), a text (a "string"
/// tag) or the integer -1000 (no such tag, an unknown return type, or a float tag whose
/// text does not parse). Reading it as the wrong kind logs an error and gives a neutral
/// value instead of failing undefinedly.

#include <string>
#include <string_view>
#include <variant>

namespace ash {

class TagValue {
public:
    /// The integer a missing tag is answered with.
    static constexpr int kMissing = -1000;

    TagValue() : value_(kMissing) {}
    static TagValue Int(int v) { return TagValue(Box(v)); }
    static TagValue Float(float v) { return TagValue(Box(v)); }
    static TagValue String(std::string v) { return TagValue(Box(std::move(v))); }
    static TagValue Missing() { return Int(kMissing); }

    bool IsInt() const { return std::holds_alternative<int>(value_); }
    bool IsFloat() const { return std::holds_alternative<float>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    /// The boxed integer -1000.
    bool IsMissing() const { return IsInt() && std::get<int>(value_) == kMissing; }

    /// The boxed float; anything else logs "cannot unbox …" and gives 0.
    float AsFloat() const;
    /// The boxed integer; anything else logs and gives 0.
    int AsInt() const;
    /// The boxed text; anything else logs and gives the empty text.
    const std::string& AsString() const;
    /// For messages and the dump: "1.5", "\"Axe\"", "-1000".
    std::string Describe() const;

    bool operator==(const TagValue&) const = default;

private:
    using Box = std::variant<int, float, std::string>;
    explicit TagValue(Box b) : value_(std::move(b)) {}
    Box value_;
};

}  // namespace ash
