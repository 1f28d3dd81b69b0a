#pragma once
/// A save file printed as JSON straight from its bytes, as the reader walks the records:
/// no record and no JSON document is built, so a big file is shown in about twice its
/// size in memory. The text is exactly SaveToJson(record).dump(2) of the same file
/// (bytes that are not UTF-8 shown as U+FFFD), and a file is refused exactly when
/// SaveSerializer::Read refuses it, and also when showing it would print far more than
/// the file holds (records shared over and over).

#include <cstdio>
#include <string>
#include <string_view>

#include "persistence/SaveJson.h"
#include "platform/nrbf/NrbfGraph.h"

namespace ash {

/// Checks the whole file first, then prints it to `out` with a final newline: nothing is
/// printed when the file is refused (false, with `error` saying where and why).
bool PrintSaveJson(std::string_view bytes, const SaveJsonOptions& options, std::FILE* out, nrbf::ReadError& error);

/// The same text (without the final newline) into `out`.
bool SaveBytesToJsonText(std::string_view bytes, const SaveJsonOptions& options, std::string& out,
                         nrbf::ReadError& error);

}  // namespace ash
