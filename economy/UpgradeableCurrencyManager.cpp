/*
 * Extends the currency manager with an index of the upgradeable currencies, and each override
 * keeps that index in step with the base. The lookup exists only from Load() to Cleanup(); outside
 * that time registration skips it and the getters find nothing. A vector holds the order and a map
 * leads from id to position, so both have to change together.
 */
#include "economy/UpgradeableCurrencyManager.h"

#include "economy/CurrencyExceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

void UpgradeableCurrencyManager::Load(LoadCallback callback) {
    // The base gets an empty callback, so the caller's own runs once, when the second lookup
    // exists too.
    CurrencyManager::Load({});
    _upgradeableCurrencyLookup.emplace();
    if (callback)
        callback(*this);
}

void UpgradeableCurrencyManager::Cleanup() {
    _upgradeableCurrencyLookup.reset();
    CurrencyManager::Cleanup();
}

void UpgradeableCurrencyManager::OnClearContent(ClearContentPlayerEvent& event) {
    CurrencyManager::OnClearContent(event);
    // Emptied, not reset, so currencies can be registered again after the clear.
    if (_upgradeableCurrencyLookup)
        *_upgradeableCurrencyLookup = Lookup();
}

void UpgradeableCurrencyManager::RegisterCurrency(const std::shared_ptr<ICurrency>& currency) {
    CurrencyManager::RegisterCurrency(currency);
    auto upgradeable = std::dynamic_pointer_cast<IUpgradeableCurrency>(currency);
    if (!upgradeable || !_upgradeableCurrencyLookup)
        return;
    std::shared_ptr<ICurrencyData> data = upgradeable->currencyData();
    const std::string id = data ? data->id() : upgradeable->staticDataId();
    Lookup& lookup = *_upgradeableCurrencyLookup;
    auto found = lookup.index.find(id);
    // A repeated id replaces the entity in its old slot, so the order and the stored positions
    // stay valid.
    if (found != lookup.index.end()) {
        lookup.currencies[found->second] = std::move(upgradeable);
        return;
    }
    // The size is read before the push: the first currency gets position 0, the second 1.
    lookup.index.emplace(id, lookup.currencies.size());
    lookup.currencies.push_back(std::move(upgradeable));
}

std::shared_ptr<IUpgradeableCurrency> UpgradeableCurrencyManager::GetUpgradeableCurrency(const std::string& id) const {
    if (_upgradeableCurrencyLookup) {
        auto found = _upgradeableCurrencyLookup->index.find(id);
        if (found != _upgradeableCurrencyLookup->index.end())
            return _upgradeableCurrencyLookup->currencies[found->second];
    }
    TicworkLog::LogException(CurrencyNotFoundException("Currency id: " + id + " not found"));
    return nullptr;
}

std::vector<std::shared_ptr<IUpgradeableCurrency>> UpgradeableCurrencyManager::GetAllUpgradeableCurrencies() const {
    return _upgradeableCurrencyLookup ? _upgradeableCurrencyLookup->currencies
                                      : std::vector<std::shared_ptr<IUpgradeableCurrency>>();
}

} // namespace Ticwork
