/*
 * Builds assembly-qualified .NET type names and reduces them again. QualifiedName makes one
 * argument, and GenericName wraps such arguments behind a base name and their count.
 * StripAssemblies goes the other way through a NameParser, whose Type and Arg call each other
 * along the nesting and copy everything but the assembly parts into one output string.
 */
#include "platform/nrbf/TypeNames.h"

#include <optional>

namespace ash::nrbf {

std::string QualifiedName(std::string_view typeName, std::string_view assembly) {
    std::string s;
    s.reserve(typeName.size() + assembly.size() + 2);
    s.append(typeName).append(", ").append(assembly);
    return s;
}

std::string GenericName(std::string_view genericBase, std::initializer_list<std::string> qualifiedArgs) {
    // Base "D" with the arguments "A, x" and "B, y" gives "D`2[[A, x],[B, y]]"; the count is taken
    // from the list itself.
    std::string s(genericBase);
    s += '`';
    s += std::to_string(qualifiedArgs.size());
    s += '[';
    bool first = true;
    for (const auto& a : qualifiedArgs) {
        if (!first) s += ',';
        first = false;
        s += '[';
        s += a;
        s += ']';
    }
    s += ']';
    return s;
}

namespace {

// A small recursive-descent parser over the type name grammar:
//   type := ident ('`' digits '[' arg (',' arg)* ']')? ('[]')*
//   arg  := '[' type (',' assembly)? ']'
// Nesting is bounded so that a hostile name cannot exhaust the stack.
class NameParser {
public:
    explicit NameParser(std::string_view text) : s_(text) {}

    std::optional<std::string> Parse() {
        std::string out;
        // Text left over after a complete type is a failure too, so "A[], x" is refused rather
        // than cut to "A[]".
        if (!Type(out, 0) || pos_ != s_.size()) return std::nullopt;
        return out;
    }

private:
    static constexpr int kMaxDepth = 16;

    bool Type(std::string& out, int depth) {
        // The outermost type has depth 0, so sixteen levels of arguments pass and a seventeenth
        // fails.
        if (depth > kMaxDepth) return false;
        size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != '`' && s_[pos_] != '[' && s_[pos_] != ']' && s_[pos_] != ',')
            ++pos_;
        if (pos_ == start) return false;
        out.append(s_.substr(start, pos_ - start));
        if (pos_ < s_.size() && s_[pos_] == '`') {
            out += '`';
            ++pos_;
            size_t digits = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') out += s_[pos_++];
            // At least one digit must follow the backtick; its value is not compared with the
            // number of arguments.
            if (pos_ == digits) return false;
            if (!Eat('[')) return false;
            out += '[';
            for (bool first = true;; first = false) {
                if (!first) {
                    if (!Eat(',')) break;
                    out += ',';
                }
                if (!Arg(out, depth + 1)) return false;
            }
            if (!Eat(']')) return false;
            out += ']';
        }
        // Only a bracket closed at once counts as an array suffix, and it may repeat, as in
        // "A[][]".
        while (pos_ + 1 < s_.size() && s_[pos_] == '[' && s_[pos_ + 1] == ']') {
            out += "[]";
            pos_ += 2;
        }
        return true;
    }

    bool Arg(std::string& out, int depth) {
        if (!Eat('[')) return false;
        out += '[';
        if (!Type(out, depth)) return false;
        // This text is passed over without being copied to out, which is what removes the
        // assembly.
        if (pos_ < s_.size() && s_[pos_] == ',') {
            // the assembly name: everything up to the closing bracket
            while (pos_ < s_.size() && s_[pos_] != ']') {
                if (s_[pos_] == '[') return false;
                ++pos_;
            }
        }
        if (!Eat(']')) return false;
        out += ']';
        return true;
    }

    bool Eat(char c) {
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::string_view s_;
    size_t pos_ = 0;
};

}  // namespace

std::string StripAssemblies(std::string_view typeName) {
    if (typeName.find('[') == std::string_view::npos) return std::string(typeName);
    auto parsed = NameParser(typeName).Parse();
    return parsed ? *parsed : std::string(typeName);
}

}  // namespace ash::nrbf
