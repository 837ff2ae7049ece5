/*
 * Computes repeatable 2D gradient noise from a table shuffled with a fixed seed. Signed blends the
 * gradients at the four corners of the cell around a point, Noise maps that to 0..1, and Fractal
 * sums Signed at doubling frequencies. The table is built on first use and only read afterwards,
 * and the pattern repeats every 256 units.
 */
#include "engine/animation/PerlinNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Engine {
namespace {

// A fixed shuffle of 0..255, doubled so lookups never wrap.
struct Permutation {
    std::array<uint8_t, 512> p{};
    Permutation() {
        std::array<uint8_t, 256> base{};
        for (int i = 0; i < 256; ++i) base[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        uint32_t state = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            // The low bits of a generator like this repeat quickly, so the draw uses the state
            // shifted by 8.
            const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
            std::swap(base[static_cast<size_t>(i)], base[static_cast<size_t>(j)]);
        }
        // The largest index Signed uses is b + 1 = 255 + 255 + 1 = 511, so 512 entries are just
        // enough.
        for (size_t i = 0; i < 512; ++i) p[i] = base[i & 255];
    }
};

const Permutation& P() {
    static const Permutation permutation;
    return permutation;
}

// Slope and curvature are 0 at t = 0 and t = 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

} // namespace

float PerlinNoise::Signed(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    const float fx = std::floor(x), fy = std::floor(y);
    // The mask also brings negative cells into range: -1 & 255 is 255, so the pattern runs on
    // across zero.
    const int xi = static_cast<int>(static_cast<int64_t>(fx) & 255), yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
    x -= fx;
    y -= fy;
    const float u = Fade(x), v = Fade(y);
    const auto& p = P().p;
    const int a = p[static_cast<size_t>(xi)] + yi, b = p[static_cast<size_t>(xi + 1)] + yi;
    const float n = Lerp(Lerp(Gradient(p[static_cast<size_t>(a)], x, y), Gradient(p[static_cast<size_t>(b)], x - 1, y), u),
                         Lerp(Gradient(p[static_cast<size_t>(a + 1)], x, y - 1),
                              Gradient(p[static_cast<size_t>(b + 1)], x - 1, y - 1), u),
                         v);
    // The 2D gradient set above peaks near +-1.
    return std::clamp(n, -1.0f, 1.0f);
}

float PerlinNoise::Noise(float x, float y) { return (Signed(x, y) + 1) * 0.5f; }

float PerlinNoise::Fractal(float x, float y, int octaves, float persistence) {
    octaves = std::clamp(octaves, 1, 16);
    float sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += Signed(x * frequency, y * frequency) * amplitude;
        // Dividing by the summed amplitudes keeps the range: three octaves at 0.5 total 1 + 0.5 +
        // 0.25 = 1.75.
        total += amplitude;
        amplitude *= persistence;
        frequency *= 2;
    }
    return total > 0 ? std::clamp((sum / total + 1) * 0.5f, 0.0f, 1.0f) : 0.5f;
}

} // namespace Engine
