/*
 * Keeps the level of an upgradeable currency, raising it one step at a time.
 */
#include "economy/UpgradeableCurrencySavedData.h"

#include <limits>

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

void UpgradeableCurrencySavedData::Upgrade() {
    // Tested before the addition, because overflowing a signed integer is undefined behaviour in
    // C++.
    if (_upgradeLevel == std::numeric_limits<int32_t>::max()) {
        TicworkLog::LogException(InvalidOperationException("Saved record <b>" + savedId() +
                                                           "</b> is at the highest level a record can hold."));
        return;
    }
    _upgradeLevel += 1;
    Save();
}

void UpgradeableCurrencySavedData::Reset() {
    _upgradeLevel = 0;
    CurrencySavedData::Reset();
}

} // namespace Ticwork
