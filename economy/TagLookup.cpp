/*
 * Turns an asset's text parameters into a map from tag to text and optional number, and answers
 * typed queries from it. Lookup and Float both go through Find, which builds the map when it is
 * absent or was parsed under another culture. The state is mutable because the const getters of
 * the assets fill it on demand. Problems are logged through ReportOnce, whose memory outlives a
 * rebuild.
 */
#include "economy/TagLookup.h"

#include "platform/log/DebugLog.h"

namespace ash {

void TagTable::Build(const std::vector<AdditionalParameters>& params, const NumberCulture& culture) const {
    entries_.clear();
    for (const auto& p : params) {
        // Checked before parsing, so a repeated name costs no parse and cannot replace the first
        // value.
        if (entries_.count(p.paramName)) continue;  // the first parameter of a name wins
        Entry e;
        e.text = p.value;
        float v = 0.0f;
        // The text is kept either way: "12" gives text and number, "abc" gives text with no
        // number.
        if (culture.ParseSingle(p.value, v)) e.number = v;
        entries_.emplace(p.paramName, std::move(e));
    }
    culture_ = culture.name;
    built_ = true;
}

const TagTable::Entry* TagTable::Find(const std::vector<AdditionalParameters>& params, std::string_view tag,
                                      const NumberCulture& culture) const {
    // The culture is compared by name. A rebuild clears the map, so an Entry pointer from an
    // earlier Find must not be kept across calls.
    if (!built_ || culture_ != culture.name) Build(params, culture);
    auto it = entries_.find(tag);
    return it == entries_.end() ? nullptr : &it->second;
}

void TagTable::ReportOnce(std::string_view tag, const std::string& text) const {
    // The key is the tag alone, so a missing tag and a malformed number share one report; emplace
    // tells whether the tag is new.
    if (!reported_.emplace(tag).second) return;
    Debug::LogError(text);
}

namespace {
std::string FormatMessage(std::string_view tag, std::string_view assetKind, std::string_view assetName,
                          const std::string& text, const NumberCulture& culture) {
    return "FormatException: the tag \"" + std::string(tag) + "\" of " + std::string(assetKind) + " \"" +
           std::string(assetName) + "\" holds \"" + text + "\", which is not a number in the " +
           (culture.name.empty() ? std::string("invariant") : culture.name) + " format";
}
}  // namespace

TagValue TagTable::Lookup(const std::vector<AdditionalParameters>& params, std::string_view tag,
                          std::string_view returnType, const NumberCulture& culture, std::string_view assetKind,
                          std::string_view assetName) const {
    const Entry* e = Find(params, tag, culture);
    // A missing tag is silent here, whereas Float logs it.
    if (!e) return TagValue::Missing();
    // Text is answered before the number is looked at, so reading a non-numeric tag as a string
    // logs nothing.
    if (returnType == "string") return TagValue::String(e->text);
    if (returnType != "float") return TagValue::Missing();
    if (e->number) return TagValue::Float(*e->number);
    ReportOnce(tag, FormatMessage(tag, assetKind, assetName, e->text, culture));
    return TagValue::Missing();
}

std::optional<float> TagTable::Float(const std::vector<AdditionalParameters>& params, std::string_view tag,
                                     const NumberCulture& culture, std::string_view assetKind,
                                     std::string_view assetName) const {
    const Entry* e = Find(params, tag, culture);
    if (!e) {
        ReportOnce(tag, "the " + std::string(assetKind) + " \"" + std::string(assetName) + "\" has no \"" +
                            std::string(tag) + "\" tag (a number); it reads as none");
        return std::nullopt;
    }
    if (!e->number) ReportOnce(tag, FormatMessage(tag, assetKind, assetName, e->text, culture));
    // Empty when the text did not parse, which leaves the choice of a fallback to the caller.
    return e->number;
}

void LogNotSupported(std::string_view assetKind, std::string_view assetName, std::string_view operation) {
    Debug::LogError("NotImplementedException: " + std::string(assetKind) + "." + std::string(operation) +
                    " is not supported (asset \"" + std::string(assetName) + "\")");
}

}  // namespace ash
