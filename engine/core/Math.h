/*
 * Does the arithmetic for game positions, rotations, colours and rectangles on plain structs of
 * floats that hold no shared state, so any value can be copied freely. The scalar helpers come
 * first because the inline bodies of the later types call them for clamping, picking extremes and
 * tolerant comparison. A 2D vector turns into a 3D one implicitly and back only on request,
 * rotations are built from and applied to 3D vectors, and rectangles are built from 2D ones.
 * Operators return new values, and compound assignments are written in terms of them. Equality
 * differs by type: vectors compare by distance, quaternions by dot product, colours by a relative
 * tolerance per channel, and rectangles exactly.
 */
#pragma once
// Small value types for positions, rotations, colours and rectangles, and the
// scalar helpers game code expects. Equality of vectors and quaternions is
// approximate (float noise from transforms must not make equal points differ).
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal positive float, not the gap between 1 and the next float. Adding it to
    // an ordinary value changes nothing (1 + Epsilon is still 1), so it serves as a floor for
    // tolerances near zero, as in Approximately.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The lower bound is tested first, so min must not exceed max: with min 5 and max 2, a value
    // of 3 gives 5 but a value of 6 gives 2. A NaN value fails both comparisons and comes back as
    // NaN, also through Clamp01 and the helpers built on it.
    template <class T>
    static constexpr T Clamp(T value, T min, T max) { return value < min ? min : (value > max ? max : value); }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Extrapolates when t leaves 0..1: from 0 to 10 with t = 1.5 this gives 15, while Lerp stops
    // at 10.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` lies between a and b, 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        // The test for equal ends avoids dividing by zero. The ends may be in descending order,
        // since both differences then change sign: a = 10, b = 0, value = 7.5 gives -2.5 / -10 =
        // 0.25.
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Equal within a relative tolerance that still works near zero.
    static bool Approximately(float a, float b) {
        const float scale = std::fmax(std::fabs(a), std::fabs(b));
        // The tolerance is a millionth of the larger magnitude, so about 0.001 for values near
        // 1000. The Epsilon floor is what makes two zeros equal: their scale is 0, and the strict
        // comparison 0 < 0 would fail without it.
        return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8);
    }
    // Moves `current` towards `target` by at most `maxDelta`, never past it.
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning the target itself makes the last step land exactly, so callers can test for
        // arrival. A negative maxDelta never meets this condition and moves away: from 0 towards
        // 10 with -2 gives -2.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }
    // On a tie, or when either argument is NaN, the comparison is false and b is returned; Max
    // behaves the same way. The order of arguments therefore matters when NaN is possible.
    template <class T>
    static constexpr T Min(T a, T b) { return a < b ? a : b; }
    template <class T>
    static constexpr T Max(T a, T b) { return a > b ? a : b; }
    static float Abs(float value) { return std::fabs(value); }
    static float Sqrt(float value) { return std::sqrt(value); }
    static float Pow(float value, float power) { return std::pow(value, power); }
    // nearbyint follows the current rounding mode. In the default mode, halves go to the even
    // neighbour: 2.5 becomes 2 and 3.5 becomes 4. RoundToInt rounds the same way.
    static float Round(float value) { return std::nearbyint(value); }
    // Saturating conversions: out-of-range and NaN inputs never overflow.
    static int RoundToInt(float value) { return ToInt(std::nearbyint(value)); }
    static int FloorToInt(float value) { return ToInt(std::floor(value)); }
    static int CeilToInt(float value) { return ToInt(std::ceil(value)); }
    // Wraps `t` into [0, length).
    static float Repeat(float t, float length) {
        // Using floor rather than a remainder keeps negative input in range: t = -1 with length 3
        // gives floor(-0.33) = -1, then -1 + 3 = 2. The clamp removes rounding error that could
        // leave the result slightly below 0 or above length. A zero, negative or NaN length
        // answers 0 instead of dividing by it.
        return length > 0 ? Clamp(t - std::floor(t / length) * length, 0.0f, length) : 0.0f;
    }
    static float PingPong(float t, float length) {
        // One full cycle is up and back, hence twice the length. With length 3, t = 4 wraps to 4
        // and gives 3 - |4 - 3| = 2 on the way down, and t = 6 wraps to 0 and gives 0. A length of
        // 0 gives 0.
        const float r = Repeat(t, length * 2);
        return length - std::fabs(r - length);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic 3t² - 2t³ has zero slope at both ends, so motion starts and stops gently. For
        // t = 0.25 it gives 0.1875 - 0.03125 = 0.15625, so going from 0 to 10 yields 1.5625. The
        // clamp above must come first, because the curve turns back outside 0..1.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Shortest difference between two angles in degrees, -180..180.
    static float DeltaAngle(float current, float target) {
        // Wrapping first lets the angles be any number of turns apart. From 350 to 10 the
        // difference -340 wraps to 20; from 10 to 350 it is 340, which the next line turns into
        // -20. Exactly half a turn stays +180 in both directions.
        float delta = Repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }

private:
    // Converting a float outside the int range is undefined behaviour in C++, so the tests below
    // must run before the cast. The callers pass values already rounded to whole numbers, so the
    // cast drops no fraction.
    static int ToInt(float value) {
        // NaN is the one value that is not equal to itself. It must be caught here because the
        // range tests below are both false for it.
        if (!(value == value)) return 0;
        // As a float this literal rounds up to 2147483648, so the comparison has to include
        // equality: that value is already one past the largest int. The next float below,
        // 2147483520, fits and reaches the cast.
        if (value >= 2147483647.0f) return 2147483647;
        // Written as a subtraction because 2147483648 does not fit in an int, so negating that
        // literal would not be an int expression.
        if (value <= -2147483648.0f) return -2147483647 - 1;
        return static_cast<int>(value);
    }
};

