#pragma once
// Contracts of upgradeable currencies: currencies with a level. Raising the
// level pays the amounts listed for the current level, and each level
// selects the next entry of the currency's own modifier records, which apply
// once the currency has been obtained. With N level entries the levels run
// from 0 to N; at N (the maximum) nothing more can be bought.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IModifier.h"
#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"

namespace Ticwork {

class UpgradeLevelData;
class UpgradeRequirement;

class IUpgradeRequirement {
public:
    virtual ~IUpgradeRequirement() = default;
    virtual const std::string& requirementId() const = 0;
    virtual double requiredAmount() const = 0;
    // The player's amount over the required amount, in single precision,
    // clamped to [0, 1].
    virtual float GetUpgradeProgression(double playerCurrencyAmount) const = 0;
    // Whether the player's amount is at least the required amount. A
    // required amount of 0 or less is logged on every check (and still compared).
    virtual bool CanUpgrade(double playerCurrencyAmount) const = 0;
};
ENGINE_INTERFACE(IUpgradeRequirement);

// What the upgrade from one level to the next costs.
class IUpgradeLevelData {
public:
    virtual ~IUpgradeLevelData() = default;
    virtual const std::vector<UpgradeRequirement>& upgradeRequirements() const = 0;
};
ENGINE_INTERFACE(IUpgradeLevelData);

class IUpgradeableData {
public:
    virtual ~IUpgradeableData() = default;
    // Entry L lists what the upgrade from level L to L + 1 costs.
    virtual const std::vector<UpgradeLevelData>& upgradeLevelDatas() const = 0;
    // Entry `level`, or null outside the entries; a record without entries is
    // logged on every lookup.
    virtual const IUpgradeLevelData* GetUpgradeDataForLevel(int32_t level) const = 0;
};
ENGINE_INTERFACE(IUpgradeableData);

class IUpgradeableCurrencyData : public virtual ICurrencyData,
                                 public IUpgradeableData,
                                 public virtual IModifierDataCollection {};
ENGINE_INTERFACE(IUpgradeableCurrencyData, ICurrencyData, IStaticData, IUpgradeableData, IModifierDataCollection);

class IUpgradeableSavedData : public virtual ISavedData {
public:
    virtual int32_t upgradeLevel() const = 0;
    // One level up, then Save().
    virtual void Upgrade() = 0;
};
ENGINE_INTERFACE(IUpgradeableSavedData, ISavedData);

class IUpgradeableCurrencySavedData : public virtual ICurrencySavedData, public virtual IUpgradeableSavedData {};
ENGINE_INTERFACE(IUpgradeableCurrencySavedData, ICurrencySavedData, IUpgradeableSavedData, ISavedData);

class IUpgradeable {
public:
    virtual ~IUpgradeable() = default;
    virtual std::shared_ptr<IUpgradeableSavedData> upgradeableSavedData() const = 0;
    virtual std::string upgradeableId() const = 0;
    virtual int32_t level() const = 0;
    // The number of level entries.
    virtual int32_t maxLevel() const = 0;
    virtual bool isMaxLevel() const = 0;
    virtual const IUpgradeLevelData* GetLevelUpgradeData(int32_t level) const = 0;
    virtual bool CanUpgrade() const = 0;
    // Does nothing unless CanUpgrade().
    virtual void Upgrade() = 0;
};
ENGINE_INTERFACE(IUpgradeable);

class IUpgradeableCurrency : public virtual ICurrency, public IUpgradeable, public virtual IModifier {
public:
    // The requirements of the current level's entry; null at the maximum level.
    virtual const std::vector<UpgradeRequirement>* GetNextUpgradeRequirement() const = 0;
    // The amount of `requirementId` the next upgrade needs: -1 at the maximum
    // level or when the current level's entry does not list it.
    virtual double GetUpgradeRequirement(const std::string& requirementId) const = 0;
};
ENGINE_INTERFACE(IUpgradeableCurrency, ICurrency, IUpgradeable, IModifier);

class IUpgradeableCurrencyManager {
public:
    virtual ~IUpgradeableCurrencyManager() = default;
    // Null, after "Currency id: {0} not found", for an id that is not registered.
    virtual std::shared_ptr<IUpgradeableCurrency> GetUpgradeableCurrency(const std::string& id) const = 0;
    virtual std::vector<std::shared_ptr<IUpgradeableCurrency>> GetAllUpgradeableCurrencies() const = 0;
};
ENGINE_INTERFACE(IUpgradeableCurrencyManager);

} // namespace Ticwork
