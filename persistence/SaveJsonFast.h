#pragma once
/// The quick way to read the save record from JSON text, for the text `save show` prints:
/// one pass over the bytes straight into the record, without the JSON library's lexer.
/// It takes only what it is sure of (plain JSON: strings without \u escapes, numbers that
/// fit their type, nesting a few levels deep, every field fitting its type) and gives up
/// on anything else, leaving the text to the full reader (SaveFromJsonText), which then
/// gives the record or the message. Where it does give a record, it is the record the
/// full reader gives.

#include <memory>
#include <string_view>

#include "persistence/SaveRecords.h"

namespace ash::save {

/// The record of `text`; null when the quick reader does not take the text (bad JSON, a
/// misfit field, or only something it leaves to the full reader).
std::shared_ptr<SavingData> QuickSaveFromJsonText(std::string_view text);

}  // namespace ash::save
