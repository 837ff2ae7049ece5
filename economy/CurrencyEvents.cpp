/*
 * Applies an availability change to the saved record of the unlockable that the event carries.
 */
#include "economy/CurrencyEvents.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

void ToggleAvailablePlayerEvent::Apply() {
    std::shared_ptr<IUnlockableSavedData> savedData = _unlockable ? _unlockable->unlockableSavedData() : nullptr;
    // Null here means either no unlockable, as after OnReturnToPool, or one without a record.
    if (!savedData) {
        TicworkLog::LogException(NullReferenceException(
            "ToggleAvailablePlayerEvent has no unlockable with a saved record; no availability changes."));
        return;
    }
    savedData->SetAvailability(_isAvailable);
}

} // namespace Ticwork
