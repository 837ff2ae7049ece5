/*
 * Keeps the current UTC time as a start second plus a counter that advances with the engine
 * clock's monotonic reading. Setting the time stores the given second minus the counter's whole
 * seconds, and reading it adds the counter back. The remaining-time calls take their now from
 * GetUtcTime, while the formatting calls work on durations alone and read no clock.
 */
#include "kernel/DateTimeUtility.h"

#include "engine/text/Localization.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "localization/ScriptLocalization.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Brasswick::Core {
namespace {

using Brasswick::Core::Localization::ScriptLocalization;

constexpr std::string_view NotSetWarning =
    "[DateTimeUtility] You haven't setup the time coming from another source by the method SetTime. We are going "
    "to use the system time as DateTime.UtcNow in this case.";

struct ClockState {
    // Whole seconds since the epoch at which the counter read zero.
    int64_t startUtcTime = 0;
    // While this is false, GetUtcTime recomputes startUtcTime on each call.
    bool setTime = false;

    // The counter: forward motion of the engine clock's monotonic reading.
    const Engine::IClockSource* counterSource = nullptr;
    int64_t counterLastReading = 0;
    int64_t counterElapsedMs = 0;
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Milliseconds the counter has run. A new clock source (or one that went
// back) continues from where the old one left the counter.
int64_t CounterMs() {
    ClockState& state = State();
    const Engine::IClockSource& source = Engine::Clock::Source();
    const int64_t reading = source.MonotonicMs();
    // Readings of two different clocks cannot be subtracted, and a smaller reading would move the
    // counter back. Readings 5000 then 5200 from one source add 200; a new source that starts at
    // 90 adds nothing and is counted from 90 on. The very first call also adds nothing, as no
    // source is stored yet.
    if (state.counterSource == &source && reading >= state.counterLastReading)
        state.counterElapsedMs += reading - state.counterLastReading;
    state.counterSource = &source;
    state.counterLastReading = reading;
    return state.counterElapsedMs;
}

int64_t WholeSeconds(float counter) { return static_cast<int64_t>(counter); }

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t SecondsUntil(Engine::DateTime end) {
    // The division truncates: 1999 ms left gives 1, and an end 500 ms ago gives 0, not -1.
    const Engine::TimeSpan remaining = end - DateTimeUtility::GetUtcTime();
    // Clamping after the division leaves a range of about 68 years; clamping the milliseconds
    // would leave under 25 days.
    return ClampToInt32(remaining.ToMilliseconds() / Engine::TimeSpan::MsPerSecond);
}

} // namespace

float DateTimeUtility::RealtimeSinceStartup() {
    return static_cast<float>(static_cast<double>(CounterMs()) / 1000.0);
}

void DateTimeUtility::SetUtcTime(Engine::DateTime time) {
    ClockState& state = State();
    // Set to second 1000 while the counter reads 12.5, the start becomes 988 and the clock then
    // reads 1000.5.
    state.startUtcTime = TotalSeconds(time) - WholeSeconds(RealtimeSinceStartup());
    state.setTime = true;
}

void DateTimeUtility::SetUtcTime(int64_t time) {
    // Seconds beyond the date-time range would overflow the milliseconds.
    constexpr int64_t minSeconds = Engine::DateTime::MinUnixMs / Engine::TimeSpan::MsPerSecond;
    constexpr int64_t maxSeconds = Engine::DateTime::MaxUnixMs / Engine::TimeSpan::MsPerSecond;
    ClockState& state = State();
    // The clamp comes before the subtraction, so at the lower limit the start may lie below it by
    // the counter's seconds; reading adds them back.
    state.startUtcTime = std::clamp(time, minSeconds, maxSeconds) - WholeSeconds(RealtimeSinceStartup());
    state.setTime = true;
}

Engine::DateTime DateTimeUtility::GetUtcTime() {
    ClockState& state = State();
    if (!state.setTime) {
        // The whole second comes from the device clock and the fraction from the counter, since
        // TotalSeconds drops the device's milliseconds.
        state.startUtcTime = TotalSeconds(Engine::DateTime::UtcNow()) - WholeSeconds(RealtimeSinceStartup());
        Engine::Log::Warning(NotSetWarning);
    }
    return ToDateTime(TimeInMilliseconds());
}

// Does not rebase by itself: with no time set and no earlier GetUtcTime, the start is zero and the
// result is just the counter.
int64_t DateTimeUtility::TimeInMilliseconds() {
    // Single precision, as the counter is kept.
    const float counterMs = RealtimeSinceStartup() * 1000.0f;
    return static_cast<int64_t>(counterMs) + State().startUtcTime * Engine::TimeSpan::MsPerSecond;
}

int64_t DateTimeUtility::TotalSeconds(Engine::DateTime dateTime) {
    return (dateTime - Epoch()).ToMilliseconds() / Engine::TimeSpan::MsPerSecond;
}

int64_t DateTimeUtility::ConvertToUnixTime(Engine::DateTime datetime) { return (datetime - Epoch()).ToMilliseconds(); }

Engine::DateTime DateTimeUtility::ToDateTime(int64_t timestamp) { return Epoch().AddMilliseconds(timestamp); }

Engine::DateTime DateTimeUtility::UnixTimeToDateTimeFromSeconds(int64_t unixTime) {
    return Epoch() + Engine::TimeSpan::FromParts(0, 0, 0, unixTime);
}

Engine::TimeSpan DateTimeUtility::UtcTimeRemaining(Engine::DateTime end, bool allowNegative) {
    int32_t seconds = SecondsUntil(end);
    if (!allowNegative && seconds < 0)
        seconds = 0;
    return Engine::TimeSpan::FromParts(0, 0, 0, seconds);
}

int32_t DateTimeUtility::UtcSecondsRemaining(Engine::DateTime end) { return SecondsUntil(end); }

std::optional<Engine::DateTime> DateTimeUtility::Parse(std::string_view dateString) {
    return Engine::DateTime::TryParseIso(dateString);
}

std::string DateTimeUtility::GetFormatedTime(Engine::TimeSpan span, TimeComponent minimumTime,
                                             std::string_view separator) {
    struct Part {
        int64_t value;
        std::string_view term;
        TimeComponent unit;
    };
    const std::array<Part, 5> parts = {{
        {span.Days(), "TXT_TIME_D", TimeComponent::Days},
        {span.Hours(), "TXT_TIME_H", TimeComponent::Hours},
        {span.Minutes(), "TXT_TIME_M", TimeComponent::Minutes},
        {span.Seconds(), "TXT_TIME_S", TimeComponent::Seconds},
        {span.Milliseconds(), "TXT_TIME_MS", TimeComponent::Milliseconds},
    }};
    const bool rightToLeft = Engine::LocalizationManager::Instance().IsCurrentRightToLeft();

    std::string text;
    auto append = [&](const Part& part) {
        // The enum values rise with the unit's size, so one comparison drops the parts below
        // minimumTime. A span of 45 seconds with a minimum of Minutes therefore gives the empty
        // text.
        if (part.value <= 0 || static_cast<int32_t>(part.unit) < static_cast<int32_t>(minimumTime))
            return;
        // Testing the text, not the part's position, keeps skipped parts from leaving a leading or
        // doubled separator.
        if (!text.empty())
            text += separator;
        const std::string word = ScriptLocalization::Get(part.term, true);
        const std::string number = std::to_string(part.value);
        text += rightToLeft ? word + number : number + word;
    };
    if (rightToLeft)
        std::for_each(parts.rbegin(), parts.rend(), append);
    else
        std::for_each(parts.begin(), parts.end(), append);
    return text;
}

std::string DateTimeUtility::GetFormatedTime(int32_t seconds, TimeComponent minimumTime, std::string_view separator) {
    return GetFormatedTime(Engine::TimeSpan::FromParts(0, 0, 0, seconds), minimumTime, separator);
}

std::string DateTimeUtility::GetTwoValueTime(Engine::TimeSpan span, std::string_view separator) {
    // The larger parts are zero whenever a smaller minimum is chosen, so at most two parts remain:
    // 2 days 3 hours 10 minutes stops at hours, and 3 hours 10 minutes 20 seconds stops at
    // minutes.
    TimeComponent minimumTime = TimeComponent::Seconds;
    if (span.Days() >= 1)
        minimumTime = TimeComponent::Hours;
    else if (span.Hours() >= 1)
        minimumTime = TimeComponent::Minutes;
    return GetFormatedTime(span, minimumTime, separator);
}

void DateTimeUtility::Reset() {
    ClockState& state = State();
    state = ClockState{};
    // This reading stores the clock source and its baseline now; without it the counter would
    // start from zero only at the next call.
    CounterMs();
}

} // namespace Brasswick::Core