// Declared ahead so that Vector2 can name it in a constructor. The constructor's body has to wait
// until Vector3 is complete, further down.
struct Vector3;

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit because it drops z. As a result Vector3 + Vector2 compiles, with the 2D operand
    // taken at z = 0, while Vector2 + Vector3 does not until the caller converts one side.
    explicit constexpr Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Needs no square root, so it is the cheaper choice for comparing lengths; compare it with a
    // squared limit, such as 25 for a distance of 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Unit length, or zero for a (near) zero vector.
    Vector2 normalized() const {
        const float m = magnitude();
        // The threshold avoids dividing by a tiny length, which would magnify noise into an
        // arbitrary direction. A NaN length also fails the test and gives zero. Callers that need
        // a direction must handle the zero result.
        return m > 1e-5f ? Vector2{x / m, y / m} : zero();
    }
    static Vector2 Normalize(const Vector2& v) { return v.normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
        const Vector2 d = target - current;
        const float m = d.magnitude();
        // The zero test matters when maxDelta is negative: the first condition is then false even
        // for coinciding points, and the division below would produce NaN.
        if (m <= maxDelta || m == 0) return target;
        // Dividing first gives the unit direction, which is then scaled to the step. From (0, 0)
        // towards (3, 4) with maxDelta 2.5, m is 5 and the result is (1.5, 2).
        return current + d / m * maxDelta;
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float k) const { return {x * k, y * k}; }
    constexpr Vector2 operator/(float k) const { return {x / k, y / k}; }
    friend constexpr Vector2 operator*(float k, const Vector2& v) { return v * k; }
    // The whole result is built before it is assigned, so v += v reads unchanged components.
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    Vector2& operator*=(float k) { return *this = *this * k; }
    Vector2& operator/=(float k) { return *this = *this / k; }
    // The limit is on squared distance, so points closer than about 0.00001 are equal. It is
    // absolute: near 1000, neighbouring floats are already further apart, so only identical
    // coordinates match there. The relation is not transitive, so it does not suit hashing or
    // keys. A vector holding NaN differs even from itself.
    constexpr bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }

    std::string ToString() const;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit: a 2D point is a 3D point on the z = 0 plane.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
    }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments negates the result, and parallel inputs give zero. With these axes
    // right × up = forward: (1, 0, 0) × (0, 1, 0) = (0, 0, 1).
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        const Vector3 d = target - current;
        const float m = d.magnitude();
        // As in Vector2, the zero test keeps a negative maxDelta from causing a division by zero
        // when the points coincide.
        if (m <= maxDelta || m == 0) return target;
        return current + d / m * maxDelta;
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr Vector3 operator/(float k) const { return {x / k, y / k, z / k}; }
    friend constexpr Vector3 operator*(float k, const Vector3& v) { return v * k; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float k) { return *this = *this * k; }
    Vector3& operator/=(float k) { return *this = *this / k; }
    constexpr bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

    std::string ToString() const;
};

