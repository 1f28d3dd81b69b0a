#pragma once
/// The tag table shared by the designer data assets: their additional parameters read
/// once into typed values.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/NumberCulture.h"
#include "core/vocabulary/TagValue.h"
#include "core/vocabulary/AdditionalParameters.h"

namespace ash {

/// The additional parameters of one asset, parsed once: per tag (the first parameter of
/// that name wins) its text and, read with the asset's number format, its number when the
/// text is one. Assets are not written once loaded, so the table is built at load or on
/// first use and kept; it is built again only when the number format changes (a storage
/// asset follows the device's format, a scene setting). Each problem with a tag is logged
/// once per asset and tag, however often the tag is asked for.
class TagTable {
public:
    /// Builds the table now (at load) with `culture`.
    void Build(const std::vector<AdditionalParameters>& params, const NumberCulture& culture) const;

    /// GetValueByTag: "float" → the parsed number, "string" → the text, the integer -1000
    /// otherwise (no such tag, another return type, or a float text that is not a number,
    /// which logs "FormatException: …" naming `assetKind`, `assetName` and the tag once).
    TagValue Lookup(const std::vector<AdditionalParameters>& params, std::string_view tag, std::string_view returnType,
                    const NumberCulture& culture, std::string_view assetKind, std::string_view assetName) const;

    /// The number of the "float" tag `tag`, or none when the asset has no such tag or its
    /// text is not a number; either is logged once, naming the asset and the tag.
    std::optional<float> Float(const std::vector<AdditionalParameters>& params, std::string_view tag,
                               const NumberCulture& culture, std::string_view assetKind,
                               std::string_view assetName) const;

private:
    struct Entry {
        std::string text;
        std::optional<float> number;  ///< none when the text is not a number
    };
    const Entry* Find(const std::vector<AdditionalParameters>& params, std::string_view tag,
                      const NumberCulture& culture) const;
    /// Logs `text` unless this tag's problem was logged already.
    void ReportOnce(std::string_view tag, const std::string& text) const;

    mutable bool built_ = false;
    mutable std::string culture_;  ///< the number format the table was built with
    mutable std::map<std::string, Entry, std::less<>> entries_;
    mutable std::set<std::string, std::less<>> reported_;
};

/// Logs the failure of an operation an asset kind does not support (a programming error).
void LogNotSupported(std::string_view assetKind, std::string_view assetName, std::string_view operation);

}  // namespace ash
