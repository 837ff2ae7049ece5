#pragma once
// The saved record of an upgradeable currency: the currency fields, then
// "_upgradeLevel" (0 for a new record).
#include <cstdint>
#include <string>

#include "economy/CurrencySavedData.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class UpgradeableCurrencySavedData : public CurrencySavedData, public virtual IUpgradeableCurrencySavedData {
public:
    UpgradeableCurrencySavedData() = default;
    UpgradeableCurrencySavedData(std::string savedId, const IDependencyContainer& container, bool defaultAvailable)
        : CurrencySavedData(std::move(savedId), container, defaultAvailable) {}

    int32_t upgradeLevel() const override { return _upgradeLevel; }
    void Upgrade() override;
    // Level 0, then the currency record's reset.
    void Reset() override;

private:
    int32_t _upgradeLevel = 0;

    ENGINE_JSON_FIELDS(UpgradeableCurrencySavedData, CurrencySavedData, _upgradeLevel)
    TICWORK_SAVED_DATA(UpgradeableCurrencySavedData)
};
ENGINE_CLASS(UpgradeableCurrencySavedData, CurrencySavedData, IUpgradeableCurrencySavedData);

} // namespace Ticwork
