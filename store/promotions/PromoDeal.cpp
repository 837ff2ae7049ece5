/*
 * Runs a promotional deal's life on the framework clock. The saved end time is the only source for
 * whether the deal is on; Activate and Deactivate do not write it here but dispatch a toggle
 * command through the event manager. Deals that are not one-time also hold a timer subscription
 * whose end calls Deactivate. After a restart Initialize rebuilds that timer from the saved end
 * without toggling again.
 */
#include "store/promotions/PromoDeal.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "idle/TimerSubscription.h"
#include "store/promotions/PromoDealEvents.h"

namespace Ticwork::Cindervale {

namespace {

StoreProductServices DealServices(std::shared_ptr<IEventManager> eventManager,
                                  std::shared_ptr<ITimerService> timerService) {
    StoreProductServices services;
    services.eventManager = std::move(eventManager);
    services.timerService = std::move(timerService);
    return services;
}

} // namespace

PromoDeal::PromoDeal(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
                     std::shared_ptr<IPromoDealData> data, std::shared_ptr<PromoDealSavedData> savedData)
    : StoreProduct(container, std::move(instanceId), data),
      _promoDealData(std::move(data)),
      _promoDealSavedData(std::move(savedData)) {
    // The parameters have been moved from by now, so the check and the message read the members.
    if (!_promoDealSavedData)
        TicworkLog::LogException(NullReferenceException("Promotional deal <b>" + _instanceId +
                                                        "</b> has no saved record; it stays inactive."));
}

PromoDeal::PromoDeal(std::string instanceId, std::shared_ptr<IPromoDealData> data,
                     std::shared_ptr<PromoDealSavedData> savedData, std::shared_ptr<IEventManager> eventManager,
                     std::shared_ptr<ITimerService> timerService)
    : StoreProduct(std::move(instanceId), data, DealServices(std::move(eventManager), std::move(timerService))),
      _promoDealData(std::move(data)),
      _promoDealSavedData(std::move(savedData)) {
    if (!_promoDealSavedData)
        TicworkLog::LogException(NullReferenceException("Promotional deal <b>" + _instanceId +
                                                        "</b> has no saved record; it stays inactive."));
}

int64_t PromoDeal::Now() const {
    if (std::shared_ptr<ITimerService> timer = timerService()) return timer->timestamp();
    return Engine::DateTime::UtcNow().ToUnixMs();
}

// With an end of 5000 and a clock at 2000 this gives 3000; with the clock at 6000 the difference
// is -1000 and the result 0. Without a saved record it is 0, which makes the deal inactive.
int64_t PromoDeal::timeRemaining() const {
    if (!_promoDealSavedData) return 0;
    int64_t remaining = 0;
    // The subtraction overflows only for an end and a clock of opposite sign and extreme size; a
    // positive end then counts as endlessly far away, any other as over.
    if (__builtin_sub_overflow(_promoDealSavedData->endTime(), Now(), &remaining))
        return _promoDealSavedData->endTime() > 0 ? INT64_MAX : 0;
    return std::max<int64_t>(0, remaining);
}

int64_t PromoDeal::timeCreated() const { return _promoDealSavedData ? _promoDealSavedData->timeCreated() : 0; }

void PromoDeal::Activate() {
    // A deal without data counts as duration 0, which passes the range check.
    const int32_t duration = _promoDealData ? _promoDealData->duration() : 0;
    if (duration < 0 || duration > PromoDealData::kMaxDurationSeconds) {
        TicworkLog::LogException(ArgumentOutOfRangeException(
            "Promotional deal <b>" + _instanceId + "</b> has a duration of " + std::to_string(duration) +
            " s, outside 0 to " + std::to_string(PromoDealData::kMaxDurationSeconds) + " s; it is not activated."));
        return;
    }
    // The toggle comes before the timer because the timer's length is read from the saved end,
    // which switching on sets. A one-time deal gets no timer.
    if (!Toggle(true) || oneTime()) return;
    SubscribeTimer();
}

void PromoDeal::Initialize() {
    if (!isActive() || oneTime()) return;
    SubscribeTimer();
}

void PromoDeal::SubscribeTimer() {
    std::shared_ptr<ITimerService> timer = timerService();
    if (!timer) {
        TicworkLog::LogException(NullReferenceException("Promotional deal <b>" + _instanceId +
                                                        "</b> has no timer service; it will not end by itself."));
        return;
    }
    // Drops an earlier registration first, so activating a deal that is already running replaces
    // its timer instead of adding a second.
    UnsubscribeTimer();
    // No preset start: the timer service starts it now, so it ends at the saved end.
    _subscription = std::make_shared<TimerSubscription>(timeRemaining(), false);
    // The subscription is stored before this call so that timerSubscription() already returns it
    // when the service receives the deal.
    timer->Subscribe(SharedDeal());
}

void PromoDeal::Deactivate() {
    // Without the command nothing was switched: the timer stays, to try again when it ends.
    if (!Toggle(false)) return;
    UnsubscribeTimer();
}

// A missing event manager fails silently, a missing event pool is logged; both return false so
// that the callers leave the timer as it is.
bool PromoDeal::Toggle(bool active) {
    std::shared_ptr<IEventManager> events = eventManager();
    if (!events) return false;
    std::shared_ptr<TogglePromoDealPlayerEvent> event = events->Get<TogglePromoDealPlayerEvent>();
    if (!event) {
        TicworkLog::LogException(InvalidOperationException(
            "The bus has no pool of <b>TogglePromoDealPlayerEvent</b>; promotional deal <b>" + _instanceId +
            "</b> is not switched " + (active ? "on." : "off.")));
        return false;
    }
    // Needs the deal to be owned by a shared_ptr already, so toggling cannot be done from a
    // constructor.
    std::shared_ptr<PromoDeal> self = SharedDeal();
    // Pooled events are reused, so the deal and the direction are set before each dispatch.
    event->Initialize(self, active);
    events->Dispatch(event, EventInstance(self));
    return true;
}

void PromoDeal::UnsubscribeTimer() {
    // Passes a plain listener pointer, so unlike Toggle this needs no shared owner.
    if (std::shared_ptr<ITimerService> timer = timerService()) timer->Unsubscribe(static_cast<ITimerListener*>(this));
}

Engine::Task<bool> PromoDeal::PostPurchase() {
    SpendPrice();
    return Engine::Task<bool>::FromResult(true);
}

// Progress needs no handling here, as the remaining time is computed from the clock whenever it is
// asked for.
void PromoDeal::UpdateProgression(float progression) { (void)progression; }

void PromoDeal::OnTimerEnded(int64_t count) {
    (void)count;
    Deactivate();
}

// Stops the timer without sending a toggle, so that discarding the object is not taken for
// switching the deal off.
void PromoDeal::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    UnsubscribeTimer();
    StoreProduct::Cleanup(entityCache);
}

} // namespace Ticwork::Cindervale
