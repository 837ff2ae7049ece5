/*
 * Carries one level-up through the event bus. Initialize() stores the currency and the index step
 * to announce, Apply() takes the price from the currency manager and then raises the saved level,
 * and OnReturnToPool() lets go of the currency so that a pooled event does not keep it alive.
 * Initialize() has to run before Apply(), which logs and changes nothing when it has no currency.
 */
#include "economy/UpgradeCurrencyPlayerEvent.h"

#include "economy/UpgradeableCurrencyData.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

UpgradeCurrencyPlayerEvent::UpgradeCurrencyPlayerEvent(std::shared_ptr<ICurrencyManager> currencyManager)
    : _currencyManager(currencyManager) {
    _typesToDispatchAs = EventTypes<UpgradeCurrencyPlayerEvent, ModifierIndexChangedEvent>();
    if (!currencyManager)
        TicworkLog::LogException(
            ArgumentNullException("UpgradeCurrencyPlayerEvent was made without a currency manager."));
}

void UpgradeCurrencyPlayerEvent::Initialize(std::shared_ptr<IUpgradeableCurrency> upgradeableCurrency) {
    _upgradeableCurrency = std::move(upgradeableCurrency);
    // The new index is worked out before Apply() raises the level: a currency at level 3 announces
    // 3 to 4, and a null one 0 to 1.
    const int32_t level = _upgradeableCurrency ? _upgradeableCurrency->level() : 0;
    ModifierIndexChangedEvent::Initialize(_upgradeableCurrency, level, level + 1);
}

void UpgradeCurrencyPlayerEvent::Apply() {
    if (!_upgradeableCurrency) {
        TicworkLog::LogException(NullReferenceException("UpgradeCurrencyPlayerEvent has no currency to upgrade."));
        return;
    }
    std::shared_ptr<IUpgradeableSavedData> savedData = _upgradeableCurrency->upgradeableSavedData();
    std::shared_ptr<ICurrencyManager> currencyManager = _currencyManager.lock();
    // Both are checked before the first removal, so a missing record or manager cannot leave a
    // price paid without the level going up.
    if (!savedData || !currencyManager) {
        TicworkLog::LogException(NullReferenceException("Currency <b>" + _upgradeableCurrency->staticDataId() +
                                                        "</b> cannot be upgraded without its saved record and the "
                                                        "currency manager."));
        return;
    }
    // The price is read at the old level, so this has to stay ahead of Upgrade(): going from 2 to
    // 3 pays entry 2. A level without an entry costs nothing.
    if (const IUpgradeLevelData* levelData = _upgradeableCurrency->GetLevelUpgradeData(_upgradeableCurrency->level()))
        for (const UpgradeRequirement& requirement : levelData->upgradeRequirements())
            currencyManager->RemoveCurrencyAmount(requirement.requirementId(), requirement.requiredAmount());
    savedData->Upgrade();
}

void UpgradeCurrencyPlayerEvent::OnReturnToPool() {
    ModifierIndexChangedEvent::OnReturnToPool();
    _upgradeableCurrency.reset();
}

} // namespace Ticwork
