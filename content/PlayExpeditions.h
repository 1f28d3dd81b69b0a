#pragma once
/// The expedition and airdrop lines of `ashgrove play`: it looks at the trucks and the
/// crates once per frame and reports survivors boarding, trucks leaving, reaching the
/// expedition, starting back and coming home, and crates landing.

#include <functional>
#include <map>
#include <set>
#include <string>

#include <cstdint>

namespace ash {

class Engine;

class ExpeditionReporter {
public:
    using LineFn = std::function<void(const std::string&)>;
    ExpeditionReporter(Engine& engine, LineFn line) : engine_(engine), line_(std::move(line)) {}

    /// Compares the trucks and crates with the last look and reports what changed.
    void Poll();

private:
    struct TruckSeen {
        float stateIndex = 0.0f;
        int passengers = 0;
    };
    Engine& engine_;
    LineFn line_;
    /// By instance id (addresses of destroyed crates are reused).
    std::map<uint64_t, TruckSeen> trucks_;
    std::set<uint64_t> landed_;
};

}  // namespace ash
