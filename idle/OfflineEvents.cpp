/*
 * Fills and empties the two pooled offline events: the constructors fix the dispatch type once,
 * Initialize sets the payload, and OnReturnToPool drops it again.
 */
#include "idle/OfflineEvents.h"

namespace Ticwork {

OfflineProgressEvent::OfflineProgressEvent() {
    _typesToDispatchAs = EventTypes<OfflineProgressEvent>();
}

void OfflineProgressEvent::Initialize(std::vector<std::shared_ptr<ITimerListener>> timerListeners,
                                      int64_t timeOffline) {
    // The list was taken by value, so moving it on costs no second copy of the shared pointers.
    SetTimerListeners(std::move(timerListeners));
    _timeOffline = timeOffline;
}

void OfflineProgressEvent::OnReturnToPool() {
    // The base call empties the timer list, so a pooled event keeps no listener alive.
    OfflineEvent::OnReturnToPool();
    _timeOffline = 0;
}

OfflineProgressEndEvent::OfflineProgressEndEvent() {
    _typesToDispatchAs = EventTypes<OfflineProgressEndEvent>();
}

void OfflineProgressEndEvent::Initialize(std::vector<std::shared_ptr<ITimerListener>> timerListeners,
                                         int64_t timeOffline, bool fromPause) {
    SetTimerListeners(std::move(timerListeners));
    _timeOffline = timeOffline;
    _fromPause = fromPause;
}

void OfflineProgressEndEvent::OnReturnToPool() {
    OfflineEvent::OnReturnToPool();
    _timeOffline = 0;
}

} // namespace Ticwork
