/*
 * Runs a promotional deal from loading to its end. The owner calls Initialize once; a deal with
 * time left then subscribes to the timer service for the rest of that time. The service calls
 * OnTimerEnded, which goes to Deactivate, and that dispatches the toggle event before it
 * unsubscribes. Cleanup is the other way out: it stops the timer without a toggle, so the saved
 * record stays as it is. Both paths use shared_from_this, so the deal must be owned by a
 * shared_ptr.
 */
#include "store/PromoDeal.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "idle/TimerSubscription.h"
#include "store/PromoDealEvents.h"

namespace Ticwork::Cindervale {

PromoDeal::PromoDeal(std::string instanceId, std::shared_ptr<IStoreProductData> storeProductData,
                     std::shared_ptr<PromoDealSavedData> promoDealSavedData,
                     std::shared_ptr<IEventManager> eventManager, std::shared_ptr<ITimerService> timerService)
    : _instanceId(std::move(instanceId)),
      _storeProductData(std::move(storeProductData)),
      _promoDealSavedData(std::move(promoDealSavedData)),
      _eventManager(std::move(eventManager)),
      _timerService(timerService) {
    // A missing record is logged, not thrown: timeRemaining() then answers 0, so the deal counts
    // as over and Initialize returns early.
    if (!_promoDealSavedData)
        TicworkLog::LogException(NullReferenceException("Promotional deal <b>" + _instanceId +
                                                        "</b> has no saved record; it stays inactive."));
}

std::string PromoDeal::staticDataId() const {
    return _storeProductData ? _storeProductData->id() : _instanceId;
}

// The timer service is held weakly and may be gone; the system's UTC clock then stands in, so
// timeRemaining() can still answer.
int64_t PromoDeal::Now() const {
    if (std::shared_ptr<ITimerService> timerService = _timerService.lock())
        return timerService->timestamp();
    return Engine::DateTime::UtcNow().ToUnixMs();
}

int64_t PromoDeal::timeRemaining() const {
    if (!_promoDealSavedData)
        return 0;
    int64_t remaining = 0;
    // With an end of 5000 and a now of 3000, 2000 ms remain; with the two swapped the difference
    // is -2000 and the result 0. If the subtraction overflows, a positive end gives the longest
    // time and a negative one gives 0.
    if (__builtin_sub_overflow(_promoDealSavedData->endTime(), Now(), &remaining))
        return _promoDealSavedData->endTime() > 0 ? INT64_MAX : 0;
    return std::max<int64_t>(0, remaining);
}

void PromoDeal::Initialize() {
    if (!isActive())
        return;
    std::shared_ptr<ITimerService> timerService = _timerService.lock();
    if (!timerService) {
        TicworkLog::LogException(NullReferenceException("Promotional deal <b>" + _instanceId +
                                                        "</b> has no timer service; it will not end by itself."));
        return;
    }
    // No preset start: the timer service starts it now, so it ends at the saved end.
    _subscription = std::make_shared<TimerSubscription>(timeRemaining(), false);
    // The subscription is made before this call because timerSubscription() hands out that field,
    // which is empty until then.
    timerService->Subscribe(shared_from_this());
}

void PromoDeal::Deactivate() {
    if (!_eventManager)
        return;
    std::shared_ptr<TogglePromoDealPlayerEvent> event = _eventManager->Get<TogglePromoDealPlayerEvent>();
    if (!event) {
        TicworkLog::LogException(InvalidOperationException(
            "The bus has no pool of <b>TogglePromoDealPlayerEvent</b>; promotional deal <b>" + _instanceId +
            "</b> is not switched off."));
        return;
    }
    // Keeps the deal alive to the end of the method, even if the dispatch or the unsubscribing
    // drops the last other reference.
    std::shared_ptr<PromoDeal> self = shared_from_this();
    event->Initialize(self, false);
    _eventManager->Dispatch(event, EventInstance(self));
    UnsubscribeTimer();
}

void PromoDeal::UnsubscribeTimer() {
    if (std::shared_ptr<ITimerService> timerService = _timerService.lock())
        timerService->Unsubscribe(static_cast<ITimerListener*>(this));
}

void PromoDeal::UpdateProgression(float progression) {
    (void)progression;
}

void PromoDeal::OnTimerEnded(int64_t count) {
    (void)count;
    Deactivate();
}

void PromoDeal::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    UnsubscribeTimer();
    if (entityCache)
        entityCache->RemoveEntity(shared_from_this());
}

} // namespace Ticwork::Cindervale
