#pragma once
/// The save record as JSON, for people and tools: the record's field names in order,
/// enumerations as their integers (optionally with their member names), dictionaries as
/// [key, value] pairs in file order, date-times as {"ticks": N, "kind": K}, absent
/// strings, lists and records as null, floats as the shortest text that reads back to the
/// same 32-bit value ("NaN", "Infinity", "-Infinity" as strings).

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "persistence/SaveRecords.h"

namespace ash {

struct SaveJsonOptions {
    bool names = false;  ///< enumerations as {"value": N, "name": "member"}
};

nlohmann::ordered_json SaveToJson(const SavingData& data, const SaveJsonOptions& options = {});

/// The record described by `json`; fields left out keep their new-record values. Null
/// with `error` naming the JSON path and what was expected when the JSON does not fit.
std::shared_ptr<SavingData> SaveFromJson(const nlohmann::ordered_json& json, std::string& error);

}  // namespace ash
