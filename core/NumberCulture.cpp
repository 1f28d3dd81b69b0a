/*
 * Looks up number formats by culture name and reads floats written in them. ParseSingle trims the
 * text, rewrites it with '.' as the decimal mark and no group separators, and passes that to
 * std::from_chars, so the C locale has no influence. Text that does not scan as a number goes to
 * ParseSymbol, which knows NaN and infinity. Device starts from EnUS and replaces it if the scene
 * settings name a known culture. EnUS returns the table's first row by position, so that row must
 * stay first.
 */
#include "core/NumberCulture.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/loop/Engine.h"

namespace ash {

namespace {

const NumberCulture kCultures[] = {
    {"en-US", ".", ","},
    {"en-GB", ".", ","},
    {"", ".", ","},  // invariant
    {"de-DE", ",", "."},
    {"es-ES", ",", "."},
    {"it-IT", ",", "."},
    {"pt-BR", ",", "."},
    {"fr-FR", ",", "\u202F"},
    {"ru-RU", ",", "\u00A0"},
};

// The range from tab to carriage return also covers line feed, vertical tab and form feed. Only
// ASCII is recognised, whatever the locale.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Whether `pattern` starts at `text[i]`; advances `i` past it. A no-break space in the
/// pattern also matches a plain space, as people type one for the other.
bool Match(std::string_view text, size_t& i, std::string_view pattern) {
    // An empty pattern would match without advancing i, and the scanning loop in ParseSingle would
    // never end.
    if (pattern.empty()) return false;
    if (pattern == "\u00A0" && i < text.size() && text[i] == ' ') {
        ++i;
        return true;
    }
    if (text.substr(i, pattern.size()) != pattern) return false;
    i += pattern.size();
    return true;
}

// Folds only A to Z; other bytes must be equal.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Takes one optional sign, which matters for infinity and is ignored for NaN. out is left alone
// when the text is neither.
bool ParseSymbol(std::string_view t, float& out) {
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (EqualsIgnoreCase(t, "NaN")) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(t, "Infinity") || t == "\u221E") {
        out = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    return false;
}

}  // namespace

const NumberCulture& NumberCulture::EnUS() { return kCultures[0]; }

// out is written only on a match; Device relies on this to keep en-US when the name is unknown.
bool NumberCulture::FromName(std::string_view name, NumberCulture& out) {
    for (const auto& c : kCultures)
        if (c.name == name) {
            out = c;
            return true;
        }
    return false;
}

std::vector<std::string> NumberCulture::KnownNames() {
    std::vector<std::string> out;
    for (const auto& c : kCultures) out.push_back(c.name);
    return out;
}

NumberCulture NumberCulture::Device() {
    NumberCulture c = EnUS();
    if (Engine* e = Engine::Current()) {
        const auto& s = e->scene().settings();
        auto it = s.find("deviceCulture");
        if (it != s.end() && it->is_string()) FromName(it->get<std::string>(), c);
    }
    return c;
}

// Returns false without touching out when the text is not a number. In de-DE, "1.234,5" is
// rewritten to "1234.5".
bool NumberCulture::ParseSingle(std::string_view text, float& out) const {
    size_t b = 0, e = text.size();
    while (b < e && IsWhite(text[b])) ++b;
    while (e > b && IsWhite(text[e - 1])) --e;
    const std::string_view t = text.substr(b, e - b);
    if (t.empty()) return false;

    // the number in a neutral form: [-]digits[.digits][e[-]digits]
    std::string norm;
    size_t i = 0;
    // A plus sign is dropped because std::from_chars does not accept one in front of the number.
    if (t[i] == '+' || t[i] == '-') {
        if (t[i] == '-') norm += '-';
        ++i;
    }
    bool digits = false, decimal = false;
    int firstSignificant = 0;  // decimal exponent of the first non-zero digit, for overflow
    bool seenSignificant = false;
    int intDigits = 0, fracZeros = 0;
    while (i < t.size()) {
        if (IsDigit(t[i])) {
            digits = true;
            if (!decimal) {
                // Leading zeros are not counted, so "007" has one integral digit.
                if (t[i] != '0' || seenSignificant) {
                    seenSignificant = true;
                    ++intDigits;
                }
            } else if (!seenSignificant) {
                if (t[i] == '0') {
                    ++fracZeros;
                } else {
                    seenSignificant = true;
                }
            }
            norm += t[i++];
            continue;
        }
        size_t j = i;
        // The decimal mark is tried before the group mark and accepted once. It needs no digit
        // before it, so ".5" is read as 0.5.
        if (!decimal && Match(t, j, decimalSeparator)) {
            decimal = true;
            norm += '.';
            i = j;
            continue;
        }
        j = i;
        // Group marks are dropped wherever they follow a digit, without checking group size:
        // "1,2,3" reads as 123 in en-US.
        if (digits && !decimal && Match(t, j, groupSeparator)) {  // groups only in the integral part
            i = j;
            continue;
        }
        break;
    }
    if (!digits) return ParseSymbol(t, out);
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        bool negExp = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            negExp = t[j] == '-';
            ++j;
        }
        // An 'e' without digits after it is not consumed, so the length check below sends the text
        // to ParseSymbol.
        if (j < t.size() && IsDigit(t[j])) {
            norm += 'e';
            if (negExp) norm += '-';
            while (j < t.size() && IsDigit(t[j])) {
                // The cap keeps this value below 1000000, so a long exponent cannot overflow it.
                // All digits still go into norm.
                if (exponent < 100000) exponent = exponent * 10 + (t[j] - '0');
                norm += t[j++];
            }
            if (negExp) exponent = -exponent;
            i = j;
        }
    }
    if (i != t.size()) return ParseSymbol(t, out);

    float v = 0.0f;
    auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v, std::chars_format::general);
    // std::from_chars leaves v unchanged here and does not say which way the range was left, so
    // the position of the first non-zero digit decides. "1e39" gives 1 + 39 = 40, above 0, hence
    // infinity; "0.001e-50" gives -2 - 50 = -52, hence zero.
    if (res.ec == std::errc::result_out_of_range) {
        // too large becomes an infinity, too small a zero (keeping the sign)
        firstSignificant = intDigits > 0 ? intDigits : -fracZeros;
        const bool negative = !norm.empty() && norm[0] == '-';
        const bool overflow = seenSignificant && firstSignificant + exponent > 0;
        v = overflow ? std::numeric_limits<float>::infinity() : 0.0f;
        if (negative) v = -v;
    } else if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace ash
