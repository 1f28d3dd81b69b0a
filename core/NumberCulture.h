#pragma once
/// Number formats for reading designer texts as numbers, the way the device's culture
/// reads them: "1.5" is one and a half with a decimal point ("en-US") but fifteen where
/// the point groups thousands ("de-DE").

#include <string>
#include <string_view>
#include <vector>

namespace ash {

struct NumberCulture {
    std::string name;              ///< "en-US", "de-DE" …
    std::string decimalSeparator;  ///< "." or ","
    std::string groupSeparator;    ///< "," or "." or a no-break space

    /// "en-US": decimal point, comma groups.
    static const NumberCulture& EnUS();
    /// A known culture by name ("en-US", "en-GB", "de-DE", "fr-FR", "ru-RU", "es-ES",
    /// "it-IT", "pt-BR", "" = invariant); false when unknown.
    static bool FromName(std::string_view name, NumberCulture& out);
    /// The names FromName knows, in a fixed order ("" is the invariant format).
    static std::vector<std::string> KnownNames();
    /// The device's culture: the current engine's "deviceCulture" scene setting when it
    /// names a known culture, else "en-US".
    static NumberCulture Device();

    /// Parses `text` as a 32-bit float: surrounding white space, a sign, digits with group
    /// separators before the decimal separator, a fraction, an exponent; "NaN",
    /// "Infinity", "∞" (any case). Values too large become infinities. False when the text
    /// is not a number in this culture.
    bool ParseSingle(std::string_view text, float& out) const;
};

}  // namespace ash
