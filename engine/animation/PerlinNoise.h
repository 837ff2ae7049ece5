#pragma once
// Gradient noise for cosmetic wobble (hovering, flicker, shake): smooth, repeatable,
// the same on every machine. Noise answers about 0..1 (0.5 at integer points).
namespace Engine {

class PerlinNoise {
public:
    // 2D noise in 0..1.
    static float Noise(float x, float y);
    // 1D noise in 0..1 (a slice of the 2D field).
    static float Noise(float x) { return Noise(x, 0.0f); }
    // -1..1.
    static float Signed(float x, float y);
    // Octaves summed with halving amplitude (`persistence` per octave), scaled back to 0..1.
    static float Fractal(float x, float y, int octaves, float persistence = 0.5f);
};

} // namespace Engine
