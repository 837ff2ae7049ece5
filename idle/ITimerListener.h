#pragma once
// Everything timed on the framework clock: producers, boosts, chests, the
// saved-data flush, views. The timer service calls it on every evaluation
// while it is subscribed.
#include <cstdint>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "idle/TimerSubscription.h"

namespace Ticwork {

class ITimerListener {
public:
    virtual ~ITimerListener() = default;

    // The period the service evaluates; must not be null while subscribed.
    virtual std::shared_ptr<ITimerSubscription> timerSubscription() const = 0;
    // While the timer runs: the elapsed fraction of the period, in [0, 1).
    virtual void UpdateProgression(float progression) = 0;
    // The timer ended; `count` whole periods passed (always 1 unless it loops).
    virtual void OnTimerEnded(int64_t count) = 0;
};
ENGINE_INTERFACE(ITimerListener);

} // namespace Ticwork
