#pragma once
/// The state dump of a run: one JSON object with the simulated time, frame and physics
/// step counts, the seed, every object by path with what its components show, each
/// engine system's part and the debug log. Nothing in it depends on the machine.

#include <nlohmann/json.hpp>

namespace ash {

class Engine;

nlohmann::json BuildDump(const Engine& engine, bool withLog = true);

}  // namespace ash
