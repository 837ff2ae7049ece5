#pragma once
// The one random generator of the program: xoshiro128** seeded through
// splitmix64, with our own range mapping, so a seed gives the same draws on
// every compiler and standard library (std distributions differ between them).
// Not thread-safe; the shared instance belongs to the main thread.
#include <cstdint>

namespace Engine {

class Random {
public:
    // Seed expansion shared by every generator of the program (splitmix64).
    static uint64_t SplitMix64(uint64_t& state) {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    explicit Random(int32_t seed);
    // Seeded from Engine::Clock, so a manual clock makes it reproducible.
    Random();

    // Raw 32-bit output.
    uint32_t NextUInt32();
    // In [0, 2^31 - 1).
    int32_t Next();
    // In [0, maxExclusive); 0 when maxExclusive <= 0.
    int32_t Next(int32_t maxExclusive);
    // In [min, maxExclusive); min when maxExclusive <= min.
    int32_t Next(int32_t min, int32_t maxExclusive);
    // In [0, 1), 53 random bits.
    double NextDouble();
    // Both ends included; the ends may come in either order. A non-finite end answers min.
    float Range(float min, float max);
    // Same as Next(min, maxExclusive).
    int Range(int min, int maxExclusive) { return Next(min, maxExclusive); }

    int32_t Seed() const { return _seed; }

    static Random& Shared();
    static void SetSharedSeed(int32_t seed);
    static int32_t SeedFromClock();

private:
    // Unbiased draw in [0, bound) for bound >= 1 (multiply-shift with rejection).
    uint32_t Below(uint32_t bound);

    int32_t _seed;
    uint32_t _s[4];
};

} // namespace Engine
