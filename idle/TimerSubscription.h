#pragma once
// A timer's period: when it started and how long it runs, and whether it
// starts over after each period. The timer service reads and restarts it;
// the listener that owns it sets its start when restoring saved state.
#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class ITimerSubscription {
public:
    virtual ~ITimerSubscription() = default;

    virtual Engine::DateTime endTime() const = 0;
    virtual int64_t endTimestamp() const = 0;
    virtual int64_t duration() const = 0;
    virtual void SetDuration(int64_t duration) = 0;
    virtual bool loop() const = 0;
    virtual bool hasInitialTime() const = 0;
    virtual Engine::DateTime initialTime() const = 0;
    virtual int64_t initialTimestamp() const = 0;
    virtual void SetInitialTimestamp(int64_t timestamp) = 0;
};
ENGINE_INTERFACE(ITimerSubscription);

class TimerSubscription : public ITimerSubscription {
public:
    // The start of a timer that has not started yet.
    static constexpr int32_t INVALID_TIME_STAMP = -1;

    // A negative duration is logged and taken as 0: a looping timer would
    // otherwise report negative end counts.
    TimerSubscription(int64_t duration, bool loop);
    TimerSubscription(int64_t duration, int64_t initialTimestamp, bool loop);
    TimerSubscription(int64_t duration, Engine::DateTime initialTime, bool loop);

    // Start plus duration, saturating at the ends of the 64-bit range.
    int64_t endTimestamp() const override;
    Engine::DateTime endTime() const override;
    int64_t duration() const override { return _duration; }
    // A negative value is logged and refused.
    void SetDuration(int64_t duration) override;
    bool loop() const override { return _loop; }
    bool hasInitialTime() const override { return _initialTimestamp >= 0; }
    Engine::DateTime initialTime() const override;
    int64_t initialTimestamp() const override { return _initialTimestamp; }
    void SetInitialTimestamp(int64_t timestamp) override { _initialTimestamp = timestamp; }

private:
    static int64_t CheckedDuration(int64_t duration);

    const bool _loop;
    int64_t _initialTimestamp = INVALID_TIME_STAMP;
    int64_t _duration = 0;
};
ENGINE_CLASS(TimerSubscription, ITimerSubscription);

} // namespace Ticwork
