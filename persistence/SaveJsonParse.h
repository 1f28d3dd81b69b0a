#pragma once
/// The save record read from JSON text as it is parsed: the record's own lists and
/// records are filled in as their elements go by, and only small values (a date-time, an
/// enumeration object, a dictionary) are gathered into a JSON value first. Accepts what
/// SaveFromJson(parse(text)) accepts and gives the same record, with the same messages
/// (a syntax error anywhere is reported before a misfit field, as a parse first would).
/// Plain JSON is read the quick way first (SaveJsonFast.h), with the same result.

#include <memory>
#include <string>
#include <string_view>

#include "persistence/SaveRecords.h"

namespace ash {

struct SaveJsonParseError {
    bool notJson = false;  ///< the text is not JSON (else: JSON that does not fit the record)
    std::string message;   ///< the parser's message, or "JSON path $.x: expected …"
};

/// The record the JSON `text` describes; null with `error` set when it is not JSON or
/// does not fit.
std::shared_ptr<SavingData> SaveFromJsonText(std::string_view text, SaveJsonParseError& error);

}  // namespace ash
