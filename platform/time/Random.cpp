/*
 * Turns raw 32-bit engine values into ranged integers, floats and GUID text. These methods share
 * one engine, so the order and number of calls decide what each later call returns.
 */
#include "platform/time/Random.h"

namespace ash {

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    draws_ = 0;
    // Both halves of the seed go in, so seeds that differ only in the upper 32 bits still give
    // different input.
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not move.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the distance between two ints can exceed the int range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // rejection keeps every value equally likely
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t v;
    // For a span of 10 the limit is 4294967290, and the six values from there up are drawn again.
    // One call can therefore use several draws.
    do {
        v = Next();
    } while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 24 bits give every float step in [0, 1] including both ends
    const uint32_t bits = Next() >> 8;
    const float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    float r = minInclusive + (maxInclusive - minInclusive) * u;
    // Float rounding may land just past an end, so the result is clamped. With reversed ends the
    // clamp would be wrong and is skipped.
    if (minInclusive <= maxInclusive) {
        if (r > maxInclusive) r = maxInclusive;
        if (r < minInclusive) r = minInclusive;
    }
    return r;
}

std::string Random::NewGuid() {
    uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        uint32_t v = Next();
        // Taking bytes by shifts, lowest first, gives the same GUID on any byte order. Each GUID
        // uses four draws.
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(hex[b[i] >> 4]);
        s.push_back(hex[b[i] & 15]);
    }
    return s;
}

}  // namespace ash
