#pragma once
// UTC instants at millisecond resolution and signed durations, with ISO 8601
// reading and writing. Calendar arithmetic is done here (proleptic Gregorian)
// so results never depend on the host's time zone or C library.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A signed duration in milliseconds. Parts carry the sign of the whole span
// (-1.5 h is -1 hour and -30 minutes), totals are fractional.
class TimeSpan {
public:
    static constexpr int64_t MsPerSecond = 1000;
    static constexpr int64_t MsPerMinute = 60 * MsPerSecond;
    static constexpr int64_t MsPerHour = 60 * MsPerMinute;
    static constexpr int64_t MsPerDay = 24 * MsPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t milliseconds) : _ms(milliseconds) {}
    // Days, hours, minutes, seconds and milliseconds added together (each may be negative).
    static TimeSpan FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds = 0);
    static constexpr TimeSpan FromMilliseconds(int64_t ms) { return TimeSpan(ms); }
    // Fractional inputs are rounded to the nearest millisecond; out-of-range ones saturate.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);
    static constexpr TimeSpan Zero() { return TimeSpan(0); }

    constexpr int64_t ToMilliseconds() const { return _ms; }
    constexpr int64_t Days() const { return _ms / MsPerDay; }
    constexpr int64_t Hours() const { return (_ms / MsPerHour) % 24; }
    constexpr int64_t Minutes() const { return (_ms / MsPerMinute) % 60; }
    constexpr int64_t Seconds() const { return (_ms / MsPerSecond) % 60; }
    constexpr int64_t Milliseconds() const { return _ms % MsPerSecond; }

    double TotalDays() const { return static_cast<double>(_ms) / MsPerDay; }
    double TotalHours() const { return static_cast<double>(_ms) / MsPerHour; }
    double TotalMinutes() const { return static_cast<double>(_ms) / MsPerMinute; }
    double TotalSeconds() const { return static_cast<double>(_ms) / MsPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(_ms); }

    // Absolute value (saturating for the most negative span).
    TimeSpan Duration() const;
    // "[-][d.]hh:mm:ss[.fff]", e.g. "1.02:03:04.500" or "-00:00:05".
    std::string ToString() const;

    // Arithmetic saturates instead of overflowing.
    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t _ms = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A UTC instant between 0001-01-01T00:00:00.000 and 9999-12-31T23:59:59.999;
// anything outside saturates to the nearest end. The default value is the minimum.
class DateTime {
public:
    static constexpr int64_t MinUnixMs = -62135596800000;  // 0001-01-01T00:00:00.000Z
    static constexpr int64_t MaxUnixMs = 253402300799999;  // 9999-12-31T23:59:59.999Z

    constexpr DateTime() = default;
    static DateTime FromUnixMs(int64_t unixMs);
    static DateTime MinValue() { return DateTime(MinUnixMs); }
    static DateTime MaxValue() { return DateTime(MaxUnixMs); }
    static DateTime UnixEpoch() { return DateTime(0); }
    // From the engine clock (stepped in tests).
    static DateTime UtcNow();
    // The device's local date and time: UtcNow() moved by LocalOffset(). Its fields (Hour(),
    // Day(), ...) read as the wall clock of the device's zone; it is an instant only for
    // comparisons with other local times.
    static DateTime LocalNow();
    // The local zone's offset from UTC: the one set with SetLocalOffset, else the system zone's
    // offset at the engine clock's now (daylight saving included).
    static TimeSpan LocalOffset();
    // Fixes the local offset (tests, a chosen zone); none goes back to the system zone's.
    static void SetLocalOffset(std::optional<TimeSpan> offset);
    // A local date and time back to UTC with the current offset.
    DateTime LocalToUtc() const;
    // A calendar date and time; none when a field is out of range (month 13, 30 February, ...).
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int millisecond = 0);

    // ISO 8601 / RFC 3339: "2024-03-01", "2024-03-01T12:00", "2024-03-01T12:00:00.1234567+02:00", ...
    // Offsets "Z", "+hh:mm", "+hhmm" and "+hh" are converted to UTC; no zone means UTC.
    // Fractions of 1 to 7 digits are truncated to milliseconds. A 'T' or a space separates
    // date and time; surrounding white space is ignored; anything else malformed gives none,
    // and so does an instant outside MinValue..MaxValue once the offset is applied.
    static std::optional<DateTime> TryParseIso(std::string_view text);

    constexpr int64_t ToUnixMs() const { return _unixMs; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    ::Engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day.
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // "YYYY-MM-DDTHH:MM:SS.fffZ"
    std::string ToIso() const;
    // As ToIso, but the fraction drops trailing zeros and its '.' when it is zero.
    std::string ToIsoTrimmed() const;

    DateTime AddMilliseconds(int64_t ms) const { return *this + TimeSpan(ms); }
    DateTime AddDays(int64_t days) const { return *this + TimeSpan::FromParts(days, 0, 0, 0); }

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan(_unixMs - other._unixMs); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(int64_t unixMs) : _unixMs(unixMs) {}
    int64_t DaysSinceEpoch() const;
    int64_t MsOfDay() const;

    int64_t _unixMs = MinUnixMs;
};

} // namespace Engine
