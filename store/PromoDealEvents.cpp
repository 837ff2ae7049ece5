/*
 * Switches a promotional deal's saved record off: Initialize stores the deal and the wanted state,
 * and Apply then acts on the record.
 */
#include "store/PromoDealEvents.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "store/PromoDeal.h"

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
    if (!_active)
        savedData->Deactivate();
}

// A pooled event outlives its dispatch, so it lets go of the deal here; otherwise the pool would
// keep the deal alive.
void TogglePromoDealPlayerEvent::OnReturnToPool() {
    _promoDeal.reset();
    _active = false;
}

} // namespace Ticwork::Cindervale
