#pragma once
// The boost toggles: player-state commands that are also
// ModifierIndexChangedEvents (modifier = the boost, previous and new index 0).
// A timed toggle is dispatched as ToggleTimedBoostPlayerEvent, then
// ToggleBoostPlayerEvent, then ModifierIndexChangedEvent, so handlers of the
// plain toggle receive timed toggles too; such handlers read only the boost
// and the flag (a timed boost has no plain saved record).
#include <memory>

#include "economy/IBoost.h"
#include "economy/ModifierEvents.h"
#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/TimerService.h"

namespace Ticwork {

class TimedBoost;

class ToggleBoostPlayerEvent : public ModifierIndexChangedEvent, public IPlayerStateEvent {
public:
    ToggleBoostPlayerEvent();

    virtual void Initialize(std::shared_ptr<IBoost> boost, bool active);
    // Switches the plain boost's saved record on or off.
    void Apply() override;
    void OnReturnToPool() override;

    const std::shared_ptr<IBoost>& boost() const { return _boost; }
    bool active() const { return _active; }

private:
    std::shared_ptr<IBoost> _boost;
    bool _active = false;
};
ENGINE_CLASS(ToggleBoostPlayerEvent, ModifierIndexChangedEvent, IPlayerStateEvent);

class ToggleTimedBoostPlayerEvent : public ToggleBoostPlayerEvent {
public:
    explicit ToggleTimedBoostPlayerEvent(std::shared_ptr<ITimerService> timerService);

    const std::shared_ptr<TimedBoost>& timedBoost() const { return _timedBoost; }

    virtual void Initialize(std::shared_ptr<TimedBoost> boost, bool active);
    // On while running: extends the end (IncrementEndTime). On while over:
    // ends at now + duration. Off: no end, stored record deleted.
    void Apply() override;
    // The remaining time grows by the duration, to at most the maximum:
    // the end becomes now + min(remaining + duration, maxDuration).
    virtual void IncrementEndTime();
    void OnReturnToPool() override;

private:
    using ToggleBoostPlayerEvent::Initialize;
    int64_t Now() const;

    std::shared_ptr<TimedBoost> _timedBoost;
    // Weak: the bus's pools hold this event.
    std::weak_ptr<ITimerService> _timerService;
};
ENGINE_CLASS(ToggleTimedBoostPlayerEvent, ToggleBoostPlayerEvent);

} // namespace Ticwork