// Defined here because reading v.x and v.y needs the full definition of Vector3.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Uses the same limits as the smaller vectors for normalizing and equality, but has no conversions
// to or from them and no compound assignment, so updates are written v = v + o.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    Vector4 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static constexpr float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }

    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float k) const { return {x * k, y * k, z * k, w * k}; }
    constexpr Vector4 operator/(float k) const { return {x / k, y / k, z / k, w / k}; }
    friend constexpr Vector4 operator*(float k, const Vector4& v) { return v * k; }
    constexpr bool operator==(const Vector4& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }
};

// A rotation. Euler angles are degrees, applied z, then x, then y.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    // The 1 makes a default-constructed quaternion the identity rotation; four zeros would not
    // describe a rotation.
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    static Quaternion Inverse(const Quaternion& q);
    // The rotation whose forward (+z) is `forward` and whose up is as close to `upwards` as
    // the forward allows. A zero forward gives the identity; a forward along `upwards` keeps
    // the forward and picks an up at right angles to it.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // For unit quaternions this is the cosine of half the angle between the rotations, up to sign.
    // Negating one operand flips the sign without changing its rotation, which is why equality
    // takes the absolute value.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);

    // Angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
    // Same rotation (q and -q rotate alike).
    bool operator==(const Quaternion& o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }
    // Shares the tolerance of ==, which treats unit rotations less than roughly 0.16 degrees apart
    // as the same. That reading holds only for unit quaternions: an all-zero one has dot product 0
    // and differs even from itself.
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

// Linear colour, components 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    // A default colour is therefore opaque black, not the transparent clear().
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // 0xRRGGBB, opaque.
    static constexpr Color FromHex(uint32_t rgb) {
        // Each channel is shifted down, masked to one byte and scaled: 0xFF8000 gives r = 1, g =
        // 128 / 255 ≈ 0.502, b = 0. Bits above the low 24 are masked away, so an alpha byte placed
        // there has no effect.
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
    }
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA" (the '#' optional). False on anything else.
    static bool TryParseHex(std::string_view text, Color& out);
    // As TryParseHex; a bad string logs an error and answers white.
    static Color FromHex(std::string_view text);
    // "RRGGBBAA", upper case.
    std::string ToHex() const;

    static Color Lerp(const Color& a, const Color& b, float t) {
        // Only t is clamped; channels outside 0..1 are interpolated as they are.
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too, so white() * 0.5f is half transparent as well as grey. None of these
    // operators clamps: white() + white() has 2 in every channel.
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    bool operator==(const Color& o) const {
        // The tolerance is relative to each channel, so a channel of 0 and one of 0.0000001 count
        // as different, although the vector types would ignore such a gap.
        return Mathf::Approximately(r, o.r) && Mathf::Approximately(g, o.g) && Mathf::Approximately(b, o.b) &&
               Mathf::Approximately(a, o.a);
    }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        // Edges given in the wrong order are stored as a negative size, not swapped. MinMaxRect(5,
        // 0, 2, 1) keeps x = 5 and width = -3.
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // Orders the two edges so that a negative size still works: x = 5 with width -3 gives xMin 2
    // and xMax 5. Code that needs real bounds should use these four accessors, not x and y.
    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    // Returns the stored corner, which differs from min() when a size is negative.
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Minimum edges inclusive, maximum edges exclusive; negative sizes work.
    constexpr bool Contains(const Vector2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: 0..2 and
    // 2..4 fail on 2 < 2. A zero-size rectangle strictly inside another does overlap it, although
    // its own Contains is false for every point.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // Compares the stored fields exactly, without tolerance. Two rectangles covering the same area
    // are unequal if one of them stores it with a negative size.
    constexpr bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

} // namespace Engine
