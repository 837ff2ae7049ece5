/*
 * Switches a deal on or off through its saved record. Initialize loads the event with a deal and a
 * direction, Apply carries out the switch, and OnReturnToPool empties the event for its next use.
 */
#include "store/promotions/PromoDealEvents.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "store/promotions/PromoDeal.h"

namespace Ticwork::Cindervale {

void TogglePromoDealPlayerEvent::Initialize(std::shared_ptr<PromoDeal> promoDeal, bool active) {
    _promoDeal = std::move(promoDeal);
    _active = active;
}

void TogglePromoDealPlayerEvent::Apply() {
    const std::shared_ptr<PromoDealSavedData> savedData = _promoDeal ? _promoDeal->promoDealSavedData() : nullptr;
    if (!savedData) {
        TicworkLog::LogException(NullReferenceException(
            "TogglePromoDealPlayerEvent has no promotional deal with a saved record to switch; nothing changes."));
        return;
    }
    if (!_active) {
        savedData->Deactivate();
        return;
    }
    if (_promoDeal->isActive()) return;
    const std::shared_ptr<IPromoDealData> data = _promoDeal->promoDealData();
    // Held in 64 bits, so the conversion to milliseconds below is 64-bit too: 3600 s adds
    // 3,600,000. Missing static data counts as 0, which makes the end time the current time.
    const int64_t duration = data ? data->duration() : 0;
    if (duration < 0 || duration > PromoDealData::kMaxDurationSeconds) {
        TicworkLog::LogException(ArgumentOutOfRangeException(
            "TogglePromoDealPlayerEvent: promotional deal <b>" + _promoDeal->instanceId() + "</b> has a duration of " +
            std::to_string(duration) + " s; its end time is not set."));
        return;
    }
    savedData->SetEndTime(_promoDeal->Now() + duration * 1000);
}

void TogglePromoDealPlayerEvent::OnReturnToPool() {
    // Lets go of the deal, so an idle pooled event does not keep it alive.
    _promoDeal.reset();
    _active = false;
}

} // namespace Ticwork::Cindervale
