#pragma once
// Contracts of the producers' records. Each producer (a generator or a
// collector) is described by three static records and keeps one saved record:
//  - the data record names the producer as a modifiable (its id is the id
//    modifier records target) and lists the characters and upgradeable
//    currencies attached to it;
//  - the balance record holds its economy numbers: the buy price, the payout
//    of one cycle and the cycle's length (and, for a generator, the unit
//    price, the automation price and the modifier records it applies once it
//    has passed unit targets);
//  - the entity record places one producer in a content and names the other
//    two (and a generator's unit-target sequence); it builds the live entity
//    and its saved record;
//  - the saved record holds what the player changed: bought, when the current
//    cycle started, a generator's units, automation and targets passed, and
//    whether a collector was ever collected.
// Durations are asked in milliseconds; the interfaces carry no per-second
// rates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/IModifier.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"

namespace Ticwork {

using UpgradeableCurrencyRequirements = std::vector<UpgradeableCurrencyRequirement>;

// ---- data records ----

class IBaseCollectorData : public virtual IStaticData, public IModifiableData {
public:
    virtual const std::vector<std::string>& associatedCharacterIds() const = 0;
    virtual const std::vector<std::string>& associatedUpgradeableCurrencyIds() const = 0;
};
ENGINE_INTERFACE(IBaseCollectorData, IStaticData, IModifiableData);

class IGeneratorData : public virtual IBaseCollectorData {};
ENGINE_INTERFACE(IGeneratorData, IBaseCollectorData);

class ICollectorData : public virtual IBaseCollectorData {};
ENGINE_INTERFACE(ICollectorData, IBaseCollectorData);

// ---- balance records ----

class IBaseCollectorBalanceData : public virtual IStaticData {
public:
    virtual double costToBuy() const = 0;
    virtual const std::string& buyCurrencyId() const = 0;
    virtual const UpgradeableCurrencyRequirements& upgradeableCurrencyBuyRequirements() const = 0;
    virtual double basePayout() const = 0;
    virtual const std::string& payoutCurrencyId() const = 0;
    // One production cycle in ms (the authored seconds x 1000 in single
    // precision, truncated).
    virtual int64_t baseDuration() const = 0;
};
ENGINE_INTERFACE(IBaseCollectorBalanceData, IStaticData);

class IGeneratorBalanceData : public virtual IBaseCollectorBalanceData, public virtual IModifierDataCollection {
public:
    virtual double costToAutomate() const = 0;
    virtual const std::string& automateCurrencyId() const = 0;
    virtual const UpgradeableCurrencyRequirements& upgradeableCurrencyAutomationRequirements() const = 0;
    virtual double baseGeneratorUnitCost() const = 0;
    virtual const std::string& generatorUnitCurrencyId() const = 0;
    virtual double rampingCoefficient() const = 0;
};
ENGINE_INTERFACE(IGeneratorBalanceData, IBaseCollectorBalanceData, IModifierDataCollection);

class ICollectorBalanceData : public virtual IBaseCollectorBalanceData {
public:
    // The cycle in ms until the collector has been collected once.
    virtual int64_t initialDuration() const = 0;
};
ENGINE_INTERFACE(ICollectorBalanceData, IBaseCollectorBalanceData);

// ---- entity records ----

class IBaseCollectorEntityData : public virtual IEntityData, public ISavedDataProvider {
public:
    virtual const std::string& baseCollectorDataId() const = 0;
    virtual const std::string& balanceDataId() const = 0;
};
ENGINE_INTERFACE(IBaseCollectorEntityData, IEntityData, ISavedDataProvider);

class IGeneratorEntityData : public virtual IBaseCollectorEntityData {
public:
    virtual const std::string& generatorDataId() const = 0;
    virtual const std::string& unitTargetSequenceId() const = 0;
};
ENGINE_INTERFACE(IGeneratorEntityData, IBaseCollectorEntityData);

class ICollectorEntityData : public virtual IBaseCollectorEntityData {
public:
    virtual const std::string& collectorDataId() const = 0;
};
ENGINE_INTERFACE(ICollectorEntityData, IBaseCollectorEntityData);

// ---- saved records ----
// Their purchase and unit operations do not touch unit targets: the commands
// store the count of targets passed with SetGeneratorUnitTargetHit.

class IBaseCollectorEntitySavedData : public virtual ISavedData {
public:
    virtual bool isPurchased() const = 0;
    // A collector becomes bought; a generator gets `unitsToIncrease` units.
    virtual void Buy(int32_t unitsToIncrease = 1) = 0;
    // The start of the current production cycle, ms since 1970 on the framework clock.
    virtual int64_t timeStarted() const = 0;
    virtual void BeginProduction(int64_t timestamp) = 0;
    // Moves the start on to a later period of the same auto-collect run,
    // leaving the write to the next flush that waits for the disk: until
    // then the stored start may be that of an earlier period of the run, from
    // which this one follows by whole periods. Without its own version a
    // record saves as BeginProduction does.
    virtual void ContinueProduction(int64_t timestamp) { BeginProduction(timestamp); }
};
ENGINE_INTERFACE(IBaseCollectorEntitySavedData, ISavedData);

class IGeneratorEntitySavedData : public virtual IBaseCollectorEntitySavedData {
public:
    virtual int32_t generatorUnit() const = 0;
    // How many unit targets the generator has passed.
    virtual int32_t generatorUnitTargetHit() const = 0;
    virtual void IncrementGeneratorUnit(int32_t unitsToIncrease) = 0;
    virtual void SetGeneratorUnitTargetHit(int32_t targetHit) = 0;
    virtual bool isAutomated() const = 0;
    virtual void Automate() = 0;
    // Back to nothing (units, automation, targets, start) and the stored text removed.
    virtual void Ascend() = 0;
};
ENGINE_INTERFACE(IGeneratorEntitySavedData, IBaseCollectorEntitySavedData);

class ICollectorEntitySavedData : public virtual IBaseCollectorEntitySavedData {
public:
    virtual bool hasCollected() const = 0;
    // Marks the first collection.
    virtual void Collect() = 0;
};
ENGINE_INTERFACE(ICollectorEntitySavedData, IBaseCollectorEntitySavedData);

} // namespace Ticwork
