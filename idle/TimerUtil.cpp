#include "idle/TimerUtil.h"

#include <cmath>
#include <limits>

namespace Ticwork {

int64_t TimerUtil::ToTimestamp(Engine::DateTime dateTime) {
    return dateTime.ToUnixMs();
}

Engine::DateTime TimerUtil::ToDateTime(int64_t timestamp) {
    if (timestamp < Engine::DateTime::MinUnixMs || timestamp > Engine::DateTime::MaxUnixMs)
        return Engine::DateTime::MaxValue();
    return Engine::DateTime::FromUnixMs(timestamp);
}

int64_t TimerUtil::SecondsToMilliseconds(float seconds) {
    // One float multiply, stored as a float, then truncated: durations must come
    // out the same on every build.
    const float milliseconds = seconds * static_cast<float>(SECONDS_TO_MILLISECONDS);
    if (std::isnan(milliseconds))
        return 0;
    // 2^63 is exact as a float; anything at or beyond it does not fit.
    constexpr float limit = 9223372036854775808.0f;
    if (milliseconds >= limit)
        return std::numeric_limits<int64_t>::max();
    if (milliseconds <= -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(milliseconds);
}

float TimerUtil::MillisecondsToSeconds(int64_t milliseconds) {
    return static_cast<float>(milliseconds) * MILLISECONDS_TO_SECONDS;
}

} // namespace Ticwork
