#pragma once
/// The tag lookup shared by the designer data assets.

#include <string_view>
#include <vector>

#include "core/NumberCulture.h"
#include "core/vocabulary/TagValue.h"
#include "economy/AdditionalParameters.h"

namespace ash {

/// The first parameter named `tag` (ordinal): "float" → its text parsed with `culture`,
/// "string" → the text; the integer -1000 otherwise. A float text that does not parse
/// logs "FormatException: …" naming `assetKind`, `assetName` and the tag, and gives -1000.
TagValue LookUpTag(const std::vector<AdditionalParameters>& params, std::string_view tag, std::string_view returnType,
                   const NumberCulture& culture, std::string_view assetKind, std::string_view assetName);

/// Logs the failure of an operation an asset kind does not support (a programming error).
void LogNotSupported(std::string_view assetKind, std::string_view assetName, std::string_view operation);

}  // namespace ash
