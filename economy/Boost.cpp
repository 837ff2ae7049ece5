/*
 * Switches boosts on and off by sending a pooled toggle command through the event bus; the
 * command's Apply edits the saved record, and no method here writes it. Whether a boost is on is
 * then read back: from a flag for the plain kind, from an end time compared with the clock for the
 * timed kind. The timed kind also keeps a timer in step with that end time, so it dispatches the
 * command before it reads the remaining time for a new subscription.
 */
#include "economy/Boost.h"

#include <algorithm>

#include "economy/BoostEvents.h"
#include "economy/EconomyText.h"
#include "engine/core/DateTime.h"
#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "idle/TimerSubscription.h"

namespace Ticwork {

// Either cast gives null for a record of another type. Without a saved record the plain isActive()
// stays false; without data staticDataId() falls back to the instance id.
Boost::Boost(std::string instanceId, std::shared_ptr<IBoostData> boostData,
             std::shared_ptr<IBoostSavedData> boostSavedData, std::shared_ptr<IEventManager> eventManager)
    : _instanceId(std::move(instanceId)),
      _boostData(std::dynamic_pointer_cast<BoostData>(boostData)),
      _boostSavedData(std::dynamic_pointer_cast<BoostSavedData>(boostSavedData)),
      _eventManager(std::move(eventManager)) {}

std::string Boost::staticDataId() const { return _boostData ? _boostData->id() : _instanceId; }

bool Boost::isActive() const { return _boostSavedData && _boostSavedData->isActive(); }

void Boost::Activate() { Toggle(true); }

void Boost::Deactivate() { Toggle(false); }

void Boost::Toggle(bool active) {
    if (!_eventManager)
        return;
    std::shared_ptr<ToggleBoostPlayerEvent> event = _eventManager->Get<ToggleBoostPlayerEvent>();
    if (!event) {
        TicworkLog::LogException(
            InvalidOperationException("The bus has no pool of <b>ToggleBoostPlayerEvent</b>; "
                                      "boost <b>" +
                                      _instanceId + "</b> is not switched."));
        return;
    }
    // The boost must already be held by a shared pointer here, or shared_from_this() throws
    // std::bad_weak_ptr.
    std::shared_ptr<Boost> self = shared_from_this();
    event->Initialize(self, active);
    _eventManager->Dispatch(event, EventInstance(self));
}

void Boost::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    if (entityCache)
        entityCache->RemoveEntity(shared_from_this());
}

TimedBoost::TimedBoost(std::string instanceId, std::shared_ptr<IBoostData> boostData,
                       std::shared_ptr<IBoostSavedData> boostSavedData, std::shared_ptr<IEventManager> eventManager,
                       std::shared_ptr<ITimerService> timerService)
    : Boost(std::move(instanceId), boostData, boostSavedData, std::move(eventManager)),
      _timedBoostData(std::dynamic_pointer_cast<TimedBoostData>(boostData)),
      _timedBoostSavedData(std::dynamic_pointer_cast<TimedBoostSavedData>(boostSavedData)),
      _timerService(timerService) {
    // The message reads the id through this->instanceId() because the parameter of that name hides
    // the method and has been moved from.
    if (!_timedBoostData || !_timedBoostSavedData)
        TicworkLog::LogException(NullReferenceException("Timed boost <b>" + this->instanceId() +
                                                        "</b> needs a TimedBoostData and a TimedBoostSavedData; "
                                                        "it stays inactive."));
}

int64_t TimedBoost::timestamp() const {
    if (std::shared_ptr<ITimerService> timerService = _timerService.lock())
        return timerService->timestamp();
    return Engine::DateTime::UtcNow().ToUnixMs();
}

int64_t TimedBoost::timeRemaining() const {
    if (!_timedBoostSavedData)
        return 0;
    // An end of 10,000 with now at 9,400 leaves 600; with now at 12,000 the difference is -2,000
    // and the result 0.
    return std::max<int64_t>(0, EconomyMath::SaturatingSubtract(_timedBoostSavedData->timeCompleted(), timestamp()));
}

bool TimedBoost::isActive() const { return timeRemaining() > 0; }

void TimedBoost::Subscribe() {
    std::shared_ptr<ITimerService> timerService = _timerService.lock();
    // Without the service isActive() still turns false at the end time, but no toggle command
    // announces it.
    if (!timerService) {
        TicworkLog::LogException(NullReferenceException("Timed boost <b>" + instanceId() +
                                                        "</b> has no timer service; it will not end by itself."));
        return;
    }
    // No preset start: the timer service starts it on subscription.
    _subscription = std::make_shared<TimerSubscription>(timeRemaining(), false);
    timerService->Subscribe(std::static_pointer_cast<TimedBoost>(shared_from_this()));
}

void TimedBoost::UnsubscribeTimer() {
    if (std::shared_ptr<ITimerService> timerService = _timerService.lock())
        timerService->Unsubscribe(static_cast<ITimerListener*>(this));
}

void TimedBoost::Initialize() {
    // An end that passed before this call gets no timer and sends no toggle command.
    if (isActive())
        Subscribe();
}

void TimedBoost::Activate() {
    if (!DispatchToggle(true))
        return;
    // The old timer was set for the earlier end; left running, it would deactivate a boost that
    // has just been extended.
    UnsubscribeTimer();
    Subscribe();
}

void TimedBoost::Deactivate() {
    if (DispatchToggle(false))
        UnsubscribeTimer();
}

// True means the command was dispatched, not that a record changed: Apply logs and changes nothing
// when the boost's records are missing.
bool TimedBoost::DispatchToggle(bool active) {
    if (!eventManager())
        return false;
    std::shared_ptr<ToggleTimedBoostPlayerEvent> event = eventManager()->Get<ToggleTimedBoostPlayerEvent>();
    if (!event) {
        TicworkLog::LogException(
            InvalidOperationException("The bus has no pool of <b>ToggleTimedBoostPlayerEvent</b>; "
                                      "boost <b>" +
                                      instanceId() + "</b> is not switched."));
        return false;
    }
    std::shared_ptr<TimedBoost> self = std::static_pointer_cast<TimedBoost>(shared_from_this());
    event->Initialize(self, active);
    eventManager()->Dispatch(event, EventInstance(self));
    return true;
}

void TimedBoost::UpdateProgression(float progression) { (void)progression; }

void TimedBoost::OnTimerEnded(int64_t count) {
    (void)count;
    Deactivate();
}

void TimedBoost::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // Runs before the removal, and also when there is no cache to remove the boost from.
    UnsubscribeTimer();
    Boost::Cleanup(entityCache);
}

} // namespace Ticwork
