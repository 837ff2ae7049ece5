/*
 * Expands a seed into four words of state, advances them in NextUInt32 and maps that raw output
 * onto ranges and fractions. The state moves on with each raw draw, so the order and kind of calls
 * decide later results: Range on floats takes one raw draw, NextDouble two, and Below at least
 * one.
 */
#include "engine/core/Random.h"

#include "engine/core/Time.h"

#include <cmath>

namespace Engine {

namespace {

// k must stay within 1 to 31, since shifting by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

} // namespace

Random::Random(int32_t seed) : _seed(seed) {
    uint64_t state = static_cast<uint64_t>(static_cast<uint32_t>(seed));
    uint64_t a = Random::SplitMix64(state);
    uint64_t b = Random::SplitMix64(state);
    _s[0] = static_cast<uint32_t>(a);
    _s[1] = static_cast<uint32_t>(a >> 32);
    _s[2] = static_cast<uint32_t>(b);
    _s[3] = static_cast<uint32_t>(b >> 32);
    // The all-zero state would only ever answer zero.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0)
        _s[0] = 1;
}

Random::Random() : Random(SeedFromClock()) {}

int32_t Random::SeedFromClock() {
    uint64_t state = static_cast<uint64_t>(Clock::UtcNowMs()) ^ (static_cast<uint64_t>(Clock::MonotonicMs()) << 21);
    return static_cast<int32_t>(static_cast<uint32_t>(Random::SplitMix64(state)));
}

uint32_t Random::NextUInt32() {
    const uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

uint32_t Random::Below(uint32_t bound) {
    uint64_t m = static_cast<uint64_t>(NextUInt32()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
        // In 32 bits -bound is 2^32 - bound, so this is 2^32 mod bound. For bound 3 it is 1: only
        // low == 0 is drawn again, leaving a multiple of 3 of accepted values.
        const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int32_t Random::Next() { return static_cast<int32_t>(Below(0x7FFFFFFFu)); }

int32_t Random::Next(int32_t maxExclusive) { return Next(0, maxExclusive); }

int32_t Random::Next(int32_t min, int32_t maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Widened first, because the difference can overflow int32_t: from -2^31 to 2^31 - 1 the span
    // is 4294967295, which still fits uint32_t.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int32_t>(static_cast<int64_t>(min) + Below(span));
}

double Random::NextDouble() {
    const uint64_t high = NextUInt32();
    const uint64_t low = NextUInt32();
    // Dropping 11 of 64 bits leaves 53, which a double holds exactly, so the largest result is 1 -
    // 2^-53 and never rounds up to 1.
    return static_cast<double>(((high << 32) | low) >> 11) * 0x1.0p-53;
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max))
        return min;
    if (max < min) {
        const float swap = min;
        min = max;
        max = swap;
    }
    // Dividing by 2^32 - 1 lets both ends come up.
    const double t = static_cast<double>(NextUInt32()) / 4294967295.0;
    const double value = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
    const float result = static_cast<float>(value);
    return result < min ? min : (result > max ? max : result);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

// Assigns over the shared instance, so references obtained from Shared stay valid and continue
// with the new sequence.
void Random::SetSharedSeed(int32_t seed) { Shared() = Random(seed); }

} // namespace Engine
