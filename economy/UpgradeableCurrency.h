#pragma once
// The live entity of an upgradeable currency: a currency with a level that
// is also a modifier. Its modifier records count once it has been obtained,
// at the entry of its current level. The first change that makes it obtained
// dispatches, after the change event, a ModifierIndexChangedEvent (0 to 0:
// its records now apply) and then the obtained event. Upgrade() pays the
// current level's requirements through the currency manager and raises the
// level, in one UpgradeCurrencyPlayerEvent.
#include <memory>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

struct UpgradeableCurrencyParameters {
    std::string instanceId;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<ICurrencyManager> currencyManager;
    std::shared_ptr<IUpgradeableCurrencyData> currencyData;
    std::shared_ptr<IUpgradeableCurrencySavedData> currencySavedData;
    std::vector<std::shared_ptr<ITagData>> tagDatas;
    std::shared_ptr<IRarityData> rarityData;
};

class UpgradeableCurrency : public Currency, public virtual IUpgradeableCurrency {
public:
    explicit UpgradeableCurrency(UpgradeableCurrencyParameters parameters);

    std::shared_ptr<IUpgradeableSavedData> upgradeableSavedData() const override {
        return _upgradeableCurrencySavedData;
    }
    int32_t level() const override;
    std::string upgradeableId() const override { return staticDataId(); }
    int32_t maxLevel() const override;
    bool isMaxLevel() const override { return level() >= maxLevel(); }

    // Only once the currency has been obtained.
    bool canBeApplied() const override { return obtained(); }
    std::string modifierId() const override { return staticDataId(); }
    int32_t modifierDataIndex() const override { return level(); }
    std::shared_ptr<IModifierDataCollection> modifierDataCollection() const override;

    const IUpgradeLevelData* GetLevelUpgradeData(int32_t level) const override;
    const std::vector<UpgradeRequirement>* GetNextUpgradeRequirement() const override;
    double GetUpgradeRequirement(const std::string& requirementId) const override;
    // False at the maximum level or when an amount the current level asks
    // for is not held (an unknown currency reads 0).
    bool CanUpgrade() const override;
    void Upgrade() override;

    const std::shared_ptr<IUpgradeableCurrencyData>& upgradeableCurrencyData() const {
        return _upgradeableCurrencyData;
    }
    const std::shared_ptr<IUpgradeableCurrencySavedData>& upgradeableCurrencySavedData() const {
        return _upgradeableCurrencySavedData;
    }

protected:
    void CheckObtained(bool wasObtained) override;

private:
    std::shared_ptr<IUpgradeableCurrencySavedData> _upgradeableCurrencySavedData;
    std::shared_ptr<IUpgradeableCurrencyData> _upgradeableCurrencyData;
    // Weak: the manager's lookup holds this currency.
    std::weak_ptr<ICurrencyManager> _currencyManager;
};
ENGINE_CLASS(UpgradeableCurrency, Currency, IUpgradeableCurrency);

} // namespace Ticwork
