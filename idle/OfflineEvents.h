#pragma once
// The offline catch-up's announcements, each dispatched as its own type only
// and without an instance:
//
//   OfflineProgressEvent     the time away was measured; the clock still stands
//                            at the last active time
//   OfflineProgressEndEvent  every timer has caught up to the present
//                            (fromPause: after a resume, not at start-up)
//
// Both carry the timers that had expired by the time of the evaluation and the
// time away in milliseconds (negative when the system clock stands before the
// last save). Handlers copy what they keep: the lists are dropped when the
// event goes back to its pool.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/ITimerListener.h"

namespace Ticwork {

class OfflineEvent : public IEvent {
public:
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override { _timerListeners.clear(); }

    // The subscribed timers whose end had passed, in the timer service's order.
    const std::vector<std::shared_ptr<ITimerListener>>& timerListeners() const { return _timerListeners; }
    void SetTimerListeners(std::vector<std::shared_ptr<ITimerListener>> timerListeners) {
        _timerListeners = std::move(timerListeners);
    }

protected:
    OfflineEvent() = default;

    std::vector<Engine::TypeId> _typesToDispatchAs;

private:
    std::vector<std::shared_ptr<ITimerListener>> _timerListeners;
};
ENGINE_CLASS(OfflineEvent, IEvent);

class OfflineProgressEvent : public OfflineEvent {
public:
    OfflineProgressEvent();

    virtual void Initialize(std::vector<std::shared_ptr<ITimerListener>> timerListeners, int64_t timeOffline);
    void OnReturnToPool() override;

    // Milliseconds between the last save and the system time.
    int64_t timeOffline() const { return _timeOffline; }

private:
    int64_t _timeOffline = 0;
};
ENGINE_CLASS(OfflineProgressEvent, OfflineEvent);

class OfflineProgressEndEvent : public OfflineEvent {
public:
    OfflineProgressEndEvent();

    virtual void Initialize(std::vector<std::shared_ptr<ITimerListener>> timerListeners, int64_t timeOffline,
                            bool fromPause);
    // fromPause is set anew by every Initialize and is not cleared here.
    void OnReturnToPool() override;

    int64_t timeOffline() const { return _timeOffline; }
    // True after a resume, false at start-up.
    bool fromPause() const { return _fromPause; }

private:
    int64_t _timeOffline = 0;
    bool _fromPause = false;
};
ENGINE_CLASS(OfflineProgressEndEvent, OfflineEvent);

} // namespace Ticwork
