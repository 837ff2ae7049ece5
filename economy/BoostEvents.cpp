/*
 * Carries out the switching of a boost: Initialize stores the boost and the wanted state, Apply
 * edits the saved record, and OnReturnToPool lets go of the boost. Each command is also dispatched
 * as a ModifierIndexChangedEvent, which is how producers listening for that event learn that a
 * boost was switched. The timed command replaces Apply, since it sets an end time instead of a
 * flag.
 */
#include "economy/BoostEvents.h"

#include <algorithm>

#include "economy/Boost.h"
#include "economy/EconomyText.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

ToggleBoostPlayerEvent::ToggleBoostPlayerEvent() {
    _typesToDispatchAs = EventTypes<ToggleBoostPlayerEvent, ModifierIndexChangedEvent>();
}

void ToggleBoostPlayerEvent::Initialize(std::shared_ptr<IBoost> boost, bool active) {
    _boost = std::move(boost);
    _active = active;
    // Passes the member because the parameter has been moved from. Both numbers are 0 whether the
    // boost goes on or off; its canBeApplied() tells the two apart.
    ModifierIndexChangedEvent::Initialize(_boost, 0, 0);
}

void ToggleBoostPlayerEvent::Apply() {
    std::shared_ptr<IBoostSavedData> savedData = _boost ? _boost->boostSavedData() : nullptr;
    if (!savedData) {
        TicworkLog::LogException(NullReferenceException(
            "ToggleBoostPlayerEvent has no boost with a saved record to switch; nothing changes."));
        return;
    }
    if (_active)
        savedData->Activate();
    else
        savedData->Deactivate();
}

void ToggleBoostPlayerEvent::OnReturnToPool() {
    ModifierIndexChangedEvent::OnReturnToPool();
    // An idle pooled event would otherwise keep the boost alive.
    _boost.reset();
    _active = false;
}

ToggleTimedBoostPlayerEvent::ToggleTimedBoostPlayerEvent(std::shared_ptr<ITimerService> timerService)
    : _timerService(timerService) {
    // Replaces the list set by the base constructor, so the base types must be named again for
    // their handlers to be reached.
    _typesToDispatchAs = EventTypes<ToggleTimedBoostPlayerEvent, ToggleBoostPlayerEvent, ModifierIndexChangedEvent>();
    if (!timerService)
        TicworkLog::LogException(
            ArgumentNullException("ToggleTimedBoostPlayerEvent was made without a timer service."));
}

void ToggleTimedBoostPlayerEvent::Initialize(std::shared_ptr<TimedBoost> boost, bool active) {
    // Copied before the base call moves the parameter away; in the other order _timedBoost would
    // be null.
    _timedBoost = boost;
    ToggleBoostPlayerEvent::Initialize(std::move(boost), active);
}

int64_t ToggleTimedBoostPlayerEvent::Now() const {
    if (std::shared_ptr<ITimerService> timerService = _timerService.lock())
        return timerService->timestamp();
    // Needs a boost to ask; Apply has checked for one before it calls this.
    return _timedBoost->timestamp();
}

void ToggleTimedBoostPlayerEvent::Apply() {
    const std::shared_ptr<TimedBoostSavedData> savedData = _timedBoost ? _timedBoost->timedBoostSavedData() : nullptr;
    const std::shared_ptr<TimedBoostData> data = _timedBoost ? _timedBoost->timedBoostData() : nullptr;
    if (!savedData || !data) {
        TicworkLog::LogException(NullReferenceException(
            "ToggleTimedBoostPlayerEvent has no timed boost with its records to switch; nothing changes."));
        return;
    }
    if (!active()) {
        savedData->Deactivate();
        return;
    }
    // An ended boost starts afresh from now, not from its old end: now 5,000 and duration
    // 1,800,000 give an end of 1,805,000.
    if (_timedBoost->isActive())
        IncrementEndTime();
    else
        savedData->SetEndTime(EconomyMath::SaturatingAdd(Now(), data->duration()));
}

void ToggleTimedBoostPlayerEvent::IncrementEndTime() {
    const std::shared_ptr<TimedBoostSavedData>& savedData = _timedBoost->timedBoostSavedData();
    const std::shared_ptr<TimedBoostData>& data = _timedBoost->timedBoostData();
    const int64_t remaining = _timedBoost->timeRemaining();
    // With a duration of 1,800,000, a maximum of 7,200,000 and 6,000,000 remaining, the sum
    // 7,800,000 is cut to 7,200,000, so the saved end moves by 1,200,000.
    const int64_t extended = std::min(EconomyMath::SaturatingAdd(remaining, data->duration()), data->maxDuration());
    savedData->SetEndTime(
        EconomyMath::SaturatingAdd(savedData->timeCompleted(), EconomyMath::SaturatingSubtract(extended, remaining)));
}

void ToggleTimedBoostPlayerEvent::OnReturnToPool() {
    ToggleBoostPlayerEvent::OnReturnToPool();
    _timedBoost.reset();
}

} // namespace Ticwork
