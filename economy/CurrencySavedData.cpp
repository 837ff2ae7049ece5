/*
 * Changes a currency's saved record and calls Save after each accepted change, so no setter leaves
 * an unsaved value behind.
 */
#include "economy/CurrencySavedData.h"

#include <cmath>

#include "economy/EconomyText.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

CurrencySavedData::CurrencySavedData(std::string savedId, const IDependencyContainer& container, bool defaultAvailable)
    : BaseSavedData(std::move(savedId), container), _available(defaultAvailable) {}

void CurrencySavedData::SetAmount(double amount) {
    // Catches NaN and both infinities before any field changes, so a refused amount does not mark
    // the currency obtained either.
    if (!std::isfinite(amount)) {
        TicworkLog::LogException(ArgumentException("Saved record <b>" + savedId() + "</b> refused the amount <b>" +
                                                   EconomyText::Number(amount) +
                                                   "</b>: only finite amounts can be stored."));
        return;
    }
    _amount = amount;
    _obtained = true;
    Save();
}

void CurrencySavedData::SetAvailability(bool available) {
    _available = available;
    Save();
}

void CurrencySavedData::Reset() {
    // Written directly, because SetAmount(0) would set _obtained to true.
    _amount = 0;
    _available = false;
    _obtained = false;
    Save();
}

} // namespace Ticwork
