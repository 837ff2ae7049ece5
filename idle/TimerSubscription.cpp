/*
 * Holds a timer's start and length in milliseconds and derives its end from them. Construction and
 * SetDuration both keep negatives out, so _duration is never below 0.
 */
#include "idle/TimerSubscription.h"

#include <limits>
#include <string>

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "idle/TimerUtil.h"

namespace Ticwork {

// The -1 start makes hasInitialTime false, on which TimerService::Subscribe starts the timer at
// its own clock.
TimerSubscription::TimerSubscription(int64_t duration, bool loop)
    : TimerSubscription(duration, static_cast<int64_t>(INVALID_TIME_STAMP), loop) {}

TimerSubscription::TimerSubscription(int64_t duration, int64_t initialTimestamp, bool loop)
    : _loop(loop), _initialTimestamp(initialTimestamp), _duration(CheckedDuration(duration)) {}

TimerSubscription::TimerSubscription(int64_t duration, Engine::DateTime initialTime, bool loop)
    : TimerSubscription(duration, TimerUtil::ToTimestamp(initialTime), loop) {}

int64_t TimerSubscription::CheckedDuration(int64_t duration) {
    if (duration >= 0)
        return duration;
    TicworkLog::LogWarning("Invalid duration of <b>" + std::to_string(duration) + "</b> passed to TimerSubscription.");
    return 0;
}

int64_t TimerSubscription::endTimestamp() const {
    int64_t end = 0;
    // As _duration is never negative, the sum can overflow only upwards, hence the maximum.
    if (__builtin_add_overflow(_initialTimestamp, _duration, &end))
        return std::numeric_limits<int64_t>::max();
    return end;
}

Engine::DateTime TimerSubscription::endTime() const {
    return TimerUtil::ToDateTime(endTimestamp());
}

void TimerSubscription::SetDuration(int64_t duration) {
    if (duration < 0) {
        TicworkLog::LogException(
            ArgumentException("Invalid duration of <b>" + std::to_string(duration) + "</b> set on TimerSubscription."));
        // The old duration stays: -5 set on 3000 leaves 3000, where the constructor would take 0.
        return;
    }
    _duration = duration;
}

Engine::DateTime TimerSubscription::initialTime() const {
    // An unstarted timer's -1 is converted like any other value, so ask hasInitialTime first.
    return TimerUtil::ToDateTime(_initialTimestamp);
}

} // namespace Ticwork
