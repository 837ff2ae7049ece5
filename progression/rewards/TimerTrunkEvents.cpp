/*
 * Applies the saved-state changes of timed chests as bus events: stamping the start of a wait,
 * opening a chest, and unlocking a showcase chest. Initialize binds a pooled event to one chest,
 * Apply writes to that chest's saved record, and OnReturnToPool drops the chest, so Initialize
 * must run before each Apply. A chest that is missing or of the wrong type is logged.
 */
#include "progression/rewards/TimerTrunkEvents.h"

#include "idle/Exceptions.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "progression/rewards/TimerTrunk.h"

namespace Ticwork {

TimerTrunkInitializePlayerEvent::TimerTrunkInitializePlayerEvent(const std::shared_ptr<ITimerService>& timerService)
    : _typesToDispatchAs(EventTypes<TimerTrunkInitializePlayerEvent>()), _timerService(timerService) {}

void TimerTrunkInitializePlayerEvent::Apply() {
    // The locked pointer keeps the service alive until Apply returns; it is null once nothing else
    // owns the service.
    std::shared_ptr<ITimerService> timerService = _timerService.lock();
    std::shared_ptr<ITimedRewardSavedData> saved = _timedReward ? _timedReward->timedRewardSavedData() : nullptr;
    if (!timerService || !saved) {
        TicworkLog::LogException(NullReferenceException(
            std::string("[TimerTrunkInitializePlayerEvent][Apply] ") +
            (!timerService ? "No timer service" : "No timed reward or saved record") + "; no wait is started."));
        return;
    }
    // The clock is read during Apply, so time spent between Initialize and dispatch does not
    // shorten the wait.
    saved->Restart(timerService->timestamp());
}

OpenTimerTrunkPlayerEvent::OpenTimerTrunkPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                                     const std::shared_ptr<ICurrencyManager>& currencyManager,
                                                     const std::shared_ptr<IEventManager>& eventManager)
    : ClaimTimedRewardPlayerEvent(rewardManager, currencyManager, eventManager) {
    // Assigned in the body because the member belongs to the base class, whose constructor has
    // already run.
    _typesToDispatchAs = EventTypes<OpenTimerTrunkPlayerEvent, ClaimTimedRewardPlayerEvent>();
}

void OpenTimerTrunkPlayerEvent::Initialize(std::shared_ptr<ITimedReward> timedReward) {
    _timerTrunk = std::dynamic_pointer_cast<TimerTrunk>(timedReward);
    if (!_timerTrunk)
        TicworkLog::LogException(DataException("Timer Trunk not found when initializing OpenTimerTrunkPlayerEvent"));
    // Moved only now, since the cast above still needed the pointer.
    ClaimTimedRewardPlayerEvent::Initialize(std::move(timedReward));
}

void OpenTimerTrunkPlayerEvent::Apply() {
    // The grant runs before the chest is marked, so during a first opening the record still reads
    // neverClaimed.
    ClaimTimedRewardPlayerEvent::Apply();
    if (_timerTrunk && _timerTrunk->timerTrunkSavedData())
        _timerTrunk->timerTrunkSavedData()->Claim();
}

void OpenTimerTrunkPlayerEvent::OnReturnToPool() {
    ClaimTimedRewardPlayerEvent::OnReturnToPool();
    _timerTrunk.reset();
}

void ShowcaseTimerTrunkUnlockedPlayerEvent::Initialize(const std::shared_ptr<ITimedReward>& timedReward) {
    // A failed cast also clears the chest of an earlier use, so Apply cannot unlock a leftover
    // one.
    _trunk = std::dynamic_pointer_cast<ShowcaseTimerTrunk>(timedReward);
    if (!_trunk)
        TicworkLog::LogException(DataException(
            "ShowcaseTimerTrunk not found while attempting to initialize ShowcaseTimerTrunkUnlockedEvent"));
}

void ShowcaseTimerTrunkUnlockedPlayerEvent::Apply() {
    if (_trunk && _trunk->showcaseTimerTrunkSavedData())
        _trunk->showcaseTimerTrunkSavedData()->SetUnlocked(true);
}

} // namespace Ticwork
