/*
 * Forwards draws to the one shared generator and keeps only the last explicit seed itself.
 * Initialize seeds from the clock, so a caller wanting a repeatable run must call SetSeed after
 * it. The vector and colour overloads are built from the float Range.
 */
#include "kernel/RandomService.h"

#include <cmath>
#include <ctime>

#include "engine/core/Time.h"

namespace Brasswick::Core {

namespace {

// 0001-01-01 to 1970-01-01 in 100 ns ticks.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

// Offset of local time from UTC at that instant, daylight saving included: two hours east gives
// 7200 s, so 7200000. A failed conversion counts as UTC.
int64_t LocalOffsetMs(int64_t utcMilliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(utcMilliseconds / 1000);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

} // namespace

int32_t RandomService::SeedFromLocalTicks(int64_t utcMilliseconds) {
    // One millisecond is 10000 ticks. With input 0 and no offset the sum is 621355968000000000,
    // whose low 32 bits read as signed give -139100160.
    const int64_t ticks = (utcMilliseconds + LocalOffsetMs(utcMilliseconds)) * 10000 + kUnixEpochTicks;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks)));
}

Engine::Task<void> RandomService::Initialize() {
    Engine::Random::SetSharedSeed(SeedFromLocalTicks(Engine::Clock::UtcNowMs()));
    return Engine::Task<void>::CompletedTask();
}

void RandomService::SetSeed(int32_t seed) {
    _seed = seed;
    Engine::Random::SetSharedSeed(seed);
}

float RandomService::NormalizedRandom() {
    return Engine::Random::Shared().Range(0.0f, 1.0f);
}

int RandomService::Range(int min, int max) {
    return Engine::Random::Shared().Range(min, max);
}

float RandomService::Range(float min, float max) {
    return Engine::Random::Shared().Range(min, max);
}

Engine::Vector3 RandomService::Range(const Engine::Vector3& min, const Engine::Vector3& max) {
    // One draw per component; changing the order would change what a given seed produces.
    const float x = Range(min.x, max.x);
    const float y = Range(min.y, max.y);
    const float z = Range(min.z, max.z);
    return {x, y, z};
}

Engine::Color RandomService::Range(const Engine::Color& min, const Engine::Color& max) {
    const float r = Range(min.r, max.r);
    const float g = Range(min.g, max.g);
    const float b = Range(min.b, max.b);
    // Alpha takes no draw, so a colour advances the generator by three Range calls.
    return {r, g, b, 1.0f};
}

Engine::Quaternion RandomService::Rotation() {
    // Shoemake's method: three uniform numbers give a uniform unit quaternion.
    Engine::Random& random = Engine::Random::Shared();
    const double u1 = random.NextDouble();
    const double u2 = random.NextDouble();
    const double u3 = random.NextDouble();
    const double twoPi = 6.283185307179586;
    // The squares of a and b sum to (1 - u1) + u1 = 1, which gives the quaternion unit length
    // without normalizing.
    const double a = std::sqrt(1.0 - u1);
    const double b = std::sqrt(u1);
    return Engine::Quaternion(static_cast<float>(a * std::sin(twoPi * u2)), static_cast<float>(a * std::cos(twoPi * u2)),
                              static_cast<float>(b * std::sin(twoPi * u3)), static_cast<float>(b * std::cos(twoPi * u3)));
}

} // namespace Brasswick::Core
