#pragma once
/// The seeded generator every random draw of the game goes through. The engine (a
/// Mersenne twister) is fixed by the language; the distributions are our own so the
/// same seed gives the same numbers with any standard library.

#include <cstdint>
#include <random>
#include <string>

namespace ash {

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    /// Uniform 32-bit value.
    uint32_t NextU32() { return static_cast<uint32_t>(engine_()); }
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive] (both ends reachable).
    float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    float value() { return Range(0.0f, 1.0f); }
    /// A random GUID, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower case.
    std::string NewGuid();
    /// How many values have been drawn (for the dump).
    uint64_t draws() const { return draws_; }

private:
    uint32_t Next() {
        ++draws_;
        return static_cast<uint32_t>(engine_());
    }
    std::mt19937 engine_;
    uint64_t seed_ = 0;
    uint64_t draws_ = 0;
};

}  // namespace ash
