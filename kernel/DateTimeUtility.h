#pragma once
// The trusted clock: one notion of the current UTC time for the whole game.
// The backend's server time, taken at login, is advanced by the app's own
// real-time counter, so changing the device clock moves no timer, event end
// or offer expiry. Until the time is set from outside, every reading falls
// back to the device's UTC clock and says so in a warning.
//
// Also converts between date-times and Unix milliseconds or seconds, and
// writes durations as short localised texts (numbers and the unit words of
// the terms "TXT_TIME_D", "TXT_TIME_H", "TXT_TIME_M", "TXT_TIME_S",
// "TXT_TIME_MS"), in reading order for right-to-left languages too.
//
// The real-time counter is single-precision seconds since start-up, taken
// from the engine clock's monotonic reading (stepped in tests), never from the
// wall clock. It only moves forward: when the engine's clock source is
// replaced, it carries on from its last reading on the old one. Static
// state, main thread only; it survives restarts of the app.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace Brasswick::Core {

class DateTimeUtility {
public:
    // The smallest unit a duration text shows.
    enum class TimeComponent : int32_t { Milliseconds = 0, Seconds = 1, Minutes = 2, Hours = 3, Days = 4 };

    // 1970-01-01 00:00:00 UTC.
    static Engine::DateTime Epoch() { return Engine::DateTime::UnixEpoch(); }

    // The clock reads `time` now; the counter's fraction of a second at this
    // moment stays in the clock (whole seconds of both are kept).
    static void SetUtcTime(Engine::DateTime time);
    // The same with Unix seconds (clamped to the date-time range).
    static void SetUtcTime(int64_t time);
    // The trusted now, whole milliseconds. Before any SetUtcTime: rebased on
    // the device's UTC clock, with a warning, on every call.
    static Engine::DateTime GetUtcTime();
    // The counter x 1000 in single precision, truncated, plus the start.
    static int64_t TimeInMilliseconds();
    // The real-time counter: seconds since start-up.
    static float RealtimeSinceStartup();

    // Whole seconds from Epoch, truncated toward zero.
    static int64_t TotalSeconds(Engine::DateTime dateTime);
    // Milliseconds from Epoch.
    static int64_t ConvertToUnixTime(Engine::DateTime datetime);
    static int64_t GetUnixTimeInMilliseconds(Engine::DateTime datetime) { return ConvertToUnixTime(datetime); }
    // Epoch plus the milliseconds (saturating at the date-time range).
    static Engine::DateTime ToDateTime(int64_t timestamp);
    static Engine::DateTime UnixTimeMillToDateTime(int64_t unixTime) { return ToDateTime(unixTime); }
    // Epoch plus the seconds (saturating at the date-time range).
    static Engine::DateTime UnixTimeToDateTimeFromSeconds(int64_t unixTime);

    // Whole seconds from the trusted now to `end`, truncated toward zero and
    // held within the 32-bit range (an end of MaxValue stays far away instead
    // of wrapping to the past); without allowNegative a past end gives zero.
    static Engine::TimeSpan UtcTimeRemaining(Engine::DateTime end, bool allowNegative = true);
    // The same count of seconds, negative once `end` has passed.
    static int32_t UtcSecondsRemaining(Engine::DateTime end);

    // An ISO 8601 date-time. A written offset ("+02:00", "Z") is applied, so
    // the answer is the UTC instant the text names; no offset means UTC.
    // None when the text is not a date-time.
    static std::optional<Engine::DateTime> Parse(std::string_view dateString);

    // The duration from days down to `minimumTime`: each non-zero part as the
    // number followed by its unit word, largest first, joined by `separator`;
    // in a right-to-left language the unit word comes first and the smallest
    // part leads. Zero and negative durations give the empty text.
    static std::string GetFormatedTime(Engine::TimeSpan span, TimeComponent minimumTime = TimeComponent::Seconds,
                                       std::string_view separator = "");
    static std::string GetFormatedTime(int32_t seconds, TimeComponent minimumTime = TimeComponent::Seconds,
                                       std::string_view separator = "");
    // The two largest units: days and hours, else hours and minutes, else
    // minutes and seconds (a zero part among them left out).
    static std::string GetTwoValueTime(Engine::TimeSpan span, std::string_view separator = "");

    // The state of a fresh process: not set, the counter at zero from now.
    // For tests and tools that need a clean clock.
    static void Reset();
};

} // namespace Brasswick::Core
