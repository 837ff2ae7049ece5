#pragma once
// Conversions between date-times, millisecond timestamps and seconds. Static
// data gives durations in single-precision seconds; the framework turns them
// into 64-bit milliseconds once and computes in milliseconds from then on.
#include <cstdint>

#include "engine/core/DateTime.h"

namespace Ticwork {

class TimerUtil {
public:
    static constexpr int32_t SECONDS_TO_MILLISECONDS = 1000;
    static constexpr float MILLISECONDS_TO_SECONDS = 0.001f;
    // 1970-01-01 00:00:00 UTC.
    static Engine::DateTime EPOCH() { return Engine::DateTime::UnixEpoch(); }

    // Milliseconds from EPOCH to the date-time.
    static int64_t ToTimestamp(Engine::DateTime dateTime);
    // EPOCH plus the milliseconds; a timestamp outside the date-time range gives
    // the largest date-time.
    static Engine::DateTime ToDateTime(int64_t timestamp);
    // seconds x 1000 in single precision, truncated toward zero. NaN gives 0 and
    // values beyond the 64-bit range saturate.
    static int64_t SecondsToMilliseconds(float seconds);
    // milliseconds x 0.001 in single precision.
    static float MillisecondsToSeconds(int64_t milliseconds);
};

} // namespace Ticwork
